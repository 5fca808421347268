#pragma once
#include <cstdint>

#include "model/ImageLayout.h"

// The init records of the combination ("InitCombi") and of the multi ("NEW SONG"): 1,980 bytes
// each, the same settings but for the name and the combination's category, with the 16 parts'
// records from byte 1,276. Built once, on first use; constant and callable from any thread.
namespace parts {

inline constexpr int32_t kSoundRecordSize = Q52730::image::kCombinationSize;
static_assert(Q52730::image::kCombinationSize == Q52730::image::kMultiSize);

const uint8_t* InitCombiRecord();
const uint8_t* NewSongRecord();

}  // namespace parts
