/*
 * Draws switches from a strip of pictures stacked top to bottom and turns mouse and key input into
 * listener calls. User input never changes the stored value here: the listener is told the new
 * state, and the value moves only when SetValue is called. A press takes the mouse capture, button
 * up releases it, and OnCaptureLost does the closing work, so a capture ended from elsewhere
 * finishes the press in the same way. Create must succeed before drawing shows a picture, and it
 * leaves the control disabled until its owner enables it.
 */
#include "toolkit/GsvSwitches.h"

#include <algorithm>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

// A colour word whose alpha byte is scaled by opacity (0..1), the colour bits kept.
uint32_t Dimmed(uint32_t colour, float opacity) {
  // Written so that a negative or NaN opacity gives 0. Example: 0x80FFFFFF at 0.5 has alpha 128 *
  // 0.5 = 64 and becomes 0x40FFFFFF.
  const float o = opacity > 0.0f ? std::min(opacity, 1.0f) : 0.0f;
  const auto alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * o);
  return (colour & 0x00FFFFFFu) | alpha << 24;
}

}  // namespace

// --- CGsvCtrlSwitch ---

CGsvCtrlSwitch::~CGsvCtrlSwitch() {
  if (IsCreated()) Destroy();
}

// False, with nothing changed, for no parameters, no strip or fewer than one state. A width or
// height of 0 or less is taken from the strip.
bool CGsvCtrlSwitch::Create(const CGsvSwitchParams* p, int id, int tag) {
  if (!p || !p->strip || p->stateCount < 1) return false;
  strip_ = p->strip;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  stateCount_ = p->stateCount;
  singleImage_ = p->singleImage ? 1 : 0;
  hasDisabledImage_ = p->hasDisabledImage ? 1 : 0;
  // The disabled picture takes as many places as a state does. With 3 states, a disabled image and
  // two pictures each this is (3 + 1) * 2 = 8, so a strip 160 high gives frames of 20.
  imageCount_ = (stateCount_ + hasDisabledImage_) * (singleImage_ ? 1 : 2);
  const int w = p->w > 0 ? p->w : strip_->GetWidth();
  const int h = p->h > 0 ? p->h : strip_->GetHeight() / imageCount_;
  frameHeight_ = h;
  CGsvControl::Create(p->x, p->y, w, h, id);
  SetTag(tag);
  SetMin(0);
  SetMax(stateCount_ - 1);
  // Brings a value already held into the new range, so it must follow SetMin and SetMax: with 3
  // states a 5 becomes 2.
  SetValue(GetValue(), false);
  SetDirty(true);
  Enable(false);
  spaceBar_ = true;
  return true;
}

// Shared by single and double clicks, so the second of two quick clicks counts as a press too.
// Without a listener the click is consumed but nothing is captured.
bool CGsvCtrlSwitch::Press(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (!GetListener()) return true;
  // A listener that consumes the press, or goes away meanwhile, ends it.
  if (GetListener()->OnControlClicked(this, x, y, modifiers) || !GetListener()) return true;
  if (TakesFocusOnClick())
    SetKeyFocus(0);
  else
    KillKeyFocus(nullptr);
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  ApplyCursor();
  pressed_ = kGsvPressMark;
  SetDirty(true);
  // The listener is fetched anew for each call, because the call before may have removed it.
  if (CGsvControlListener* l = GetListener()) l->OnControlTrackingBegin(this);
  // The press mark on top of the unchanged value tells the listener this is the press;
  // OnCaptureLost later sends the value without it.
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, static_cast<int>(pressed_ | GetValue()));
  return true;
}

bool CGsvCtrlSwitch::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return Press(mouse, x, y, modifiers);
}

bool CGsvCtrlSwitch::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return Press(mouse, x, y, modifiers);
}

// Leaves pressed_ alone; OnCaptureLost clears it.
bool CGsvCtrlSwitch::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

// pressed_ is cleared before the listener is called, so a redraw from within its calls shows the
// released picture.
bool CGsvCtrlSwitch::OnCaptureLost(CGsvMouse*) {
  pressed_ = 0;
  SetDirty(true);
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, GetValue());
  if (CGsvControlListener* l = GetListener()) l->OnControlTrackingEnd(this);
  return true;
}

bool CGsvCtrlSwitch::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener()) l->OnControlRButtonDown(this, x, y, modifiers);
  return true;
}

bool CGsvCtrlSwitch::OnMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener()) l->OnControlMouseDrag(this, x, y, modifiers);
  return true;
}

void CGsvCtrlSwitch::Reset() {
  strip_ = nullptr;
  background_ = nullptr;
  backgroundX_ = backgroundY_ = 0;
  stateCount_ = 0;
  singleImage_ = 1;
  hasDisabledImage_ = 0;
  imageCount_ = 0;
  frameHeight_ = 0;
  spaceBar_ = false;
  pressed_ = 0;
}

void CGsvCtrlSwitch::Destroy() {
  CGsvControl::Destroy();
  Reset();
}

void CGsvCtrlSwitch::SetValue(int value, bool redraw) {
  // A value without the mark clears pressed_, so setting a plain value during a press shows the
  // released picture.
  const uint32_t pressed = static_cast<uint32_t>(value) & kGsvPressMark;
  if (pressed != pressed_) {
    pressed_ = pressed;
    if (redraw) SetDirty(true);
  }
  // std::clamp needs its bounds in order; the inner max ensures that even when the maximum lies
  // below the minimum.
  const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
  if (clamped != GetValue()) {
    CGsvControl::SetValue(clamped, redraw);
    if (redraw) SetDirty(true);
  }
}

// Space sends the listener the same marked value as a mouse press, but pressed_ stays as it is and
// no tracking calls are made. It is ignored while the mouse holds this switch.
bool CGsvCtrlSwitch::DoChar(int ch) {
  if (ch != ' ' || !spaceBar_ || !IsEnabled()) return false;
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  if (mouse && mouse->HasCapture(this)) return false;
  if (CGsvControlListener* l = GetListener())
    l->OnControlValueChanged(this, static_cast<int>(kGsvPressMark | static_cast<uint32_t>(GetValue())));
  return false;
}

// With two pictures a state they lie as released, pressed: state 2 gives 4, or 5 while pressed.
// With one picture the press does not show.
int CGsvCtrlSwitch::ImageIndex() const {
  const int state = std::clamp(GetValue(), 0, std::max(stateCount_ - 1, 0));
  return singleImage_ ? state : state * 2 + (pressed_ ? 1 : 0);
}

void CGsvCtrlSwitch::DrawImage(CGsvOffscreenContext* offscreen) {
  const CGsvRect& r = GetRect();
  // Cleared first, so a background with transparent parts never keeps the previous picture.
  GsvCopyArea(offscreen, r, background_, backgroundX_, backgroundY_);
  if (!strip_) return;
  if (IsEnabled()) {
    offscreen->DrawBitmap(r, strip_, 0, ImageIndex() * frameHeight_);
  } else if (hasDisabledImage_) {
    // The disabled picture follows those of all states: index 3 for 3 states with one picture
    // each, 6 with two.
    const int image = singleImage_ ? stateCount_ : 2 * stateCount_;
    offscreen->DrawBitmapAlpha(r, strip_, 1.0f, 0, image * frameHeight_);
  } else {
    offscreen->DrawBitmapAlpha(r, strip_, GetDisabledOpacity(), 0, ImageIndex() * frameHeight_);
  }
}

void CGsvCtrlSwitch::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  DrawImage(offscreen);
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

// --- CGsvCtrlTextSwitch ---

CGsvCtrlTextSwitch::~CGsvCtrlTextSwitch() {
  if (IsCreated()) Destroy();
}

// The text fields are stored before the base class checks the strip, so they have changed even
// when this returns false. A null font is accepted; DrawText then draws nothing.
bool CGsvCtrlTextSwitch::Create(const CGsvTextSwitchParams* p, int id, int tag) {
  if (!p || !p->text) return false;
  font_ = p->font;
  text_ = p->text;
  colour_ = p->colour;
  hAlign_ = p->hAlign;
  hMargin_ = p->hMargin;
  vAlign_ = p->vAlign;
  vOffset_ = p->vOffset;
  return CGsvCtrlSwitch::Create(p, id, tag);
}

// Null keeps the old text; an empty string shows none.
void CGsvCtrlTextSwitch::SetData(const char* text, bool redraw) {
  if (!text) return;
  text_ = text;
  if (redraw) SetDirty(true);
}

// Positions are relative to the control. With w 100, m 4 and tw 30, x is 4 for left, 35 + 4 = 39
// for centre and 66 for right. With h 20, fh 9 and o 1, y is 1 for top, 1 + 5 = 6 for middle and
// 10 for bottom.
GsvTextPlacement CGsvCtrlTextSwitch::PlaceText(int hAlign, int m, int vAlign, int o, int w, int h, int tw, int fh) {
  GsvTextPlacement p;
  switch (hAlign) {
    case 2:
      p.x = w - m - tw;
      p.widthLimit = w - m;
      break;
    case 1:
      p.x = (w - tw) / 2 + m;
      p.widthLimit = w;
      break;
    case 0:
      p.x = m;
      p.widthLimit = w - m;
      break;
    default:
      p.x = 0;
      p.widthLimit = w;
      break;
  }
  switch (vAlign) {
    case 0:
      p.y = o;
      break;
    case 1:
      p.y = o + (h - fh) / 2;
      break;
    case 2:
      p.y = h - fh - o;
      break;
    default:
      p.y = 0;
      break;
  }
  // Text larger than the control starts at its left or top edge: centring 50 in 20 gives -15,
  // which becomes 0.
  p.x = std::max(p.x, 0);
  p.y = std::max(p.y, 0);
  return p;
}

void CGsvCtrlTextSwitch::DrawText(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !font_ || text_.empty()) return;
  const CGsvRect& r = GetRect();
  // The font's text height is the height its glyphs are centred on.
  const GsvTextPlacement p = PlaceText(hAlign_, hMargin_, vAlign_, vOffset_, r.Width(), r.Height(),
                                       GsvGetTextWidth(font_, text_.c_str()), font_->textHeight);
  const uint32_t colour = IsEnabled() ? colour_ : Dimmed(colour_, GetDisabledOpacity());
  offscreen->DrawFontText(r.left + p.x, r.top + p.y, text_.c_str(), p.widthLimit, font_, colour, false);
}

void CGsvCtrlTextSwitch::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  DrawImage(offscreen);
  DrawText(offscreen);
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

// --- slide switches ---

CGsvSlideSwitchBase::~CGsvSlideSwitchBase() {
  if (IsCreated()) Destroy();
}

bool CGsvSlideSwitchBase::Create(const CGsvSlideSwitchParams* p, int id, int tag) {
  if (!p || !p->strip || p->positions < 1) return false;
  strip_ = p->strip;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  positions_ = p->positions;
  frameWidth_ = p->w > 0 ? p->w : strip_->GetWidth();
  // Each frame shows the whole switch at one position: a strip 200 high with 4 positions has
  // frames of 50.
  frameHeight_ = p->h > 0 ? p->h : strip_->GetHeight() / positions_;
  CGsvControl::Create(p->x, p->y, frameWidth_, frameHeight_, id);
  SetTag(tag);
  SetMin(0);
  SetMax(positions_ - 1);
  SetValue(GetValue(), false);
  SetDirty(true);
  Enable(false);
  return true;
}

// The top or left end is the highest position. With height 50 and 4 positions the step is 12: y 5
// gives 3 - 0 = 3, and y 49 gives 3 - 4 = -1, clamped to 0. Points outside the control, as in a
// drag, land on the nearest end.
int CGsvSlideSwitchBase::PositionAt(int x, int y) const {
  int step = (horizontal_ ? frameWidth_ : frameHeight_) / std::max(positions_, 1);
  // Fewer pixels than positions would otherwise divide by zero below.
  if (step == 0) step = 1;
  const int index = (horizontal_ ? x : y) / step;
  return std::clamp(GetMax() - index, 0, std::max(GetMax(), 0));
}

// Only reports the position. Until the listener calls SetValue, each further drag there reports it
// again.
void CGsvSlideSwitchBase::Track(int x, int y) {
  const int position = PositionAt(x, y);
  if (position == GetValue()) return;
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, position);
}

bool CGsvSlideSwitchBase::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  // A listener that consumes the click stops it before capture, so no tracking calls follow.
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  pressPoint_.Set(x, y);
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  ApplyCursor();
  if (CGsvControlListener* l = GetListener()) l->OnControlTrackingBegin(this);
  // Comes after OnControlTrackingBegin so the listener hears the start before the first value; the
  // switch goes straight to the point clicked.
  Track(x, y);
  return true;
}

bool CGsvSlideSwitchBase::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return OnLButtonDown(mouse, x, y, modifiers);
}

bool CGsvSlideSwitchBase::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvMouse* m = MouseOf(mouse);
  if (!m || !m->HasCapture(this)) return true;
  // A listener returning true takes over this drag step, and no position is reported.
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  Track(x, y);
  return true;
}

bool CGsvSlideSwitchBase::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

// Unlike CGsvCtrlSwitch this sends no value, since there is no press mark to take back.
bool CGsvSlideSwitchBase::OnCaptureLost(CGsvMouse*) {
  if (CGsvControlListener* l = GetListener()) l->OnControlTrackingEnd(this);
  return true;
}

bool CGsvSlideSwitchBase::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener()) l->OnControlRButtonDown(this, x, y, modifiers);
  return true;
}

void CGsvSlideSwitchBase::SetValue(int value, bool redraw) {
  const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
  if (clamped == GetValue()) return;
  CGsvControl::SetValue(clamped, redraw);
  if (redraw) SetDirty(true);
}

void CGsvSlideSwitchBase::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, background_, backgroundX_, backgroundY_);
  if (!strip_) return;
  // Frame 0 is the top of the strip and belongs to value 0.
  const int frame = std::clamp(GetValue(), 0, std::max(positions_ - 1, 0));
  // A disabled horizontal switch keeps full opacity; only the vertical one is dimmed.
  if (IsEnabled() || horizontal_)
    offscreen->DrawBitmap(r, strip_, 0, frame * frameHeight_);
  else
    offscreen->DrawBitmapAlpha(r, strip_, GetDisabledOpacity(), 0, frame * frameHeight_);
}
