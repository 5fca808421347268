/*
 * Turns three keys and four ramps into a curve of five line segments and draws it over a graph
 * image. The middle key is the zero point, and the slopes are worked out from there to both sides.
 * Create and SetPoint recompute curve_ at once, so Draw merely maps its keys and intensities to
 * pixels with KeyX and IntensityY.
 */
#include "controls/graphs/CXBCtrlKeyTrkGraph.h"

#include <algorithm>
#include <cstring>

#include "controls/graphs/GraphMath.h"
#include "controls/graphs/GraphPaint.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {
constexpr uint32_t kKeyLine = 0xFFA0A0A0;
constexpr uint32_t kDisabledOverlay = 0x80FFFFFF;
constexpr int kTopKey = 127;
constexpr int kVertical = 100;

// A ramp of +-100 stands for a jump at one key instead of a slope, so it never goes through the
// divisions below.
bool IsVertical(int ramp) { return ramp == kVertical || ramp == -kVertical; }

// An end at or beyond +-100 moved along its line to +-99; a ramp of 0 keeps it.
template <class KeyAt>
void ClipEnd(KeyTrkEnd& end, int ramp, KeyAt keyAt) {
  // A flat line has no other point to move to, and keyAt would divide by a ramp of 0.
  if (ramp == 0) return;
  if (end.intensity >= 100) end = {keyAt(99), 99};
  else if (end.intensity <= -100) end = {keyAt(-99), -99};
}
}  // namespace

// Gives the number of keys over which the intensity changes by the full ramp. At 60, a ramp of 50
// over 12 keys gives 10. Mode 2 is steeper, and at 13 the same ramp gives 46.
int KeyTrkDivisor(int ramp, int mode) {
  if (mode != 2) return 60;
  switch (ramp) {
    case -99: return 2;
    case -98: return 4;
    case -97: return 6;
    case -96: return 9;
    default: return 13;
  }
}

KeyTrkCurve ComputeKeyTrkCurve(const CKeyTrkPoint points[4], int mode) {
  KeyTrkCurve c;
  auto& seg = c.segments;
  const int k0 = points[0].key, k1 = points[1].key, k2 = points[2].key;
  const int r0 = points[0].ramp, r1 = points[1].ramp, r2 = points[2].ramp, r3 = points[3].ramp;
  const int d0 = KeyTrkDivisor(r0, mode), d1 = KeyTrkDivisor(r1, mode);
  const int d2 = KeyTrkDivisor(r2, mode), d3 = KeyTrkDivisor(r3, mode);
  // The middle segment is a single point at the zero key, where both halves meet.
  seg[2] = {{k1, 0}, {k1, 0}};

  if (IsVertical(r1)) {
    c.lowVertical = true;
    seg[1] = {{k1, 0}, {k1, r1}};
  } else {
    // Intensity at the low key, counted leftwards from zero, so a positive ramp rises towards the
    // low end. Keys 36 and 60 with ramp 50 and divisor 60 give 20.
    const int y1 = (k1 - k0) * r1 / d1;
    seg[1] = {{k0, y1}, {k1, 0}};
    if (r1 != 0 && (y1 >= 100 || y1 <= -100)) {
      const int v = y1 >= 100 ? 99 : -99;
      // Moves the start to where the line meets the limit. With keys 20 and 100 and ramp 90, y1 is
      // 120, so the start becomes key 100 - 66 = 34. The intensity is computed back from those 66
      // keys to match the rounded key: 99.
      seg[1].start = {k1 - d1 * v / r1, (d1 * v / r1) * r1 / d1};
    }
    if (IsVertical(r0)) {
      seg[0] = {{k0, std::clamp(y1, -99, 99)}, {k0, r0}};
    } else {
      // Continues from the unclamped y1 down to key 0, so the slope stays true. With low key 36,
      // y1 20 and ramp 50, key 0 gets 50. Both ends are then clipped, as y1 itself may be past the
      // limit.
      seg[0] = {{0, y1 + r0 * k0 / d0}, {k0, y1}};
      auto keyAt = [&](int v) { return k0 - (v - y1) * d0 / r0; };
      ClipEnd(seg[0].start, r0, keyAt);
      ClipEnd(seg[0].end, r0, keyAt);
    }
  }

  if (IsVertical(r2)) {
    c.highVertical = true;
    seg[3] = {{k1, 0}, {k1, r2}};
  } else {
    // Mirror image of the low side: here a positive ramp rises towards the high end, and the outer
    // segment runs up to key 127.
    const int y3 = (k2 - k1) * r2 / d2;
    seg[3] = {{k1, 0}, {k2, y3}};
    ClipEnd(seg[3].end, r2, [&](int v) { return d2 * v / r2 + k1; });
    if (IsVertical(r3)) {
      seg[4] = {{k2, std::clamp(y3, -99, 99)}, {k2, r3}};
    } else {
      seg[4] = {{k2, y3}, {kTopKey, y3 + (kTopKey - k2) * r3 / d3}};
      auto keyAt = [&](int v) { return k2 + (v - y3) * d3 / r3; };
      ClipEnd(seg[4].start, r3, keyAt);
      ClipEnd(seg[4].end, r3, keyAt);
    }
  }
  return c;
}

CXBCtrlKeyTrkGraph::~CXBCtrlKeyTrkGraph() {
  if (IsCreated()) Destroy();
}

bool CXBCtrlKeyTrkGraph::Create(const CKeyTrkParams* p, int controlId, int tag) {
  if (!p || p->width < 1 || p->height < 1) return false;
  params_ = *p;
  // Limits which points SetPoint and GetPoint accept. All four exist regardless, because the curve
  // computation reads all four.
  params_.pointCount = std::clamp(p->pointCount, 0, 4);
  CGsvControl::Create(p->x, p->y, p->width, p->height, controlId);
  SetTag(tag);
  SetMin(p->minimum);
  SetMax(p->maximum);
  points_ = {};
  for (int i = 0; i < 4; ++i) points_[i].index = i;
  hasPoints_ = true;
  curve_ = ComputeKeyTrkCurve(points_.data(), params_.mode);
  SetDirty(true);
  Enable(false);
  return true;
}

void CXBCtrlKeyTrkGraph::SetPoint(int index, const CKeyTrkPoint& point, bool redraw) {
  if (!hasPoints_ || index < 0 || index >= params_.pointCount) return;
  points_[index].key = point.key;
  points_[index].ramp = point.ramp;
  points_[index].on = point.on;
  // Recomputed even when redraw is false, so a later Draw never shows a curve that lags behind the
  // points.
  curve_ = ComputeKeyTrkCurve(points_.data(), params_.mode);
  if (redraw) SetDirty(true);
}

bool CXBCtrlKeyTrkGraph::GetPoint(CKeyTrkPoint* out, int index) const {
  if (!out || !hasPoints_ || index < 0 || index >= params_.pointCount) return false;
  *out = points_[index];
  out->index = index;
  // The switch is read from point 0 whichever point is asked for, just as CurveShown does.
  out->on = points_[0].on;
  return true;
}

// Takes the raw bytes of one CKeyTrkPoint, whose own index chooses the point to set.
void CXBCtrlKeyTrkGraph::SetData(const char* data, bool redraw) {
  if (!data) return;
  CKeyTrkPoint p;
  std::memcpy(&p, data, sizeof p);
  SetPoint(p.index, p, redraw);
}

void CXBCtrlKeyTrkGraph::Destroy() {
  CGsvControl::Destroy();
  // Makes SetPoint and GetPoint refuse calls until Create has reset the points.
  hasPoints_ = false;
  params_ = CKeyTrkParams{};
  curve_ = KeyTrkCurve{};
}

float CXBCtrlKeyTrkGraph::KeyX(int key) const {
  // The division comes first, so a key is a whole number of pixels wide: a width of 260 gives 2,
  // and key 60 lies 121 pixels from the left edge.
  return static_cast<float>(GetRect().left + 1 + params_.width / kTopKey * key);
}

float CXBCtrlKeyTrkGraph::IntensityY(int intensity) const {
  // The 199 levels from 99 down to -99 share the height. At a height of 199, 99 lies at row 1, 0
  // at row 100 and -99 at row 199.
  return static_cast<float>(GetRect().top + 1 + (99 - intensity) * params_.height / 199);
}

bool CXBCtrlKeyTrkGraph::CurveShown() const {
  if (!IsEnabled()) return false;
  // Just the two listed ids depend on the switch in point 0. Other controls show their curve
  // whenever they are enabled.
  const bool switched = GetId() == kSwitchedIds[0] || GetId() == kSwitchedIds[1];
  return !switched || points_[0].on == 1;
}

void CXBCtrlKeyTrkGraph::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  const int x0 = r.left, y0 = r.top, W = params_.width, H = params_.height;
  GsvCopyArea(offscreen, r, params_.graph, params_.sourceX, params_.sourceY);
  // The key strip sits directly under the graph image, or under the control's height if there is
  // no image.
  const int stripTop = y0 + (params_.graph ? params_.graph->GetHeight() : H);
  if (params_.keyStrip)
    GsvCopyArea(offscreen, {x0, stripTop, x0 + W, stripTop + params_.keyStrip->GetHeight()}, params_.keyStrip,
                params_.sourceX, params_.sourceY);
  if (!CurveShown()) {
    GsvFillStraight(offscreen, {x0, y0, x0 + W, y0 + H + 11}, kDisabledOverlay);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const float x = KeyX(points_[i].key);
    graph_paint::Line(offscreen, x, static_cast<float>(y0 + 1), x, static_cast<float>(y0 + H - 1), kKeyLine, 1.0f);
  }
  const uint32_t colour = graph_paint::Dimmed(params_.curveColour, graph_paint::OpacityOf(*this));
  for (int s = 0; s < 5; ++s) {
    // When an inner segment is a jump, the curve already ends there and ComputeKeyTrkCurve doesn't
    // fill in the outer one.
    if ((s == 0 && curve_.lowVertical) || (s == 4 && curve_.highVertical)) continue;
    const KeyTrkSegment& seg = curve_.segments[s];
    graph_paint::Line(offscreen, KeyX(seg.start.key), IntensityY(seg.start.intensity), KeyX(seg.end.key),
                      IntensityY(seg.end.intensity), colour, 1.0f);
  }
}

// Restores the graph area alone; the key strip is painted in Draw.
void CXBCtrlKeyTrkGraph::Erase(CGsvOffscreenContext* offscreen) {
  GsvCopyArea(offscreen, GetRect(), params_.graph, params_.sourceX, params_.sourceY);
}
