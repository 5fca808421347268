#pragma once
// The record that tells, behind the native file of a host chunk, where each record of the image
// came from (see link/synth/ImageOrigins.h). Readers that do not know it stop at the end of the
// native file and never see it; a chunk without it comes from a version that wrote none.
//
// Layout, right behind the native file, at the end of the chunk; the last nine bytes are the same
// in every version, so that a reader knows a record of a version it cannot read:
//   version 1: one origin byte a slice, their count (1 byte), 01, the tag "PMB2orgn" (8);
//   version 2: one origin byte a record, their count (4 bytes, big-endian), 02, the tag;
//   version 3: as version 2, then the CRC-32 (zlib's, 4 bytes, big-endian) of the origin bytes
//     and the count, 03, the tag.
// Zero bytes a host may have added behind it are skipped.
//
// Threads: pure functions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Q52730::datafile {

inline constexpr uint8_t kOriginsVersion = 3;  // the version AppendOrigins writes

// What follows the native file (or the wrapped one) of a chunk.
struct ChunkTail {
  enum class Kind {
    kNone,     // nothing, or zero bytes
    kRecord,   // an origin record of a version this reader knows, whole and sound (version, origins)
    kUnknown,  // an origin record of another version (version)
    kDamaged,  // an origin record of a known version, not whole and sound (version, damage)
  };
  Kind kind = Kind::kNone;
  uint8_t version = 0;
  std::vector<uint8_t> origins;
  std::string damage;  // kDamaged: what is wrong with it
};

// Appends a record of the current version of count origin bytes.
void AppendOrigins(std::vector<uint8_t>& chunk, const uint8_t* origins, size_t count);
// False when something other than an origin record follows the native file: a damaged chunk.
bool ReadChunkTail(const uint8_t* chunk, size_t size, ChunkTail& tail);

}  // namespace Q52730::datafile
