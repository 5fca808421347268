/*
 * Turns presses, drags, keys and typed text into value requests for the listener, and draws the
 * value and text that were set from outside. A press sets mode_, takes the mouse capture and loads
 * accumulator_. Drags then add to it and report when the resulting whole number differs from
 * reported_, until OnCaptureLost sets mode_ back to 0. Typed entry runs beside this: a double
 * click raises editing_, engine_ handles the characters, and its callbacks end in CommitEdit or
 * EndEdit. Create must run before use, because it fills in the sizes that hit tests and drawing
 * need.
 */
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"

#include <algorithm>

#include "controls/graphs/GraphFocus.h"
#include "controls/graphs/GraphMath.h"
#include "controls/graphs/GraphPaint.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPlatform.h"

using graph_math::Clamp;
using graph_math::Div;
using graph_math::Truncate;

namespace {
constexpr uint32_t kSelectionColour = 0x2B0000FF;
constexpr uint32_t kEditTextColour = 0xFF000000;
constexpr size_t kEngineBuffer = 1024;
constexpr int kTick = 3;

// ceil(a / r) for a >= 0 as the bar computes it; 0 for r 0.
int64_t Ceil(int64_t a, int64_t r) { return r > 0 ? (r + a - 1) / r : 0; }
}  // namespace

// With lo -10, hi 10, origin 0 and 100 pixels, the origin is pixel 50. Value 5 gives start 50 and
// length 1 + ceil(49 * 5 / 10) = 26, and value -5 gives start 25 and length 26. Value 10 gives
// length 50, which ends exactly at the bar's right edge.
ValueBarFill ValueBarFillOf(int v, int lo, int hi, int o, int w) {
  const int64_t m = hi == lo ? 0 : Div(int64_t{o - lo} * w, hi - lo);
  // If the origin is at or below the minimum, the bar grows from its left end and is empty at the
  // origin. Otherwise one pixel stays lit there to show where the origin is.
  const bool left = hi == lo || lo >= o;
  ValueBarFill f;
  if (v == o) {
    f = {static_cast<int>(m), left ? 0 : 1};
  } else if (v > o) {
    const int64_t r = int64_t{hi} - o;
    // The origin pixel is counted apart from the scaled part, hence w - m - 1. Without that the
    // maximum would run one pixel past the bar.
    const int64_t n = left ? Ceil((w - m) * (v - o), r) : 1 + Ceil((w - m - 1) * (v - o), r);
    f = {static_cast<int>(m), static_cast<int>(n)};
  } else {
    const int64_t k = Ceil(m * (o - v), int64_t{o} - lo);
    // The fill ends on the origin pixel, so its right edge stays put while the value falls.
    f = {static_cast<int>(m - k), static_cast<int>(k + 1)};
  }
  return f;
}

// The engine exists from construction and gets this object as its listener, so the methods here
// use engine_ without a null test.
CXBCtrlHorizontalValueBar::CXBCtrlHorizontalValueBar()
    : engine_(std::make_unique<CGsvEditTextEngine>(this, kEngineBuffer)) {}

CXBCtrlHorizontalValueBar::~CXBCtrlHorizontalValueBar() {
  if (IsCreated()) Destroy();
}

// Both images are needed, as zero sizes are read from the bar image and Draw copies from both. On
// failure nothing has been changed.
bool CXBCtrlHorizontalValueBar::Create(const CValueBarParams* p, int controlId, int tag) {
  if (!p || !p->pageBackground || !p->barImage) return false;
  params_ = *p;
  CValueBarParams& q = params_;
  if (q.width == 0) q.width = q.skin ? q.skin->GetWidth() : 0;
  if (q.height == 0) q.height = q.skin ? q.skin->GetHeight() : 0;
  if (q.barWidth == 0) q.barWidth = q.barImage->GetWidth();
  if (q.barHeight == 0) q.barHeight = q.barImage->GetHeight();
  // Cell sizes must be settled before the number box below, whose default size is computed from
  // them.
  if (q.digitStrip) {
    if (q.cellWidth == 0) q.cellWidth = q.digitStrip->GetWidth();
    if (q.cellHeight == 0) q.cellHeight = q.digitStrip->GetHeight() / CGsvBitmapFont::kCodes;
  }
  if (q.numberWidth == 0) q.numberWidth = q.digitCount * q.cellWidth;
  if (q.numberHeight == 0) q.numberHeight = q.cellHeight;
  SetMin(q.minimum);
  SetMax(q.maximum);
  engine_->SetFont(q.digitStrip, kSelectionColour, kEditTextColour, q.cellWidth, q.cellHeight, kShownChars);
  engine_->SetTextColour(kEditTextColour);
  engine_->SetProportional(q.fontKind != 0);
  // This must follow the first SetTextColour call, because the proportional font replaces that
  // colour with the one from the parameters.
  if (q.fontKind != 0) {
    engine_->SetProportionalFont(q.font);
    engine_->SetTextColour(q.textColour);
  }
  CGsvControl::Create(q.x, q.y, q.width, q.height, controlId);
  SetTag(tag);
  mode_ = 0;
  editing_ = false;
  Enable(false);
  SetDirty(true);
  return true;
}

bool CXBCtrlHorizontalValueBar::InBar(int x, int y) const {
  const CValueBarParams& q = params_;
  // The hit area is taller than the bar, to make a thin bar easier to press: a bar at y 10 that is
  // 8 high takes y from 8 to 21.
  return x >= q.barX && x < q.barX + q.barWidth && y >= q.barY - 2 && y < q.barY + q.barHeight + 4;
}

bool CXBCtrlHorizontalValueBar::InNumber(int x, int y) const {
  const CValueBarParams& q = params_;
  return x >= q.numberX && x < q.numberX + q.digitCount * q.cellWidth && y >= q.numberY &&
         y < q.numberY + q.cellHeight;
}

// Gives each of the hi - lo + 1 values an equal share of the width. For 0..127 on 256 pixels,
// offset 128 gives 64 and offset 255 gives 127. The result isn't clamped, so x should first pass
// InBar, as it does before BarPress.
int CXBCtrlHorizontalValueBar::BarValueAt(int x) const {
  const int lo = GetMin(), hi = GetMax();
  if (params_.barWidth <= 0) return lo;
  return static_cast<int>(int64_t{x - params_.barX} * (int64_t{hi} - lo + 1) / params_.barWidth + lo);
}

// Tells the listener without touching the control's own value. That changes when SetValue is
// called.
void CXBCtrlHorizontalValueBar::Report(int value) {
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, value);
}

void CXBCtrlHorizontalValueBar::FocusPart(int part) {
  if (GetFocusPart() == part) return;
  if (TakesFocusOnClick())
    SetKeyFocus(part);
  else
    KillKeyFocus(nullptr);
}

void CXBCtrlHorizontalValueBar::BarPress(CGsvMouse* mouse, int x, int y) {
  mode_ = 1;
  // Editing must end before the focus moves: EndEdit sets the focus part to -1, which would undo
  // FocusPart if it came later.
  if (editing_) EndEdit();
  FocusPart(kBarFocusPart);
  if (CGsvMouse* m = graph_paint::MouseOf(mouse)) m->SetCapture(this);
  const int value = BarValueAt(x);
  if (value != GetValue()) Report(value);
  lastX_ = x;
  lastY_ = y;
  reported_ = value;
  // Starts half a step above the value, so a drag has equally far to go either way before the
  // number changes. With a scale of 10, value 64 starts at 645, becomes 65 at 650 and 63 just
  // below 640.
  accumulator_ = (static_cast<float>(value) + 0.5f) * graph_math::Positive(params_.dragResolution);
}

bool CXBCtrlHorizontalValueBar::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  pressTime_ = GsvGetTickCount();
  GetDragSpeedFactor();
  // The listener sees the click first. If it returns true, no capture is taken and no drag begins.
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if (InBar(x, y)) {
    BarPress(mouse, x, y);
    return true;
  }
  if (!InNumber(x, y)) return false;
  mode_ = 2;
  FocusPart(kNumberFocusPart);
  if (CGsvMouse* m = graph_paint::MouseOf(mouse)) m->SetCapture(this);
  // During typed entry a press belongs to the text, so the drag state is left alone. Otherwise the
  // drag starts from the current value and nothing is reported yet.
  if (editing_) {
    engine_->OnMouseDown(x - params_.numberX);
  } else {
    lastX_ = x;
    lastY_ = y;
    reported_ = GetValue();
    // The value is multiplied by valueStep here because OnMouseDrag divides by it again. With a
    // step of 2 and a scale of 10, value 64 gives 1285, and 1285 / 20 still truncates to 64.
    accumulator_ = (static_cast<float>(GetValue()) * params_.valueStep + 0.5f) *
                   graph_math::Positive(params_.dragResolution);
  }
  return true;
}

bool CXBCtrlHorizontalValueBar::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  pressTime_ = GsvGetTickCount();
  // A second quick click in the bar counts as another press, so fast clicking doesn't lose any.
  if (InBar(x, y)) {
    BarPress(mouse, x, y);
    return true;
  }
  if (!InNumber(x, y)) return false;
  if (CGsvControlListener* l = GetListener()) l->OnControlDblClk(this, x, y, modifiers);
  if (typedEntryAllowed_) {
    // The focus moves before editing_ is raised, since OnKillFocus clears that flag.
    SetKeyFocus(kNumberFocusPart);
    editing_ = true;
    engine_->SetText(text_.c_str());
    engine_->SetCaret(engine_->GetLength());
    // Selects the whole text, with the caret at its end.
    engine_->SetSelection(0, engine_->GetLength());
    engine_->SetTextColour(kEditTextColour);
    SetDirty(true);
  }
  return true;
}

// A listener that returns true keeps the capture from being released here. mode_ isn't cleared in
// this method but in OnCaptureLost.
bool CXBCtrlHorizontalValueBar::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlButtonUp(this, x, y, modifiers)) return true;
  CGsvMouse* m = graph_paint::MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

bool CXBCtrlHorizontalValueBar::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener()) l->OnControlRButtonDown(this, x, y, modifiers);
  return true;
}

// Works in two stages: the listener hears of movement over the bar or number box, captured or not,
// while the value changes only under capture. A captured drag may therefore leave the control and
// still count.
bool CXBCtrlHorizontalValueBar::OnMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  bool handled = false;
  if (InBar(x, y) || InNumber(x, y)) {
    if (CGsvControlListener* l = GetListener()) l->OnControlMouseDrag(this, x, y, modifiers);
    handled = true;
  }
  if (!graph_paint::HoldsCapture(this)) return handled;
  const int lo = GetMin(), hi = GetMax();
  const float dr = graph_math::Positive(params_.dragResolution);
  if (mode_ == 1) {
    const int dx = x - lastX_;
    if (dx == 0 || params_.barWidth <= 0) return true;
    const float speed = GetDragSpeedFactor();
    // At speed 1 a plain drag moves the value along with the pointer, since dr cancels out in the
    // division below. With Shift a pixel adds 1 instead, so at a scale of 10 it takes ten pixels
    // to change the value by one.
    if (modifiers & kGsvModShift)
      accumulator_ += static_cast<float>(dx);
    else
      accumulator_ += speed * static_cast<float>(dx) * dr * static_cast<float>(hi - lo + 1) /
                      static_cast<float>(params_.barWidth);
  } else if (mode_ == 2) {
    if (editing_) {
      engine_->OnMouseDrag(x - params_.numberX);
      return true;
    }
    // Screen y grows downwards, so the difference is reversed to make an upward drag raise the
    // value.
    const int dy = lastY_ - y;
    if (dy == 0) return true;
    const float speed = GetDragSpeedFactor();
    if (modifiers & kGsvModShift)
      accumulator_ += static_cast<float>(dy) * params_.fineDragResolution;
    else
      accumulator_ += static_cast<float>(dy) * dr * speed;
  } else {
    return true;
  }
  const float divisor = mode_ == 1 ? dr : dr * graph_math::Positive(params_.valueStep);
  // The result is clamped but the accumulator is not, so a pointer that went past an end must come
  // back by the same distance before the value moves.
  const int value = Clamp(Truncate(accumulator_ / divisor), lo, hi);
  // Compares with the last value asked for, not GetValue, so a request the listener didn't take up
  // isn't repeated at every move.
  if (value != reported_) Report(value);
  lastX_ = x;
  lastY_ = y;
  reported_ = value;
  return true;
}

bool CXBCtrlHorizontalValueBar::OnCaptureLost(CGsvMouse*) {
  if (CGsvControlListener* l = GetListener()) l->OnControlCaptureLost(this);
  engine_->OnCaptureLost();
  mode_ = 0;
  return true;
}

void CXBCtrlHorizontalValueBar::Destroy() {
  mode_ = 0;
  editing_ = false;
  CGsvControl::Destroy();
  SetDirty(false);
}

// Doesn't call Report, so a listener that sets the value back while handling a report starts no
// loop.
void CXBCtrlHorizontalValueBar::SetValue(int value, bool redraw) {
  const int v = Clamp(value, GetMin(), GetMax());
  if (v == GetValue()) return;
  CGsvControl::SetValue(v, redraw);
  if (redraw) SetDirty(true);
}

void CXBCtrlHorizontalValueBar::SetData(const char* text, bool redraw) {
  if (!text) return;
  text_ = text;
  if (redraw) SetDirty(true);
}

void CXBCtrlHorizontalValueBar::CommitEdit() {
  // The text is copied before the listener runs, so changes to the engine during the call can't
  // affect it. It goes out as typed, and text_ stays the same until SetData brings a new one.
  const std::string typed = engine_->GetText() ? engine_->GetText() : "";
  if (CGsvControlListener* l = GetListener()) l->OnControlTextEntered(this, typed.c_str());
  EndEdit();
}

void CXBCtrlHorizontalValueBar::EndEdit() {
  if (!editing_) return;
  // Cleared before the focus changes, so an OnKillFocus that results from it returns at once.
  editing_ = false;
  SetKeyFocus(-1);
  SetDirty(true);
}

// Losing the focus drops the typed text: unlike CommitEdit, this doesn't call
// OnControlTextEntered.
void CXBCtrlHorizontalValueBar::OnKillFocus() {
  if (!editing_) return;
  editing_ = false;
  SetDirty(true);
}

void CXBCtrlHorizontalValueBar::OnCaretTimer(uint32_t) {
  if (!editing_) return;
  engine_->OnTimer();
  Refresh();
}

void CXBCtrlHorizontalValueBar::OnIdle() {
  if (editing_)
    OnCaretTimer(GsvGetTickCount());
  else
    Refresh();
}

bool CXBCtrlHorizontalValueBar::DoKeyDown(int ch, int, uint32_t modifiers) {
  if (graph_paint::HoldsCapture(this)) return false;
  if (editing_) {
    // Control codes go to the engine here, and printable characters reach it through DoChar.
    // Passing them on in both places would enter them twice.
    if (ch < 32 || ch == 127) engine_->OnKeyDown(ch, modifiers);
    return false;
  }
  int delta = 0;
  switch (ch) {
    case 29:
    case 30: delta = 1; break;
    case 28:
    case 31: delta = -1; break;
    default: return false;
  }
  const int v = Clamp(GetValue() + delta, GetMin(), GetMax());
  // At the end of the range nothing is reported, but the key still counts as handled.
  if (v != GetValue()) Report(v);
  return true;
}

bool CXBCtrlHorizontalValueBar::DoChar(int ch) {
  if (!editing_) return false;
  engine_->InsertChar(ch);
  return true;
}

void CXBCtrlHorizontalValueBar::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  const CValueBarParams& q = params_;
  const int skinW = q.skin ? q.skin->GetWidth() : r.Width(), skinH = q.skin ? q.skin->GetHeight() : r.Height();
  GsvCopyArea(offscreen, {r.left, r.top, r.left + skinW, r.top + skinH}, q.pageBackground, q.backgroundX, q.backgroundY);
  const float opacity = graph_paint::OpacityOf(*this);
  if (q.skin) offscreen->DrawBitmapAlpha(r, q.skin, opacity, 0, 0);

  const int barLeft = r.left + q.barX, barTop = r.top + q.barY;
  const int v = GetValue();
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  // If the minimum should show the special image but it can't be found, both branches below are
  // skipped and the bar stays empty.
  const CGsvBmp* random = q.randomAtMinimum && v == GetMin() && repository
                              ? repository->GetBitmap("HorizontalValueBar_RND")
                              : nullptr;
  if (random) {
    offscreen->DrawBitmapAlpha(barLeft, barTop, q.barWidth, random->GetHeight(), random, opacity, 0, 0);
  } else if (!(q.randomAtMinimum && v == GetMin())) {
    // The piece is copied from the same offset in the bar image as it has on screen, so the
    // image's pattern stays in place as the fill grows.
    const ValueBarFill fill = ValueBarFillOf(v, GetMin(), GetMax(), q.origin, q.barWidth);
    if (fill.length > 0)
      offscreen->DrawBitmapAlpha(barLeft + fill.start, barTop, fill.length, q.barHeight, q.barImage, opacity,
                                 fill.start, 0);
  }

  if (q.showNumber && q.digitStrip) {
    const int nx = r.left + q.numberX, ny = r.top + q.numberY;
    if (editing_) {
      // The editor may use the space up to the control's right edge, beyond the number box itself.
      engine_->Draw(offscreen, nx, ny, r.right - nx, q.cellHeight);
    } else {
      const std::string shown = text_.substr(0, kShownChars);
      if (q.fontKind != 0 && q.font)
        offscreen->DrawFontText(nx, ny, shown.c_str(), q.digitCount * q.cellWidth, q.font,
                                graph_paint::Dimmed(q.textColour, opacity), false);
      else
        offscreen->DrawFixedFontText(nx, ny, shown.c_str(), q.digitCount, q.digitStrip, q.cellWidth, q.cellHeight);
    }
  }
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

void CXBCtrlHorizontalValueBar::DrawFocusFrame(CGsvOffscreenContext* offscreen) {
  const uint32_t colour = GetFocusColour();
  if (colour == 0 || !IsCreated() || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  const CValueBarParams& q = params_;
  // The focus part decides which area gets corner marks, and any other part gets none.
  if (GetFocusPart() == kBarFocusPart) {
    const int x = r.left + q.barX, y = r.top + q.barY;
    GraphCornerTicks(offscreen, {x - 3, y - 3, x + q.barWidth + 5, y + q.barHeight + 5}, kTick, colour);
  } else if (GetFocusPart() == kNumberFocusPart) {
    const int x = r.left + q.numberX, y = r.top + q.numberY;
    GraphCornerTicks(offscreen, {x - 2, y - 2, x + q.digitCount * q.cellWidth + 2, y + q.cellHeight + 2}, kTick,
                     colour);
  }
}
