#include "controls/graphs/CXBCtrlVeloZoneGraph.h"

#include <algorithm>
#include <cstring>

#include "controls/graphs/GraphMath.h"
#include "controls/graphs/GraphPaint.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {
constexpr uint32_t kMarkerLine = 0xFFFA8C89;
constexpr uint32_t kMarkerColumn = 0xFF0060C0;
constexpr uint32_t kColumnColours[8] = {0xFF102080, 0xFF0060C0, 0xFF3080D0, 0xFF70B0E0,
                                        0xFF3080D0, 0xFF0060C0, 0xFF102080, 0xFF000000};
}  // namespace

CXBCtrlVeloZoneGraph::~CXBCtrlVeloZoneGraph() {
  if (IsCreated()) Destroy();
}

bool CXBCtrlVeloZoneGraph::Create(const CVeloZoneParams* p, int controlId, int tag) {
  if (!p || p->width < 1 || p->height < 1) return false;
  params_ = *p;
  CGsvControl::Create(p->x, p->y, p->width, p->height, controlId);
  SetTag(tag);
  SetMin(p->minimum);
  SetMax(p->maximum);
  range_ = p->maximum - p->minimum + 1;
  const int n = std::max(p->zoneCount, 0);
  columnWidth_ = n == 0 ? 2 : (p->zoneAreaWidth - 10) / n;
  zones_.assign(static_cast<size_t>(n), Zone{});
  for (int i = 0; i < n; ++i) {
    Zone& z = zones_[i];
    z.record = CVeloZoneRecord{};
    z.record.index = i;
    z.record.on = 0;
    z.record.bottom = 1;
    z.range = range_;
    z.width = columnWidth_ - 2;
  }
  if (n > 0) {
    zones_.back().record.fadeShape = 2;
    zones_.back().record.fade = 0;
    zones_[0].record.upperMarker = 127;
    zones_[0].record.lowerMarker = 0;
  }
  SetDirty(true);
  Enable(false);
  return true;
}

void CXBCtrlVeloZoneGraph::SetZone(int index, const CVeloZoneRecord& in, bool redraw) {
  if (index < 0 || index >= static_cast<int>(zones_.size())) return;
  CVeloZoneRecord& z = zones_[index].record;
  z.on = in.on;
  z.bottom = in.bottom;
  z.fade = in.fade;
  z.fadeShape = in.fadeShape;
  z.mode = in.mode;
  z.upperMarker = in.upperMarker;
  z.lowerMarker = in.lowerMarker;
  if (redraw) SetDirty(true);
}

bool CXBCtrlVeloZoneGraph::GetZone(CVeloZoneRecord* out, int index) const {
  if (!out || index < 0 || index >= static_cast<int>(zones_.size())) return false;
  const CVeloZoneRecord& z = zones_[index].record;
  *out = CVeloZoneRecord{};
  out->index = index;
  out->on = z.on;
  out->bottom = z.bottom;
  out->fade = z.fade;
  out->fadeShape = z.fadeShape;
  out->mode = zones_[0].record.mode;
  out->upperMarker = zones_[0].record.upperMarker;
  out->lowerMarker = zones_[0].record.lowerMarker;
  return true;
}

void CXBCtrlVeloZoneGraph::SetData(const char* data, bool redraw) {
  if (!data) return;
  CVeloZoneRecord z;
  std::memcpy(&z, data, sizeof z);
  SetZone(z.index, z, redraw);
}

void CXBCtrlVeloZoneGraph::ShowMarks() {
  if (marksShown_) return;
  marksShown_ = true;
  for (Zone& z : zones_) z.mark = 1;
  SetDirty(true);
}

void CXBCtrlVeloZoneGraph::HideMarks() {
  if (!marksShown_) return;
  marksShown_ = false;
  for (Zone& z : zones_) z.mark = 0;
  SetDirty(true);
}

void CXBCtrlVeloZoneGraph::Destroy() {
  CGsvControl::Destroy();
  zones_.clear();
  params_ = CVeloZoneParams{};
}

int CXBCtrlVeloZoneGraph::HeightOf(int velocity) const {
  const int hz = Bottom() - kMargin;
  const int v = graph_math::Clamp(velocity, GetMin(), GetMax()) - GetMin() + 1;
  return std::max(1, static_cast<int>(graph_math::Div(int64_t{2} * v * hz + 1, int64_t{2} * range_, 1)));
}

std::vector<VeloZoneLayout> CXBCtrlVeloZoneGraph::Layout() const {
  std::vector<VeloZoneLayout> out(zones_.size());
  if (zones_.empty()) return out;
  const int bottom = Bottom(), right = params_.zoneAreaWidth - kMargin;
  const CVeloZoneRecord& first = zones_[0].record;
  int u = bottom - HeightOf(first.upperMarker);
  const int m = bottom - HeightOf(first.lowerMarker);
  for (size_t i = 0; i < zones_.size(); ++i) {
    const Zone& z = zones_[i];
    const int b = first.mode == 2 ? 1 : z.record.bottom;
    VeloZoneLayout& l = out[i];
    l.left = kMargin + columnWidth_ * static_cast<int>(i);
    l.right = right;
    const int y = std::min(bottom - HeightOf(b), m) + 1;
    if (y < u || (z.linked && z.mark == 0)) {
      l.top = l.bottom = bottom;
    } else {
      l.top = u;
      l.bottom = y;
      u = y;
    }
  }
  return out;
}

void CXBCtrlVeloZoneGraph::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  const int x0 = r.left, y0 = r.top;
  const CVeloZoneRecord& first = zones_.empty() ? CVeloZoneRecord{} : zones_[0].record;
  const bool faded = GetId() == kFadedId && first.mode != 1;
  offscreen->ClearRect(r);
  if (params_.image) {
    // Faded, the image is veiled: drawn half transparent, the layer beneath would show through.
    offscreen->DrawBitmap(r, params_.image, params_.sourceX, params_.sourceY);
    if (faded) GsvFillStraight(offscreen, r, graph_paint::Veil(0.5f));
  }
  if (faded || zones_.empty()) return;

  const std::vector<VeloZoneLayout> layout = Layout();
  const int top = kMargin, bottom = Bottom(), right = params_.zoneAreaWidth - kMargin, hz = bottom - top;
  auto hline = [&](int y, uint32_t colour) {
    GsvFillStraight(offscreen, {x0 + kMargin, y, x0 + right, y + 1}, colour);
  };
  if (marksShown_) {
    if (first.upperMarker != 127) hline(y0 + bottom - HeightOf(first.upperMarker) - 1, kMarkerLine);
    for (const VeloZoneLayout& l : layout) hline(y0 - 1 + std::min(l.bottom, layout.back().bottom), kMarkerLine);
    if (GetId() != kNoColumnId) {
      const int x = x0 + kMargin + params_.zoneAreaWidth;
      GsvFillStraight(offscreen,
                      {x, y0 + bottom - HeightOf(first.upperMarker) - 1, x + 3, y0 + bottom - HeightOf(first.lowerMarker)},
                      kMarkerColumn);
    }
  }

  const bool single = first.mode == 2;
  const int64_t twoR = int64_t{2} * range_;
  auto vline = [&](int x, int from, int to, uint32_t colour) {
    if (to > from) GsvFillStraight(offscreen, {x, from, x + 1, to}, colour);
  };
  for (size_t i = 0; i < zones_.size() && (!single || i == 0); ++i) {
    const Zone& z = zones_[i];
    const VeloZoneLayout& l = layout[i];
    const int64_t f2hz = int64_t{2} * (single ? 0 : z.record.fade) * hz;
    const int a = static_cast<int>(graph_math::Div(f2hz | 1, twoR));
    const int Y = l.bottom - top - 1;
    int t[8];
    for (int c = 0; c < 4; ++c) {
      int64_t v = 0;
      if (z.record.fadeShape == 0) v = graph_math::Div(3 * f2hz + 1 - c * f2hz, 3 * twoR);
      else if (z.record.fadeShape == 1) v = graph_math::Div(((3 - c) * (3 - c) * f2hz) | 1, 16 * twoR);
      t[c] = t[7 - c] = static_cast<int>(v);
    }
    if (z.record.on && !l.Empty()) {
      for (int c = 0; c < 8; ++c)
        vline(x0 + l.left + c, y0 + l.top, std::max(y0 + top + static_cast<int16_t>(Y - t[c]), y0 + l.top) + 1,
              kColumnColours[c]);
    }
    if (single || l.Empty()) continue;
    size_t next = i + 1;
    while (next < zones_.size() && zones_[next].linked && zones_[next].record.on) ++next;
    if (next >= zones_.size() || !zones_[next].record.on) continue;
    const int offset = columnWidth_ * static_cast<int>(next - i);
    for (int c = 0; c < 8; ++c) {
      int lower = static_cast<int16_t>(Y + 1 - a + t[c]);
      if (lower >= bottom - top) continue;
      lower = std::max({lower, l.top - top, 1});
      vline(x0 + offset + l.left + c, y0 + top + lower - 1, y0 + top + Y + 1, kColumnColours[c]);
    }
  }
}

void CXBCtrlVeloZoneGraph::Erase(CGsvOffscreenContext* offscreen) {
  GsvCopyArea(offscreen, GetRect(), params_.image, params_.sourceX, params_.sourceY);
}
