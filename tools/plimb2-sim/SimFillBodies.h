#pragma once
#include <cstdint>
#include <span>

namespace plimb2sim {

// The fitted bodies of the filled memory's records (SimPattern.h, SimFill.h), made once when the
// simulator is built (plimb2-sim-bodies writes SimFillBodies.cpp), so that no start pays for the
// fit. Body b of a kind is PatternBody(b) with a blank name, then fitted.
// The favorites are none of them: SimMemoryFill.cpp writes them as an instrument holds them.
enum class BodyKind { kDrumKit, kArpPattern, kProgram, kCombination, kMulti };
inline constexpr BodyKind kBodyKinds[] = {BodyKind::kDrumKit, BodyKind::kArpPattern, BodyKind::kProgram,
                                          BodyKind::kCombination, BodyKind::kMulti};

// The size of a record of kind, and its C++ name in the generated source.
size_t BodySize(BodyKind kind);
const char* BodyArrayName(BodyKind kind);

// Body b of kind, as built.
std::span<const uint8_t> FittedBody(BodyKind kind, uint32_t body);

}  // namespace plimb2sim
