#pragma once
// The instrument's PCG library file: file header, chunk header, bank header, the numbering of
// PCG bank ids and the import's failure texts. All numbers are big-endian. Constants and pure
// functions: any thread.
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "files/ByteOrder.h"

namespace Q52730 {

// The failure of a PCG import, with one of the texts of pcg::message.
class ImportPcgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace pcg {

inline constexpr uint8_t kThisProduct = 201;
inline constexpr uint8_t kEarlierProduct = 150;

// What ProbePcgHeader reports.
enum class Kind : uint8_t { kNone = 0, kEarlierModel = 4, kThisModel = 5 };

inline constexpr int32_t kFileHeaderSize = 16;
inline constexpr int32_t kChunkHeaderSize = 12;
inline constexpr int32_t kBankHeaderSize = 12;
// The file header and the "PCG1" chunk header that follows it.
inline constexpr int32_t kLeastFileSize = kFileHeaderSize + kChunkHeaderSize;

inline constexpr uint8_t kMagic[4] = {'D', 'A', 'V', 'U'};
// File header bytes 4 to 15 as the export writes them (byte 4 is the product id).
inline constexpr uint8_t kFileHeaderTail[12] = {kThisProduct, 0, 2, 1, 0, 1, 0, 0, 0, 0, 0, 0};
inline constexpr uint8_t kVersionMajor = 2;  // file header byte 6
inline constexpr uint8_t kVersionMinor = 1;  // file header byte 7

// Chunk version words.
inline constexpr uint16_t kPlainVersion = 0;
inline constexpr uint16_t kRecordVersion = 37;
inline constexpr uint16_t kIndexVersion = 1;
// Byte 10 of "PCG1" and of the chunks directly inside it that contain banks.
inline constexpr uint8_t kContainsBanks = 4;

inline constexpr char kRootTag[5] = "PCG1";
inline constexpr char kDivisionTag[5] = "DIV1";
inline constexpr char kIndexTag[5] = "INI2";
inline constexpr char kGlobalTag[5] = "GLB1";

struct ChunkHeader {
  uint8_t tag[4];
  uint32_t size;  // bytes after the header
  uint16_t version;
  uint8_t kind;
  uint8_t checksum;

  bool Is(const char* name) const { return std::memcmp(tag, name, 4) == 0; }
};

inline ChunkHeader ReadChunkHeader(const uint8_t* p) {
  ChunkHeader h{};
  std::memcpy(h.tag, p, 4);
  h.size = bytes::GetBE32(p + 4);
  h.version = static_cast<uint16_t>(p[8] << 8 | p[9]);
  h.kind = p[10];
  h.checksum = p[11];
  return h;
}

inline void PutChunkHeader(uint8_t* p, const char* tag, uint32_t size, uint16_t version, uint8_t kind,
                           uint8_t checksum) {
  std::memcpy(p, tag, 4);
  bytes::PutBE32(p + 4, size);
  p[8] = static_cast<uint8_t>(version >> 8);
  p[9] = static_cast<uint8_t>(version);
  p[10] = kind;
  p[11] = checksum;
}

// The 12 bytes that open a bank chunk's body.
struct BankHeader {
  uint32_t count;
  uint32_t recordSize;
  uint32_t bankId;
};

inline BankHeader ReadBankHeader(const uint8_t* p) {
  return {bytes::GetBE32(p), bytes::GetBE32(p + 4), bytes::GetBE32(p + 8)};
}

// The 8-bit sum of size bytes.
inline uint8_t Checksum(const uint8_t* p, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum += p[i];
  return static_cast<uint8_t>(sum);
}

// PCG bank ids: the first banks of a kind are numbered from 0, the user banks from 0x20000.
inline constexpr uint32_t kUserBankId = 0x20000;
inline constexpr int32_t kInternalProgramBanks = 6;      // banks A-F; UA-UD are the image's 6-9
inline constexpr int32_t kInternalCombinationBanks = 3;  // banks A-C; UA-UD are the image's 3-6
inline constexpr int32_t kFirstUserDrumKit = 42;
inline constexpr int32_t kFirstUserArpPattern = 1024;

constexpr uint32_t BankIdOf(int32_t bank, int32_t internalBanks) {
  return bank < internalBanks ? static_cast<uint32_t>(bank) : kUserBankId + static_cast<uint32_t>(bank - internalBanks);
}
// The image's bank of a PCG bank id, or -1 when the id names none of bankCount banks.
constexpr int32_t BankOfId(uint32_t id, int32_t internalBanks, int32_t bankCount) {
  if (id < static_cast<uint32_t>(internalBanks)) return static_cast<int32_t>(id);
  if (id >= kUserBankId && id - kUserBankId < static_cast<uint32_t>(bankCount - internalBanks))
    return internalBanks + static_cast<int32_t>(id - kUserBankId);
  return -1;
}

// The import's failure texts.
namespace message {
inline constexpr char kIllegalSize[] = "[Import PCG] illegal size";
inline constexpr char kUnknownFormat[] = "[Import PCG] unknown format";
inline constexpr char kUnknownProduct[] = "[Import PCG] unknown product ID";
inline constexpr char kUnknownVersion[] = "[Import PCG] unknown version number";
inline constexpr char kIllegalParameterSize[] = "[Import PCG] illegal parameter size";
inline constexpr char kUnknownPcgVersion[] = "[Import PCG] unknown PCG version number";
inline constexpr char kIllegalParameterSize1[] = "[Import PCG] illegal parameter size #1";
inline constexpr char kIllegalParameterSize2[] = "[Import PCG] illegal parameter size #2";
}  // namespace message

}  // namespace pcg
}  // namespace Q52730
