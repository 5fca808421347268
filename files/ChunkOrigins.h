#pragma once
// The record that tells, behind the native file of a host chunk, where each slice of the image
// came from (one byte a slice, see link/synth/ImageOrigins.h). Readers that do not know it stop at
// the end of the native file and never see it; a chunk without it comes from a version that wrote
// none, and all its slices count as real content.
//
// Layout, right behind the native file, at the end of the chunk: the origin bytes, their count (1 byte), the version (1),
// the tag "PMB2orgn" (8). Zero bytes a host may have added behind it are skipped.
//
// Threads: pure functions.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Q52730::datafile {

inline constexpr size_t kOriginsTrailerSize = 10;  // count, version, tag

void AppendOrigins(std::vector<uint8_t>& chunk, const uint8_t* origins, size_t count);
// What follows the native file (or the wrapped one) of a chunk: nothing or zero bytes (origins
// empty), or the record (its origin bytes). False when something else follows: a damaged chunk.
bool ReadChunkTail(const uint8_t* chunk, size_t size, std::vector<uint8_t>& origins);

}  // namespace Q52730::datafile
