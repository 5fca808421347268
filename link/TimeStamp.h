#pragma once
#include <cstdint>

#include "platform/mainloop/Clock.h"

// Time stamps of timed MIDI sends: microseconds at millisecond resolution on the monotonic
// clock, so that a step of the wall clock neither stalls nor rushes queued messages.
inline int64_t MidiTimeStamp(const plimb2::IClock& clock) { return clock.NowMs() * 1000; }
inline int64_t MidiTimeStampNow() { return plimb2::MonotonicClock::Now() * 1000; }
