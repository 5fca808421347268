#pragma once
// A full-size memory image with record-like content: every program, combination, multi record,
// drum kit and pattern starts from its kind's template with a name and some values changed, and
// the current-sound records name valid banks and slots.
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "model/ImageLayout.h"

namespace filetest {

namespace img = Q52730::image;

inline void FillRecords(std::vector<uint8_t>& image, int32_t offset, int32_t size, int32_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> base(static_cast<size_t>(size));
  for (int32_t i = 0; i < size; ++i) base[i] = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : (i * 3) % 11);
  for (int32_t r = 0; r < count; ++r) {
    uint8_t* rec = image.data() + offset + r * size;
    std::memcpy(rec, base.data(), base.size());
    const std::string name = "Rec" + std::to_string(seed) + "-" + std::to_string(r) + "                ";
    std::memcpy(rec, name.data(), std::min<size_t>(16, static_cast<size_t>(size)));
    for (int k = 0; k < size / 50 + 1; ++k) rec[rng() % size] = static_cast<uint8_t>(rng());
  }
}

inline std::vector<uint8_t> BuildImage(uint32_t seed) {
  std::vector<uint8_t> image(img::kImageSize);
  std::mt19937 rng(seed);
  for (int32_t i = 0; i < img::kGlobalSize; ++i) image[img::kGlobalOffset + i] = static_cast<uint8_t>(rng());
  FillRecords(image, img::kFavoritesOffset, img::kFavoriteSize, img::kFavoriteCount, seed + 1);
  FillRecords(image, img::kDrumKitsOffset, img::kDrumKitSize, img::kUserDrumKitCount, seed + 2);
  FillRecords(image, img::kArpPatternsOffset, img::kArpPatternSize, img::kArpPatternCount, seed + 3);
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    FillRecords(image, img::kProgramBanksOffset + b * img::kProgramBankSize, img::kProgramSize, 128, seed + 10 + b);
  for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
    FillRecords(image, img::kCombinationBanksOffset + b * img::kCombinationBankSize, img::kCombinationSize, 128,
                seed + 30 + b);
  FillRecords(image, img::kMultiBankOffset, img::kMultiRecordSize, img::kMultiRecordCount, seed + 40);
  FillRecords(image, img::kCurrentProgramOffset, img::kProgramSize, 1, seed + 41);
  FillRecords(image, img::kCurrentCombinationOffset, img::kCombinationSize, 1, seed + 42);
  FillRecords(image, img::kCurrentMultiOffset, img::kMultiSize, 1, seed + 43);
  // Current-sound records {bank, number, ...}: program bank 2, combination bank 1, song 5, favorite 7.
  const uint8_t records[4][8] = {{2, 17, 0, 0, 0, 0, 0, 0}, {1, 3, 0, 0, 0, 0, 0, 0}, {0, 5, 3, 0, 0, 0, 0, 0},
                                 {0, 7, 0, 0, 0, 0, 0, 0}};
  for (int w = 0; w < 4; ++w) std::memcpy(image.data() + img::CurrentSoundRecordOffset(w), records[w], 8);
  image[img::kModeByteOffset] = 2;
  return image;
}

// A fresh copy of the image of that seed. Each seed's image is built once a process (building
// one costs far more than copying it in an unoptimised build) and is never handed out itself.
inline std::vector<uint8_t> MakeImage(uint32_t seed = 1) {
  static std::mutex lock;
  static std::map<uint32_t, std::vector<uint8_t>> built;
  std::lock_guard<std::mutex> hold(lock);
  auto found = built.find(seed);
  if (found == built.end()) found = built.emplace(seed, BuildImage(seed)).first;
  return found->second;
}

struct Slice {
  std::string name;
  int32_t offset;
  int32_t size;
};

// Every bank and block that a selected-parts file compresses.
inline std::vector<Slice> CompressedSlices() {
  std::vector<Slice> s;
  for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
    s.push_back({"combination bank " + std::to_string(b), img::kCombinationBanksOffset + b * img::kCombinationBankSize,
                 img::kCombinationBankSize});
  s.push_back({"multi bank", img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize});
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    s.push_back({"program bank " + std::to_string(b), img::kProgramBanksOffset + b * img::kProgramBankSize,
                 img::kProgramBankSize});
  s.push_back({"drum kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize});
  s.push_back({"arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize});
  s.push_back({"favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize});
  return s;
}

}  // namespace filetest
