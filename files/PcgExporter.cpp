/*
 * Writes the image as one chunked file appended to a byte vector. Run lays down the file header,
 * an outer root chunk, the division chunk and a blank index, then one chunk for each part; parts
 * with banks hold a nested chunk per bank. Part and bank chunks add index entries as they are
 * written, and the blank index is filled at the end, when sizes, offsets and checksums are known.
 * Outer sizes are patched once their contents are complete.
 */
#include "files/PcgExporter.h"

#include <cstring>

#include "files/DataFileTypes.h"
#include "files/PcgFormat.h"
#include "files/PcgLayout.h"

namespace Q52730 {
namespace {

using namespace pcg;

// One entry of the index, filled as its chunk is written.
struct IndexEntry {
  // The tag and the name are kept as pointers, so the strings must live until the index is
  // written.
  const char* tag;
  uint32_t bankId;
  uint32_t size;
  uint32_t offset;  // outer chunks: behind their header; bank chunks: behind their bank header
  uint16_t version;
  uint8_t checksum;
  uint32_t count;
  uint32_t recordSize;
  const char* name;
};

void PutEntry(uint8_t* p, const IndexEntry& e) {
  std::memset(p, 0, kIndexEntrySize);
  std::memcpy(p, e.tag, 4);
  bytes::PutBE32(p + 4, e.bankId);
  bytes::PutBE32(p + 8, kIndexEntryWord);
  bytes::PutBE32(p + 12, e.size);
  bytes::PutBE32(p + 16, e.offset);
  p[20] = static_cast<uint8_t>(e.version >> 8);
  p[21] = static_cast<uint8_t>(e.version);
  p[kIndexChecksumOffset] = e.checksum;
  bytes::PutBE32(p + 32, e.count);
  bytes::PutBE32(p + 36, e.recordSize);
  bytes::PutBE32(p + 40, e.bankId);
  // strncpy pads a short name with zeros; one that fills all kIndexNameSize bytes gets no
  // terminator.
  std::strncpy(reinterpret_cast<char*>(p + 44), e.name, kIndexNameSize);
}

class Writer {
 public:
  Writer(std::vector<uint8_t>& out, const uint8_t* image) : out_(out), image_(image), start_(out.size()) {}

  void Run() {
    out_.reserve(start_ + static_cast<size_t>(ExportSize()));
    Append(kMagic, 4);
    Append(kFileHeaderTail, sizeof kFileHeaderTail);
    const size_t root = Header(kRootTag, 0, kPlainVersion, kContainsBanks);
    Append(DivisionChunk(), kDivisionSize);
    Header(kIndexTag, kIndexBodySize, kIndexVersion, 0);
    // The index body starts with a 32-bit count, so entries lie 4 bytes in. Its full size is
    // reserved now because the chunks that follow need their final offsets.
    const size_t entries = out_.size() + 4;
    out_.resize(out_.size() + kIndexBodySize);
    bytes::PutBE32(out_.data() + entries - 4, kIndexEntries);

    for (const PartChunk& part : PartChunks()) {
      if (part.banks.empty()) WriteGlobal(part);
      else WriteBanks(part);
    }
    // The index, now that every checksum is known.
    for (size_t i = 0; i < index_.size() && i < static_cast<size_t>(kIndexEntries); ++i)
      PutEntry(out_.data() + entries + i * kIndexEntrySize, index_[i]);
    PatchSize(root);
  }

 private:
  void Append(const uint8_t* p, size_t n) { out_.insert(out_.end(), p, p + n); }

  void AppendBE32(uint32_t v) {
    uint8_t b[4];
    bytes::PutBE32(b, v);
    Append(b, 4);
  }

  // A chunk header with its size; returns where it starts.
  size_t Header(const char* tag, uint32_t size, uint16_t version, uint8_t kind, uint8_t checksum = 0) {
    const size_t at = out_.size();
    out_.resize(at + kChunkHeaderSize);
    PutChunkHeader(out_.data() + at, tag, size, version, kind, checksum);
    return at;
  }

  // The size excludes the chunk's own header and runs to the end of out_, so this must be called
  // before anything is appended behind the chunk.
  void PatchSize(size_t header) {
    bytes::PutBE32(out_.data() + header + 4, static_cast<uint32_t>(out_.size() - header - kChunkHeaderSize));
  }

  // Offsets in the index count from the start of this file, which need not be the start of out_.
  uint32_t FileOffset(size_t at) const { return static_cast<uint32_t>(at - start_); }

  void WriteGlobal(const PartChunk& part) {
    const uint8_t* data = image_ + part.imageOffset;
    const uint8_t sum = Checksum(data, static_cast<size_t>(part.recordSize));
    const size_t at = Header(part.tag, static_cast<uint32_t>(part.recordSize), part.version, 0, sum);
    Append(data, static_cast<size_t>(part.recordSize));
    index_.push_back({part.tag, 0, static_cast<uint32_t>(part.recordSize), FileOffset(at + kChunkHeaderSize),
                      part.version, sum, 0, 0, part.name});
  }

  void WriteBanks(const PartChunk& part) {
    const size_t outer = Header(part.tag, 0, part.version, kContainsBanks);
    // An index rather than a reference is kept, because each push_back for a bank may move the
    // entries.
    const size_t outerEntry = index_.size();
    index_.push_back({part.tag, 0, 0, FileOffset(outer + kChunkHeaderSize), part.version, 0, 0, 0, part.name});
    for (const BankChunk& bank : part.banks) {
      const size_t records = static_cast<size_t>(bank.count) * static_cast<size_t>(part.recordSize);
      const size_t at = Header(part.bankTag, static_cast<uint32_t>(kBankHeaderSize + records), part.bankVersion, 0);
      AppendBE32(static_cast<uint32_t>(bank.count));
      AppendBE32(static_cast<uint32_t>(part.recordSize));
      AppendBE32(bank.bankId);
      // The bank's first is a record number, so first 128 with 10-byte records starts 1280 bytes
      // into the part.
      Append(image_ + part.imageOffset + static_cast<size_t>(bank.first) * static_cast<size_t>(part.recordSize),
             records);
      // The sum covers the bank header as well as the records, so it is taken from out_ after both
      // are there and then set in the chunk header already written.
      const uint8_t sum = Checksum(out_.data() + at + kChunkHeaderSize, kBankHeaderSize + records);
      out_[at + 11] = sum;
      index_.push_back({part.bankTag, bank.bankId, static_cast<uint32_t>(kBankHeaderSize + records),
                        FileOffset(at + kChunkHeaderSize + kBankHeaderSize), part.bankVersion, sum,
                        static_cast<uint32_t>(bank.count), static_cast<uint32_t>(part.recordSize), bank.name});
    }
    PatchSize(outer);
    index_[outerEntry].size = static_cast<uint32_t>(out_.size() - outer - kChunkHeaderSize);
  }

  std::vector<uint8_t>& out_;
  const uint8_t* image_;
  size_t start_;
  std::vector<IndexEntry> index_;
};

}  // namespace

bool CPcgExporter::Write(std::vector<uint8_t>& out, int32_t fileType) const {
  // Refusal comes before anything is appended, so out stays as it was.
  if (!image_ || fileType != datafile::kPcg) return false;
  Writer(out, image_).Run();
  return true;
}

}  // namespace Q52730
