/*
 * Turns mouse gestures on two kinds of rotary control, one over a value range and one over a few
 * positions, into value reports, and draws the matching frame of a bitmap strip. A press fixes the
 * mode for the whole gesture and records the starting point and value; drags then follow the
 * pointer's angle, its relative turn or its vertical travel. Drags report to the listener and
 * leave the control's own value alone, so the knob picture moves when SetValue is called. Drags
 * count only while the control holds the capture, and tracking ends when the capture is lost.
 */
#include "toolkit/GsvKnobs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvCursor.h"
#include "toolkit/GsvKnobMode.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
// Angles computed from pixels carry rounding; a point on a boundary of the dead zone (six
// o'clock for the knob) belongs to the side given by the exact comparison.
constexpr double kAngleSlack = 1e-6;
constexpr int kArrowCursor = 0;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Corrects by one turn at most, so the input must be less than a turn outside the range: -90
// degrees becomes 270.
double WrapOnce(double d) {
  if (d > kTwoPi) return d - kTwoPi;
  if (d < 0) return d + kTwoPi;
  return d;
}

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

bool HoldsCapture(CGsvMouse* mouse, const CGsvMouseListener* control) {
  CGsvMouse* m = MouseOf(mouse);
  return m && m->HasCapture(control);
}

// The global mode as a gesture takes it: values other than circular and relative are linear.
int GlobalMode() {
  const int mode = GsvGetKnobMode();
  return mode == kGsvKnobCircular || mode == kGsvKnobRelativeCircular ? mode : kGsvKnobLinear;
}

// A reversed range collapses to lo, since std::clamp requires lo not to exceed hi.
int Clamp(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, std::max(lo, hi))); }

// The multiple of step at or below v.
int64_t FloorToStep(int64_t v, int64_t step) {
  // The remainder of a negative number is negative in C++, hence the extra step: with step 4, 7
  // gives 4 and -3 gives -4.
  const int64_t r = v % step;
  return r < 0 ? v - r - step : v - r;
}

// Pins a circular fraction that jumped across the dead zone to the end it came from; a pinned
// fraction does not become the last one.
double GuardJump(double f, float& last) {
  // With the last fraction 0.95, a new 0.02 returns 1.0 and 0.95 is kept, so the knob stays at its
  // end until the pointer comes back to within half the range of it.
  if (last - f > 0.5) return 1.0;
  if (f - last > 0.5) return 0.0;
  last = static_cast<float>(f);
  return f;
}

}  // namespace

// Maps angle a to its place along a sweep s from start, where z is half the gap left between the
// two ends. Positive angles run counterclockwise, so a negative s is a clockwise knob. In the gap,
// the half next to the start gives 0 and the half next to the end gives 1.
double GsvKnobFraction(double a, double start, double s, double z) {
  const double d = a - start;
  if (s < 0) {
    // Measured back from the end of the sweep, so 0 is the end and -s the start. With start 225,
    // sweep -270 and z 45 degrees, an angle of 90 gives 135, which is 135 / -270 + 1 = 0.5; an
    // angle of 270 gives 315, in the start's half of the gap, so 0.
    const double dp = WrapOnce(d - s);
    if (dp > z - s + kAngleSlack) return 1.0;
    if (dp > -s + kAngleSlack) return 0.0;
    double e = d - s;
    if (e > z - s) e -= kTwoPi;
    if (e < -z) e += kTwoPi;
    return std::clamp(e / s + 1.0, 0.0, 1.0);
  }
  if (s > 0) {
    // The mirror case, measured from the start: past s comes the end's half of the gap, then the
    // start's.
    const double dp = WrapOnce(d);
    if (dp > z + s + kAngleSlack) return 0.0;
    if (dp > s + kAngleSlack) return 1.0;
    double e = d;
    if (e > z + s) e -= kTwoPi;
    if (e < -z) e += kTwoPi;
    return std::clamp(e / s, 0.0, 1.0);
  }
  return 0.0;
}

double GsvKnobAngle(int x, int y, int w, int h, float r) {
  const double X = static_cast<double>(x - w / 2) - r;
  // Screen y grows downwards; flipping it makes the angles run counterclockwise from three
  // o'clock, and the last line moves them into 0 to one full turn.
  const double Y = r - static_cast<double>(y - h / 2);
  const double a = std::atan2(Y, X);
  return a < 0 ? a + kTwoPi : a;
}

double GsvKnobTurn(int px, int py, int qx, int qy, int w, int h) {
  const double pdx = px - w / 2, pdy = py - h / 2, qdx = qx - w / 2, qdy = qy - h / 2;
  // Clockwise from twelve o'clock.
  const double ap = std::atan2(pdx, -pdy), aq = std::atan2(qdx, -qdy);
  // The sign tells the direction, positive for clockwise on screen. It settles the jump at six
  // o'clock: from 170 to -170 degrees the plain difference is -340, but the cross product is
  // positive, so the turn becomes 20.
  const double cross = pdx * qdy - pdy * qdx;
  double turn = aq - ap;
  if (cross > 0 && aq < ap) turn += kTwoPi;
  if (cross < 0 && aq > ap) turn -= kTwoPi;
  return turn;
}

// --- CGsvCtrlKnob ---

CGsvCtrlKnob::~CGsvCtrlKnob() {
  if (IsCreated()) Destroy();
}

bool CGsvCtrlKnob::Create(const CGsvKnobParams* p, int id, int tag) {
  // Refused before anything is stored, so a failed call leaves the control as it was.
  if (!p || !p->strip || p->frameCount < 1) return false;
  params_ = *p;
  const int w = p->w > 0 ? p->w : p->strip->GetWidth();
  frameHeight_ = p->h > 0 ? p->h : p->strip->GetHeight() / p->frameCount;
  CGsvControl::Create(p->x, p->y, w, frameHeight_, id);
  SetTag(tag);
  SetMin(p->minimum);
  SetMax(p->maximum);
  // Passes the current value through the clamp in SetValue, so the limits have to be set first.
  SetValue(GetValue(), false);
  start_ = Radians(kStartDegrees);
  sweep_ = Radians(kSweepDegrees);
  halfDeadZone_ = Radians(kHalfDeadZoneDegrees);
  r_ = static_cast<float>(p->w) / 2.0f;
  SetDirty(true);
  Enable(false);
  return true;
}

double CGsvCtrlKnob::FractionAt(int x, int y) const {
  return GsvKnobFraction(GsvKnobAngle(x, y, GetWidth(), GetHeight(), r_), start_, sweep_, halfDeadZone_);
}

int CGsvCtrlKnob::CircularValue(double f) const {
  // The minimum is added, so that the whole range is reached (f 1 gives the maximum). Angles
  // from pixels carry rounding: a fraction meant to land on a whole value does.
  const double range = static_cast<double>(params_.maximum) - params_.minimum;
  // The cast truncates, and 0.29 * 100 is slightly below 29 in floating point; without the small
  // addition it would give 28.
  return Clamp(int64_t{params_.minimum} + static_cast<int64_t>(range * f + 1e-9), GetMin(), GetMax());
}

// Drops repeats within a gesture, since many drag events land on the same value.
void CGsvCtrlKnob::Report(int value) {
  if (value == lastReported_) return;
  lastReported_ = value;
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, value);
}

// Shared by single and double clicks. The option key swaps the mode for this gesture only: a
// linear setting becomes circular, and either circular one becomes linear.
bool CGsvCtrlKnob::Press(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if (modifiers & kGsvModCommand) {
    int value = 0;
    if (CGsvControlListener* l = GetListener(); l && l->GetControlDefaultValue(this, &value)) SetValue(value, true);
  }
  last_.Set(x, y);
  // Read after the command key may have put in the default value, so the drag continues from
  // there.
  accumulator_ = GetValue();
  lastReported_ = GetValue();
  const int global = GlobalMode();
  if (modifiers & kGsvModOption)
    mode_ = global == kGsvKnobLinear ? kGsvKnobCircular : kGsvKnobLinear;
  else
    mode_ = global;
  CGsvControlListener* l = GetListener();
  switch (mode_) {
    // The press itself already reports the value under the pointer, so the knob can jump to it.
    // The fraction kept here is what the first drag is compared with to detect a leap over the
    // gap.
    case kGsvKnobCircular: {
      const double f = FractionAt(x, y);
      lastFraction_ = static_cast<float>(f);
      lastReported_ = CircularValue(f);
      if (l) l->OnControlTrackingBegin(this);
      if ((l = GetListener())) l->OnControlValueChanged(this, lastReported_);
      break;
    }
    case kGsvKnobRelativeCircular:
      if (l) l->OnControlTrackingBegin(this);
      break;
    default:
      if (l) l->OnControlTrackingBegin(this);
      // Sent directly because Report would drop it: the value equals the last reported one.
      if ((l = GetListener())) l->OnControlValueChanged(this, accumulator_);
      break;
  }
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  ApplyCursor();
  return true;
}

bool CGsvCtrlKnob::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return Press(mouse, x, y, modifiers);
}

bool CGsvCtrlKnob::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  // If the listener does not claim the double click, it becomes an ordinary press, which asks the
  // listener again through OnControlClicked.
  if (CGsvControlListener* l = GetListener(); l && l->OnControlDblClk(this, x, y, modifiers)) return true;
  return Press(mouse, x, y, modifiers);
}

bool CGsvCtrlKnob::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!HoldsCapture(mouse, this)) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  switch (mode_) {
    case kGsvKnobCircular:
      Report(CircularValue(GuardJump(FractionAt(x, y), lastFraction_)));
      break;
    case kGsvKnobRelativeCircular: {
      const double turn = GsvKnobTurn(last_.x, last_.y, x, y, GetWidth(), GetHeight());
      const double range = static_cast<double>(GetMax()) - GetMin();
      const int64_t n = accumulator_ + static_cast<int64_t>(turn * kRelativeScale * range);
      // Small turns that change nothing keep the old point, so they add up.
      if (n != accumulator_) {
        // Not limited to the range, only the report is. With maximum 100, turning on to 107
        // reports 100, and the 7 must be turned back before the value falls.
        accumulator_ = static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
        last_.Set(x, y);
        Report(Clamp(n, GetMin(), GetMax()));
      }
      break;
    }
    default: {
      const bool fine = modifiers & kGsvModShift;
      // Each pixel is worth one step, or 1 with shift held for fine setting.
      const int64_t step = fine ? 1 : std::max(params_.linearStep, 1);
      int64_t acc = accumulator_;
      if (!fine && acc % step != 0) {
        // A fine drag can leave the value between steps. With step 10 and value 37, one pixel up
        // goes 30 + 10 = 40, and one pixel down starts from 40 and gives 30, so both directions
        // land on the next multiple.
        acc = FloorToStep(acc, step);
        if (y > last_.y) acc += step;
      }
      acc += (static_cast<int64_t>(last_.y) - y) * step;
      // Clamped, unlike the relative mode, so a drag that ran past the end responds as soon as it
      // reverses.
      accumulator_ = Clamp(acc, GetMin(), GetMax());
      Report(accumulator_);
      last_.Set(x, y);
      break;
    }
  }
  return true;
}

bool CGsvCtrlKnob::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // A listener that claims the release keeps the capture in place, and the gesture goes on.
  if (CGsvControlListener* l = GetListener(); l && l->OnControlButtonUp(this, x, y, modifiers)) return true;
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

// The single place where tracking ends, whether the button was released or the capture was lost in
// another way.
bool CGsvCtrlKnob::OnCaptureLost(CGsvMouse*) {
  GsvSetCursor(kArrowCursor);
  if (CGsvControlListener* l = GetListener()) l->OnControlTrackingEnd(this);
  return true;
}

bool CGsvCtrlKnob::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener()) l->OnControlRButtonDown(this, x, y, modifiers);
  return true;
}

// Picks the strip frame for the current value. The 64-bit values keep hi - lo from overflowing,
// and the clamp covers values outside the range.
int CGsvCtrlKnob::FrameIndex() const {
  const int64_t n = params_.frameCount;
  const int64_t value = GetValue(), lo = params_.minimum, hi = params_.maximum;
  int64_t frame = 0;
  if (linearFrames_) {
    // Counts the values, both ends included: 0 to 127 is 128, so with 64 frames value 127 gives
    // 127 * 64 / 128 = 63.
    const int64_t range = hi - lo + 1;
    frame = range > 0 ? (value - lo) * n / range : 0;
  } else if (n > 1 && hi > lo) {
    // The value's place in the range, so that a range not starting at 0 uses every frame.
    const float place = static_cast<float>(value - lo) / static_cast<float>(hi - lo);
    // The small subtraction keeps the maximum inside the strip: with 64 frames, place 1 gives 64 -
    // 1/63, cut to 63, and place 0.5 gives 31. The test above rules out a division by zero.
    frame = static_cast<int64_t>(static_cast<float>(n) * place - 1.0f / static_cast<float>(n - 1));
  }
  return static_cast<int>(std::clamp<int64_t>(frame, 0, n - 1));
}

void CGsvCtrlKnob::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || !params_.strip) return;
  const CGsvRect& r = GetRect();
  // The background goes down first and the frame over it; a disabled knob differs only in the
  // frame's opacity.
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  const int top = FrameIndex() * frameHeight_;
  if (IsEnabled())
    offscreen->DrawBitmap(r, params_.strip, 0, top);
  else
    offscreen->DrawBitmapAlpha(r, params_.strip, GetDisabledOpacity(), 0, top);
}

void CGsvCtrlKnob::SetBackground(CGsvBmp* background, bool redraw) {
  params_.background = background;
  if (redraw) SetDirty(true);
}

void CGsvCtrlKnob::SetValue(int value, bool redraw) {
  const int clamped = Clamp(value, GetMin(), GetMax());
  // An unchanged value causes no repaint, even with redraw set.
  if (clamped == GetValue()) return;
  CGsvControl::SetValue(clamped, redraw);
  if (redraw) SetDirty(true);
}

// --- CGsvCtrlSelectKnob ---

CGsvCtrlSelectKnob::~CGsvCtrlSelectKnob() {
  if (IsCreated()) Destroy();
}

// Values are position numbers from 0, and the strip holds one frame for each.
bool CGsvCtrlSelectKnob::Create(const CGsvSelectKnobParams* p, int id, int tag) {
  if (!p || !p->strip || p->positions < 1) return false;
  params_ = *p;
  const int w = p->w > 0 ? p->w : p->strip->GetWidth();
  frameHeight_ = p->h > 0 ? p->h : p->strip->GetHeight() / p->positions;
  CGsvControl::Create(p->x, p->y, w, frameHeight_, id);
  SetTag(tag);
  SetMin(0);
  SetMax(p->positions - 1);
  SetValue(GetValue(), false);
  start_ = static_cast<double>(p->startAngle) * kDegreesToRadians;
  sweep_ = static_cast<double>(p->sweep) * kDegreesToRadians;
  // Half of what the sweep leaves of the circle: a sweep of 270 degrees in either direction leaves
  // 90, so 45.
  halfDeadZone_ = kPi - std::fabs(sweep_) / 2.0;
  r_ = static_cast<float>(p->w) / 2.0f;
  SetDirty(true);
  Enable(false);
  return true;
}

double CGsvCtrlSelectKnob::FractionAt(int x, int y) const {
  return GsvKnobFraction(GsvKnobAngle(x, y, GetWidth(), GetHeight(), r_), start_, sweep_, halfDeadZone_);
}

// Cuts the range into nearly equal parts, each boundary moved up slightly so that 1 stays inside.
// With 4 positions, 0.5 gives 2 - 0.125, so position 1, and 1.0 gives 3.875, so 3. Fractions
// outside 0 to 1 end up on the first or last position.
int CGsvCtrlSelectKnob::PositionOfFraction(double f) const {
  const double n = params_.positions;
  return Clamp(static_cast<int64_t>(n * f - 1.0 / (2.0 * n)), 0, params_.positions - 1);
}

bool CGsvCtrlSelectKnob::Press(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  const int ppp = PixelsPerPosition();
  last_.Set(x, y);
  // Counted in pixels and started mid-position, so both directions need about the same travel. At
  // 10 pixels per position, value 3 starts at 35: 5 pixels up reach 40 and position 4, 6 down
  // reach 29 and position 2.
  accumulator_ = GetValue() * ppp + ppp / 2;
  lastReported_ = GetValue();
  const int global = GlobalMode();
  if (modifiers & kGsvModOption)
    mode_ = global == kGsvKnobLinear ? kGsvKnobCircular : kGsvKnobLinear;
  else
    mode_ = global;
  // Without a sweep there is no angle to follow: a circular gesture drags linearly.
  if (mode_ != kGsvKnobLinear && sweep_ == 0.0) mode_ = kGsvKnobLinear;
  CGsvControlListener* l = GetListener();
  switch (mode_) {
    case kGsvKnobCircular: {
      const double f = FractionAt(x, y);
      lastFraction_ = static_cast<float>(f);
      lastReported_ = PositionOfFraction(f);
      if (l) l->OnControlTrackingBegin(this);
      if ((l = GetListener())) l->OnControlValueChanged(this, lastReported_);
      break;
    }
    case kGsvKnobRelativeCircular: {
      // In this mode the accumulator holds a position, not pixels, so the pixel count set above is
      // replaced.
      accumulator_ = GetValue();
      const int last = params_.positions - 1;
      // Position 2 of 5 becomes 2 / 4 = 0.5, which PositionOfFraction turns back into 2. A single
      // position would divide by zero, hence the test.
      relativeFraction_ = last > 0 ? static_cast<float>(std::clamp(GetValue(), 0, last)) / static_cast<float>(last) : 0;
      if (l) l->OnControlTrackingBegin(this);
      break;
    }
    default:
      if (l) l->OnControlTrackingBegin(this);
      break;
  }
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  ApplyCursor();
  return true;
}

bool CGsvCtrlSelectKnob::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return Press(mouse, x, y, modifiers);
}

bool CGsvCtrlSelectKnob::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return Press(mouse, x, y, modifiers);
}

bool CGsvCtrlSelectKnob::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!HoldsCapture(mouse, this)) return false;
  CGsvControlListener* l = GetListener();
  if (l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  switch (mode_) {
    case kGsvKnobCircular: {
      const int position = PositionOfFraction(GuardJump(FractionAt(x, y), lastFraction_));
      if (position != lastReported_) {
        lastReported_ = position;
        if ((l = GetListener())) l->OnControlValueChanged(this, position);
      }
      break;
    }
    case kGsvKnobRelativeCircular: {
      // Fraction gained per radian: at 0.1665 half a turn covers about half the range, at 0.5 two
      // radians cover all of it.
      const double k = params_.sweep < -90.0f ? 0.1665 : 0.5;
      const double g = relativeFraction_ + GsvKnobTurn(last_.x, last_.y, x, y, GetWidth(), GetHeight()) * k;
      const int position = PositionOfFraction(g);
      // Fraction and reference point change together, and only with the position; until then each
      // turn is measured from the old point, so slow movements add up.
      if (position != accumulator_) {
        accumulator_ = position;
        relativeFraction_ = static_cast<float>(g);
        last_.Set(x, y);
        lastReported_ = Clamp(position, GetMin(), GetMax());
        if ((l = GetListener())) l->OnControlValueChanged(this, lastReported_);
      }
      break;
    }
    default: {
      // The bounds leave room for any number of drags without overflow. They are wider than the
      // positions, so travel past an end must be undone before the position changes.
      accumulator_ = Clamp(int64_t{accumulator_} + last_.y - y, INT32_MIN / 2, INT32_MAX / 2);
      const int position = Clamp(accumulator_ / PixelsPerPosition(), GetMin(), GetMax());
      // Compared with the control's value, not the last report, so the report repeats on further
      // drags until SetValue has taken the position over.
      if (position != GetValue()) {
        lastReported_ = position;
        if ((l = GetListener())) l->OnControlValueChanged(this, position);
      }
      last_.Set(x, y);
      break;
    }
  }
  return true;
}

bool CGsvCtrlSelectKnob::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

bool CGsvCtrlSelectKnob::OnCaptureLost(CGsvMouse*) {
  GsvSetCursor(kArrowCursor);
  if (CGsvControlListener* l = GetListener()) l->OnControlTrackingEnd(this);
  return true;
}

bool CGsvCtrlSelectKnob::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener()) l->OnControlRButtonDown(this, x, y, modifiers);
  return true;
}

void CGsvCtrlSelectKnob::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || !params_.strip) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  // The inner max keeps the clamp's bounds in order when there are no positions.
  const int frame = std::clamp(GetValue(), 0, std::max(params_.positions - 1, 0));
  offscreen->DrawBitmap(r, params_.strip, 0, frame * frameHeight_);
}

void CGsvCtrlSelectKnob::SetValue(int value, bool redraw) {
  const int clamped = Clamp(value, GetMin(), GetMax());
  if (clamped == GetValue()) return;
  CGsvControl::SetValue(clamped, redraw);
  if (redraw) SetDirty(true);
}
