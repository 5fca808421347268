#pragma once
#include <cstdint>

class CXEvent;

// The fixed pauses of link operations (the 5-ms settle before a receive request, the 50- and
// 100-ms pauses between messages, the model's warm-up): plain sleeps of the calling thread, all
// scaled by one process-wide factor so that tests can shorten them. Time-outs are not scaled.
namespace linkpause {

// 1 unless a test set another factor (0 makes every pause 0). Any thread.
double Scale();
void SetScale(double factor);
// ms scaled and rounded to the nearest millisecond.
uint32_t Scaled(uint32_t ms);
// Sleeps Scaled(ms) on the monotonic clock.
void Sleep(uint32_t ms);
// Sleeps Scaled(ms) unless wake is signalled first (consuming the signal); false when it was.
bool SleepUnlessWoken(CXEvent& wake, uint32_t ms);

// Tests: called with every pause asked for (unscaled), on the thread that pauses; null: none.
using Observer = void (*)(uint32_t ms);
void SetObserverForTesting(Observer observer);

}  // namespace linkpause
