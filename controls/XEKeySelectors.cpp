/*
 * Draws the two keyboard selectors and turns mouse input into listener calls. Create copies the
 * caller's record, pointers included, so the images must stay alive while the control can be
 * drawn. A press is offered to the listener first and takes the mouse capture only if the listener
 * leaves it. The octave selector then derives, stores and reports an octave, while the key
 * selector leaves its value alone. Draw restores the background before placing anything at a
 * position worked out from the stored value.
 */
#include "controls/XEKeySelectors.h"

#include <algorithm>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int kMaxNote = 127;
constexpr int kOctaveFrameH = 26;
constexpr int kOctaveFrameW = 51;
constexpr int kLastOctaveFrameW = 37;

// Falls back to the shared mouse; callers still test the result for null before using it.
CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

// Returns true on both paths. When the listener takes the release, the capture is left as it is.
bool ReleaseUnlessTaken(CGsvControl* c, CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = c->GetListener(); l && l->OnControlButtonUp(c, x, y, modifiers)) return true;
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(c)) m->ReleaseCapture();
  return true;
}

void DrawImage(CGsvOffscreenContext* offscreen, const CGsvBmp* image, int x, int y) {
  if (image) offscreen->DrawBitmap(x, y, image->GetWidth(), image->GetHeight(), image, 0, 0);
}

}  // namespace

// --- XEKeySelector ---

XEKeySelector::~XEKeySelector() {
  if (IsCreated()) Destroy();
}

bool XEKeySelector::Create(const CKeySelectorParams* p, int id, int tag) {
  if (!p || !p->keyboard || !p->arrow) return false;
  params_ = *p;
  // The 4 extra pixels leave 2 on either side of the keyboard, which Draw places 2 in from the
  // left and 1 below the arrow.
  CGsvControl::Create(p->x, p->y, p->keyboard->GetWidth() + 4, p->keyboard->GetHeight() + p->arrow->GetHeight() + 1,
                      id);
  SetTag(tag);
  return true;
}

int XEKeySelector::ArrowX(int note) {
  const int v = std::clamp(note, 0, kMaxNote);
  // Note 60 gives 4 + 49 * 5 - 3 = 246; the highest note, 127, gives 32 + 49 * 10 - 3 = 519.
  return kKeyX[v % 12] + kXEOctaveWidth * (v / 12) - 3;
}

bool XEKeySelector::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  return true;
}

bool XEKeySelector::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return ReleaseUnlessTaken(this, mouse, x, y, modifiers);
}

void XEKeySelector::SetValue(int value, bool redraw) {
  CGsvControl::SetValue(value, redraw);
  if (redraw) SetDirty(true);
}

void XEKeySelector::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  const int arrowH = params_.arrow ? params_.arrow->GetHeight() : 0;
  DrawImage(offscreen, params_.keyboard, r.left + 2, r.top + arrowH + 1);
  DrawImage(offscreen, params_.arrow, r.left + ArrowX(GetValue()), r.top);
}

// --- XEOctaveSelector ---

XEOctaveSelector::~XEOctaveSelector() {
  if (IsCreated()) Destroy();
}

bool XEOctaveSelector::Create(const CKeySelectorParams* p, int id, int tag) {
  if (!p || !p->keyboard) return false;
  params_ = *p;
  CGsvControl::Create(p->x, p->y, p->keyboard->GetWidth() + 4, p->keyboard->GetHeight() + 4, id);
  SetTag(tag);
  return true;
}

int XEOctaveSelector::OctaveAt(int x) const {
  // An x of 100 gives octave 2. A drag can run past either edge, so the result is held to the
  // range; the inner max keeps the bounds in the order std::clamp requires.
  return std::clamp(x / kXEOctaveWidth, GetMin(), std::max(GetMin(), GetMax()));
}

bool XEOctaveSelector::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  const int octave = OctaveAt(x);
  // Stored before the report, so a listener reading the value back finds the new octave. Unlike a
  // drag, a press reports an unchanged octave too.
  CGsvControl::SetValue(octave, true);
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, octave);
  SetDirty(true);
  return true;
}

bool XEOctaveSelector::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  CGsvMouse* m = MouseOf(mouse);
  if (!m || !m->HasCapture(this)) return false;
  const int octave = OctaveAt(x);
  if (octave == GetValue()) return true;
  CGsvControl::SetValue(octave, true);
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, octave);
  SetDirty(true);
  return true;
}

bool XEOctaveSelector::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return ReleaseUnlessTaken(this, mouse, x, y, modifiers);
}

void XEOctaveSelector::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, params_.background, params_.backgroundX, params_.backgroundY);
  DrawImage(offscreen, params_.keyboard, r.left + 2, r.top + 2);
  const int v = std::clamp(GetValue(), 0, kLastOctave);
  const int w = v == kLastOctave ? kLastOctaveFrameW : kOctaveFrameW;
  // Two outlines, the second one pixel right and down, thicken the frame; for octave 2 they start
  // 98 and 99 pixels from the left.
  for (int i = 0; i < 2; ++i) {
    const int x = r.left + kXEOctaveWidth * v + i, y = r.top + i;
    GsvFrameStraight(offscreen, {x, y, x + w, y + kOctaveFrameH}, kFrameColour);
  }
}
