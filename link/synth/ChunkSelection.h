#pragma once
// The parts a bank chunk saves: the instance's data selection, widened to every part that holds a
// record the musician has (received, edited, loaded, copied), so the project carries all they had.
// Pure function.
#include <array>
#include <cstdint>

#include "link/synth/ImageOrigins.h"

namespace Q52730 {

std::array<uint8_t, 12> ChunkSelection(const uint8_t* dataSelection, const CImageOrigins& origins,
                                       const uint8_t* image);

}  // namespace Q52730
