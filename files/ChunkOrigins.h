#pragma once
// The record that tells, behind the native file of a host chunk, where each record of the image
// came from (see link/synth/ImageOrigins.h). Readers that do not know it stop at the end of the
// native file and never see it; a chunk without it comes from a version that wrote none.
//
// Layout, right behind the native file, at the end of the chunk; the last nine bytes are the same
// in every version, so that a reader knows a record of a version it cannot read:
//   version 1: one origin byte a slice, their count (1 byte), 01, the tag "PMB2orgn" (8);
//   version 2: one origin byte a record, their count (4 bytes, big-endian), 02, the tag.
// Zero bytes a host may have added behind it are skipped.
//
// Threads: pure functions.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Q52730::datafile {

inline constexpr uint8_t kOriginsVersion = 2;  // the version AppendOrigins writes

// What follows the native file (or the wrapped one) of a chunk.
struct ChunkTail {
  enum class Kind {
    kNone,     // nothing, or zero bytes
    kRecord,   // an origin record of a version this reader knows (version, origins)
    kUnknown,  // an origin record of another version
  };
  Kind kind = Kind::kNone;
  uint8_t version = 0;
  std::vector<uint8_t> origins;
};

// Appends a version-2 record of count origin bytes.
void AppendOrigins(std::vector<uint8_t>& chunk, const uint8_t* origins, size_t count);
// False when something else follows the native file, or a record of a known version does not
// hold together (a count that is not its bytes'): a damaged chunk.
bool ReadChunkTail(const uint8_t* chunk, size_t size, ChunkTail& tail);

}  // namespace Q52730::datafile
