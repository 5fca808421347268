/*
 * Draws and edits an envelope whose points hold a level and a time. UpdatePositions turns them
 * into pixel positions, which hit testing and drawing share. A press selects a point and takes the
 * capture, a drag adds up the movement and reports new values, and the loss of the capture ends
 * the tracking and leaves the point to the keyboard. Drags and keys do not write to the points:
 * they send a record to the listener, and the envelope changes when SetPoint or SetData is called.
 */
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"

#include <algorithm>
#include <cstring>

#include "controls/graphs/GraphMath.h"
#include "controls/graphs/GraphPaint.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvCursor.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

using graph_math::Clamp;
using graph_math::Div;
using graph_math::Truncate;

namespace {
constexpr uint32_t kSelectionBand = 0x25A5ACB3;
// The labels image is cut into six equal frames, one above the other; points from index 6 on get
// no label.
constexpr int kLabelCount = 6;
}  // namespace

CXBCtrlEnvelopeGraph::~CXBCtrlEnvelopeGraph() {
  if (IsCreated()) Destroy();
}

bool CXBCtrlEnvelopeGraph::Create(const CEnvelopeGraphParams* p, int controlId, int tag) {
  // SegmentWidth divides by pointCount - 1, so a single point is refused.
  if (!p || p->width < 1 || p->height < 1 || p->pointCount < 2) return false;
  params_ = *p;
  // The control is larger than the graph, by 2 on the left and top and 4 on the right and bottom,
  // so that handles and brackets at the edge have some room. Positions are relative to the graph,
  // which is why the drawing code adds 2.
  CGsvControl::Create(p->x - 2, p->y - 2, p->width + 6, p->height + 6, controlId);
  SetTag(tag);
  SetMin(p->minimum);
  SetMax(p->maximum);
  points_.assign(static_cast<size_t>(p->pointCount), CGraphPoint{});
  positions_.assign(static_cast<size_t>(p->pointCount), CGsvPoint{});
  for (int i = 0; i < p->pointCount; ++i) points_[i].index = i;
  UpdatePositions();
  selected_ = keyboardPoint_ = pressHit_ = kGraphNoPoint;
  SetDirty(true);
  Enable(false);
  overview_ = false;
  return true;
}

int CXBCtrlEnvelopeGraph::SegmentWidth() const {
  return static_cast<int>(Div(params_.width - params_.handleSize, params_.pointCount - 1));
}

// A point's time is its distance from the point before, so x is a running sum, the loop must go
// upwards, and a changed time moves all later points. Point 0 stays at d whatever its time. With a
// height of 106, handles of 6 and a maximum of 100, level 40 gives y = 100 + 3 - 40 = 63; with
// segments of 50, time 50 puts the point 25 to the right of its predecessor.
void CXBCtrlEnvelopeGraph::UpdatePositions() {
  const int s = params_.handleSize, d = s / 2, hs = params_.height - s, hi = GetMax();
  const int c = SegmentWidth();
  for (size_t i = 0; i < points_.size(); ++i) {
    const int y = hs + d - static_cast<int>(Div(int64_t{points_[i].level} * hs, hi));
    const int x = i == 0 ? d : positions_[i - 1].x + static_cast<int>(Div(int64_t{c} * points_[i].time, hi));
    positions_[i].Set(x, y);
  }
}

void CXBCtrlEnvelopeGraph::SetPoint(int index, const CGraphPoint& point, bool redraw) {
  if (index < 0 || index >= static_cast<int>(points_.size())) return;
  points_[index].level = point.level;
  points_[index].time = point.time;
  UpdatePositions();
  if (redraw) SetDirty(true);
}

bool CXBCtrlEnvelopeGraph::GetPoint(CGraphPoint* out, int index) const {
  if (!out || index < 0 || index >= static_cast<int>(points_.size())) return false;
  *out = points_[index];
  out->index = index;
  return true;
}

void CXBCtrlEnvelopeGraph::SetData(const char* data, bool redraw) {
  if (!data) return;
  CGraphPoint p;
  std::memcpy(&p, data, sizeof p);
  SetPoint(p.index, p, redraw);
}

// Without a flag table all points count as flagged. With one, it needs an entry per point; an
// unflagged point cannot be hit and is drawn as a small square unless selected.
bool CXBCtrlEnvelopeGraph::Flagged(int i) const { return !params_.pointFlags || params_.pointFlags[i] != 0; }

int CXBCtrlEnvelopeGraph::PointAt(int px, int py) const {
  const int s = params_.handleSize, m = s / 2 + 3;
  int hit = kGraphNoPoint;
  for (int i = 0; i < static_cast<int>(positions_.size()); ++i) {
    const CGsvPoint& p = positions_[i];
    // For handles of 6 this accepts 5 pixels on either side of the point. A later match replaces
    // an earlier one, so of stacked points the last is taken, which is also the one drawn on top.
    if (Flagged(i) && p.x - m < px && px < p.x + s - m + 6 && p.y - m < py && py < p.y + s - s / 2 + 3) hit = i;
  }
  return hit;
}

void CXBCtrlEnvelopeGraph::Report(int index, int level, int time) {
  CGsvControlListener* l = GetListener();
  if (!l) return;
  CGraphPoint record{index, level, time};
  // The record lives on the stack and is valid during this call only. Its level and time are read
  // back afterwards, so values the listener changes in it become the ones the next movement is
  // compared with.
  l->OnControlTextEntered(this, &record);
  lastTime_ = record.time;
  lastLevel_ = record.level;
}

bool CXBCtrlEnvelopeGraph::Press(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (overview_ || points_.empty()) return false;
  GetDragSpeedFactor();
  keyboardPoint_ = kGraphNoPoint;
  const int hit = PointAt(x, y);
  pressHit_ = hit;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  // With the command key the listener's default value is set first, and the press then goes on as
  // usual.
  if ((modifiers & kGsvModCommand) && GetListener()) {
    int value = 0;
    if (GetListener()->GetControlDefaultValue(this, &value)) SetValue(value, true);
  }
  lastX_ = x;
  lastY_ = y;
  if (hit == kGraphNoPoint) return false;
  selected_ = hit;
  const CGraphPoint& p = points_[hit];
  if (CGsvControlListener* l = GetListener()) {
    l->OnControlTrackingBegin(this);
    CGraphPoint record{hit, p.level, p.time};
    l->OnControlTextEntered(this, &record);
  }
  if (CGsvMouse* m = graph_paint::MouseOf(mouse)) m->SetCapture(this);
  ApplyCursor();
  if (TakesFocusOnClick())
    SetKeyFocus(0);
  else
    KillKeyFocus(nullptr);
  const float dr = graph_math::Positive(params_.dragResolution);
  lastTime_ = p.time;
  lastLevel_ = p.level;
  // The accumulators hold a position scaled by dr, and the added half puts it in the middle of a
  // unit, so that truncation returns the starting value: time 40 with dr 2 is stored as 81, and 81
  // / 2 truncates to 40. The level runs downwards like y, so OnMouseDrag subtracts it again from
  // the same hi + handleSize / 2.
  timeAccumulator_ = (static_cast<float>(p.time) + 0.5f) * dr;
  levelAccumulator_ = (static_cast<float>(GetMax() + params_.handleSize / 2 - p.level) + 0.5f) * dr;
  return true;
}

bool CXBCtrlEnvelopeGraph::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return Press(mouse, x, y, modifiers);
}

bool CXBCtrlEnvelopeGraph::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return Press(mouse, x, y, modifiers);
}

bool CXBCtrlEnvelopeGraph::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = graph_paint::MouseOf(mouse);
  // The end of tracking is reported by OnCaptureLost, not here.
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

bool CXBCtrlEnvelopeGraph::OnMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (overview_) return false;
  if (!graph_paint::HoldsCapture(this)) {
    CGsvControlListener* l = GetListener();
    return l && l->OnControlMouseDrag(this, x, y, modifiers);
  }
  if (selected_ < 0) return true;
  const float dr = graph_math::Positive(params_.dragResolution);
  const float dx = static_cast<float>(x - lastX_), dy = static_cast<float>(y - lastY_);
  const float speed = GetDragSpeedFactor();
  const int lo = GetMin(), hi = GetMax();
  if (modifiers & kGsvModShift) {
    // Fine mode moves the value by 0.5 / dr per pixel, whatever the graph's size: with dr 2, four
    // pixels make one unit.
    timeAccumulator_ += dx * 0.5f;
    levelAccumulator_ += dy * 0.5f;
  } else {
    const float range = static_cast<float>(hi - lo + 1);
    const float c = static_cast<float>(std::max(SegmentWidth(), 1));
    const float hs = static_cast<float>(std::max(params_.height - params_.handleSize, 1));
    const float f = speed == 1.0f ? 1.0f : 0.5f * speed;
    // At speed 1 a drag across one segment covers the whole range: with 0..100 and segments of 50,
    // 10 pixels add 10 * 101 / 50 = 20.2. The factor dr cancels out in the division below, so the
    // resolution matters in fine mode only.
    timeAccumulator_ += f * dx * range * dr / c;
    levelAccumulator_ += f * dy * range * dr / hs;
  }
  // The results are clamped but the accumulators are not, so a drag beyond the limit has to come
  // back the same way before the value moves.
  const int time = Clamp(Truncate(timeAccumulator_ / dr), lo, hi);
  const int level = Clamp(hi + params_.handleSize / 2 - Truncate(levelAccumulator_ / dr), lo, hi);
  if (GetListener() && (time != lastTime_ || level != lastLevel_)) Report(selected_, level, time);
  lastX_ = x;
  lastY_ = y;
  return true;
}

bool CXBCtrlEnvelopeGraph::OnCaptureLost(CGsvMouse*) {
  GsvSetCursor(0);
  // Ends the edit for a release as well as for a capture taken away. The last record carries the
  // stored values, so the listener finishes with what the envelope really holds, and the tracking
  // end follows it.
  if (selected_ >= 0 && selected_ < static_cast<int>(points_.size())) {
    const CGraphPoint& p = points_[selected_];
    if (CGsvControlListener* l = GetListener()) {
      CGraphPoint record{selected_, p.level, p.time};
      l->OnControlTextEntered(this, &record);
      l->OnControlTrackingEnd(this);
    }
    keyboardPoint_ = selected_;
    selected_ = kGraphNoPoint;
    SetDirty(true);
  }
  return true;
}

bool CXBCtrlEnvelopeGraph::DoKeyDown(int ch, int, uint32_t) {
  if (graph_paint::HoldsCapture(this) || keyboardPoint_ < 0 || keyboardPoint_ >= static_cast<int>(points_.size()))
    return false;
  // An adjustment of 0 makes the time step 2, and 1 makes it 1; the level step stays 1.
  const int k = params_.keyStepAdjust;
  int time = points_[keyboardPoint_].time, level = points_[keyboardPoint_].level;
  switch (ch) {
    case 28: time += k - 2; break;
    case 29: time += 2 - k; break;
    case 30: level += 1; break;
    case 31: level -= 1; break;
    default: return false;
  }
  time = Clamp(time, GetMin(), GetMax());
  level = Clamp(level, GetMin(), GetMax());
  // Steps start from the stored point. If the listener did not store the last step, the same key
  // yields the same values again and is not reported a second time.
  if (GetListener() && (time != lastTime_ || level != lastLevel_)) {
    Report(keyboardPoint_, level, time);
  } else {
    lastTime_ = time;
    lastLevel_ = level;
  }
  return true;
}

void CXBCtrlEnvelopeGraph::Destroy() {
  CGsvControl::Destroy();
  points_.clear();
  positions_.clear();
  selected_ = keyboardPoint_ = pressHit_ = kGraphNoPoint;
  params_ = CEnvelopeGraphParams{};
}

void CXBCtrlEnvelopeGraph::DrawBracket(CGsvOffscreenContext* offscreen, int index, uint32_t colour) {
  if (index < 0 || index >= static_cast<int>(positions_.size()) || colour == 0) return;
  const int x = GetRect().left + 2 + positions_[index].x, y = GetRect().top + 2 + positions_[index].y;
  // Four corners, 6 pixels out from the point, with arms 3 pixels long that run inwards. The min
  // and max are needed because the arms run left or up on the far sides, while a rectangle must go
  // from low to high.
  for (int sx : {-1, 1}) {
    for (int sy : {-1, 1}) {
      const int cx = x + 6 * sx, cy = y + 6 * sy;
      GsvFillStraight(offscreen, {std::min(cx, cx - 2 * sx), cy, std::max(cx, cx - 2 * sx) + 1, cy + 1}, colour);
      GsvFillStraight(offscreen, {cx, std::min(cy, cy - 2 * sy), cx + 1, std::max(cy, cy - 2 * sy) + 1}, colour);
    }
  }
}

void CXBCtrlEnvelopeGraph::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || points_.empty()) return;
  const CGsvRect& r = GetRect();
  const int x0 = r.left + 2, y0 = r.top + 2;
  const int W = params_.width, H = params_.height, s = params_.handleSize, d = s / 2;
  const int n = static_cast<int>(points_.size());
  const float opacity = graph_paint::OpacityOf(*this);

  offscreen->ClearRect(r);
  if (params_.background) {
    // Disabled, the graph's frame is veiled rather than faded (faded, the layer beneath would
    // show through); an overview's graph stands on its box, which stays as it is.
    offscreen->DrawBitmap(r, params_.background, params_.backgroundX - 2, params_.backgroundY - 2);
    if (opacity < 1.0f && !overview_) GsvFillStraight(offscreen, r, graph_paint::Veil(opacity));
  }

  const int c = SegmentWidth();
  if (selected_ >= 0) {
    const int j = selected_ == 0 ? -1 : selected_ - 1;
    // The band covers the selected point's reach: from the handle of the point before, where time
    // 0 puts it, to one segment further, where the maximum puts it. Point 0 has no predecessor, so
    // its band starts a handle's width to its left, held to the control's edge.
    const int left = std::max(j < 0 ? x0 + positions_[0].x - s : x0 + positions_[j].x - d, static_cast<int>(r.left));
    GsvFillStraight(offscreen, {left, y0 - 1, left + c + s, y0 - 1 + H - s + 11}, kSelectionBand);
  }

  // The shaded area: one column per pixel from the curve to the base line.
  offscreen->SetFillColor(graph_paint::Dimmed(params_.fillColour, opacity));
  const float base = static_cast<float>(params_.signedLevels ? y0 + H / 2 : y0 + H);
  auto column = [&](int x, float top) {
    const float a = std::min(top, base), b = std::max(top, base);
    if (b > a) offscreen->FillRect(static_cast<float>(x), a + 0.5f, 1.0f, b - a);
  };
  for (int x = x0 + 1; x <= x0 + d - 1; ++x) column(x, static_cast<float>(y0 + positions_[0].y));
  for (int i = 0; i + 1 < n; ++i) {
    const int dx = positions_[i + 1].x - positions_[i].x;
    const float dy = static_cast<float>(positions_[i + 1].y - positions_[i].y);
    // Stops short of the next point, whose own segment paints that column, so translucent fill is
    // not laid down twice. Points on the same x give dx = 0 and skip the loop, and with it the
    // division. From y 60 to 40 over 4 pixels, k = 1 gives 55.
    for (int k = 0; k < dx; ++k)
      column(x0 + positions_[i].x + k, static_cast<float>(y0 + positions_[i].y) + static_cast<float>(k) * dy / dx);
  }
  // After the last point its level is held to the right edge, by the fill here and by the extra
  // point of the line below.
  for (int x = x0 + positions_[n - 1].x; x <= x0 + W - 5; ++x) column(x, static_cast<float>(y0 + positions_[n - 1].y));

  graph_paint::Polyline line;
  for (int i = 0; i < n; ++i) line.Add(static_cast<float>(x0 + positions_[i].x), static_cast<float>(y0 + positions_[i].y));
  line.Add(static_cast<float>(x0 + W - 4), static_cast<float>(y0 + positions_[n - 1].y));
  line.Stroke(offscreen, graph_paint::Dimmed(params_.lineColour, opacity), 1.0f);

  const uint32_t fill = graph_paint::Dimmed(params_.handleFillColour, opacity);
  const uint32_t frame = graph_paint::Dimmed(params_.handleFrameColour, opacity);
  const int labelHeight = params_.labels ? params_.labels->GetHeight() / kLabelCount : 0;
  for (int i = 0; i < n; ++i) {
    const int x = x0 + positions_[i].x, y = y0 + positions_[i].y;
    if (i == selected_ || Flagged(i)) {
      const CGsvRect square{x - d, y - d, x - d + s, y - d + s};
      GsvFillStraight(offscreen, square, fill);
      GsvFrameStraight(offscreen, square, frame);
      if (params_.labels && i < kLabelCount)
        offscreen->DrawBitmapAlpha(x - 1, y - 2, params_.labels->GetWidth(), labelHeight, params_.labels, opacity, 0,
                                   i * labelHeight);
    } else {
      GsvFillStraight(offscreen, {x - 2, y - 2, x + 3, y + 3}, fill);
    }
  }
  // During a drag the bracket marks selected_. Press clears keyboardPoint_ and OnCaptureLost hands
  // the point over to it, after which DrawFocusFrame draws the bracket instead.
  if (selected_ >= 0 && HasKeyFocus()) DrawBracket(offscreen, selected_, GetFocusColour());
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

void CXBCtrlEnvelopeGraph::DrawFocusFrame(CGsvOffscreenContext* offscreen) {
  if (!IsCreated() || !IsVisible() || GetFocusColour() == 0 || points_.empty()) return;
  DrawBracket(offscreen, keyboardPoint_, GetFocusColour());
}

void CXBCtrlEnvelopeGraph::Erase(CGsvOffscreenContext* offscreen) {
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, {r.left, r.top, r.left + params_.width, r.top + params_.height}, params_.background,
              params_.backgroundX, params_.backgroundY);
}
