#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CGsvBmp;
class CGsvOffscreenContext;
class CGsvEditTextEngine;
struct CGsvBitmapFont;

// What the engine tells its owner. Every operation does nothing unless overridden.
class CGsvEditTextEngineListener {
 public:
  virtual ~CGsvEditTextEngineListener() = default;
  virtual void OnTextChanged(CGsvEditTextEngine*) {}
  virtual void OnCaretMoved(CGsvEditTextEngine*, int /*pos*/) {}
  virtual void OnSelectionChanged(CGsvEditTextEngine*, int /*start*/, int /*end*/) {}
  virtual void OnEditRedraw(CGsvEditTextEngine*) {}
  // Return and escape.
  virtual void OnEditCommit(CGsvEditTextEngine*) {}
  virtual void OnEditCancel(CGsvEditTextEngine*) {}
};

// A single-line text editor without a window: a text buffer with a caret and a selection, key
// and mouse editing, an optional set of accepted characters and length limit, a blinking caret
// and drawing with a bitmap font (fixed cells from a glyph strip, or a proportional font).
//
// Positions are character indices 0 .. length; there is a selection when start < end. While
// there is none, start and end stay on the caret. Allocations that fail leave the text as it
// was (a character that cannot be inserted is dropped; the listener is told all the same).
//
// Keys are the toolkit's characters (GsvKeys.h): 8 backspace, 13 return, 27 escape, 28-31 the
// arrows left, right, up, down, 127 forward delete; modifier bit 1 is shift.
//
// Main thread only.
class CGsvEditTextEngine {
 public:
  static constexpr size_t kMinimumBufferSize = 1024;
  // The blink counter's cycle: 25 steps of 20 from 480; the caret shows from 250 up.
  static constexpr int kBlinkStep = 20;
  static constexpr int kBlinkVisible = 250;
  // The longest text the engine holds (positions are int).
  static constexpr size_t kMaximumLength = size_t{1} << 30;

  // size: the buffer's bytes; it counts only when above kMinimumBufferSize.
  CGsvEditTextEngine(CGsvEditTextEngineListener* listener, size_t size);
  virtual ~CGsvEditTextEngine();
  CGsvEditTextEngine(const CGsvEditTextEngine&) = delete;
  CGsvEditTextEngine& operator=(const CGsvEditTextEngine&) = delete;

  // A copy of set; null or empty: every character from 32 up.
  void SetAcceptedChars(const char* set);
  // cellW <= 0: the strip's width; cellH <= 0: the strip's height / 128 (only with a strip).
  void SetFont(CGsvBmp* strip, uint32_t selectionColour, uint32_t caretColour, int cellW, int cellH, int lengthLimit);
  // Caret and selection to the end; OnTextChanged, OnEditRedraw, and for a selection there was
  // OnSelectionChanged(len, len) with a second OnEditRedraw. A text that cannot be stored (null,
  // too long, no memory) changes nothing.
  void SetText(const char* text);
  // Ignored unless 0 <= pos <= length.
  void SetCaret(int pos);
  // Ignored unless 0 <= start < end <= length, and when both equal the current ones.
  void SetSelection(int start, int end);
  virtual void InsertChar(int c);
  void OnKeyDown(int key, uint32_t modifiers);
  // x from the text's left edge.
  void OnMouseDown(int x);
  void OnMouseDrag(int x);
  void OnCaptureLost() { anchor_ = -1; }
  // One blink step.
  void OnTimer();
  // The text at (x, y), w pixels wide; nothing without a glyph strip.
  void Draw(CGsvOffscreenContext* offscreen, int x, int y, int w, int h);

  // The character index for x (from the text's left edge): fixed cells go to the nearest
  // boundary, a proportional font to the character whose glyph holds x (aligned as drawn: in the
  // width of the last Draw, else the length limit's cells).
  int HitTest(int x) const;
  // Pixels of the first count characters.
  int WidthOf(int count) const;

  const char* GetText() const { return buffer_; }
  int GetLength() const { return static_cast<int>(length_); }
  size_t GetBufferSize() const { return size_; }
  int GetCaret() const { return caret_; }
  int GetSelectionStart() const { return selStart_; }
  int GetSelectionEnd() const { return selEnd_; }
  bool HasSelection() const { return selStart_ < selEnd_; }
  int GetBlinkCounter() const { return blink_; }
  bool IsCaretVisible() const { return blink_ >= kBlinkVisible; }
  int GetAnchor() const { return anchor_; }

  // The length limit applies only while switched on (owners switch it on directly).
  void SetLengthLimitOn(bool on) { limitOn_ = on; }
  bool IsLengthLimitOn() const { return limitOn_; }
  int GetLengthLimit() const { return limit_; }
  void SetLengthLimit(int limit) { limit_ = limit; }
  void SetProportional(bool on) { proportional_ = on; }
  void SetProportionalFont(const CGsvBitmapFont* font) { font_ = font; }
  void SetTextColour(uint32_t colour) { textColour_ = colour; }
  // Proportional mode: 0 left, 1 centred, 2 right.
  void SetAlignment(int alignment) { alignment_ = alignment; }
  int GetAlignment() const { return alignment_; }
  int GetCellWidth() const { return cellW_; }
  int GetCellHeight() const { return cellH_; }
  void SetListener(CGsvEditTextEngineListener* listener) { listener_ = listener; }

 private:
  bool Reserve(size_t bytes);
  void DeleteSelection();
  void MoveLeft(bool shift);
  void MoveRight(bool shift);
  void CollapseOnCaret();

  void TextChanged();
  void CaretMoved();
  void SelectionChanged();
  void Redraw();

  CGsvEditTextEngineListener* listener_;
  char* buffer_ = nullptr;
  size_t size_ = 0;
  size_t length_ = 0;
  bool hasAccepted_ = false;
  std::string accepted_;
  int caret_ = 0, selStart_ = 0, selEnd_ = 0;
  int limit_ = 0;
  bool limitOn_ = false;
  int blink_ = 0;
  CGsvBmp* strip_ = nullptr;
  int cellW_ = 0, cellH_ = 0;
  uint32_t selectionColour_ = 0xFF3F3F7F;
  uint32_t caretColour_ = 0xFFFFFFFF;
  uint32_t textColour_ = 0;
  int anchor_ = -1;
  int drawWidth_ = 0;
  bool proportional_ = false;
  const CGsvBitmapFont* font_ = nullptr;
  int alignment_ = 0;
};
