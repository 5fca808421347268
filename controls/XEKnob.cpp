/*
 * Turns mouse, key and typed input on a knob into reports to its listener, and paints the knob
 * from the value and text that come back through SetValue and SetData. A drag gathers fractional
 * movement in an accumulator and reports whole steps, while arrow keys work from the stored value.
 * Typed entry hands input to the text engine as long as editing_ is set, and that flag decides
 * where presses, drags, keys and drawing go. The ring is painted by copying its image to a
 * temporary context and cutting away the part outside the lit arc.
 */
#include "controls/XEKnob.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "controls/XEPaint.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPlatform.h"

namespace {

// The arrow codes all lie below 32, so during typed entry DoKeyDown passes them to the engine
// instead of stepping the value.
constexpr int kKeyLeft = 28;
constexpr int kKeyRight = 29;
constexpr int kKeyUp = 30;
constexpr int kKeyDown = 31;
constexpr int kKeyDelete = 127;
constexpr uint32_t kSelectionColour = 0x2B0000FF;
constexpr uint32_t kEditTextColour = 0xFF000000;
// Drags slower than this are damped by kDampScale / min(elapsed, kSlowestMs).
constexpr uint32_t kSteadyMs = 100;
constexpr uint32_t kSlowestMs = 1600;
constexpr double kDampScale = 50.0;
constexpr int kFocusTick = 3;
// Typed entry: these codes in the first place stand for a sign.
constexpr char kPlusCode = 2;
constexpr char kMinusCode = 4;

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

bool Holds(CGsvMouse* mouse, const CGsvMouseListener* control) {
  CGsvMouse* m = MouseOf(mouse);
  return m && m->HasCapture(control);
}

// Right and bottom are exclusive, so an area of zero width or height, such as the ring area
// without a ring image, is never hit.
bool Inside(const CGsvRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Takes 64 bits so that callers can add a step without overflow. The upper bound is raised to lo
// if it lies below, since std::clamp needs ordered bounds.
int ClampTo(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, std::max(lo, hi))); }

}  // namespace

XEKnobArc XEKnobArcFor(int value, int min, int max, int origin, double start, double end, double half) {
  XEKnobArc arc;
  // An empty range would divide by zero below; lit stays false and the caller then cuts nothing
  // away.
  if (min == max) return arc;
  arc.lit = true;
  const double step = (end - start) / static_cast<double>(int64_t{max} - min);
  // With range 0 .. 100 and origin 50, value 30 covers 30 to 50 and value 70 covers 50 to 71. At
  // the origin itself one step, 50 to 51, stays lit.
  const int64_t from = std::min(value, origin);
  // The arc's far end covers the value's own step.
  const int64_t to = value < origin ? int64_t{origin} : int64_t{value} + 1;
  arc.a = start + static_cast<double>(from - min) * step;
  arc.b = start + static_cast<double>(to - min) * step;
  // With a = 4.0, b = 3.95 and half = 0.1 the arc is 0.05 wide, less than 0.2, so it becomes 4.075
  // to 3.875 about the middle 3.975.
  if (std::fabs(arc.a - arc.b) < 2.0 * half) {
    const double m = (arc.a + arc.b) / 2.0;
    // Widened about the middle, keeping the direction from a to b.
    const double d = arc.a >= arc.b ? half : -half;
    arc.a = m + d;
    arc.b = m - d;
  }
  return arc;
}

// --- CMMPCtrlKnob ---

CMMPCtrlKnob::CMMPCtrlKnob()
    : engine_(std::make_unique<CGsvEditTextEngine>(this, CGsvEditTextEngine::kMinimumBufferSize)) {}

CMMPCtrlKnob::~CMMPCtrlKnob() {
  // Destroy uses engine_ and text_, so it has to run here, before the members are destroyed.
  if (IsCreated()) Destroy();
}

bool CMMPCtrlKnob::Create(const CKnobMeterParams* p, int id, int tag) {
  if (!p) return false;
  origin_ = p->origin;
  sensitivity_ = p->sensitivity;
  fineSensitivity_ = p->fineSensitivity;
  keyStep_ = p->keyStep;
  proportional_ = p->proportional;
  font_ = p->font;
  textColour_ = p->textColour;
  centreX_ = p->centreX;
  centreY_ = p->centreY;
  radius_ = p->radius;
  startAngle_ = p->startAngle;
  endAngle_ = p->endAngle;
  minArcHalfWidth_ = p->minArcHalfWidth;
  ringImage_ = p->ringImage;
  ringX_ = p->ringX;
  ringY_ = p->ringY;
  ringW_ = ringImage_ ? ringImage_->GetWidth() : 0;
  ringH_ = ringImage_ ? ringImage_->GetHeight() : 0;
  glyphStrip_ = p->glyphStrip;
  cellW_ = p->cellW;
  cellH_ = p->cellH;
  valueTextX_ = p->valueTextX;
  valueTextY_ = p->valueTextY;
  maxChars_ = std::max(p->maxChars, 0);
  text_.clear();
  if (glyphStrip_ && maxChars_ > 0) {
    // One byte more than maxChars_, for the terminator that SetData writes.
    text_.assign(static_cast<size_t>(maxChars_) + 1, '\0');
    if (cellW_ <= 0) cellW_ = glyphStrip_->GetWidth();
    // The strip stacks one glyph per character code from top to bottom, so a cell is its full
    // width and one kCodes-th of its height.
    if (cellH_ <= 0) cellH_ = glyphStrip_->GetHeight() / CGsvBitmapFont::kCodes;
  }
  // Runs after the cell size and length limit are settled, because the engine is given both.
  StartEngine();
  editing_ = false;
  pressZone_ = kZoneNone;
  // A size of 0 is the ring image's.
  CGsvControl::Create(p->x, p->y, p->w > 0 ? p->w : ringW_, p->h > 0 ? p->h : ringH_, id);
  SetTag(tag);
  SetMin(p->min);
  SetMax(p->max);
  // The value already held is brought into the new range, so the limits must be set first: a held
  // 0 with range 20 .. 80 becomes 20.
  CGsvControl::SetValue(ClampTo(GetValue(), GetMin(), GetMax()), false);
  SetDirty(true);
  Enable(false);
  return true;
}

// Hands the current font settings to the engine; Create and SetFont both call it after changing
// them. Proportional text needs a font as well as the flag, otherwise the engine is set to fixed
// cells.
void CMMPCtrlKnob::StartEngine() {
  engine_->SetFont(glyphStrip_, kSelectionColour, kEditTextColour, cellW_, cellH_, maxChars_);
  engine_->SetTextColour(kEditTextColour);
  engine_->SetProportional(proportional_ && font_);
  engine_->SetProportionalFont(proportional_ ? font_ : nullptr);
}

void CMMPCtrlKnob::SetTextLayout(int x, int y, int maxChars) {
  valueTextX_ = x;
  valueTextY_ = y;
  maxChars_ = std::max(maxChars, 0);
  // The old text is dropped, so the box stays empty until the next SetData, and a pointer obtained
  // earlier from GetData must not be used any more.
  text_.assign(static_cast<size_t>(maxChars_) + 1, '\0');
  engine_->SetLengthLimit(maxChars_);
  SetDirty(true);
}

void CMMPCtrlKnob::SetFont(bool proportional, const CGsvBitmapFont* font, CGsvBmp* glyphStrip) {
  proportional_ = proportional;
  font_ = font;
  glyphStrip_ = glyphStrip;
  cellW_ = glyphStrip ? glyphStrip->GetWidth() : 0;
  cellH_ = glyphStrip ? glyphStrip->GetHeight() / CGsvBitmapFont::kCodes : 0;
  // A knob created without a strip has no buffer yet; an existing one is kept together with its
  // text.
  if (glyphStrip && maxChars_ > 0 && text_.empty()) text_.assign(static_cast<size_t>(maxChars_) + 1, '\0');
  StartEngine();
  SetDirty(true);
}

CGsvRect CMMPCtrlKnob::GetValueTextBox() const {
  // Multiplied in 64 bits and clamped on return, so a large maxChars_ cannot overflow the right
  // edge.
  const int64_t w = int64_t{maxChars_} * cellW_;
  return {valueTextX_, valueTextY_, static_cast<int32_t>(std::clamp<int64_t>(valueTextX_ + w, INT32_MIN, INT32_MAX)),
          valueTextY_ + cellH_};
}

void CMMPCtrlKnob::Destroy() {
  // Typed entry ends quietly: the focus released below reports nothing.
  editing_ = false;
  engine_->OnCaptureLost();
  pressZone_ = kZoneNone;
  CGsvControl::Destroy();
  // Swapping with an empty vector gives the memory back, which clear would not. Text then returns
  // an empty string and HasTextBox is false.
  std::vector<char>().swap(text_);
}

// --- value and text ---

void CMMPCtrlKnob::SetValue(int value, bool redraw) {
  const int clamped = ClampTo(value, GetMin(), GetMax());
  // An unchanged value leaves the knob clean, so a page may answer every report without causing
  // needless repaints.
  if (clamped == GetValue()) return;
  CGsvControl::SetValue(clamped, redraw);
  if (redraw) SetDirty(true);
}

void CMMPCtrlKnob::SetData(const char* text, bool redraw) {
  if (!text) text = "";
  if (!text_.empty()) {
    // n is at most maxChars_, so the terminator still fits the buffer; longer text is cut.
    const size_t n = strnlen(text, static_cast<size_t>(maxChars_));
    std::memcpy(text_.data(), text, n);
    text_[n] = '\0';
  }
  // Replaces whatever has been typed so far, which keeps the open entry in step with the value
  // text.
  if (editing_) engine_->SetText(text);
  if (redraw) SetDirty(true);
}

const char* CMMPCtrlKnob::GetData() const { return Text(); }

// --- typed entry ---

void CMMPCtrlKnob::BeginEdit() {
  SetKeyFocus(kFocusText);
  // A second call during typed entry keeps what was typed and only selects all of it again.
  if (!editing_) {
    editing_ = true;
    engine_->SetText(Text());
    engine_->SetCaret(engine_->GetLength());
  }
  engine_->SetSelection(0, engine_->GetLength());
  SetDirty(true);
}

void CMMPCtrlKnob::EndEdit() {
  if (!editing_) return;
  // Cleared before the focus is given up: OnKillFocus calls EndEdit again, and that nested call
  // must find nothing left to end.
  editing_ = false;
  engine_->OnCaptureLost();
  SetKeyFocus(-1);
  SetDirty(true);
}

void CMMPCtrlKnob::OnEditCommit(CGsvEditTextEngine*) {
  // A copy: the listener may answer with SetData, which replaces the engine's text.
  std::string text = engine_->GetText() ? engine_->GetText() : "";
  if (!text.empty() && text[0] == kPlusCode) text[0] = '+';
  if (!text.empty() && text[0] == kMinusCode) text[0] = '-';
  if (CGsvControlListener* l = GetListener()) l->OnControlTextEntered(this, text.c_str());
  // The entry closes only after the listener has answered, so a SetData from within the report
  // still reaches the engine.
  EndEdit();
}

void CMMPCtrlKnob::OnKillFocus() { EndEdit(); }

void CMMPCtrlKnob::Tick(int) {
  if (editing_) engine_->OnTimer();
  Refresh();
}

// --- mouse ---

bool CMMPCtrlKnob::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  const bool inRing = Inside(GetRingArea(), x, y);
  const bool inBox = Inside(GetValueTextBox(), x, y);
  if (!inRing && !inBox) return false;
  // Asked before any state changes, so a listener that takes the press leaves an open typed entry
  // and the last drag state untouched.
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  // The ring wins where the two areas overlap, as they do when the value box lies inside the
  // ring's rectangle.
  pressZone_ = inRing ? kZoneRing : kZoneText;
  lastTime_ = GsvGetTickCount();
  CGsvMouse* m = MouseOf(mouse);
  if (editing_) {
    if (inBox) {
      // The engine counts x from where its text starts: a press at 12 reaches it as 7.
      engine_->OnMouseDown(x - kEditInset);
      if (m) m->SetCapture(this);
      return true;
    }
    EndEdit();
  }
  // The drag starts from the stored value, with no fraction left over from an earlier drag.
  trackValue_ = GetValue();
  accumulator_ = GetValue();
  lastX_ = x;
  lastY_ = y;
  if (m) m->SetCapture(this);
  if (TakesFocusOnClick())
    SetKeyFocus(kFocusKnob);
  else
    KillKeyFocus(nullptr);
  return true;
}

bool CMMPCtrlKnob::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlDblClk(this, x, y, modifiers)) return true;
  // Without a value-text box there is nothing to type into: a second press.
  if (!HasTextBox()) return OnLButtonDown(mouse, x, y, modifiers);
  BeginEdit();
  return true;
}

bool CMMPCtrlKnob::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvControlListener* l = GetListener();
  // The listener hears of the movement even without a capture, and its result does not stop the
  // drag.
  if (l && (Inside(GetRingArea(), x, y) || Inside(GetValueTextBox(), x, y))) l->OnControlMouseDrag(this, x, y, modifiers);
  if ((pressZone_ != kZoneRing && pressZone_ != kZoneText) || !Holds(mouse, this)) return false;
  if (editing_) {
    engine_->OnMouseDrag(x - kEditInset);
    return true;
  }
  // Only vertical movement counts. lastTime_ is left alone on a purely horizontal move, so that
  // time adds to the next elapsed value.
  if (y != lastY_) {
    double s = (modifiers & kGsvModShift) ? fineSensitivity_ : sensitivity_;
    const uint32_t now = GsvGetTickCount();
    const uint32_t elapsed = now - lastTime_;
    lastTime_ = now;
    // At 200 ms the factor is 50 / 200 = 0.25; from 1600 ms on it stays at 0.03125.
    if (elapsed > kSteadyMs) s = s * kDampScale / static_cast<double>(std::min(elapsed, kSlowestMs));
    // Kept in the range, so that coming back from beyond an end moves the value at once.
    const double lo = GetMin(), hi = std::max(GetMin(), GetMax());
    // y grows downwards, so moving up raises the value: from y 100 to 96 at sensitivity 0.5 adds
    // 2.
    const double next = accumulator_ + (static_cast<double>(lastY_) - y) * s;
    // A NaN would pass through std::clamp and stick in the accumulator, so such a step is dropped.
    if (!std::isnan(next)) accumulator_ = std::clamp(next, lo, hi);
    const int v = ClampTo(static_cast<int64_t>(std::trunc(accumulator_)), GetMin(), GetMax());
    // Compared with the last reported value, not the stored one, so a step is not reported again
    // while the page has yet to answer or has refused it.
    if (v != trackValue_) {
      trackValue_ = v;
      if ((l = GetListener())) l->OnControlValueChanged(this, v);
    }
  }
  lastX_ = x;
  lastY_ = y;
  return true;
}

bool CMMPCtrlKnob::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

// Stops the press but not typed entry: editing_ stays set, and only the engine is told that its
// mouse selection is over.
bool CMMPCtrlKnob::OnCaptureLost(CGsvMouse*) {
  if (editing_) engine_->OnCaptureLost();
  pressZone_ = kZoneNone;
  if (CGsvControlListener* l = GetListener()) l->OnControlCaptureLost(this);
  return true;
}

bool CMMPCtrlKnob::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener()) l->OnControlRButtonDown(this, x, y, modifiers);
  return true;
}

// --- keys ---

bool CMMPCtrlKnob::DoKeyDown(int ch, int, uint32_t modifiers) {
  // Keys are refused during a drag, whose accumulator would not notice a value stepped from here.
  if (Holds(nullptr, this)) return false;
  if (editing_) {
    // Control codes are consumed even if the engine has no use for them; other characters are
    // refused here and inserted by DoChar.
    if (ch < 32 || ch == kKeyDelete) {
      engine_->OnKeyDown(ch, modifiers);
      return true;
    }
    return false;
  }
  int64_t step = 0;
  if (ch == kKeyRight || ch == kKeyUp) step = keyStep_;
  if (ch == kKeyLeft || ch == kKeyDown) step = -int64_t{keyStep_};
  if (ch != kKeyRight && ch != kKeyUp && ch != kKeyLeft && ch != kKeyDown) return false;
  const int v = ClampTo(int64_t{GetValue()} + step, GetMin(), GetMax());
  // At the end of the range nothing is reported, yet the key still counts as handled. With step 5
  // and maximum 100, 98 goes to 100 and a further press is silent.
  if (v != GetValue())
    if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, v);
  return true;
}

bool CMMPCtrlKnob::DoChar(int ch) {
  if (!editing_) return false;
  engine_->InsertChar(ch);
  return true;
}

void CMMPCtrlKnob::DrawFocusFrame(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsCreated() || !IsVisible() || GetFocusColour() == 0) return;
  const CGsvRect& r = GetRect();
  CGsvRect frame{r.left, r.top, r.right - 1, r.bottom - 1};
  if (GetFocusPart() == kFocusText) {
    const CGsvRect box = GetValueTextBox();
    // The value box is control-local, so it is shifted by the knob's corner before the frame is
    // drawn around it.
    frame = {r.left + box.left - 2, r.top + box.top - 2, r.left + box.right, r.top + box.bottom};
  }
  XEDrawCornerTicks(offscreen, frame, GetFocusColour(), kFocusTick);
}

// --- XEKnob ---

XEKnob::~XEKnob() {
  if (IsCreated()) Destroy();
}

bool XEKnob::Create(const CKnobMeterParams* p, int id, int tag) {
  // The base goes first; if it fails, none of the drawing fields change.
  if (!p || !CMMPCtrlKnob::Create(p, id, tag)) return false;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  backImage_ = p->backImage;
  minImage_ = p->minImage;
  offAtMinimum_ = p->offAtMinimum;
  return true;
}

void XEKnob::SetBackground(CGsvBmp* background, bool) {
  background_ = background;
  SetDirty(true);
}

void XEKnob::SetValueFont(bool proportional, const CGsvBitmapFont* font, CGsvBmp* glyphStrip) {
  if (proportional == proportional_ && font == font_ && glyphStrip_) return;
  SetFont(proportional, font, glyphStrip);
}

void XEKnob::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  // Painting runs from back to front: background, back image, ring, text, focus marks. Restoring
  // the background first wipes the previous arc and text.
  GsvCopyArea(offscreen, r, background_, backgroundX_, backgroundY_);
  if (backImage_) {
    const CGsvRect back{r.left + ringX_, r.top + ringY_, r.left + ringX_ + r.Width(), r.top + ringY_ + r.Height()};
    if (IsEnabled())
      offscreen->DrawBitmap(back, backImage_, 0, 0);
    else
      offscreen->DrawBitmapAlpha(back, backImage_, GetDisabledOpacity(), 0, 0);
  }
  DrawRing(offscreen);
  if (HasTextBox()) DrawValueText(offscreen);
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

void XEKnob::DrawRing(CGsvOffscreenContext* offscreen) {
  if (!offscreen || ringW_ <= 0 || ringH_ <= 0) return;
  // In the off state minImage_ is shown whole, with no arc cut; without that image no ring is
  // drawn.
  const bool off = offAtMinimum_ && GetValue() == GetMin();
  const CGsvBmp* source = off ? minImage_ : ringImage_;
  if (!source) return;
  // The cutting happens on a private copy, because ringImage_ itself must stay whole for the next
  // draw.
  CGsvOffscreenContext ring(ringW_, ringH_);
  if (!ring.IsCreated()) return;
  GsvCopyArea(&ring, {0, 0, ringW_, ringH_}, source, 0, 0);
  if (!off) {
    const XEKnobArc arc =
        XEKnobArcFor(GetValue(), GetMin(), GetMax(), origin_, startAngle_, endAngle_, minArcHalfWidth_);
    if (arc.lit) {
      const float cx = centreX_ + 0.5f, cy = centreY_ + 0.5f;
      // The lit ring stays only between a and b.
      ring.ClearPieSweep(cx, cy, radius_, startAngle_, static_cast<float>(startAngle_ - arc.a));
      // Each sweep is its start angle minus its end angle. With the ring running from 4 to -1 and
      // an arc from 4 to 1.45, the first cut is 0 wide and this one covers 2.45, from 1.45 to -1.
      ring.ClearPieSweep(cx, cy, radius_, static_cast<float>(arc.b), static_cast<float>(arc.b - endAngle_));
    }
  }
  const CGsvRect& r = GetRect();
  const CGsvRect dst{r.left + ringX_, r.top + ringY_, r.left + ringX_ + ringW_, r.top + ringY_ + ringH_};
  if (IsEnabled())
    offscreen->DrawBitmap(dst, ring.GetBitmap(), 0, 0);
  else
    offscreen->DrawBitmapAlpha(dst, ring.GetBitmap(), GetDisabledOpacity(), 0, 0);
}

void XEKnob::DrawValueText(CGsvOffscreenContext* offscreen) {
  if (!offscreen) return;
  const CGsvRect& r = GetRect();
  const int y = r.top + valueTextY_ - 1;
  if (IsEditing()) {
    GetEngine()->Draw(offscreen, r.left + kEditInset, y, r.Width() - 2 * kEditInset, cellH_);
    return;
  }
  const char* text = Text();
  if (proportional_ && font_) {
    // Centred, then moved one pixel right: a text 16 wide in a knob 40 wide starts at 13.
    const int x = r.left + (r.Width() - GsvGetTextWidth(font_, text)) / 2 + 1;
    const uint32_t colour = IsEnabled() ? textColour_ : kDisabledTextColour;
    offscreen->DrawFontText(x, y, text, maxChars_ * cellW_, font_, colour, false);
    return;
  }
  // Every cell has the same width, so the text width is the character count times cellW_. Text
  // wider than the knob gives a negative offset and starts left of it.
  const int64_t tw = int64_t{cellW_} * static_cast<int64_t>(std::strlen(text));
  const int x = r.left + static_cast<int>((r.Width() - tw) / 2) + 1;
  offscreen->DrawFixedFontText(x, y, text, maxChars_, glyphStrip_, cellW_, cellH_);
}
