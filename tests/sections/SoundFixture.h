/*
 * Backs the sound lists with three zero-filled byte vectors that the fixture owns. The constructor
 * sizes the vectors, then passes their raw pointers to the bank lists, and Program and Combi
 * return pointers into the same bytes, so the vectors must not be resized afterwards.
 */
#pragma once
#include <cstring>
#include <vector>

#include "model/CategoryList.h"
#include "model/Sound.h"

// Program and combination banks in memory, built as the model builds them: 10 program banks of
// the image, 11 preset banks, 7 combination banks.
struct SoundFixture {
  // Each name ends with its own zero byte, and the literal's implicit terminator adds one more
  // after the last.
  static constexpr const char kProgramBankNames[] =
      "A\0B\0C\0D\0E\0F\0UA\0UB\0UC\0UD\0";
  static constexpr const char kPresetBankNames[] =
      "GM\0g(1)\0g(2)\0g(3)\0g(4)\0g(5)\0g(6)\0g(7)\0g(8)\0g(9)\0g(d)\0";
  static constexpr const char kCombiBankNames[] = "A\0B\0C\0UA\0UB\0UC\0UD\0";

  SoundFixture()
      : userPrograms(size_t{10} * 128 * kProgramSize, 0),
        presetPrograms(size_t{11} * 128 * kProgramSize, 0),
        combis(size_t{7} * 128 * kCombiSize, 0) {
    programs.Build(10, 128, kProgramBankNames, userPrograms.data(),
                   static_cast<int64_t>(userPrograms.size()));
    programs.Build(11, 128, kPresetBankNames, presetPrograms.data(),
                   static_cast<int64_t>(presetPrograms.size()));
    combinations.Build(7, 128, kCombiBankNames, combis.data(), static_cast<int64_t>(combis.size()));
    // Every sound starts as category 11 (USER) so that tests place the ones they look for.
    for (int b = 0; b < 21; ++b)
      for (int n = 0; n < 128; ++n) Program(b, n)[kProgramCategoryByte] = 11;
    for (int b = 0; b < 7; ++b)
      for (int n = 0; n < 128; ++n) Combi(b, n)[kCombiCategoryByte] = 11;
  }
  // Indexes 0 to 9 fall in userPrograms and 10 to 20 in presetPrograms, unchecked: listIndex 12,
  // number 5 gives bank 2, sound 2 * 128 + 5 = 261 of presetPrograms.
  uint8_t* Program(int listIndex, int number) {
    uint8_t* base = listIndex < 10 ? userPrograms.data() : presetPrograms.data();
    const int bank = listIndex < 10 ? listIndex : listIndex - 10;
    return base + (static_cast<size_t>(bank) * 128 + static_cast<size_t>(number)) * kProgramSize;
  }
  uint8_t* Combi(int bank, int number) {
    return combis.data() + (static_cast<size_t>(bank) * 128 + static_cast<size_t>(number)) * kCombiSize;
  }
  // Copies no terminator, so bytes beyond the new name keep their old content.
  void Name(uint8_t* sound, const char* name) { std::memcpy(sound, name, std::strlen(name)); }

  std::vector<uint8_t> userPrograms, presetPrograms, combis;
  CBankListImpl programs, combinations;
};
