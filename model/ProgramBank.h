#pragma once
// The two numberings of a program bank, as types of their own so that one is never read as the
// other.
//
// A bank id is the instrument's number for a bank: 0-9 the image's banks A to UD, 11 GM, 12-20
// g(1) to g(9), 21 g(d); 10 names no bank. Bank select, GetProgramData, the bank names and the
// split of a flat sound index speak ids.
//
// A bank index is the bank's place in the model's program bank list, and the bank byte of every
// stored program reference (current-sound records, timbres, tracks, category lists, a flat sound
// index's bank x 128): A to UD 0-9 as their ids, the preset banks one lower (GM 10 to g(d) 20).
//
// The two conversions below are the only way from one to the other. Pure; any thread.

#include <cstdint>

#include "model/ImageLayout.h"

namespace Q52730 {

struct ProgramBankId {
  int32_t value = -1;
  constexpr ProgramBankId() = default;
  constexpr explicit ProgramBankId(int32_t id) : value(id) {}
  // A bank of the instrument (user or preset); false for 10 and anything outside 0-21.
  constexpr bool IsBank() const { return image::IsProgramBank(value); }
  friend constexpr bool operator==(ProgramBankId, ProgramBankId) = default;
};

struct ProgramBankIndex {
  int32_t value = -1;
  constexpr ProgramBankIndex() = default;
  constexpr explicit ProgramBankIndex(int32_t index) : value(index) {}
  // A place in the program bank list (0-20).
  constexpr bool IsBank() const { return value >= 0 && value < image::kProgramBankListCount; }
  friend constexpr bool operator==(ProgramBankIndex, ProgramBankIndex) = default;
};

// The list index of a bank id; -1 (no bank) for 10 and ids outside 0-21.
constexpr ProgramBankIndex ToBankIndex(ProgramBankId id) {
  return ProgramBankIndex(image::ProgramBankListIndex(id.value));
}
// The bank id of a list index; -1 (no bank) outside 0-20.
constexpr ProgramBankId ToBankId(ProgramBankIndex index) {
  return ProgramBankId(image::ProgramBankOfListIndex(index.value));
}

static_assert(ToBankIndex(ProgramBankId(9)) == ProgramBankIndex(9));
static_assert(ToBankIndex(ProgramBankId(11)) == ProgramBankIndex(10));
static_assert(ToBankIndex(ProgramBankId(21)) == ProgramBankIndex(20));
static_assert(!ToBankIndex(ProgramBankId(image::kNoProgramBank)).IsBank());
static_assert(ToBankId(ProgramBankIndex(10)) == ProgramBankId(11));
static_assert(!ToBankId(ProgramBankIndex(21)).IsBank());

}  // namespace Q52730
