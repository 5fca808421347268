/*
 * Turns a PCG byte buffer into staged pieces of a load plan, raising ImportPcgError when the
 * structure does not hold. Read checks the file header, then walks the chunks inside "PCG1", and
 * ReadBankChunks walks the bank chunks inside those. Records of this model go through PlaceRecords
 * to Stage, while those of the earlier model go to converter functions that are handed the
 * importer itself. Pieces staged before a failure stay in the plan, so a caller that catches the
 * error has to discard it.
 */
#include "files/PcgImporter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "files/DataFileTypes.h"
#include "files/EarlierModelData.h"
#include "model/ImageLayout.h"

namespace Q52730 {
namespace {

using namespace pcg;
namespace msg = pcg::message;

[[noreturn]] void Fail(const char* text) { throw ImportPcgError(text); }

bool KnownProduct(uint8_t product) { return product == kThisProduct || product == kEarlierProduct; }

}  // namespace

// Needs just the first 28 bytes, so a prefix of the file is enough. It does not compare the size
// in "PCG1" with the data, so a recognised file can still be refused by Read.
Kind ProbePcgHeader(const uint8_t* data, size_t size) {
  if (size < static_cast<size_t>(kLeastFileSize)) return Kind::kNone;
  if (std::memcmp(data, kMagic, 4) != 0 || data[5] != 0 || !KnownProduct(data[4])) return Kind::kNone;
  if (data[6] != kVersionMajor || data[7] != kVersionMinor) return Kind::kNone;
  const ChunkHeader root = ReadChunkHeader(data + kFileHeaderSize);
  if (!root.Is(kRootTag) || root.version != kPlainVersion) return Kind::kNone;
  return data[4] == kEarlierProduct ? Kind::kEarlierModel : Kind::kThisModel;
}

size_t CPcgImporter::Read(const uint8_t* data, size_t size) {
  // Sizes are compared in 64 bits: no field of the file can wrap a sum.
  const uint64_t length = size;
  if (length < static_cast<uint64_t>(kLeastFileSize)) Fail(msg::kIllegalSize);
  if (std::memcmp(data, kMagic, 4) != 0) Fail(msg::kUnknownFormat);
  if (!KnownProduct(data[4])) Fail(msg::kUnknownProduct);
  if (data[5] != 0) Fail(msg::kUnknownFormat);
  if (data[6] != kVersionMajor || data[7] != kVersionMinor) Fail(msg::kUnknownVersion);
  // Set before the chunk walk, because PutBank and ReadGlobal choose their path by it.
  product_ = data[4];

  const ChunkHeader root = ReadChunkHeader(data + kFileHeaderSize);
  if (!root.Is(kRootTag)) Fail(msg::kUnknownFormat);
  // Cannot go below zero, as length is at least 28 here. Bytes after the end of "PCG1" are
  // accepted and left out of the returned count.
  if (root.size > length - kLeastFileSize) Fail(msg::kIllegalParameterSize);
  if (root.version != kPlainVersion) Fail(msg::kUnknownPcgVersion);
  plan_.type = product_ == kEarlierProduct ? datafile::kPcgEarlierModel : datafile::kPcg;

  // The chunks inside "PCG1"; the last must end where it does.
  uint64_t remaining = root.size;
  size_t at = kLeastFileSize;
  // With root.size 40 and one chunk of size 28, used is 40, equals remaining, and Read returns 28
  // + 40 = 68. An empty "PCG1" or a leftover of 1 to 11 bytes leaves the loop and fails.
  while (remaining >= static_cast<uint64_t>(kChunkHeaderSize)) {
    const ChunkHeader chunk = ReadChunkHeader(data + at);
    if (chunk.size > remaining - kChunkHeaderSize) Fail(msg::kIllegalParameterSize2);
    const uint8_t* body = data + at + kChunkHeaderSize;
    // Tested before the table lookup, which also knows "GLB1": its body is plain data and must not
    // be parsed as bank chunks. Chunks with tags unknown to both are skipped.
    if (chunk.Is(kGlobalTag)) {
      ReadGlobal(chunk, body);
    } else if (const PartChunk* part = FindPartChunk(chunk.tag)) {
      ReadBankChunks(*part, chunk, body);
    }
    const uint64_t used = uint64_t{chunk.size} + kChunkHeaderSize;
    at += used;
    if (used == remaining) return at;
    remaining -= used;
  }
  Fail(msg::kIllegalParameterSize1);
}

// The bank chunks of an outer chunk must fill it exactly; each bank header and its records must
// lie inside its own chunk.
void CPcgImporter::ReadBankChunks(const PartChunk& part, const ChunkHeader& outer, const uint8_t* body) {
  // A different version does not refuse the file: the bank chunks are still checked for size, but
  // none is placed.
  const bool accepted = outer.version == part.version;
  uint64_t left = outer.size;
  const uint8_t* p = body;
  do {
    // The body runs at least once, so an outer chunk of size 0 fails here.
    if (left < static_cast<uint64_t>(kChunkHeaderSize)) Fail(msg::kIllegalParameterSize);
    const ChunkHeader inner = ReadChunkHeader(p);
    if (inner.size > left - kChunkHeaderSize) Fail(msg::kIllegalParameterSize);
    if (inner.size < static_cast<uint32_t>(kBankHeaderSize)) Fail(msg::kIllegalParameterSize);
    const BankHeader bank = ReadBankHeader(p + kChunkHeaderSize);
    // The product needs 64 bits: 0x10000 records of 0x10000 bytes would wrap to 0 in 32 bits and
    // pass. Spare bytes after the records are allowed.
    if (uint64_t{bank.count} * bank.recordSize > uint64_t{inner.size} - kBankHeaderSize)
      Fail(msg::kIllegalParameterSize);
    if (accepted && inner.Is(part.bankTag) && inner.version == part.bankVersion)
      PutBank(part, bank, p + kChunkHeaderSize + kBankHeaderSize);
    left -= uint64_t{inner.size} + kChunkHeaderSize;
    p += uint64_t{inner.size} + kChunkHeaderSize;
  } while (left != 0);
}

void CPcgImporter::PutBank(const PartChunk& part, const BankHeader& bank, const uint8_t* records) {
  if (product_ == kThisProduct) {
    PlaceRecords(part, bank, records, PlaceBank(part.part, bank.bankId));
    return;
  }
  switch (part.part) {
    case Part::kPrograms: PutEarlierPrograms(*this, bank.count, bank.recordSize, bank.bankId, records); break;
    case Part::kCombinations: PutEarlierCombinations(*this, bank.count, bank.recordSize, bank.bankId, records); break;
    case Part::kDrumKits: PutEarlierDrumKits(*this, bank.count, bank.recordSize, bank.bankId, records); break;
    case Part::kArpPatterns: PutEarlierArpPatterns(*this, bank.count, bank.recordSize, bank.bankId, records); break;
    case Part::kFavorites:  // the earlier model's favorites travel in its global data
    case Part::kGlobal: break;
  }
}

void CPcgImporter::ReadGlobal(const ChunkHeader& chunk, const uint8_t* body) {
  const PartChunk& global = PartChunkOf(Part::kGlobal);
  if (chunk.version != global.version) return;
  if (product_ == kEarlierProduct) {
    ReadEarlierGlobal(*this, body, chunk.size);
    return;
  }
  // Global data of another length is ignored without an error, and the rest of the file is still
  // read.
  if (chunk.size != static_cast<uint32_t>(global.recordSize)) return;
  Stage(global.imageOffset, body, global.recordSize, ChangeOf(Part::kGlobal));
}

void CPcgImporter::PlaceRecords(const PartChunk& part, const BankHeader& bank, const uint8_t* records,
                                Placement where, Convert convert) {
  if (where.first < 0 || bank.recordSize != static_cast<uint32_t>(part.recordSize)) return;
  // For arpeggio bank id 0x20000, first is 1024; if end is 1280, a count of 300 is cut to 256. The
  // 64-bit type keeps a large unsigned count from turning negative.
  const int64_t count = std::min<int64_t>(bank.count, where.end - where.first);
  if (count <= 0) return;
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(part.recordSize);
  // Without a conversion the staged pointer leads into the caller's file data, which must then
  // stay valid for as long as the plan's pieces are used.
  const uint8_t* placed = records;
  if (convert) {
    uint8_t* out = NewBuffer(bytes);
    for (int64_t i = 0; i < count; ++i) {
      const size_t at = static_cast<size_t>(i) * static_cast<size_t>(part.recordSize);
      convert(records + at, static_cast<size_t>(part.recordSize), out + at);
    }
    placed = out;
  }
  Stage(part.imageOffset + where.first * part.recordSize, placed, static_cast<int32_t>(bytes), ChangeOf(part.part),
        ChangedBank(part.part, where.first));
}

void CPcgImporter::Stage(int32_t offset, const uint8_t* bytes, int32_t size, datafile::Change change, int32_t bank) {
  plan_.pieces.push_back({offset, bytes, size, change, bank});
}

uint8_t* CPcgImporter::NewBuffer(size_t size) {
  // The bytes are indeterminate until written, so the caller must fill them. When decoded grows,
  // only the owning pointers move, and buffers handed out earlier keep their addresses.
  plan_.decoded.push_back(std::make_unique_for_overwrite<uint8_t[]>(size));
  return plan_.decoded.back().get();
}

}  // namespace Q52730
