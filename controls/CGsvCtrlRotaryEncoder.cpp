/*
 * Adds up vertical mouse travel in pixels and divides it into positions that wrap at both ends. A
 * press or double click restarts the sum from the current value; a drag event adds to it and
 * reports a changed position to the listener.
 */
#include "controls/CGsvCtrlRotaryEncoder.h"

#include <algorithm>

#include "toolkit/GsvKnobMode.h"
#include "toolkit/GsvMouse.h"

namespace {

bool Holds(CGsvMouse* mouse, const CGsvMouseListener* control) {
  CGsvMouse* m = mouse ? mouse : CGsvMouse::GetInstance();
  return m && m->HasCapture(control);
}

// Far below what the 32-bit position arithmetic could hold.
constexpr int64_t kAccumulatorLimit = int64_t{1} << 40;

}  // namespace

CGsvCtrlRotaryEncoder::~CGsvCtrlRotaryEncoder() {
  if (IsCreated()) Destroy();
}

int CGsvCtrlRotaryEncoder::WrappedPosition(int64_t accumulator, int pixelsPerPosition, int positions) {
  const int64_t ppp = std::max(pixelsPerPosition, 1);
  const int64_t n = std::max(positions, 1);
  int64_t position = (accumulator / ppp) % n;
  // The remainder takes the accumulator's sign: -25 at 10 pixels and 8 positions gives -2, which
  // becomes 6.
  if (position < 0) position += n;
  return static_cast<int>(position);
}

void CGsvCtrlRotaryEncoder::StartDrag(int x, int y) {
  const int64_t ppp = std::max(GetParams().pixelsPerPosition, 1);
  // Starting half a step in gives equal play both ways: value 3 at 10 pixels starts at 35, so 5
  // pixels up reach position 4.
  accumulator_ = int64_t{GetValue()} * ppp + ppp / 2;
  lastX_ = x;
  lastY_ = y;
}

bool CGsvCtrlRotaryEncoder::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  StartDrag(x, y);
  return CGsvCtrlSelectKnob::OnLButtonDown(mouse, x, y, modifiers);
}

bool CGsvCtrlRotaryEncoder::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  StartDrag(x, y);
  return CGsvCtrlSelectKnob::OnLButtonDblClk(mouse, x, y, modifiers);
}

bool CGsvCtrlRotaryEncoder::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvControlListener* l = GetListener();
  if (l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  if (!Holds(mouse, this) || GetGestureMode() != kGsvKnobLinear) return false;
  accumulator_ = std::clamp<int64_t>(accumulator_ + lastY_ - y, -kAccumulatorLimit, kAccumulatorLimit);
  const int position = WrappedPosition(accumulator_, GetParams().pixelsPerPosition, GetParams().positions);
  // The position is only reported here, so it is reported again on later drags until the value
  // follows.
  if (position != GetValue())
    if ((l = GetListener())) l->OnControlValueChanged(this, position);
  lastX_ = x;
  lastY_ = y;
  return true;
}
