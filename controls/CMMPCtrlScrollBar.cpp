/*
 * Turns presses, drags and held buttons on a bar into requested values, and lays out and paints
 * the bar from its size, range and page size. RecalcThumb derives the lengths that hit testing,
 * dragging and drawing share, so it has to run after its inputs change. A press takes state_ from
 * the zone under the pointer, and drags and ticks act on that state until it returns to idle.
 * ScrollTo only passes a request on; the thumb moves once SetValue has stored the new value.
 */
#include "controls/CMMPCtrlScrollBar.h"

#include <algorithm>

#include "controls/XEPaint.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int kFrames = 4;
constexpr float kDimmed = 0.5f;

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

// std::clamp is undefined when the upper bound is below the lower one, so an inverted range
// collapses to lo: with 5 and 2 as bounds the result is 5.
int Clamp64(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, std::max(lo, hi))); }

}  // namespace

// Inside a destructor the virtual call resolves to this class's own Destroy.
CMMPCtrlScrollBar::~CMMPCtrlScrollBar() {
  if (IsCreated()) Destroy();
}

bool CMMPCtrlScrollBar::Create(const CScrollBarParams* p, int id, int tag) {
  if (!p) return false;
  params_ = *p;
  params_.pageSize = std::max(params_.pageSize, 1);
  buttonSize_ = 0;
  // One button's extent along the bar: an image 64 high gives 16 on a vertical bar, while a
  // horizontal bar takes the full image width. Without an image the size stays 0 and the track
  // gets that room.
  if (CGsvBmp* b = params_.buttonsImage) buttonSize_ = params_.vertical ? b->GetHeight() / kFrames : b->GetWidth();
  state_ = kIdle;
  repeatTimer_ = 0;
  CGsvControl::Create(p->x, p->y, p->w, p->h, id);
  SetTag(tag);
  // The base setters are called directly so that the geometry is computed once, by RecalcThumb
  // below, when the size, buttonSize_ and both limits are in place.
  CGsvControl::SetMin(p->min);
  CGsvControl::SetMax(p->max);
  CGsvControl::SetValue(p->min, false);
  Enable(false);
  SetDirty(true);
  RecalcThumb(true);
  return true;
}

void CMMPCtrlScrollBar::Destroy() {
  state_ = kIdle;
  Disable(false);
  CGsvControl::Destroy();
  SetDirty(false);
}

// --- geometry ---

void CMMPCtrlScrollBar::RecalcThumb(bool redraw) {
  // Kept for the comparison at the end: only a change in one of these five values makes the bar
  // dirty.
  const int32_t before[] = {rangeCount_, trackLength_, thumbLength_, thumbThickness_, travel_};
  const int64_t lo = GetMin(), hi = GetMax();
  rangeCount_ = static_cast<int32_t>(std::clamp<int64_t>(hi - lo + 1, INT32_MIN, INT32_MAX));
  const CScrollBarParams& p = params_;
  const int w = GetWidth(), h = GetHeight();
  if (p.vertical) {
    trackLength_ = h - p.topInset - p.bottomInset - 2 * buttonSize_;
    thumbThickness_ = w - p.leftInset - p.rightInset;
  } else {
    trackLength_ = w - p.leftInset - p.rightInset - 2 * buttonSize_;
    thumbThickness_ = h - p.topInset - p.bottomInset;
  }
  // An empty or inverted range (a denominator of 0 or less) shows the thumb over the track.
  const int64_t span = hi - lo + p.pageSize;
  // The thumb relates to the track as the page does to the whole span. A height of 200 with
  // 16-high buttons, no insets, range 0 to 90 and page 10 gives a track of 168, a thumb of 168 *
  // 10 / 100 = 16 and a travel of 152.
  int64_t thumb = rangeCount_ > 0 && span > 0 ? int64_t{trackLength_} * p.pageSize / span : trackLength_;
  // The minimum is applied before the cap, so a track shorter than kMinThumb gets a thumb of its
  // own length and travel_ never becomes negative.
  thumb = std::min<int64_t>(std::max<int64_t>(thumb, kMinThumb), trackLength_);
  thumbLength_ = static_cast<int32_t>(thumb);
  travel_ = trackLength_ - thumbLength_;
  const int32_t after[] = {rangeCount_, trackLength_, thumbLength_, thumbThickness_, travel_};
  if (redraw && !std::equal(std::begin(before), std::end(before), std::begin(after))) SetDirty(true);
}

int CMMPCtrlScrollBar::ThumbPos(int value) const {
  // With fewer than two values the divisor below would be 0 or negative, so the thumb rests at the
  // start of the track.
  if (rangeCount_ < 2) return LeadingInset() + buttonSize_;
  const int64_t v = std::clamp<int64_t>(value, GetMin(), std::max(GetMin(), GetMax())) - GetMin();
  // With 16-high buttons, no insets, a travel of 152 and range 0 to 90, value 45 lands at 16 + 45
  // * 152 / 90 = 92.
  return static_cast<int>(LeadingInset() + buttonSize_ + v * travel_ / (rangeCount_ - 1));
}

// The buttons are tested before the thumb. Positions off the bar still get a zone: a negative one
// counts as before the thumb, one past the end as after it.
int CMMPCtrlScrollBar::HitZone(int p) const {
  const int length = params_.vertical ? GetHeight() : GetWidth();
  if (p >= 0 && p < buttonSize_) return kDecrement;
  if (p >= length - buttonSize_ && p < length) return kIncrement;
  const int thumb = ThumbPos(GetValue());
  if (p < thumb) return kPageBack;
  if (p < thumb + thumbLength_) return kDragThumb;
  return kPageForward;
}

bool CMMPCtrlScrollBar::ValueAtThumb(int t, int* value) const {
  if (travel_ < 1 || rangeCount_ < 1) return false;
  // The inverse of ThumbPos: position 92 in its example gives 92 - 16 = 76, then 76 * 90 / 152 =
  // 45. Clamping to the travel makes a thumb dragged past an end yield exactly min or max.
  const int64_t along = std::clamp<int64_t>(int64_t{t} - buttonSize_ - LeadingInset(), 0, travel_);
  if (value) *value = static_cast<int>(GetMin() + along * (rangeCount_ - 1) / travel_);
  return true;
}

// --- value and range ---

void CMMPCtrlScrollBar::SetValue(int value, bool redraw) {
  const int v = Clamp64(value, GetMin(), GetMax());
  if (v == GetValue()) return;
  CGsvControl::SetValue(v, redraw);
  if (redraw) SetDirty(true);
}

void CMMPCtrlScrollBar::SetMin(int value, bool redraw) {
  CGsvControl::SetMin(value);
  RecalcThumb(redraw);
}

void CMMPCtrlScrollBar::SetMax(int value, bool redraw) {
  CGsvControl::SetMax(value);
  RecalcThumb(redraw);
}

void CMMPCtrlScrollBar::SetPageSize(int size, bool redraw) {
  size = std::max(size, 1);
  if (size == params_.pageSize) return;
  params_.pageSize = size;
  RecalcThumb(redraw);
}

bool CMMPCtrlScrollBar::ScrollTo(int value) {
  const int v = Clamp64(value, GetMin(), GetMax());
  if (v == GetValue()) return false;
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, v);
  return true;
}

// --- mouse ---

bool CMMPCtrlScrollBar::Press(CGsvMouse* mouse, int x, int y) {
  // The capture is taken even when the bar cannot scroll. The idle state set below then keeps
  // drags and ticks from requesting anything.
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  if (!IsEnabled() || ThumbFillsTrack()) {
    state_ = kIdle;
    return true;
  }
  const int p = Along(x, y);
  // Held in 64 bits so that a step or page from either end of the int range cannot overflow before
  // Clamp64 cuts it back.
  const int64_t v = GetValue();
  state_ = HitZone(p);
  switch (state_) {
    case kDragThumb:
      repeatTimer_ = 0;
      anchor_ = p;
      dragThumbPos_ = ThumbPos(GetValue());
      break;
    case kIncrement:
      repeatTimer_ = kFirstRepeatMs;
      SetDirty(true);
      ScrollTo(Clamp64(v + 1, INT32_MIN, INT32_MAX));
      break;
    case kDecrement:
      repeatTimer_ = kFirstRepeatMs;
      SetDirty(true);
      ScrollTo(Clamp64(v - 1, INT32_MIN, INT32_MAX));
      break;
    case kPageBack:
      repeatTimer_ = kFirstRepeatMs;
      ScrollTo(Clamp64(v - params_.pageSize, INT32_MIN, INT32_MAX));
      anchor_ = p;
      break;
    default:
      repeatTimer_ = kFirstRepeatMs;
      ScrollTo(Clamp64(v + params_.pageSize, INT32_MIN, INT32_MAX));
      anchor_ = p;
      break;
  }
  return true;
}

bool CMMPCtrlScrollBar::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // A listener that answers true takes the press over: neither the capture nor state_ changes
  // here.
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  return Press(mouse, x, y);
}

bool CMMPCtrlScrollBar::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlDblClk(this, x, y, modifiers)) return true;
  return Press(mouse, x, y);
}

bool CMMPCtrlScrollBar::OnMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  const int p = Along(x, y);
  switch (state_) {
    case kDragThumb: {
      // The position is deliberately not limited to the track. A pointer that overshoots the end
      // by 40 must come back 40 before the thumb follows, so the thumb stays under the point where
      // it was gripped.
      const int t = static_cast<int>(std::clamp<int64_t>(int64_t{dragThumbPos_} + p - anchor_, INT32_MIN / 2, INT32_MAX / 2));
      int value = 0;
      if (ValueAtThumb(t, &value)) ScrollTo(value);
      anchor_ = p;
      dragThumbPos_ = t;
      return true;
    }
    case kPageBack:
    case kPageForward:
      // Tick tests this position, so moving the pointer during a held page press decides whether
      // paging goes on.
      anchor_ = p;
      return true;
    default:
      return false;
  }
}

bool CMMPCtrlScrollBar::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlButtonUp(this, x, y, modifiers)) return true;
  CGsvMouse* m = MouseOf(mouse);
  // With the capture held, only the release happens here and the state is reset in OnCaptureLost.
  // Without it, the other branch must end the press itself.
  if (m && m->HasCapture(this)) {
    m->ReleaseCapture();
  } else if (state_ != kIdle) {
    state_ = kIdle;
    SetDirty(true);
  }
  return true;
}

bool CMMPCtrlScrollBar::OnCaptureLost(CGsvMouse*) {
  if (CGsvControlListener* l = GetListener()) {
    l->OnControlCaptureLost(this);
  }
  state_ = kIdle;
  repeatTimer_ = 0;
  SetDirty(true);
  return true;
}

void CMMPCtrlScrollBar::Tick(int elapsedMs) {
  if (state_ != kIdle && repeatTimer_ > 0) {
    repeatTimer_ -= elapsedMs;
    if (repeatTimer_ <= 0) {
      // The overshoot is carried into the next interval: 10 left and 16 elapsed gives -6 + 30 =
      // 24. After a long gap the timer restarts at a full interval, so one tick makes at most one
      // step.
      repeatTimer_ += kRepeatMs;
      if (repeatTimer_ <= 0) repeatTimer_ = kRepeatMs;
      // Read afresh on each repeat, so a step starts from what the listener applied; if it applied
      // nothing, the same request is made again.
      const int64_t v = GetValue();
      switch (state_) {
        case kIncrement:
          ScrollTo(Clamp64(v + 1, INT32_MIN, INT32_MAX));
          break;
        case kDecrement:
          ScrollTo(Clamp64(v - 1, INT32_MIN, INT32_MAX));
          break;
        case kPageBack:
          // Paging goes on only while the pointer stays in the area before the thumb.
          if (HitZone(anchor_) == kPageBack) ScrollTo(Clamp64(v - params_.pageSize, INT32_MIN, INT32_MAX));
          break;
        case kPageForward:
          if (HitZone(anchor_) == kPageForward) ScrollTo(Clamp64(v + params_.pageSize, INT32_MIN, INT32_MAX));
          break;
        default:
          break;
      }
    }
  }
  Refresh();
}

// --- drawing ---

void CMMPCtrlScrollBar::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  const CScrollBarParams& p = params_;
  GsvCopyArea(offscreen, r, p.background, p.backgroundX, p.backgroundY);
  const bool live = IsEnabled() && !ThumbFillsTrack();
  if ((p.trackColour >> 24) != 0) {
    // The fill runs from button to button. The insets along the bar shorten the thumb's path but
    // not this area.
    const CGsvRect track = p.vertical ? CGsvRect{r.left + p.leftInset, r.top + buttonSize_, r.right - p.rightInset,
                                                 r.bottom - buttonSize_}
                                      : CGsvRect{r.left + buttonSize_, r.top + p.topInset, r.right - buttonSize_,
                                                 r.bottom - p.bottomInset};
    GsvFillStraight(offscreen, track, p.trackColour);
  }
  const int offset = ThumbFillsTrack() ? buttonSize_ + LeadingInset() : ThumbPos(GetValue());
  const uint32_t thumbColour = live ? p.thumbColour : XEDimmed(p.thumbColour, kDimmed);
  const CGsvRect thumb =
      p.vertical ? CGsvRect{r.left + p.leftInset, r.top + offset, r.left + p.leftInset + thumbThickness_,
                            r.top + offset + thumbLength_}
                 : CGsvRect{r.left + offset, r.top + p.topInset, r.left + offset + thumbLength_,
                            r.top + p.topInset + thumbThickness_};
  if (thumbLength_ > 0 && thumbThickness_ > 0) GsvFillStraight(offscreen, thumb, thumbColour);
  if (CGsvBmp* b = p.buttonsImage; b && buttonSize_ > 0) {
    const float alpha = live ? 1.0f : kDimmed;
    const int bw = b->GetWidth();
    // Frame numbers count down the image, so with 16-high frames a pressed increment button is cut
    // from y = 3 * 16 = 48.
    const int decFrame = state_ == kDecrement ? 1 : 0;
    const int incFrame = state_ == kIncrement ? 3 : 2;
    const CGsvRect dec{r.left, r.top, r.left + bw, r.top + buttonSize_};
    const CGsvRect inc = p.vertical ? CGsvRect{r.left, r.bottom - buttonSize_, r.left + bw, r.bottom}
                                    : CGsvRect{r.right - bw, r.top, r.right, r.top + buttonSize_};
    offscreen->DrawBitmapAlpha(dec, b, alpha, 0, decFrame * buttonSize_);
    offscreen->DrawBitmapAlpha(inc, b, alpha, 0, incFrame * buttonSize_);
  }
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}
