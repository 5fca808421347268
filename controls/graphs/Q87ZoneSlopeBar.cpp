#include "controls/graphs/Q87ZoneSlopeBar.h"

#include <cstdlib>
#include <cstring>

#include "controls/graphs/GraphMath.h"
#include "controls/graphs/GraphPaint.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPlatform.h"

using graph_math::Clamp;
using graph_math::Div;
using graph_math::Truncate;

namespace {
constexpr int kGrabDistance = 4;
constexpr float kSlopeAlpha = 0.7f;
}  // namespace

Q87ZoneSlopeBar::~Q87ZoneSlopeBar() {
  if (IsCreated()) Destroy();
}

bool Q87ZoneSlopeBar::Create(const CZoneSlopeBarParams* p, int controlId, int tag) {
  if (!p || !p->background || !p->zone) return false;
  params_ = *p;
  if (params_.width == 0) params_.width = p->background->GetWidth();
  if (params_.height == 0) params_.height = p->background->GetHeight();
  if (params_.barWidth == 0) params_.barWidth = p->zone->GetWidth();
  if (params_.barHeight == 0) params_.barHeight = p->zone->GetHeight();
  SetMin(p->minimum);
  SetMax(p->maximum);
  zoneBottom_ = slopeBottom_ = p->minimum;
  zoneTop_ = slopeTop_ = p->maximum;
  marks_.assign(static_cast<size_t>(std::max(Count(), 0)), 0);
  CGsvControl::Create(p->x, p->y, params_.width, params_.height, controlId);
  SetTag(tag);
  grabbed_ = kNone;
  Enable(false);
  return true;
}

void Q87ZoneSlopeBar::SetZoneBottom(int value, bool redraw) {
  zoneBottom_ = Clamp(value, GetMin(), GetMax());
  if (redraw) SetDirty(true);
}
void Q87ZoneSlopeBar::SetZoneTop(int value, bool redraw) {
  zoneTop_ = Clamp(value, GetMin(), GetMax());
  if (redraw) SetDirty(true);
}
void Q87ZoneSlopeBar::SetSlopeBottom(int value, bool redraw) {
  slopeBottom_ = Clamp(value, GetMin(), GetMax());
  if (redraw) SetDirty(true);
}
void Q87ZoneSlopeBar::SetSlopeTop(int value, bool redraw) {
  slopeTop_ = Clamp(value, GetMin(), GetMax());
  if (redraw) SetDirty(true);
}

void Q87ZoneSlopeBar::SetEdge(bool top, int value, bool redraw) {
  if (top) {
    SetSlopeTop(value, redraw);
    SetZoneTop(value, redraw);
  } else {
    SetSlopeBottom(value, redraw);
    SetZoneBottom(value, redraw);
  }
}

void Q87ZoneSlopeBar::Command(const CZoneSlopeCommand& c, bool redraw) {
  const bool inRange = c.value >= GetMin() && c.value <= GetMax() && !marks_.empty();
  switch (c.command) {
    case 0: SetZoneBottom(c.value, redraw); return;
    case 1: SetZoneTop(c.value, redraw); return;
    case 2: SetSlopeBottom(c.value, redraw); return;
    case 3: SetSlopeTop(c.value, redraw); return;
    case 4:
    case 5:
      if (!inRange) return;
      marks_[c.value - GetMin()] = c.command == 4 ? 1 : -1;
      break;
    case 6: std::fill(marks_.begin(), marks_.end(), 0); break;
    default: return;
  }
  if (redraw) SetDirty(true);
}

void Q87ZoneSlopeBar::SetData(const char* data, bool redraw) {
  if (!data) return;
  CZoneSlopeCommand c;
  std::memcpy(&c, data, sizeof c);
  Command(c, redraw);
}

int Q87ZoneSlopeBar::GetMark(int value) const {
  if (value < GetMin() || value > GetMax() || marks_.empty()) return 0;
  return marks_[value - GetMin()];
}

bool Q87ZoneSlopeBar::InBar(int x, int y) const {
  const CZoneSlopeBarParams& q = params_;
  return x >= q.barX && x < q.barX + q.barWidth && y >= q.barY - 2 && y < q.barY + q.barHeight + 4;
}

int Q87ZoneSlopeBar::HandleX(int v) const {
  return static_cast<int>(Div(int64_t{params_.barWidth} * v, Count()));
}

Q87ZoneSlopeBar::Part Q87ZoneSlopeBar::PickPart(int x, int* valueOut) const {
  const int d = x - params_.barX;
  const int u = Clamp(static_cast<int>(Div(int64_t{d} * Count(), params_.barWidth)) + GetMin(), GetMin(), GetMax());
  if (valueOut) *valueOut = u;
  const std::pair<Part, int> handles[] = {
      {kZoneTop, zoneTop_}, {kZoneBottom, zoneBottom_}, {kSlopeTop, slopeTop_}, {kSlopeBottom, slopeBottom_}};
  for (const auto& [part, value] : handles)
    if (std::abs(HandleX(value) - d) < kGrabDistance) return part;
  return u < (zoneBottom_ + zoneTop_) / 2 ? kZoneBottom : kZoneTop;
}

void Q87ZoneSlopeBar::Report(int part, int value) {
  if (CGsvControlListener* l = GetListener()) {
    CZoneSlopeReport report{part, value};
    l->OnControlTextEntered(this, &report);
  }
}

bool Q87ZoneSlopeBar::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  pressTime_ = GsvGetTickCount();
  GetDragSpeedFactor();
  if (!InBar(x, y)) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if (CGsvMouse* m = graph_paint::MouseOf(mouse)) m->SetCapture(this);
  KillKeyFocus(nullptr);
  int u = GetMin();
  grabbed_ = PickPart(x, &u);
  Report(grabbed_ - 1, u);
  lastX_ = x;
  current_ = u;
  accumulator_ = (static_cast<float>(u) + 0.5f) * graph_math::Positive(params_.dragResolution);
  return true;
}

bool Q87ZoneSlopeBar::OnLButtonDblClk(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (!InBar(x, y)) return false;
  if (CGsvControlListener* l = GetListener()) l->OnControlDblClk(this, x, y, modifiers);
  return true;
}

bool Q87ZoneSlopeBar::OnMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (InBar(x, y))
    if (CGsvControlListener* l = GetListener()) l->OnControlMouseDrag(this, x, y, modifiers);
  if (!IsEnabled() || grabbed_ == kNone) return false;
  const int dx = x - lastX_;
  if (dx == 0 || params_.barWidth <= 0) return true;
  const float dr = graph_math::Positive(params_.dragResolution);
  const float speed = GetDragSpeedFactor();
  if (modifiers & kGsvModShift)
    accumulator_ += static_cast<float>(dx);
  else
    accumulator_ += speed * static_cast<float>(dx) * dr * static_cast<float>(Count()) / static_cast<float>(params_.barWidth);
  const int value = Truncate(accumulator_ / dr);
  if (GetListener() && value != current_) Report(grabbed_ - 1, value);
  lastX_ = x;
  current_ = value;
  return true;
}

bool Q87ZoneSlopeBar::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = graph_paint::MouseOf(mouse);
  if (IsEnabled() && m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

bool Q87ZoneSlopeBar::OnCaptureLost(CGsvMouse*) {
  grabbed_ = kNone;
  return true;
}

void Q87ZoneSlopeBar::Destroy() {
  CGsvControl::Destroy();
  marks_.clear();
  grabbed_ = kNone;
}

void Q87ZoneSlopeBar::DrawRange(CGsvOffscreenContext* offscreen, int from, int to, bool withSlope) {
  const int n = Count();
  if (n <= 0) return;
  const CGsvRect& r = GetRect();
  const float cw = static_cast<float>(params_.barWidth) / static_cast<float>(n);
  const int start = HandleX(from) - HandleX(GetMin());
  const int width = HandleX(to) - HandleX(from) + 1 + static_cast<int>(cw);
  const int x = r.left + params_.barX + start, y = r.top + params_.barY;
  offscreen->DrawBitmap(x, y, width, params_.barHeight, params_.zone, start, 0);
  if (withSlope && params_.slope)
    offscreen->DrawBitmapAlpha(x, y, width, params_.barHeight, params_.slope, kSlopeAlpha, start, 0);
}

void Q87ZoneSlopeBar::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  offscreen->ClearRect(r);
  if (params_.background)
    offscreen->DrawBitmap(r.left + params_.backgroundX, r.top + params_.backgroundY, r.Width(), r.Height(),
                          params_.background, params_.backgroundX, params_.backgroundY);
  if (!IsEnabled() || Count() <= 0) return;
  if (zoneTop_ >= zoneBottom_) DrawRange(offscreen, zoneBottom_, zoneTop_, true);
  if (slopeTop_ >= slopeBottom_) DrawRange(offscreen, slopeBottom_, slopeTop_, false);
  const float cw = static_cast<float>(params_.barWidth) / static_cast<float>(Count());
  const float y = static_cast<float>(r.top + params_.barY), h = static_cast<float>(params_.barHeight);
  for (int i = GetMin(); i <= GetMax(); ++i) {
    if (marks_[i - GetMin()] <= 0) continue;
    const uint32_t colour = zoneBottom_ <= i && i <= zoneTop_ ? params_.markInside : params_.markOutside;
    const float x = static_cast<float>(r.left + params_.barX) + static_cast<float>(i) * cw;
    offscreen->SetFillColor(graph_paint::Dimmed(colour, 0.5f));
    offscreen->FillRect(x - cw, y, 3 * cw, h);
    offscreen->SetFillColor(colour);
    offscreen->FillRect(x, y, cw, h);
  }
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}
