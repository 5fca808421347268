/*
 * Draws a filter's response curve with a draggable handle and turns mouse and arrow-key input into
 * records for the listener. A press fixes the baseline and the accumulators, each drag step adds
 * to them and reports changed values, and losing the capture closes the gesture and hands the
 * point to the keyboard. Input does not write points_; a move becomes visible once SetPoint stores
 * it and recomputes positions_. Draw takes cutoff and resonance from point 0 and passes them to
 * the virtual DrawResponse, which the VU07 subclass fills with the output of VU07FilterResponse.
 */
#include "controls/graphs/CXBCtrlFilterGraph.h"

#include <algorithm>
#include <cmath>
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

constexpr uint32_t kDragHighlight = 0x30A5ACB3;
// Slots allocated by Create; pointCount_ decides how many of them are positioned, hit-tested and
// drawn.
constexpr int kPoints = 2;

// A second-order polynomial in the unit delay, evaluated on the unit circle at w radians per
// sample. The sign of the imaginary part is dropped because it is squared.
struct Coefficients {
  double c0, c1, c2;
  double SquaredMagnitude(double w) const {
    const double re = c0 + c1 * std::cos(w) + c2 * std::cos(2 * w);
    const double im = c1 * std::sin(w) + c2 * std::sin(2 * w);
    return re * re + im * im;
  }
};

}  // namespace

// Builds a two-pole digital filter from cutoff and resonance and samples its gain at
// logarithmically spaced frequencies. The early return also protects the division by width - 1 in
// the loop.
std::vector<FilterResponseStep> VU07FilterResponse(int a, int b, int type, int width, int height) {
  std::vector<FilterResponseStep> steps;
  if (width < 2) return steps;
  const double ac = std::clamp(a, 0, 99);
  // The factor in the exponent is about 10 / 99, so cutoff 0..99 spans ten octaves, from 2^-3 to
  // 2^7. At 99 the product is about 1.395, which the cap brings to 1 so that the sine below stays
  // on its rising quarter.
  const double u = std::min(std::pow(2.0, ac * 0.10101010101 - 3.0) * 0.010901041666666667, 1.0);
  const double g = std::min(std::sin(u * 1.5707963267948966) * 1.0869565217391304, 1.0);
  // Damping falls as resonance rises: b = 0 gives 1, b = 99 about 0.001 and b = -99 about 3.87.
  // Small values bring the last denominator coefficient near 1, which sharpens the peak.
  const double q = std::pow(1.0 - 0.009765656565646801 * b, 2);
  const double e = std::pow(1.0 - g * q, 2) * 0.84 + 1.0;
  const double g2 = g * e;
  const double d = q * e * g2;
  const Coefficients den{1.0, g2 * g2 - 2.0 + d, 1.0 - d};
  // An unlisted type keeps the zero numerator; its logarithm is minus infinity, so every step
  // comes out silent.
  Coefficients num{0, 0, 0};
  switch (type) {
    case 0: num = {g2 * g2, 0, 0}; break;
    // The coefficients sum to zero, which puts a double zero at frequency 0. The band pass below
    // has a single one there.
    case 1: num = {1, -2, 1}; break;
    case 2: num = {g2, -g2, 0}; break;
    case 3: num = {1, g2 * g2 - 2.0, 1}; break;
    default: break;
  }
  // The curve spans three decades times m, so 60 units across for widths above 50 and 36 for the
  // others, whatever the exact width.
  const double m = width > 50 ? 20.0 : 12.0, o = width > 50 ? 32.0 : 24.6;
  steps.reserve(static_cast<size_t>(width));
  for (int i = 0; i < width; ++i) {
    const double f = std::pow(1000.0, static_cast<double>(i) / (width - 1));
    // f runs from 1 to 1000 and the factor is about pi / 1000, so the last step lands at half the
    // sample rate.
    const double w = f * 0.003141592802807437;
    FilterResponseStep step;
    step.logMagnitude = std::log(num.SquaredMagnitude(w) / den.SquaredMagnitude(w));
    // Written as a negated comparison so that a NaN counts as silent too, as does minus infinity.
    step.silent = !(10.0 * step.logMagnitude >= -90.0);
    step.px = static_cast<float>(std::log10(f * width * 0.0005000000237487257) * m + o);
    // Unity gain (logarithm 0) lies at 0.6 of the height, 12 reaches the top edge and -8 the
    // bottom; at height 100 these are y = 60, 0 and 100.
    step.py = static_cast<float>((step.logMagnitude * -0.05 + 0.6) * height);
    steps.push_back(step);
  }
  return steps;
}

CXBCtrlFilterGraph::CXBCtrlFilterGraph() = default;

// Within a destructor the virtual call resolves to this class's own Destroy.
CXBCtrlFilterGraph::~CXBCtrlFilterGraph() {
  if (IsCreated()) Destroy();
}

// The limits must be set before UpdatePositions, which scales by GetMax(). The rectangle starts 2
// above and left of the graph area, hence the + 2 wherever the drawing code derives an origin from
// GetRect(). The bitmaps in the record are kept as plain pointers and not freed by this class, so
// they must outlive its use of them.
bool CXBCtrlFilterGraph::Create(const CFilterGraphParams* p, int controlId, int tag) {
  if (!p || p->width < 1 || p->height < 1) return false;
  params_ = *p;
  CGsvControl::Create(p->x - 2, p->y - 2, p->width + 6, p->height + 6, controlId);
  SetTag(tag);
  SetMin(p->minimum);
  SetMax(p->maximum);
  if (p->filterType <= 3) pointCount_ = 1;
  points_.assign(kPoints, CGraphPoint{});
  positions_.assign(kPoints, CGsvPoint{});
  for (int i = 0; i < kPoints; ++i) points_[i].index = i;
  UpdatePositions();
  grabbed_ = keyboardPoint_ = kGraphNoPoint;
  lastSetIndex_ = 0;
  SetDirty(true);
  Enable(false);
  overview_ = false;
  return true;
}

void CXBCtrlFilterGraph::SetFilterType(int type, bool redraw) {
  params_.filterType = type;
  if (type <= 3) pointCount_ = 1;
  if (redraw) SetDirty(true);
}

// Computes handle centres relative to the graph area, keeping the whole handle inside it. With a
// 100 x 100 area, handle size 9 and maximum 198, time 0..198 maps to x = 4..95 and level 0..198 to
// y = 95..4. The 64-bit products avoid overflow. Call it after any change to points_ or the
// limits.
void CXBCtrlFilterGraph::UpdatePositions() {
  const int s = params_.handleSize, hi = GetMax(), W = params_.width, H = params_.height;
  const int n = std::min(pointCount_, static_cast<int>(points_.size()));
  for (int i = 0; i < n; ++i) {
    const int x = s / 2 + static_cast<int>(Div(int64_t{points_[i].time} * (W - s), hi));
    const int y = H + s / 2 - s - static_cast<int>(Div(int64_t{points_[i].level} * (H - s), hi));
    positions_[i].Set(x, y);
  }
}

// Stores the values unclamped and leaves lastTime_ and lastLevel_ alone. An index equal to
// pointCount_ is accepted while a slot exists, but that slot gets no position and no handle.
void CXBCtrlFilterGraph::SetPoint(int index, const CGraphPoint& point, bool redraw) {
  if (index < 0 || index > pointCount_ || index >= static_cast<int>(points_.size())) return;
  points_[index].level = point.level;
  points_[index].time = point.time;
  UpdatePositions();
  lastSetIndex_ = index;
  if (redraw) SetDirty(true);
}

bool CXBCtrlFilterGraph::GetPoint(CGraphPoint* out, int index) const {
  if (!out || index < 0 || index >= static_cast<int>(points_.size())) return false;
  *out = points_[index];
  out->index = index;
  return true;
}

// data must hold at least a whole CGraphPoint. Copying it out avoids relying on the alignment of
// the buffer.
void CXBCtrlFilterGraph::SetData(const char* data, bool redraw) {
  if (!data) return;
  CGraphPoint p;
  std::memcpy(&p, data, sizeof p);
  SetPoint(p.index, p, redraw);
}

// The target reaches beyond the drawn handle: with size 9 and centre 50 the handle covers 46..54,
// while 42..59 counts as a hit. Both scans keep their last match, so on overlap the ascending one
// yields the highest index and the descending one the lowest.
int CXBCtrlFilterGraph::PointAt(int px, int py) const {
  const int s = params_.handleSize, c = s / 2 + 5;
  const int n = std::min(pointCount_, static_cast<int>(positions_.size()));
  auto hit = [&](int i) {
    const CGsvPoint& p = positions_[i];
    return p.x - c < px && px < p.x - c + s + 10 && p.y - c < py && py < p.y - c + s + 10;
  };
  int found = kGraphNoPoint;
  if (lastSetIndex_ != 0) {
    for (int i = 0; i < n; ++i)
      if (hit(i)) found = i;
  } else {
    for (int i = n - 1; i >= 0; --i)
      if (hit(i)) found = i;
  }
  return found;
}

// The baseline is read back from the record after the call, so it follows whatever the record then
// holds. Without a listener the baseline stays unchanged.
void CXBCtrlFilterGraph::Report(int index, int level, int time) {
  CGsvControlListener* l = GetListener();
  if (!l) return;
  CGraphPoint record{index, level, time};
  l->OnControlTextEntered(this, &record);
  lastTime_ = record.time;
  lastLevel_ = record.level;
}

// The listener may consume the press before anything is grabbed. Clearing keyboardPoint_ first
// means that the arrow keys have no target until a drag has ended, even when the press misses the
// handle.
bool CXBCtrlFilterGraph::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (overview_ || points_.empty()) return false;
  GetDragSpeedFactor();
  keyboardPoint_ = kGraphNoPoint;
  const int hit = PointAt(x, y);
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if ((modifiers & kGsvModCommand) && GetListener()) {
    int value = 0;
    if (GetListener()->GetControlDefaultValue(this, &value)) SetValue(value, true);
  }
  lastX_ = x;
  lastY_ = y;
  if (hit == kGraphNoPoint) return false;
  grabbed_ = hit;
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
  // p refers to the stored point, so values set by the listener during the calls above are already
  // included here.
  lastTime_ = p.time;
  lastLevel_ = p.level;
  // Accumulators hold values times dr, plus half a unit so that truncation starts mid-step. With
  // dr = 10, time 100 gives 1005. Level counts downwards like y: maximum 198, handle size 9 and
  // level 150 give (198 + 4 - 150 + 0.5) x 10 = 525, which OnMouseDrag turns back into 202 - 52 =
  // 150.
  timeAccumulator_ = (static_cast<float>(p.time) + 0.5f) * dr;
  levelAccumulator_ = (static_cast<float>(GetMax() + params_.handleSize / 2 - p.level) + 0.5f) * dr;
  SetDirty(true);
  return true;
}

// grabbed_ stays set here; OnCaptureLost ends the drag, so an interrupted capture takes the same
// path as a released button.
bool CXBCtrlFilterGraph::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = graph_paint::MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

// Without the capture the move is offered to the listener. With it, pixel deltas go into the
// accumulators, which keep fractions between moves and are not clamped: after overshooting a
// limit, the pointer must come back by the same amount before the value changes.
bool CXBCtrlFilterGraph::OnMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (overview_) return false;
  if (!graph_paint::HoldsCapture(this)) {
    CGsvControlListener* l = GetListener();
    return l && l->OnControlMouseDrag(this, x, y, modifiers);
  }
  if (grabbed_ < 0) return true;
  const float dr = graph_math::Positive(params_.dragResolution);
  const float dxr = static_cast<float>(x - lastX_) * dr, dyr = static_cast<float>(y - lastY_) * dr;
  const float speed = GetDragSpeedFactor();
  const int lo = GetMin(), hi = GetMax(), s = params_.handleSize;
  // Shift gives half a unit per pixel on both axes. Otherwise the value range is spread over the
  // handle's travel, so 0..198 across 100 free pixels moves 1.99 per pixel; the speed factor
  // affects the level alone.
  if (modifiers & kGsvModShift) {
    timeAccumulator_ += dxr * 0.5f;
    levelAccumulator_ += dyr * 0.5f;
  } else {
    const float range = static_cast<float>(hi - lo + 1);
    timeAccumulator_ += dxr * range / static_cast<float>(std::max(params_.width - s, 1));
    levelAccumulator_ += dyr * range / static_cast<float>(std::max(params_.height - s, 1)) * speed;
  }
  const int time = Clamp(Truncate(timeAccumulator_ / dr), lo, hi);
  const int level = Clamp(hi + s / 2 - Truncate(levelAccumulator_ / dr), lo, hi);
  if (GetListener() && (time != lastTime_ || level != lastLevel_)) Report(grabbed_, level, time);
  lastX_ = x;
  lastY_ = y;
  return true;
}

// Repeats the stored values as a final record before OnControlTrackingEnd, which pairs with the
// begin call in OnLButtonDown. The released point then becomes the target of the arrow keys.
bool CXBCtrlFilterGraph::OnCaptureLost(CGsvMouse*) {
  GsvSetCursor(0);
  if (grabbed_ >= 0 && grabbed_ < static_cast<int>(points_.size())) {
    const CGraphPoint& p = points_[grabbed_];
    if (CGsvControlListener* l = GetListener()) {
      CGraphPoint record{grabbed_, p.level, p.time};
      l->OnControlTextEntered(this, &record);
      l->OnControlTrackingEnd(this);
    }
    keyboardPoint_ = grabbed_;
    grabbed_ = kGraphNoPoint;
    SetDirty(true);
  }
  if (CGsvControlListener* l = GetListener()) l->OnControlCaptureLost(this);
  return true;
}

// Steps start from the stored point, not from the last report. If time 100 is reported as 102 but
// never set back, the next press computes 102 again, matches the baseline and is not reported.
bool CXBCtrlFilterGraph::DoKeyDown(int ch, int, uint32_t) {
  if (graph_paint::HoldsCapture(this) || keyboardPoint_ < 0 || keyboardPoint_ >= static_cast<int>(points_.size()))
    return false;
  const int k = params_.keyStepAdjust;
  int time = points_[keyboardPoint_].time, level = points_[keyboardPoint_].level;
  switch (ch) {
    // With keyStepAdjust 0 the time moves by 2, which is one cutoff step because Draw halves the
    // time.
    case 28: time += k - 2; break;
    case 29: time += 2 - k; break;
    case 30: level += 1; break;
    case 31: level -= 1; break;
    default: return false;
  }
  time = Clamp(time, GetMin(), GetMax());
  level = Clamp(level, GetMin(), GetMax());
  if (GetListener() && (time != lastTime_ || level != lastLevel_)) {
    Report(keyboardPoint_, level, time);
  } else {
    lastTime_ = time;
    lastLevel_ = level;
  }
  return true;
}

// Emptying points_ also makes Draw and OnLButtonDown return early until the next Create.
void CXBCtrlFilterGraph::Destroy() {
  CGsvControl::Destroy();
  points_.clear();
  positions_.clear();
  grabbed_ = keyboardPoint_ = kGraphNoPoint;
  pointCount_ = 1;
  params_ = CFilterGraphParams{};
}

// Marks the upper half of the graph area while a handle is held. Draw calls it before the curve
// and handles so that they stay on top.
void CXBCtrlFilterGraph::DrawDragHighlight(CGsvOffscreenContext* offscreen) {
  if (grabbed_ < 0) return;
  const int x0 = GetRect().left + 2, y0 = GetRect().top + 2;
  GsvFillStraight(offscreen, {x0 - 1, y0, x0 - 1 + params_.width + 3, y0 + params_.height / 2}, kDragHighlight);
}

void CXBCtrlFilterGraph::DrawHandles(CGsvOffscreenContext* offscreen) {
  const int x0 = GetRect().left + 2, y0 = GetRect().top + 2, s = params_.handleSize;
  const float opacity = graph_paint::OpacityOf(*this);
  const uint32_t fill = graph_paint::Dimmed(params_.handleFillColour, opacity);
  const uint32_t frame = graph_paint::Dimmed(params_.handleFrameColour, opacity);
  auto handle = [&](int i) {
    const int x = x0 + positions_[i].x - s / 2, y = y0 + positions_[i].y - s / 2;
    const CGsvRect square{x, y, x + s, y + s};
    GsvFillStraight(offscreen, square, fill);
    GsvFrameStraight(offscreen, square, frame);
    if (CGsvBmp* labels = params_.labels)
      offscreen->DrawBitmapAlpha(x + 2, y + 2, labels->GetWidth(), labels->GetHeight(), labels, opacity, 0,
                                 i * labels->GetHeight());
  };
  const int n = std::min(pointCount_, static_cast<int>(positions_.size()));
  for (int i = 0; i < n; ++i)
    if (i != grabbed_) handle(i);
  // The held handle is painted last so that it covers the others.
  if (grabbed_ >= 0 && grabbed_ < n) handle(grabbed_);
}

// Draws four corner marks 5 pixels from the handle's centre, with arms of 3 pixels pointing
// inwards. For a centre at x = 50 the right-hand arm fills 53 up to, but not including, 56. An
// index without a position draws nothing.
void CXBCtrlFilterGraph::DrawSelectionBracket(CGsvOffscreenContext* offscreen, int index) {
  if (index < 0 || index >= static_cast<int>(positions_.size())) return;
  const uint32_t colour = GetFocusColour();
  const int x = GetRect().left + 2 + positions_[index].x, y = GetRect().top + 2 + positions_[index].y;
  for (int sx : {-1, 1}) {
    for (int sy : {-1, 1}) {
      const int cx = x + 5 * sx, cy = y + 5 * sy;
      GsvFillStraight(offscreen, {std::min(cx, cx - 2 * sx), cy, std::max(cx, cx - 2 * sx) + 1, cy + 1}, colour);
      GsvFillStraight(offscreen, {cx, std::min(cy, cy - 2 * sy), cx + 1, std::max(cy, cy - 2 * sy) + 1}, colour);
    }
  }
}

// The base class draws no curve; a subclass supplies it.
void CXBCtrlFilterGraph::DrawResponse(CGsvOffscreenContext*, int, int, int) {}

void CXBCtrlFilterGraph::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || points_.empty()) return;
  const CGsvRect& r = GetRect();
  // Time 0..198 becomes cutoff 0..99; the level is shifted by 99 below to give resonance -99..99.
  const int cutoffIndex = points_[0].time / 2;
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX - 2, params_.backgroundY - 2);
  // The frame is the control's size: drawn whole, wherever the control stands in the background.
  if (params_.container) offscreen->DrawBitmapAlpha(r, params_.container, graph_paint::OpacityOf(*this), 0, 0);
  DrawDragHighlight(offscreen);
  const int cutoff = MapCutoff(cutoffIndex);
  const int type = params_.filterType;
  if (type >= 0 && type <= 3)
    DrawResponse(offscreen, cutoff, points_[0].level - 99, type);
  else if (type == 4)
    DrawResponse(offscreen, cutoff, 99, 3);
  if (type != 4) DrawHandles(offscreen);
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

// A focus colour of 0 turns the frame off.
void CXBCtrlFilterGraph::DrawFocusFrame(CGsvOffscreenContext* offscreen) {
  if (!IsCreated() || !IsVisible() || GetFocusColour() == 0) return;
  DrawSelectionBracket(offscreen, keyboardPoint_);
}

void CXBCtrlFilterGraph::Erase(CGsvOffscreenContext* offscreen) {
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, {r.left, r.top, r.left + params_.width, r.top + params_.height}, params_.background,
              params_.backgroundX, params_.backgroundY);
}

// Fills under the curve column by column and collects the line in runs. A step outside the inner
// area is not drawn but still becomes the previous point, so the curve enters from beyond the
// edge. A silent step breaks the line.
void CXBCtrlVU07FilterGraph::DrawResponse(CGsvOffscreenContext* offscreen, int cutoff, int resonance, int type) {
  const CFilterGraphParams& p = GetParams();
  const float x0 = static_cast<float>(GetRect().left + 2), y0 = static_cast<float>(GetRect().top + 2);
  const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
  const float opacity = graph_paint::OpacityOf(*this);
  const std::vector<FilterResponseStep> steps = VU07FilterResponse(cutoff, resonance, type, p.width, p.height);

  // Runs of connected segments, stroked after the fill so the curve stays on top.
  std::vector<graph_paint::Polyline> runs;
  offscreen->SetFillColor(graph_paint::Dimmed(p.fillColour, opacity));
  bool started = false, gap = false;
  float prevX = 0, prevY = 0;
  for (const FilterResponseStep& step : steps) {
    if (step.silent) {
      gap = true;
    } else if (!started) {
      // The first audible step only supplies a starting point for the next segment.
      started = true;
    } else if (2 < step.py && step.py < H + 1 && 2 < step.px && step.px < W - 1) {
      const float x = x0 + step.px, y = y0 + step.py;
      // Columns are 4 wide and centred on the curve point, so closely spaced steps overlap and
      // leave no slits.
      offscreen->FillRect(x + 0.5f - 2.0f, y + 0.5f, 4.0f, y0 + H + 1 - y);
      // After a gap the segment starts at its own end point, since the previous position belongs
      // to a silent step and may be infinite.
      const float fromX = gap ? x : x0 + prevX, fromY = gap ? y : y0 + prevY;
      // The exact float comparison works because both sides come from the same sum; a mismatch
      // means that the previous step was not drawn, so a new run begins.
      if (gap || runs.empty() || runs.back().X(runs.back().Count() - 1) != fromX ||
          runs.back().Y(runs.back().Count() - 1) != fromY) {
        runs.emplace_back();
        runs.back().Add(fromX, fromY);
      }
      runs.back().Add(x, y);
      gap = false;
    }
    prevX = step.px;
    prevY = step.py;
  }
  const uint32_t curve = graph_paint::Dimmed(p.curveColour, opacity);
  for (const graph_paint::Polyline& run : runs) run.Stroke(offscreen, curve, 0.5f);
}
