/*
 * Ties each record kind to its size in bytes and to the array name the generator prints, so the
 * loops that make and index the bodies need no case of their own for a kind.
 */
#include "tools/plimb2-sim/SimFillBodies.h"

#include "tools/plimb2-sim/SimMemory.h"

namespace plimb2sim {

size_t BodySize(BodyKind kind) {
  switch (kind) {
    case BodyKind::kDrumKit: return SimMemory::kDrumKit;
    case BodyKind::kArpPattern: return SimMemory::kArpPattern;
    case BodyKind::kProgram: return SimMemory::kProgram;
    case BodyKind::kCombination: return SimMemory::kCombination;
    case BodyKind::kMulti: return SimMemory::kMulti;
  }
  // Reached only by a value outside BodyKind.
  return 0;
}

const char* BodyArrayName(BodyKind kind) {
  switch (kind) {
    case BodyKind::kDrumKit: return "kDrumKitBodies";
    case BodyKind::kArpPattern: return "kArpPatternBodies";
    case BodyKind::kProgram: return "kProgramBodies";
    case BodyKind::kCombination: return "kCombinationBodies";
    case BodyKind::kMulti: return "kMultiBodies";
  }
  return "";
}

}  // namespace plimb2sim
