/*
 * Works on raw record bytes that the caller owns and keeps no state. Effect slots are found by
 * offset, and an effect is copied only when its type byte passes the rule of the slot. The
 * envelope and LFO converters move bytes between layouts that hold related values at different
 * places, and read from a local copy so that both blocks may lie in one program. Destination bytes
 * that a converter doesn't write keep their old value, and the converters expect non-null pointers
 * to whole blocks.
 */
#include "model/RecordHelpers.h"

#include <cstring>
#include <initializer_list>

#include "model/effects/EffectTables.h"

namespace Q52730::records {

namespace {

// One destination byte: from source byte `from`, or zero when from is -1.
struct Move {
  int8_t to;
  int8_t from;
};

// The buffer limits size to 64, and every source index in map must be below size. As reads come
// from the copy, the order of the moves doesn't matter.
void Apply(uint8_t* d, const uint8_t* s, int32_t size, std::initializer_list<Move> map) {
  uint8_t copy[64];
  std::memcpy(copy, s, static_cast<size_t>(size));  // source and destination may be one program
  for (const Move& m : map) d[m.to] = m.from < 0 ? 0 : copy[m.from];
}

// d[to..to+n) <- s[from..from+n).
void Range(uint8_t* d, const uint8_t* s, int to, int from, int n) { std::memmove(d + to, s + from, static_cast<size_t>(n)); }

void Zero(uint8_t* d, int to, int n) { std::memset(d + to, 0, static_cast<size_t>(n)); }

// Slot 4 gives 24 + 76 * 4 = 328 and ends at 404, just where the first master slot starts. Callers
// must test for -1 before adding the offset.
int32_t SlotOffset(int32_t slot) {
  if (slot < 0 || slot >= kEffectSlotCount) return -1;
  if (slot < 5) return kFirstInsertOffset + kInsertEffectSize * slot;
  return slot == 5 ? kMaster1Offset : kMaster2Offset;
}

}  // namespace

// The leading :: reaches the global function; without it this one would call itself.
int32_t ClassifyEffectType(int32_t type) { return ::ClassifyEffectType(type); }

// Types 121 and up take two slots, so slots 4 and 6, the last insert and the last master, refuse
// them. Types 88 to 120 pass in slot 6 alone.
bool IsEffectTypeAllowedInSlot(int32_t t, int32_t slot) {
  switch (slot) {
    case 0: return (t >= 0 && t <= 63) || (t >= 121 && t <= 131);
    case 1:
    case 2:
    case 3: return (t >= 0 && t <= 61) || (t >= 121 && t <= 130);
    case 4: return t >= 0 && t <= 61;
    case 5: return (t >= 0 && t <= 87) || (t >= 121 && t <= 134);
    case 6: return t >= 0 && t <= 120;
    default: return false;
  }
}

bool IsEffectAllowedInSlot(const uint8_t* effect, int32_t slot) {
  return effect && IsEffectTypeAllowedInSlot(effect[kEffectTypeByte], slot);
}

uint8_t* GetEffectSlot(uint8_t* record, int32_t slot) {
  const int32_t at = SlotOffset(slot);
  return record && at >= 0 ? record + at : nullptr;
}

const uint8_t* GetEffectSlot(const uint8_t* record, int32_t slot) {
  const int32_t at = SlotOffset(slot);
  return record && at >= 0 ? record + at : nullptr;
}

// Both tests come before the write, so a refused effect leaves the record as it was. memmove
// allows an effect that overlaps the slot.
bool CopyEffectToSlot(uint8_t* record, int32_t slot, const uint8_t* effect) {
  uint8_t* to = GetEffectSlot(record, slot);
  if (!to || !IsEffectAllowedInSlot(effect, slot)) return false;
  if (to != effect) std::memmove(to, effect, slot < 5 ? kInsertEffectSize : kMasterEffectSize);
  return true;
}

// Key 60 reads byte 24 + 68 * 60 + 61 = 4165.
int32_t GetDrumKitKeyBus(const uint8_t* kit, int32_t key) {
  if (!kit || key < 0 || key > 127) return 0;
  return kit[24 + 68 * key + 61] & 0x0F;
}

// Step 63 starts at 40 + 8 * 63 = 544 and ends with the pattern at 552.
uint8_t* GetArpPatternStep(uint8_t* pattern, int32_t step) {
  if (!pattern || step < 0 || step >= kArpStepCount) return nullptr;
  return pattern + kArpStepsOffset + kArpStepSize * step;
}

// ---- LFOs ----

void ConvertLfoToCommonLfo(uint8_t* program1288, const uint8_t* s) {
  // The pointer already stands at program byte 1288, so the block lies 1340 - 1288 = 52 bytes
  // further on.
  uint8_t* d = program1288 + (kCommonLfoOffset - kOscModeBlockOffset);
  Apply(d, s, kOscLfoSize, {{0, 8}, {1, 9}, {4, 12}, {5, 13}, {8, 16}, {9, 17}, {12, 20}, {13, 21}, {16, 0}, {19, 3}, {20, 4},
               {21, 5}, {22, -1}});
  // The frequency (0-99) moves with the waveform.
  d[18] = s[1];
}

namespace {
// Undoes the moves of ConvertLfoToCommonLfo, including common byte 18 back to byte 1. Bytes 24 and
// 25 lie past the 24-byte source and are cleared.
void CommonLfoToOscLfo(uint8_t* d, const uint8_t* s) {
  Apply(d, s, kCommonLfoSize, {{0, 16}, {2, -1}, {3, 19}, {4, 20}, {5, 21}, {6, -1}, {7, -1}, {8, 0}, {9, 1}, {12, 4}, {13, 5},
               {16, 8}, {17, 9}, {20, 12}, {21, 13}, {24, -1}, {25, -1}, {1, 18}});
}
}  // namespace

void ConvertCommonLfoToLfo1(uint8_t* oscBlock, const uint8_t* s) { CommonLfoToOscLfo(oscBlock + kOscLfo1, s); }
void ConvertCommonLfoToLfo2(uint8_t* oscBlock, const uint8_t* s) { CommonLfoToOscLfo(oscBlock + kOscLfo2, s); }

// ---- envelopes ----

void ConvertFilterEgToPitchEg(uint8_t* program1288, const uint8_t* source) {
  uint8_t s[64];
  std::memcpy(s, source, kOscEgSize);
  uint8_t* d = program1288 + (kPitchEgOffset - kOscModeBlockOffset);
  // Filter bytes 0-3 move behind bytes 4-9, to 8-11. Filter byte 10 has no place here, and pitch
  // bytes 16-19 have no source and become 0.
  Apply(d, s, kOscEgSize, {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {6, 11}, {7, 12}, {8, 0}, {9, 1}, {10, 2}, {11, 3},
               {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, -1}, {17, -1}, {18, -1}, {19, -1}, {20, 17}, {21, 18},
               {22, 19}, {23, 20}, {24, 32}, {25, 33}});
}

void ConvertAmpEgToPitchEg(uint8_t* program1288, const uint8_t* source) {
  uint8_t s[64];
  std::memcpy(s, source, kOscEgSize);
  uint8_t* d = program1288 + (kPitchEgOffset - kOscModeBlockOffset);
  Range(d, s, 0, 0, 6);
  // Amp byte 6 is dropped, so byte 7 moves down one place and the freed byte is cleared.
  d[6] = s[7];
  d[7] = 0;
  Range(d, s, 8, 8, 8);
  Zero(d, 16, 4);
  Range(d, s, 20, 16, 4);
  d[24] = s[31];
  d[25] = s[32];
}

void ConvertAmpEgToFilterEg(uint8_t* oscBlock, const uint8_t* source) {
  uint8_t s[64];
  std::memcpy(s, source, kOscEgSize);
  uint8_t* d = oscBlock + kOscFilterEg;
  Range(d, s, 0, 8, 4);
  Range(d, s, 4, 0, 8);
  d[12] = 0;
  // From here on the filter layout runs one byte behind the amp layout: amp 12-32 lands on 13-33.
  Range(d, s, 13, 12, 21);
}

void ConvertPitchEgToFilterEg(uint8_t* oscBlock, const uint8_t* source) {
  uint8_t s[64];
  std::memcpy(s, source, kPitchEgSize);
  uint8_t* d = oscBlock + kOscFilterEg;
  Range(d, s, 0, 8, 4);
  Range(d, s, 4, 0, 6);
  d[10] = 0;
  d[11] = s[6];
  d[12] = s[7];
  Range(d, s, 13, 16, 8);
  // Nothing in the pitch envelope feeds filter bytes 21-31; clearing them removes what the
  // previous envelope left there.
  Zero(d, 21, 11);
  d[32] = s[24];
  d[33] = s[25];
}

void ConvertPitchEgToAmpEg(uint8_t* oscBlock, const uint8_t* source) {
  uint8_t s[64];
  std::memcpy(s, source, kPitchEgSize);
  uint8_t* d = oscBlock + kOscAmpEg;
  // Levels below zero have no amp counterpart.
  for (int i : {0, 2, 4}) d[i] = (s[i] & 0x80) ? 0 : s[i];
  // A level of 0xF6 (-10) became 0 above, while these bytes between the levels are taken
  // unchanged.
  for (int i : {1, 3, 5}) d[i] = s[i];
  d[6] = 0;
  d[7] = s[6];
  Range(d, s, 8, 8, 4);
  Range(d, s, 12, 16, 8);
  Zero(d, 20, 5);
  // Byte 25 is skipped on purpose of the layout: it keeps its value here and in
  // ConvertFilterEgToAmpEg.
  Zero(d, 26, 5);
  d[31] = s[24];
  d[32] = s[25];
}

void ConvertFilterEgToAmpEg(uint8_t* oscBlock, const uint8_t* source) {
  uint8_t s[64];
  std::memcpy(s, source, kOscEgSize);
  uint8_t* d = oscBlock + kOscAmpEg;
  Range(d, s, 0, 4, 8);
  Range(d, s, 8, 0, 4);
  Range(d, s, 12, 13, 13);
  Range(d, s, 26, 27, 7);
}

// ---- step sequencer settings ----

void ConvertStepSeqSettingsToTimbre(uint8_t* t, const uint8_t* s) {
  t[0] = s[10];
  t[1] = s[11];
  t[5] = s[12];
  t[8] = s[0];
  t[9] = s[1];
  t[15] = s[13];
  t[16] = s[14];
  for (int i = 0; i < 5; ++i) t[17 + i] = s[2 + i];
  // Bits 6-7 move down to 5-6 and bit 5 is dropped: 0xC3 becomes 0x03 | 0x60 = 0x63.
  t[22] = static_cast<uint8_t>((s[7] & 0x1F) | ((s[7] >> 1) & 0x60));
  // Bit 1 of the setting becomes bit 7; the low six bits belong to the timbre and stay, and bit 6
  // is cleared.
  t[27] = static_cast<uint8_t>((t[27] & 0x3F) | ((s[9] << 6) & 0x80));
}

void ConvertTimbreToStepSeqSettings(uint8_t* s, const uint8_t* t) {
  s[0] = t[8];
  s[1] = t[9];
  for (int i = 0; i < 5; ++i) s[2 + i] = t[17 + i];
  // The way back: 0x63 gives 0x03 | 0xC0 = 0xC3, with bit 5 clear.
  s[7] = static_cast<uint8_t>((t[22] & 0x1F) | ((t[22] << 1) & 0xC0));
  // Bit 7 returns to bit 1. Bits 2-7 of the setting are kept and bit 0 is cleared.
  s[9] = static_cast<uint8_t>((s[9] & 0xFC) | ((t[27] >> 6) & 2));
  s[10] = t[0];
  s[11] = t[1];
  s[12] = t[5];
  s[13] = t[15];
  s[14] = t[16];
}

}  // namespace Q52730::records
