/*
 * Converts program, combination, drum kit and global records to this model's numbering and hands
 * them to the importer. Each converter copies the whole record to out and then patches single
 * fields in that copy, so bytes not named here pass through unchanged. The Put functions give
 * PlaceRecords the raw records, a target range and, except for arpeggio patterns, the converter to
 * use. Global data takes its own path: it is split into two new buffers that are staged
 * separately.
 */
#include "files/EarlierModelData.h"

#include <cstring>

#include "files/ByteOrder.h"
#include "files/EarlierModelMaps.h"
#include "files/PcgImporter.h"
#include "model/ImageLayout.h"

namespace Q52730 {
namespace {

using namespace earlier;
namespace img = Q52730::image;

// These tie the offsets to the image layout, since the converters copy records without moving any
// field. For a combination 1276 + 16 * 44 = 1980, for a drum kit 24 + 128 * 68 = 8728, and for the
// global data 4944 + 44 = 4988 must be the image's own sizes.
static_assert(kOscillatorOffsets[0] + kSlotNumber == img::kProgramDrumKitNumberByte);
static_assert(kTimbresOffset + kTimbres * kTimbreSize == img::kCombinationSize);
static_assert(kDrumKitHeadSize + kDrumKitKeys * kDrumKitKeySize == img::kDrumKitSize);
static_assert(kGlobalHeadSize + (kGlobalSize - kGlobalTailOffset) == img::kGlobalSize);
static_assert(kFavoritesOffset + kFavorites * img::kFavoriteSize == kGlobalTailOffset);

constexpr uint16_t kClampFrom = 921;
constexpr uint16_t kClampTo = 108;
constexpr uint16_t kMultisampleEnd = 496;  // results from here on are no sample of this model
// The kLast values bound the incoming number and are inclusive; the End values bound the number
// after mapping and are exclusive.
constexpr uint16_t kLastBank0Multisample = 420;
constexpr uint16_t kLastBank1Multisample = 5;
constexpr uint16_t kBank1MultisampleEnd = 7;
constexpr uint16_t kDrumSampleEnd = 1014;
constexpr uint16_t kLastBank0DrumSample = 889;
constexpr uint16_t kLastBank1DrumSample = 48;

// This does not limit to the nearest value: 920 stays 920, while 921 and 65535 both become 108.
void ClampWord(uint8_t* record, int32_t at) {
  if (bytes::GetLE16(record + at) >= kClampFrom) bytes::PutLE16(record + at, kClampTo);
}

Sample ReadSlot(const uint8_t* slot) { return {slot[kSlotBank], bytes::GetLE16(slot + kSlotNumber)}; }

void WriteSlot(uint8_t* slot, Sample s) {
  slot[kSlotBank] = s.bank;
  bytes::PutLE16(slot + kSlotNumber, s.number);
}

// A number without a map entry is kept, and one out of range falls back to number 0. From bank 0
// the result stays in bank 0 whatever bank the map names. From bank 1 it may move to bank 0, and
// each bank then has its own limit: number 6 in bank 1 is past the last one, 5, and gives bank 1,
// number 0. Any other bank gives bank 0, number 0.
Sample ConvertMultisample(Sample s) {
  if (s.bank == 0) {
    if (s.number > kLastBank0Multisample) return {0, 0};
    const Sample r = MapMultisample(s).value_or(s);
    return r.number < kMultisampleEnd ? Sample{0, r.number} : Sample{0, 0};
  }
  if (s.bank == 1) {
    if (s.number > kLastBank1Multisample) return {1, 0};
    const Sample r = MapMultisample(s).value_or(s);
    if (r.bank == 0 && r.number < kMultisampleEnd) return r;
    if (r.bank == 1 && r.number < kBank1MultisampleEnd) return r;
    return {1, 0};
  }
  return {0, 0};
}

// The drum kit a drum-kit oscillator plays.
uint16_t ConvertDrumKitNumber(uint16_t n) {
  // Kits 0-31 keep their number, 32-47 become 42-57 and 144-152 become 154-162. Everything else,
  // such as 48 or 153, falls back to kit 0.
  if (n < 32) return n;
  if (n <= 47 || (n >= 144 && n <= 152)) return static_cast<uint16_t>(n + 10);
  return 0;
}

Sample ConvertDrumSample(Sample s) {
  if (s.bank == 0) {
    if (s.number > kLastBank0DrumSample) return {0, 0};
    const Sample r = MapDrumSample(s).value_or(s);
    return r.number < kDrumSampleEnd ? Sample{0, r.number} : Sample{0, 0};
  }
  // Bank 1 is not mapped, only limited: 48 stays, 49 becomes 0.
  if (s.bank == 1) return {1, s.number > kLastBank1DrumSample ? uint16_t{0} : s.number};
  // Higher banks keep just their lowest bit, so bank 2 gives bank 0 and bank 3 gives bank 1, both
  // with number 0.
  return {static_cast<uint8_t>(s.bank & 1), 0};
}

}  // namespace

bool ConvertEarlierProgram(const uint8_t* record, size_t size, uint8_t* out) {
  if (size != static_cast<size_t>(img::kProgramSize)) return false;
  // memmove allows out to be the record itself or to overlap it. The size is checked first, so a
  // refused record leaves out untouched.
  std::memmove(out, record, size);
  ClampWord(out, kProgramClampedWord);
  out[kProgramMaskedByte] &= static_cast<uint8_t>(~0x07);
  out[kProgramRemappedByte] = RemapIndex(out[kProgramRemappedByte]);
  if (out[kProgramPairFirst] != 0 && out[kProgramPairSecond] != 0)
    out[kProgramPairSecond] = RemapIndex(out[kProgramPairSecond]);
  const bool drumKitMode = (out[img::kProgramOscModeByte] & 0x07) == kDrumKitOscillatorMode;
  for (int32_t osc = 0; osc < 2; ++osc) {
    for (int32_t s = 0; s < kOscillatorSlots; ++s) {
      // The last slot, oscillator 1 slot 3, starts at 1760 + 3 * 8 = 1784, with its bank at 1785
      // and its number at 1786.
      uint8_t* slot = out + kOscillatorOffsets[osc] + s * kOscillatorSlotStride;
      // In drum-kit mode this one slot holds a kit number, which must not go through the
      // multisample map. Its bank byte stays as copied, and the other seven slots are still
      // converted as multisamples.
      if (drumKitMode && osc == 0 && s == 0) {
        bytes::PutLE16(slot + kSlotNumber, ConvertDrumKitNumber(bytes::GetLE16(slot + kSlotNumber)));
        continue;
      }
      WriteSlot(slot, ConvertMultisample(ReadSlot(slot)));
    }
  }
  return true;
}

bool ConvertEarlierCombination(const uint8_t* record, size_t size, uint8_t* out) {
  if (size != static_cast<size_t>(img::kCombinationSize)) return false;
  std::memmove(out, record, size);
  for (int32_t at : kCombinationClampedWords) ClampWord(out, at);
  out[kCombinationMaskedByte] &= static_cast<uint8_t>(~0x07);
  for (int32_t t = 0; t < kTimbres; ++t) {
    // The reference writes the new index back in place. For timbre 15 it is byte 1276 + 15 * 44 +
    // 1 = 1937.
    uint8_t& index = out[kTimbresOffset + t * kTimbreSize + kTimbreRemappedByte];
    index = RemapIndex(index);
  }
  return true;
}

bool ConvertEarlierDrumKit(const uint8_t* record, size_t size, uint8_t* out) {
  if (size != static_cast<size_t>(img::kDrumKitSize)) return false;
  std::memmove(out, record, size);
  for (int32_t key = 0; key < kDrumKitKeys; ++key) {
    for (int32_t s = 0; s < kDrumKitSlots; ++s) {
      // The four slots take 48 of a key's 68 bytes, and the other 20 stay as copied. Key 127 slot
      // 3 starts at 24 + 127 * 68 + 3 * 12 = 8696.
      uint8_t* slot = out + kDrumKitHeadSize + key * kDrumKitKeySize + s * kDrumKitSlotStride;
      WriteSlot(slot, ConvertDrumSample(ReadSlot(slot)));
    }
  }
  return true;
}

namespace {

// The range runs from the bank's first sound to one past its last: program bank 1 becomes bank 7,
// from 7 to 8 times kSoundsPerBank. The id is compared while still unsigned, so a huge one is
// caught before the cast and gets an empty Placement.
pcg::Placement SoundBank(uint32_t bankId, uint32_t banks, int32_t firstBank) {
  if (bankId >= banks) return {};
  const int32_t bank = firstBank + static_cast<int32_t>(bankId);
  return {bank * img::kSoundsPerBank, (bank + 1) * img::kSoundsPerBank};
}

}  // namespace

void PutEarlierPrograms(CPcgImporter& importer, uint32_t count, uint32_t recordSize, uint32_t bankId,
                        const uint8_t* records) {
  importer.PlaceRecords(pcg::PartChunkOf(pcg::Part::kPrograms), {count, recordSize, bankId}, records,
                        SoundBank(bankId, kProgramBanks, kFirstProgramBank), ConvertEarlierProgram);
}

void PutEarlierCombinations(CPcgImporter& importer, uint32_t count, uint32_t recordSize, uint32_t bankId,
                            const uint8_t* records) {
  importer.PlaceRecords(pcg::PartChunkOf(pcg::Part::kCombinations), {count, recordSize, bankId}, records,
                        SoundBank(bankId, kCombinationBanks, kFirstCombinationBank), ConvertEarlierCombination);
}

void PutEarlierDrumKits(CPcgImporter& importer, uint32_t count, uint32_t recordSize, uint32_t bankId,
                        const uint8_t* records) {
  importer.PlaceRecords(pcg::PartChunkOf(pcg::Part::kDrumKits), {count, recordSize, bankId}, records,
                        pcg::PlaceBank(pcg::Part::kDrumKits, bankId), ConvertEarlierDrumKit);
}

void PutEarlierArpPatterns(CPcgImporter& importer, uint32_t count, uint32_t recordSize, uint32_t bankId,
                           const uint8_t* records) {
  // No converter is passed here, unlike for the other three kinds of record.
  importer.PlaceRecords(pcg::PartChunkOf(pcg::Part::kArpPatterns), {count, recordSize, bankId}, records,
                        pcg::PlaceBank(pcg::Part::kArpPatterns, bankId));
}

void ReadEarlierGlobal(CPcgImporter& importer, const uint8_t* body, uint32_t size) {
  if (size < static_cast<uint32_t>(kGlobalSize)) return;
  uint8_t* global = importer.NewBuffer(img::kGlobalSize);
  std::memcpy(global, body, kGlobalHeadSize);
  // The tail closes the gap the favorites leave: the 44 bytes from 5968 on land at 4944. Both
  // copies stay inside body because of the size check above.
  std::memcpy(global + kGlobalHeadSize, body + kGlobalTailOffset, kGlobalSize - kGlobalTailOffset);
  global[kGlobalTableByte] = GlobalByte6(global[kGlobalTableByte]);
  global[kGlobalLimitedByte] = GlobalByte7(global[kGlobalLimitedByte]);

  const int32_t favoritesSize = kFavorites * img::kFavoriteSize;
  uint8_t* favorites = importer.NewBuffer(static_cast<size_t>(favoritesSize));
  std::memcpy(favorites, body + kFavoritesOffset, static_cast<size_t>(favoritesSize));
  for (int32_t f = 0; f < kFavorites; ++f) {
    uint8_t* favorite = favorites + f * img::kFavoriteSize;
    // The new byte 2 depends on byte 1 as well, which itself stays unchanged.
    favorite[2] = FavoriteByte2(favorite[1], favorite[2]);
  }
  // Both buffers come from the importer's NewBuffer, so nothing is released here. The favorites go
  // in from number 64 on, and numbers 0-63 are not staged.
  importer.Stage(img::kGlobalOffset, global, img::kGlobalSize, datafile::Change::kGlobal);
  importer.Stage(img::FavoriteOffset(kFirstFavorite), favorites, favoritesSize, datafile::Change::kFavorites);
}

}  // namespace Q52730
