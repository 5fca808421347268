#pragma once
// What a PCG file of this model contains: the chunks directly inside "PCG1" that carry image data,
// with their bank chunks, version words and index names, in the order the export writes them.
// The import places records by the same table. Built once; read-only afterwards, any thread.
#include <cstdint>
#include <vector>

#include "files/NativeLayout.h"

namespace Q52730::pcg {

enum class Part : uint8_t { kPrograms, kCombinations, kDrumKits, kArpPatterns, kFavorites, kGlobal };

// One bank chunk of the export: records first to first + count - 1 of the part.
struct BankChunk {
  uint32_t bankId;
  int32_t first;
  int32_t count;
  const char* name;  // the index entry's name
};

// One chunk inside "PCG1" after the index.
struct PartChunk {
  Part part;
  char tag[5];
  uint16_t version;
  char bankTag[5];  // the bank chunks it contains ("" for the global data)
  uint16_t bankVersion;
  int32_t imageOffset;  // the part's first record in the image
  int32_t recordSize;   // the global data's size for "GLB1"
  int32_t recordCount;  // records of the part in the image
  const char* name;
  std::vector<BankChunk> banks;
};

// The six parts in file order.
const std::vector<PartChunk>& PartChunks();
// The part chunk of tag, or null.
const PartChunk* FindPartChunk(const uint8_t tag[4]);
const PartChunk& PartChunkOf(Part part);

// The records of a bank chunk's part that a bank id addresses: [first, end). first is -1 when
// the id names no place.
struct Placement {
  int32_t first = -1;
  int32_t end = 0;
};
// Where this model's file puts a bank chunk of the part with the id.
Placement PlaceBank(Part part, uint32_t bankId);

// What a change in the part marks in the changed flags, and the bank bit for record index first.
datafile::Change ChangeOf(Part part);
int32_t ChangedBank(Part part, int32_t first);

// The "DIV1" chunk, header included, as the export writes it.
inline constexpr int32_t kDivisionSize = 72;
const uint8_t* DivisionChunk();

// The index ("INI2"): one 64-byte entry per outer and per bank chunk.
inline constexpr int32_t kIndexEntries = 35;
inline constexpr int32_t kIndexEntrySize = 64;
inline constexpr int32_t kIndexBodySize = 4 + kIndexEntries * kIndexEntrySize;
inline constexpr uint32_t kIndexEntryWord = 20;  // each entry's third field
inline constexpr int32_t kIndexChecksumOffset = 22;
inline constexpr int32_t kIndexNameSize = 20;

// The length of a complete export.
int64_t ExportSize();

}  // namespace Q52730::pcg
