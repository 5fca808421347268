/*
 * Scales requested pauses by one atomic factor, read afresh at each call, and sleeps for the
 * result.
 */
#include "link/LinkPause.h"

#include <atomic>
#include <cmath>

#include "platform/base/XEvent.h"

namespace linkpause {
namespace {
std::atomic<double> gScale{1.0};
}

double Scale() { return gScale.load(std::memory_order_relaxed); }

void SetScale(double factor) {
  if (!(factor >= 0)) factor = 1.0;  // NaN and negative factors mean no scaling
  gScale.store(factor, std::memory_order_relaxed);
}

uint32_t Scaled(uint32_t ms) {
  double v = std::round(ms * Scale());
  // The cap keeps the cast in range; 5 ms at factor 0.5 gives 2.5 and sleeps 3.
  return v >= 4294967295.0 ? 0xFFFFFFFEu : static_cast<uint32_t>(v);
}

void Sleep(uint32_t ms) {
  uint32_t scaled = Scaled(ms);
  if (scaled > 0) SleepMs(scaled);
}

}  // namespace linkpause
