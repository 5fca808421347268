/*
 * Keeps one shared integer; relaxed ordering suffices because it guards no other data.
 */
#include "toolkit/GsvKnobMode.h"

#include <atomic>

namespace {
std::atomic<int> knobMode{kGsvKnobLinear};
}

int GsvGetKnobMode() { return knobMode.load(std::memory_order_relaxed); }

void GsvSetKnobMode(int mode) { knobMode.store(mode, std::memory_order_relaxed); }
