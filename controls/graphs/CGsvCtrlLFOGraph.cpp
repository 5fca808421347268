/*
 * Shows one waveform period as polylines of 140 points: the raw wave and, once a shape or phase is
 * set, the altered wave over it. The setters change the generator or the phase offset and then
 * call UpdateCurve, which samples the generator into layer coordinates and marks the curves valid.
 * Draw strokes those points, computing them first if they are not valid. Mouse events are passed
 * to the listener and change nothing here.
 */
#include "controls/graphs/CGsvCtrlLFOGraph.h"

#include <cstring>

#include "controls/graphs/GraphPaint.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {
// The % operator takes the sign of i, so a negative remainder is lifted by n: Wrap(-15, 140) is
// 125.
int Wrap(int i, int n) {
  const int k = i % n;
  return k < 0 ? k + n : k;
}
}  // namespace

CGsvCtrlLFOGraph::CGsvCtrlLFOGraph() : wave_(std::make_unique<LfoWaveform>()) {
  // A generator exists from construction on, because SetShapeAmount and UpdateCurve use wave_
  // without testing it.
  wave_->Create(0, kAmplitude, kPoints, 0);
}

CGsvCtrlLFOGraph::~CGsvCtrlLFOGraph() {
  if (IsCreated()) Destroy();
}

bool CGsvCtrlLFOGraph::Create(const CLfoGraphParams* p, int controlId, int tag) {
  if (!p) return false;
  params_ = *p;
  SetMin(0);
  SetMax(kPoints);
  CGsvControl::Create(p->x, p->y, p->width, p->height, controlId);
  SetTag(tag);
  SetDirty(false);
  curveValid_ = false;
  curves_ = {};
  auto wave = std::make_unique<LfoWaveform>();
  wave->Create(waveform_, kAmplitude, kPoints, 0);
  wave_ = std::move(wave);
  return true;
}

void CGsvCtrlLFOGraph::SetWaveform(int waveform) {
  waveform_ = waveform;
  auto wave = std::make_unique<LfoWaveform>();
  wave->Create(waveform, kAmplitude, kPoints, shapeAmount_);
  wave_ = std::move(wave);
  curveValid_ = false;
  UpdateCurve(true);
}

void CGsvCtrlLFOGraph::SetShapeAmount(int amount) {
  shapeAmount_ = amount;
  wave_->SetShape(1, amount);
  UpdateCurve(true);
}

void CGsvCtrlLFOGraph::SetPhase(int phase) {
  phase_ = phase;
  // Turns the phase into a number of samples, multiplying first so that the division loses less:
  // 18 * 700 / 360 is 35, a quarter of the 140 points, and 72 makes a full turn.
  phaseOffset_ = phase * 700 / 360;
  UpdateCurve(true);
}

void CGsvCtrlLFOGraph::SetData(const char* data, bool redraw) {
  if (!data || std::memcmp(data_.data(), data, kDataBytes) == 0) return;
  std::memcpy(data_.data(), data, kDataBytes);
  if (redraw) SetDirty(true);
}

void CGsvCtrlLFOGraph::UpdateCurve(bool redraw) {
  const CGsvRect& r = GetRect();
  // The points contain the control's position, so a moved control needs a new UpdateCurve. Levels
  // are subtracted from the middle row c because y grows downwards.
  const int x0 = r.left + 1, c = r.top + (r.bottom - r.top) / 2;
  int raw[kPoints], shaped[kPoints];
  for (int i = 0; i < kPoints; ++i) {
    raw[i] = wave_->Sample(i);
    shaped[i] = wave_->MapLevel(raw[i]);
  }
  const int e = waveform_ <= 11 ? phaseOffset_ : 0;
  for (int i = 0; i < kPoints; ++i) {
    curves_[0][i].Set(x0 + i, c - raw[i]);
    // With e = 35, point 0 shows sample 35 and sample 0 comes round at point 105.
    curves_[1][i].Set(x0 + i, c - shaped[Wrap(i + e, kPoints)]);
  }
  if (phase_ == kSplitPhase && waveform_ <= 11) {
    for (int j = 0; j < kPoints; ++j) {
      // Sample j lands 15 points to the right in curve 2 and 15 to the left in curve 3, so sample
      // 130 wraps to point 5 of curve 2. The wrapped indices hit each point once, which leaves no
      // gaps.
      const int plus = Wrap(j + 15, kPoints), minus = Wrap(j - 15, kPoints);
      curves_[2][plus].Set(x0 + plus, c - shaped[j]);
      curves_[3][minus].Set(x0 + minus, c - shaped[j]);
    }
  }
  curveValid_ = true;
  if (redraw) SetDirty(true);
}

bool CGsvCtrlLFOGraph::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvControlListener* l = GetListener();
  return l && l->OnControlClicked(this, x, y, modifiers);
}

bool CGsvCtrlLFOGraph::OnButtonUp(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvControlListener* l = GetListener();
  return l && l->OnControlButtonUp(this, x, y, modifiers);
}

bool CGsvCtrlLFOGraph::OnMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvControlListener* l = GetListener();
  return l && l->OnControlMouseDrag(this, x, y, modifiers);
}

void CGsvCtrlLFOGraph::Destroy() {
  CGsvControl::Destroy();
  params_ = CLfoGraphParams{};
  curveValid_ = false;
}

void CGsvCtrlLFOGraph::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  const float opacity = graph_paint::OpacityOf(*this);
  if (const CGsvBmp* bg = params_.background) {
    const CGsvRect area{r.left, r.top, r.left + bg->GetWidth(), r.top + bg->GetHeight()};
    GsvCopyArea(offscreen, area, bg, params_.sourceX, params_.sourceY);
    if (!IsEnabled()) offscreen->DrawBitmapAlpha(area, bg, opacity, params_.sourceX, params_.sourceY);
  } else {
    offscreen->ClearRect(r);
  }
  // The argument false keeps a draw from marking the control dirty again.
  if (!curveValid_) UpdateCurve(false);

  const bool altered = phase_ != 0 || shapeAmount_ != 0;
  const bool enabled = IsEnabled();
  const uint32_t secondary = graph_paint::Dimmed(params_.secondaryColour, opacity);
  const uint32_t main = enabled ? params_.mainColour : secondary;
  const int cy = r.top + (r.bottom - r.top) / 2;
  auto polyline = [&](int curve, bool close, int closeY) {
    graph_paint::Polyline line;
    for (const CGsvPoint& p : curves_[curve]) line.Add(static_cast<float>(p.x), static_cast<float>(p.y));
    if (close) line.Add(static_cast<float>(curves_[curve][kPoints - 1].x), static_cast<float>(closeY));
    return line;
  };

  const int w = waveform_;
  const int firstRawY = curves_[0][0].y;
  const bool rawClosed = w == 1 || w == 2 || (w >= 6 && w <= 14);
  const int rawCloseY = w == 13 ? 88 : w == 14 ? 108 : firstRawY;
  // Unaltered, the raw wave is the main curve, 3 wide. Otherwise it is a thin line beneath the
  // altered wave, which is stroked after it.
  polyline(0, rawClosed, rawCloseY).Stroke(offscreen, altered ? secondary : main, altered ? 1.0f : 3.0f);

  if (!altered) return;
  // Must stay the same test as in UpdateCurve, since curves 2 and 3 are filled under that
  // condition alone.
  if (phase_ == kSplitPhase && w <= 11) {
    polyline(2, false, 0).Stroke(offscreen, main, 3.0f);
    polyline(3, false, 0).Stroke(offscreen, main, 3.0f);
    return;
  }
  bool close = false;
  int closeY = curves_[1][0].y;
  // Closing adds an edge from the last point to the level of the first. With a phase shift the
  // curve starts in mid-period and the jump between periods already lies inside it, so waveforms
  // 1, 2 and 6 to 11 close at phase 0 only; waveform 12 ignores the phase and always closes.
  if (w == 12 || ((w == 1 || w == 2 || (w >= 6 && w <= 11)) && phase_ == 0)) close = true;
  if (w == 13) close = true, closeY = cy - wave_->MapLevel(-15);
  if (w == 14) close = true, closeY = cy - wave_->MapLevel(-48);
  polyline(1, close, closeY).Stroke(offscreen, main, 3.0f);
}

void CGsvCtrlLFOGraph::Erase(CGsvOffscreenContext* offscreen) {
  GsvCopyArea(offscreen, GetRect(), params_.background, params_.sourceX, params_.sourceY);
}
