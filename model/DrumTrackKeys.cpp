/*
 * Maps sequencer lanes to drum groups and finds a group's keys by scanning the whole kit.
 */
#include "model/DrumTrackKeys.h"

#include "model/ImageLayout.h"
#include "model/SharedLists.h"

namespace image = Q52730::image;

int32_t DrumLaneGroup(int32_t lane) {
  constexpr int32_t kGroups[lists::kDrumLaneCount] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
  return lane >= 0 && lane < lists::kDrumLaneCount ? kGroups[lane] : -1;
}

CDrumKeyRange FindDrumKeyRange(const uint8_t* kit, int32_t group, int32_t preferredKey) {
  CDrumKeyRange range;
  if (!kit) return range;
  auto inGroup = [&](int32_t key) { return image::DrumKeyInGroup(kit, key, group); };
  for (int32_t key = 0; key < image::kDrumKitKeyCount; ++key) {
    if (!inGroup(key)) continue;
    if (range.first < 0) range.first = key;
    range.last = key;
  }
  if (preferredKey < 0 || range.first < 0) return range;
  // Searches outwards from the preferred key, upper side first: with group keys 36 and 40,
  // preferring 38 gives 40. The bound is wide enough to reach both ends of the kit, so a group
  // with a key yields a match.
  for (int32_t distance = 0; range.chosen < 0 && distance < image::kDrumKitKeyCount + preferredKey;
       ++distance) {
    if (inGroup(preferredKey + distance)) range.chosen = preferredKey + distance;
    else if (inGroup(preferredKey - distance)) range.chosen = preferredKey - distance;
  }
  return range;
}
