#pragma once
#include <cstdint>

namespace Q52730 {

// Builds the process-wide data that making a model reads, which the process's first model would
// otherwise build itself: the drum kits' parameter table (the largest, some 9,000 rows) for the
// model variant given. Run on a thread of its own while the message thread makes the first model,
// it takes that work off the message thread; once built, a call costs nothing. Any thread.
void WarmSharedModelData(uint8_t variant);

}  // namespace Q52730
