/*
 * Runs an edit field that has two modes: at rest, vertical drags and arrow keys become value
 * reports to the listener; after a double-click, keys and mouse go to the edit engine, which works
 * on its own copy of the text. The flag editing_ selects the mode in the mouse, key, timer and
 * drawing code. A press passes the listener first and reaches the OnField step if the listener
 * declines it. Neither a new value nor typed text is stored here; the owner gets a report and
 * decides.
 */
#include "toolkit/GsvCharEditText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvCursor.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

// The arrow codes lie below 32, so the ch < 32 test in DoKeyDown hands them to the engine during
// typed entry.
constexpr int kKeyLeft = 28;
constexpr int kKeyRight = 29;
constexpr int kKeyUp = 30;
constexpr int kKeyDown = 31;
constexpr int kKeyDelete = 127;
constexpr int kArrowCursor = 0;
constexpr int kEditingPart = 1;

CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

// Scales the alpha byte alone; a negative or NaN opacity gives 0. At 0.5, 0xFF000000 becomes
// 0x7F000000.
uint32_t Dimmed(uint32_t colour, float opacity) {
  const float o = opacity > 0.0f ? std::min(opacity, 1.0f) : 0.0f;
  return (colour & 0x00FFFFFFu) | static_cast<uint32_t>(static_cast<float>(colour >> 24) * o) << 24;
}

}  // namespace

CGsvCtrlCharEditText::CGsvCtrlCharEditText()
    : engine_(std::make_unique<CGsvEditTextEngine>(this, CGsvEditTextEngine::kMinimumBufferSize)) {}

CGsvCtrlCharEditText::~CGsvCtrlCharEditText() {
  // In a destructor the virtual call runs this class's Destroy, while the engine and the grid
  // still exist.
  if (IsCreated()) Destroy();
}

bool CGsvCtrlCharEditText::Create(const CGsvEditTextParams* p, int id, int tag) {
  if (!p || !p->strip || p->columns < 1 || p->rows < 1) return false;
  std::vector<char> grid;
  try {
    // Each row has one byte more than its columns, for the terminator: 2 rows of 4 columns take 10
    // bytes. Built aside, so that running out of memory leaves the field as it was.
    grid.assign(static_cast<size_t>(p->rows) * (static_cast<size_t>(p->columns) + 1), '\0');
  } catch (const std::bad_alloc&) {
    return false;
  }
  grid_.swap(grid);
  params_ = *p;
  cellW_ = p->cellWidth > 0 ? p->cellWidth : p->strip->GetWidth();
  cellH_ = p->cellHeight > 0 ? p->cellHeight : p->strip->GetHeight() / CGsvBitmapFont::kCodes;
  const bool proportional = p->proportional && p->font;
  if (proportional) cellW_ = p->font->advance[static_cast<unsigned char>('W')];
  const int64_t cellsWide = int64_t{p->columns} * cellW_;
  // For 4 columns of 7 pixels the computed width is 29, or 27 with a proportional font; the 64-bit
  // product is clamped before it narrows to int.
  const int w = p->w > 0 ? p->w : static_cast<int>(std::clamp<int64_t>(proportional ? cellsWide - 1 : cellsWide + 1, 0, INT32_MAX));
  const int h = p->h > 0 ? p->h : static_cast<int>(std::clamp<int64_t>(int64_t{p->rows} * cellH_, 0, INT32_MAX));
  SetFocusMargin(kFocusMargin);
  CGsvControl::Create(p->x, p->y, w, h, id);
  SetTag(tag);
  SetMin(p->minimum);
  SetMax(p->maximum);
  engine_->SetFont(p->strip, p->selectionColour, p->caretColour, cellW_, cellH_, p->columns);
  engine_->SetProportional(p->proportional != 0);
  if (p->proportional) {
    engine_->SetProportionalFont(p->font);
    engine_->SetTextColour(p->textColour);
  }
  SetTakesFocusOnClick(true);
  SetDirty(true);
  Enable(false);
  return true;
}

void CGsvCtrlCharEditText::Destroy() {
  // Ends editing quietly: the focus released below reports nothing.
  editing_ = false;
  engine_->OnCaptureLost();
  CGsvControl::Destroy();
  // The swap gives the memory back, which clear() need not do; with the grid empty, GetData
  // answers "" and SetData returns at once.
  std::vector<char>().swap(grid_);
}

// --- text ---

const char* CGsvCtrlCharEditText::GetData() const { return grid_.empty() ? "" : Row(0); }

void CGsvCtrlCharEditText::SetData(const char* text, bool redraw) {
  if (!text || grid_.empty()) return;
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(params_.columns));
  std::memcpy(Row(0), text, n);
  Row(0)[n] = '\0';
  if (editing_) engine_->SetText(text);
  if (redraw) SetDirty(true);
}

// --- typed entry ---

void CGsvCtrlCharEditText::EndEditing() {
  // Cleared before the focus goes, so that an OnKillFocus raised by SetKeyFocus returns at once
  // instead of ending the entry again.
  editing_ = false;
  engine_->OnCaptureLost();
  SetKeyFocus(-1);
  SetDirty(true);
}

// Reports while editing_ still stands, so a SetData given in answer reaches the engine as well as
// the grid.
void CGsvCtrlCharEditText::CommitEdit() {
  // A copy: the listener may answer with SetData, which replaces the engine's text.
  const std::string text = engine_->GetText();
  if (CGsvControlListener* l = GetListener()) l->OnControlTextEntered(this, text.c_str());
  // The listener may have ended the entry itself, for example by hiding the field.
  if (editing_) EndEditing();
}

void CGsvCtrlCharEditText::CancelEdit() {
  if (editing_) EndEditing();
}

void CGsvCtrlCharEditText::OnKillFocus() {
  if (!editing_) return;
  // The reverse of CommitEdit's order: the entry is over before the report, so a SetData given in
  // answer changes the grid alone.
  EndEditing();
  if (!focusLossCancels_) {
    const std::string text = engine_->GetText();
    if (CGsvControlListener* l = GetListener()) l->OnControlTextEntered(this, text.c_str());
  }
  GsvSetCursor(kArrowCursor);
}

void CGsvCtrlCharEditText::Hide(bool redraw) {
  CancelEdit();
  CGsvControl::Hide(redraw);
  if (redraw) Update(false, true);
}

void CGsvCtrlCharEditText::OnDisable(bool) { CancelEdit(); }

void CGsvCtrlCharEditText::DisableAndUpdate(bool redraw) {
  Disable(redraw);
  if (redraw) Update(true, true);
}

void CGsvCtrlCharEditText::Refresh() {
  if (editing_) engine_->OnTimer();
  CGsvControl::Refresh();
}

// --- mouse ---

bool CGsvCtrlCharEditText::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  return OnFieldLButtonDown(mouse, x, y, modifiers);
}

bool CGsvCtrlCharEditText::OnFieldLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t) {
  GetDragSpeedFactor();  // the press's time, from which the drag speed counts
  CGsvMouse* m = MouseOf(mouse);
  if (editing_) {
    engine_->OnMouseDown(x);
    if (m) m->SetCapture(this);
    return true;
  }
  pressValue_ = GetValue();
  // The drag adds up in a double that starts at the current value, so movements too small to
  // change the int are not lost.
  accumulator_ = pressValue_;
  lastReported_ = pressValue_;
  last_.Set(x, y);
  if (m) m->SetCapture(this);
  if (TakesFocusOnClick())
    SetKeyFocus(0);
  else
    KillKeyFocus(nullptr);
  return true;
}

bool CGsvCtrlCharEditText::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlDblClk(this, x, y, modifiers)) return true;
  return OnFieldLButtonDblClk(mouse, x, y, modifiers);
}

bool CGsvCtrlCharEditText::OnFieldLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!doubleClickEdits_) return OnFieldLButtonDown(mouse, x, y, modifiers);
  if (GetFocusPart() != kEditingPart || !HasKeyFocus()) SetKeyFocus(kEditingPart);
  // A double-click during typed entry must not reload the grid's text, which would throw away what
  // was typed; it just selects everything again.
  if (!editing_) {
    editing_ = true;
    engine_->SetText(GetData());
    engine_->SetCaret(engine_->GetLength());
  }
  engine_->SetSelection(0, engine_->GetLength());
  SetDirty(true);
  return true;
}

bool CGsvCtrlCharEditText::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvMouse* m = MouseOf(mouse);
  if (!m || !m->HasCapture(this)) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  return OnFieldMouseDrag(mouse, x, y, modifiers);
}

bool CGsvCtrlCharEditText::OnFieldMouseDrag(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (editing_) {
    engine_->OnMouseDrag(x);
  } else if (y != last_.y) {
    const double factor =
        (modifiers & kGsvModShift) ? params_.fineDragFactor : params_.dragFactor * GetDragSpeedFactor();
    // A maximum below the minimum is raised to it, since std::clamp needs lo <= hi.
    const double lo = GetMin(), hi = std::max(GetMin(), GetMax());
    // Kept in the range, so that coming back from beyond an end moves the value at once.
    const double next = accumulator_ + (static_cast<double>(last_.y) - y) * factor;
    // Upward movement adds: with shift and the default factor 0.1, 15 pixels up from 10 give 11.5,
    // reported as 11. A NaN result leaves the total as it was.
    accumulator_ = std::isnan(next) ? accumulator_ : std::clamp(next, lo, hi);
    const int value = static_cast<int>(std::trunc(accumulator_));
    // Compared with the last report rather than with GetValue, as the owner need not store what it
    // is told.
    if (value != lastReported_) {
      lastReported_ = value;
      if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, value);
    }
  }
  last_.Set(x, y);
  return true;
}

bool CGsvCtrlCharEditText::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (CGsvControlListener* l = GetListener(); l && l->OnControlButtonUp(this, x, y, modifiers)) return true;
  return OnFieldButtonUp(mouse, x, y, modifiers);
}

bool CGsvCtrlCharEditText::OnFieldButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

bool CGsvCtrlCharEditText::OnCaptureLost(CGsvMouse* mouse) { return OnFieldCaptureLost(mouse); }

bool CGsvCtrlCharEditText::OnFieldCaptureLost(CGsvMouse*) {
  engine_->OnCaptureLost();
  if (CGsvControlListener* l = GetListener()) l->OnControlCaptureLost(this);
  return true;
}

bool CGsvCtrlCharEditText::OnRButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (!IsEnabled() || editing_) return false;
  CGsvControlListener* l = GetListener();
  return l && l->OnControlRButtonDown(this, x, y, modifiers);
}

// --- keys ---

bool CGsvCtrlCharEditText::DoKeyDown(int ch, int, uint32_t modifiers) {
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  // Keys are swallowed in the middle of a drag, since a value changed by them would not be in
  // accumulator_ and the next move would undo it.
  if (mouse && mouse->HasCapture(this)) return true;
  if (editing_) {
    // Printable codes do nothing here, as DoChar inserts them.
    if (ch < 32 || ch == kKeyDelete) engine_->OnKeyDown(ch, modifiers);
    return true;
  }
  int64_t step = 0;
  if (ch == kKeyRight || ch == kKeyUp) step = params_.keyStep;
  // Widened before the sign changes, since the negated INT32_MIN does not fit in 32 bits.
  if (ch == kKeyLeft || ch == kKeyDown) step = -int64_t{params_.keyStep};
  if (step != 0) {
    // With the default maximum 127, a step of 5 from 126 gives 131, clamped to 127; a further step
    // changes nothing and is not reported.
    const int value = static_cast<int>(
        std::clamp<int64_t>(int64_t{GetValue()} + step, GetMin(), std::max(GetMin(), GetMax())));
    if (value != GetValue())
      if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, value);
  }
  return true;
}

bool CGsvCtrlCharEditText::DoChar(int ch) {
  if (!editing_) return false;
  engine_->InsertChar(ch);
  return true;
}

// --- drawing ---

void CGsvCtrlCharEditText::DrawFrameArea(CGsvOffscreenContext* offscreen) {
  const CGsvRect& area = GetOuterRect();
  offscreen->ClearRect(area);
  if (params_.background)
    offscreen->DrawBitmap(area, params_.background, params_.backgroundX, params_.backgroundY);
  else if (params_.fillColour != 0)
    GsvFillStraight(offscreen, area, params_.fillColour);
  if (!params_.frameImage) return;
  if (IsEnabled())
    offscreen->DrawBitmap(area, params_.frameImage, 0, 0);
  else
    offscreen->DrawBitmapAlpha(area, params_.frameImage, GetDisabledOpacity(), 0, 0);
}

void CGsvCtrlCharEditText::DrawGrid(CGsvOffscreenContext* offscreen) {
  if (grid_.empty()) return;
  const CGsvRect& r = GetRect();
  const int W = r.Width();
  // This mode needs both the flag and a font, and draws row 0 alone; otherwise the strip's fixed
  // cells are used.
  if (params_.proportional && params_.font) {
    const char* text = Row(0);
    const int tw = GsvGetTextWidth(params_.font, text);
    int x = 0;
    if (engine_->GetAlignment() == 2) x = W - tw;
    if (engine_->GetAlignment() == 1) x = (W - tw) / 2;
    const uint32_t colour = IsEnabled() ? params_.textColour : Dimmed(params_.textColour, GetDisabledOpacity());
    // A text wider than the field starts at its left edge whatever the alignment: 50 pixels
    // right-aligned in 40 give x = -10, raised to 0.
    offscreen->DrawFontText(r.left + std::max(x, 0), r.top, text, W, params_.font, colour, false);
    return;
  }
  const int cellH = std::min(r.Height(), cellH_);
  for (int row = 0; row < params_.rows; ++row) {
    const char* text = Row(row);
    const int y = r.top + row * cellH_;
    for (int col = 0; col < params_.columns && text[col]; ++col) {
      const int code = static_cast<unsigned char>(text[col]) & 0x7F;
      const int x = r.left + col * cellW_;
      if (IsEnabled())
        offscreen->DrawBitmap(x, y, cellW_, cellH, params_.strip, 0, code * cellH_);
      else
        offscreen->DrawBitmapAlpha(x, y, cellW_, cellH, params_.strip, GetDisabledOpacity(), 0, code * cellH_);
    }
  }
}

void CGsvCtrlCharEditText::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || !IsCreated()) return;
  DrawFrameArea(offscreen);
  const CGsvRect& r = GetRect();
  if (editing_)
    engine_->Draw(offscreen, r.left, r.top, r.Width(), r.Height());
  else
    DrawGrid(offscreen);
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

void CGsvCtrlCharEditText::Erase(CGsvOffscreenContext* offscreen) {
  if (!offscreen) return;
  GsvCopyArea(offscreen, GetOuterRect(), params_.background, params_.backgroundX, params_.backgroundY);
}
