#pragma once
// Records of the earlier model (PCG product 150), converted for this model and placed through
// the importer: its four program banks become the user program banks 6-9, its three combination
// banks combination banks 3-5, drum kits and arpeggio patterns go where this model's would, and
// its global data with the 64 favorites inside them become the global data and favorites 64-127.
// The records have this model's sizes; the 16-bit numbers inside them are little-endian.
//
// Threads: the importer's; pure apart from what the importer stages.
#include <cstddef>
#include <cstdint>

namespace Q52730 {

class CPcgImporter;

namespace earlier {

// Program record.
inline constexpr int32_t kProgramClampedWord = 1244;  // 16 bits: 921 and above become 108
inline constexpr int32_t kProgramMaskedByte = 616;     // the low 3 bits are cleared
inline constexpr int32_t kProgramRemappedByte = 1267;  // through the index remap
inline constexpr int32_t kProgramPairFirst = 1282;     // 1283 is remapped when both are nonzero
inline constexpr int32_t kProgramPairSecond = 1283;
inline constexpr int32_t kOscillatorOffsets[2] = {1380, 1760};
inline constexpr int32_t kOscillatorSlots = 4;
inline constexpr int32_t kOscillatorSlotStride = 8;
inline constexpr uint8_t kDrumKitOscillatorMode = 2;  // in the low 3 bits of the mode byte
// Combination record.
inline constexpr int32_t kCombinationClampedWords[2] = {1244, 1256};
inline constexpr int32_t kCombinationMaskedByte = 616;
inline constexpr int32_t kTimbresOffset = 1276;
inline constexpr int32_t kTimbres = 16;
inline constexpr int32_t kTimbreSize = 44;
inline constexpr int32_t kTimbreRemappedByte = 1;
// Drum kit: a head, then the keys, each with its sample slots from the key's first byte.
inline constexpr int32_t kDrumKitHeadSize = 24;
inline constexpr int32_t kDrumKitKeys = 128;
inline constexpr int32_t kDrumKitKeySize = 68;
inline constexpr int32_t kDrumKitSlots = 4;
inline constexpr int32_t kDrumKitSlotStride = 12;
// A sample slot: the bank at +1, the 16-bit number at +2.
inline constexpr int32_t kSlotBank = 1;
inline constexpr int32_t kSlotNumber = 2;
// Global data: this model's global bytes 0-4943, the 64 favorites, then global bytes 4944-4987.
inline constexpr int32_t kGlobalSize = 6012;
inline constexpr int32_t kGlobalHeadSize = 4944;
inline constexpr int32_t kFavoritesOffset = 4944;
inline constexpr int32_t kFavorites = 64;
inline constexpr int32_t kFirstFavorite = 64;  // where they go among this model's favorites
inline constexpr int32_t kGlobalTailOffset = 5968;
inline constexpr int32_t kGlobalTableByte = 6;    // through the byte-6 table
inline constexpr int32_t kGlobalLimitedByte = 7;  // values above 17 become 0
inline constexpr int32_t kProgramBanks = 4;      // placed in this model's banks 6-9
inline constexpr int32_t kFirstProgramBank = 6;
inline constexpr int32_t kCombinationBanks = 3;  // placed in this model's banks 3-5
inline constexpr int32_t kFirstCombinationBank = 3;

}  // namespace earlier

// One record converted into out (size bytes); false when size is not the record's size.
bool ConvertEarlierProgram(const uint8_t* record, size_t size, uint8_t* out);
bool ConvertEarlierCombination(const uint8_t* record, size_t size, uint8_t* out);
bool ConvertEarlierDrumKit(const uint8_t* record, size_t size, uint8_t* out);

// The records of one bank chunk.
void PutEarlierPrograms(CPcgImporter& importer, uint32_t count, uint32_t recordSize, uint32_t bankId,
                        const uint8_t* records);
void PutEarlierCombinations(CPcgImporter& importer, uint32_t count, uint32_t recordSize, uint32_t bankId,
                            const uint8_t* records);
void PutEarlierDrumKits(CPcgImporter& importer, uint32_t count, uint32_t recordSize, uint32_t bankId,
                        const uint8_t* records);
void PutEarlierArpPatterns(CPcgImporter& importer, uint32_t count, uint32_t recordSize, uint32_t bankId,
                           const uint8_t* records);

// The global data of a "GLB1" chunk of size bytes at body. Only the chunk's own bytes are read:
// a chunk shorter than the earlier global data is skipped; bytes beyond it are ignored.
void ReadEarlierGlobal(CPcgImporter& importer, const uint8_t* body, uint32_t size);

}  // namespace Q52730
