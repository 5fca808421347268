#pragma once
// The id lists of the combination and multi routing diagram, in the order its binder takes
// them (CFxRoutingGraphBinder): the five insert effects' types, switches, chain targets, chains
// and output buses, each timbre's or track's bus select and its drum kit's five insert-effect
// patches. A list entry that names no parameter is -1, so the binder feeds nothing from it.
#include <cstdint>
#include <vector>

#include "editor/GraphBinders.h"

// For section type 0 (combination) or 4 (multi); every list empty for another type.
std::vector<XEIdList> CombiRoutingGraphLists(int32_t sectionType);
