#pragma once
#include <cstdint>

// The drum-track instruments (the step sequencer's twelve lanes) and the keys of a drum kit that
// play them. Pure functions over kit bytes (Q52730::image::kDrumKitSize); callable from any thread.

// The drum-track group of lane 0 to 11; -1 for any other lane.
int32_t DrumLaneGroup(int32_t lane);

// The keys of a kit in one group: the first and the last, and the one nearest to a preferred key
// (the preferred key itself when it belongs to the group, the upper one on equal distance).
// -1 where there is none (and chosen is -1 without a preferred key).
struct CDrumKeyRange {
  int32_t first = -1;
  int32_t last = -1;
  int32_t chosen = -1;
};
CDrumKeyRange FindDrumKeyRange(const uint8_t* kit, int32_t group, int32_t preferredKey = -1);
