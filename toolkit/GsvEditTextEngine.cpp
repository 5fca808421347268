/*
 * Holds one line of single-byte text in a growing NUL-terminated buffer with a caret and a
 * selection from selStart_ up to, not including, selEnd_, edits it from keys and mouse, and draws
 * it. Offsets are byte counts, and while nothing is selected both selection ends follow the caret.
 * Edits change the state first and then notify the optional listener, which also receives the
 * redraw requests. HitTest and Draw share the same glyph widths, and Draw records the field width
 * that HitTest later aligns against, so a proportional click matches the last drawing.
 */
#include "toolkit/GsvEditTextEngine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyLeft = 28;
constexpr int kKeyRight = 29;
constexpr int kKeyUp = 30;
constexpr int kKeyDown = 31;
constexpr int kKeyDelete = 127;
// Bit tested in OnKeyDown's modifiers; other bits are ignored.
constexpr uint32_t kShift = 1;

}  // namespace

CGsvEditTextEngine::CGsvEditTextEngine(CGsvEditTextEngineListener* listener, size_t size)
    : listener_(listener), size_(std::max(size, kMinimumBufferSize)) {
  // Zeroed memory makes the new buffer a valid empty string. It must come from the malloc family
  // because Reserve reallocates it and the destructor frees it.
  buffer_ = static_cast<char*>(std::calloc(size_, 1));
  if (!buffer_) throw std::bad_alloc();
}

CGsvEditTextEngine::~CGsvEditTextEngine() { std::free(buffer_); }

// --- notifications ---

void CGsvEditTextEngine::TextChanged() {
  if (listener_) listener_->OnTextChanged(this);
}
// The keyboard paths move caret_ without calling this; SetCaret and the mouse handlers do call it.
void CGsvEditTextEngine::CaretMoved() {
  if (listener_) listener_->OnCaretMoved(this, caret_);
}
void CGsvEditTextEngine::SelectionChanged() {
  if (listener_) listener_->OnSelectionChanged(this, selStart_, selEnd_);
}
void CGsvEditTextEngine::Redraw() {
  if (listener_) listener_->OnEditRedraw(this);
}

// --- set-up ---

void CGsvEditTextEngine::SetAcceptedChars(const char* set) {
  // A null or empty set lifts the filter, so InsertChar takes any code from 32 to 255.
  hasAccepted_ = set && *set;
  accepted_ = hasAccepted_ ? set : "";
}

void CGsvEditTextEngine::SetFont(CGsvBmp* strip, uint32_t selectionColour, uint32_t caretColour, int cellW, int cellH,
                                 int lengthLimit) {
  strip_ = strip;
  selectionColour_ = selectionColour;
  caretColour_ = caretColour;
  cellW_ = cellW;
  cellH_ = cellH;
  // A cell size of zero or less is derived from the strip, which stacks kCodes glyphs vertically:
  // full width, and height divided by kCodes.
  if (strip) {
    if (cellW_ <= 0) cellW_ = strip->GetWidth();
    if (cellH_ <= 0) cellH_ = strip->GetHeight() / CGsvBitmapFont::kCodes;
  }
  // InsertChar enforces this only while limitOn_ is set; HitTest also uses it to estimate the
  // field width before the first Draw.
  limit_ = lengthLimit;
}

// Doubles the size until bytes fit: from 256, a request for 600 ends at 1024. On overflow or
// failed allocation the old buffer and size_ stay valid and the caller must give up its edit.
bool CGsvEditTextEngine::Reserve(size_t bytes) {
  if (bytes <= size_) return true;
  size_t size = size_;
  while (size < bytes) {
    if (size > SIZE_MAX / 2) return false;
    size *= 2;
  }
  char* grown = static_cast<char*>(std::realloc(buffer_, size));
  if (!grown) return false;
  buffer_ = grown;
  size_ = size;
  return true;
}

void CGsvEditTextEngine::CollapseOnCaret() { selStart_ = selEnd_ = caret_; }

// --- text, caret and selection ---

void CGsvEditTextEngine::SetText(const char* text) {
  if (!text) return;
  const size_t length = std::strlen(text);
  // A text that is too long or finds no memory leaves text, caret and selection as they were, with
  // no notification. Neither limit_ nor the accepted set is applied here.
  if (length >= kMaximumLength || !Reserve(length + 1)) return;
  // The text may overlap buffer_, hence memmove; such a text already fits, so Reserve has not
  // moved it.
  std::memmove(buffer_, text, length + 1);
  length_ = length;
  const bool hadSelection = HasSelection();
  caret_ = static_cast<int>(length);
  CollapseOnCaret();
  TextChanged();
  Redraw();
  if (hadSelection) {
    SelectionChanged();
    Redraw();
  }
}

void CGsvEditTextEngine::SetCaret(int pos) {
  if (pos < 0 || pos > GetLength()) return;
  caret_ = pos;
  // An existing selection survives a caret move; otherwise its empty range must follow the caret.
  if (!HasSelection()) CollapseOnCaret();
  CaretMoved();
  Redraw();
}

void CGsvEditTextEngine::SetSelection(int start, int end) {
  if (start == selStart_ && end == selEnd_) return;
  // Empty and out-of-range selections are refused, so this cannot clear one. The caret stays where
  // it is.
  if (start < 0 || start >= end || end > GetLength()) return;
  selStart_ = start;
  selEnd_ = end;
  SelectionChanged();
  Redraw();
}

void CGsvEditTextEngine::DeleteSelection() {
  if (!HasSelection()) return;
  // The extra byte carries the terminator. With 1 to 3 selected in "abcdef", four bytes move,
  // leaving "adef", length 4 and caret 1.
  std::memmove(buffer_ + selStart_, buffer_ + selEnd_, length_ - static_cast<size_t>(selEnd_) + 1);
  length_ -= static_cast<size_t>(selEnd_ - selStart_);
  caret_ = selStart_;
  CollapseOnCaret();
  TextChanged();
  SelectionChanged();
  Redraw();
}

void CGsvEditTextEngine::InsertChar(int c) {
  if (c < 32 || c > 255) return;
  // Checked before the deletion, so a refused character leaves the selection intact.
  if (hasAccepted_ && accepted_.find(static_cast<char>(c)) == std::string::npos) return;
  // Replacing a selection reports two text changes: one after this deletion, one after the
  // insertion. Deleting first also makes room under limit_, so a full field can be overtyped.
  DeleteSelection();
  if (limitOn_ && GetLength() >= limit_) return;
  // A character that finds no room is dropped; the listener hears of it all the same.
  if (length_ + 1 < kMaximumLength && Reserve(length_ + 2)) {
    std::memmove(buffer_ + caret_ + 1, buffer_ + caret_, length_ - static_cast<size_t>(caret_) + 1);
    buffer_[caret_] = static_cast<char>(c);
    ++length_;
    ++caret_;
    CollapseOnCaret();
  }
  TextChanged();
  Redraw();
}

// --- keys ---

void CGsvEditTextEngine::MoveLeft(bool shift) {
  if (!HasSelection()) {
    if (!shift) {
      if (caret_ > 0) {
        --caret_;
        CollapseOnCaret();
      }
      Redraw();
      return;
    }
    if (caret_ == 0) return;
    selStart_ = caret_ - 1;
    selEnd_ = caret_;
    caret_ = selStart_;
  } else if (!shift) {
    caret_ = selStart_;
    CollapseOnCaret();
  } else if (caret_ == selStart_) {
    if (selStart_ == 0) return;
    caret_ = --selStart_;
  } else {
    // A caret not on selStart_ is treated as the right end: 2 to 5 with the caret at 5 becomes 2
    // to 4, caret 4. No lower bound is needed, as selEnd_ exceeds selStart_ here.
    caret_ = --selEnd_;
  }
  if (!HasSelection()) CollapseOnCaret();
  SelectionChanged();
  Redraw();
}

// Mirror of MoveLeft: unshifted, a selection collapses to its right end; shifted, a caret not on
// selEnd_ moves selStart_, so 2 to 5 with the caret at 2 becomes 3 to 5.
void CGsvEditTextEngine::MoveRight(bool shift) {
  const int length = GetLength();
  if (!HasSelection()) {
    if (!shift) {
      if (caret_ < length) {
        ++caret_;
        CollapseOnCaret();
      }
      Redraw();
      return;
    }
    if (caret_ == length) return;
    selStart_ = caret_;
    selEnd_ = caret_ + 1;
    caret_ = selEnd_;
  } else if (!shift) {
    caret_ = selEnd_;
    CollapseOnCaret();
  } else if (caret_ == selEnd_) {
    if (selEnd_ == length) return;
    caret_ = ++selEnd_;
  } else {
    caret_ = ++selStart_;
  }
  if (!HasSelection()) CollapseOnCaret();
  SelectionChanged();
  Redraw();
}

void CGsvEditTextEngine::OnKeyDown(int key, uint32_t modifiers) {
  const bool shift = modifiers & kShift;
  const int length = GetLength();
  switch (key) {
    case kKeyBackspace:
      if (HasSelection()) {
        DeleteSelection();
      } else if (caret_ > 0) {
        std::memmove(buffer_ + caret_ - 1, buffer_ + caret_, length_ - static_cast<size_t>(caret_) + 1);
        --length_;
        --caret_;
        CollapseOnCaret();
        TextChanged();
      }
      Redraw();
      break;
    case kKeyReturn:
      if (listener_) listener_->OnEditCommit(this);
      break;
    case kKeyEscape:
      if (listener_) listener_->OnEditCancel(this);
      break;
    case kKeyLeft:
      MoveLeft(shift);
      break;
    case kKeyRight:
      MoveRight(shift);
      break;
    case kKeyUp:
      if (shift) {
        // With nothing selected, selEnd_ still equals the old caret, so this selects everything
        // before it.
        caret_ = selStart_ = 0;
        SelectionChanged();
      } else {
        const bool had = HasSelection();
        caret_ = 0;
        CollapseOnCaret();
        if (had) SelectionChanged();
      }
      Redraw();
      break;
    case kKeyDown:
      if (shift) {
        caret_ = selEnd_ = length;
        SelectionChanged();
      } else {
        const bool had = HasSelection();
        caret_ = length;
        CollapseOnCaret();
        if (had) SelectionChanged();
      }
      Redraw();
      break;
    case kKeyDelete:
      if (HasSelection()) {
        DeleteSelection();
      } else if (caret_ < length) {
        // Without the usual extra byte, since the count starts one past the caret and already
        // includes the terminator.
        std::memmove(buffer_ + caret_, buffer_ + caret_ + 1, length_ - static_cast<size_t>(caret_));
        --length_;
        TextChanged();
      }
      Redraw();
      break;
    default:
      break;
  }
}

// --- mouse ---

int CGsvEditTextEngine::WidthOf(int count) const {
  count = std::clamp(count, 0, GetLength());
  if (proportional_ && font_) {
    int width = 0;
    for (int i = 0; i < count; ++i) width += font_->advance[CGsvBitmapFont::Code(buffer_[i])];
    return width;
  }
  return count * cellW_;
}

// x is relative to the field's left edge. Proportional text gives the index of the glyph under x,
// whichever half is hit; fixed cells round to the nearest boundary, so with 10-pixel cells 14
// gives 1 and 15 gives 2.
int CGsvEditTextEngine::HitTest(int x) const {
  const int length = GetLength();
  if (proportional_ && font_) {
    const int fieldWidth = drawWidth_ > 0 ? drawWidth_ : limit_ * cellW_;
    const int tw = std::min(WidthOf(length), std::max(fieldWidth, 0));
    // Undoes the shift Draw applies for the same alignment, so both must change together.
    if (alignment_ == 2) x += tw - fieldWidth;
    if (alignment_ == 1) x -= (fieldWidth - tw) / 2;
    int left = 0;
    for (int i = 0; i < length; ++i) {
      left += font_->advance[CGsvBitmapFont::Code(buffer_[i])];
      if (x < left) return i;
    }
    return length;
  }
  const int cw = cellW_ > 0 ? cellW_ : 1;
  return std::clamp((x + cw / 2) / cw, 0, length);
}

void CGsvEditTextEngine::OnMouseDown(int x) {
  const int index = HitTest(x);
  const bool hadSelection = HasSelection();
  caret_ = index;
  anchor_ = index;
  CollapseOnCaret();
  CaretMoved();
  Redraw();
  if (hadSelection) {
    SelectionChanged();
    Redraw();
  }
}

void CGsvEditTextEngine::OnMouseDrag(int x) {
  if (anchor_ < 0) return;
  const int index = HitTest(x);
  caret_ = index;
  CaretMoved();
  Redraw();
  // The anchor may lie on either side: anchor 5 and index 2 select 2 to 5 with the caret at 2.
  const int lo = std::min(index, anchor_), hi = std::max(index, anchor_);
  if (lo < hi) {
    SetSelection(lo, hi);
  } else if (HasSelection()) {
    // Back on the anchor: nothing is selected any more.
    CollapseOnCaret();
    SelectionChanged();
    Redraw();
  } else {
    CollapseOnCaret();
  }
}

// --- blink and drawing ---

void CGsvEditTextEngine::OnTimer() {
  const bool wasVisible = IsCaretVisible();
  const int old = blink_;
  const int t = std::max(old - kBlinkStep, 0);
  // With a kBlinkStep of 20 this counts down modulo 500: 30 gives 10, while 10 is clamped to 0 and
  // gives 0 - 9 + 499 = 490.
  blink_ = t - ((t + 519 - old) % 500) + 499;
  if (IsCaretVisible() != wasVisible) Redraw();
}

void CGsvEditTextEngine::Draw(CGsvOffscreenContext* offscreen, int x, int y, int w, int /*h*/) {
  if (!offscreen || !strip_) return;
  drawWidth_ = w;
  const int length = GetLength();
  const bool proportional = proportional_ && font_;
  if (proportional) {
    // Text wider than the field counts as w, so the alignment shift is zero and its start stays
    // visible.
    const int tw = std::min(WidthOf(length), w);
    if (alignment_ == 2) x += w - tw;
    if (alignment_ == 1) x += (w - tw) / 2;
  }
  // Painted before the text so that the glyphs land on top.
  if (HasSelection()) {
    const int s0 = WidthOf(selStart_), s1 = std::min(WidthOf(selEnd_), w);
    if (s1 > s0) GsvFillStraight(offscreen, {x + s0, y, x + s1, y + cellH_}, selectionColour_);
  }
  if (length > 0) {
    if (proportional) {
      offscreen->DrawFontText(x, y, buffer_, std::min(w, cellW_ * length), font_, textColour_, false);
    } else if (cellW_ > 0) {
      // With 10-pixel cells, a w of 35 draws a fourth glyph 5 pixels wide, while 34 stops after
      // three.
      for (int i = 0, used = 0; i < length && used < w; ++i, used += cellW_) {
        const int room = w - used;
        // The last, partial cell only when at least half a cell is left.
        if (room < cellW_ && room < cellW_ / 2) break;
        const int code = CGsvBitmapFont::Code(buffer_[i]);
        offscreen->DrawBitmap(x + used, y, std::min(cellW_, room), cellH_, strip_, 0, code * cellH_);
      }
    }
  }
  if (!HasSelection() && IsCaretVisible()) {
    const int cx = WidthOf(caret_);
    // The caret occupies the pixel column left of its boundary, so at cx equal to w it still falls
    // on the field's last column.
    if (cx <= w) GsvFillStraight(offscreen, {x + cx - 1, y, x + cx, y + cellH_}, caretColour_);
  }
}
