#pragma once
#include <cstdint>
#include <string>

#include "toolkit/GsvControl.h"

class CGsvBmp;
struct CGsvBitmapFont;

// The LCD-style name field of a sound, drum kit, pattern or parameter. It only shows a text; a
// press goes to the listener (OnControlClicked), whose page opens the browser of the selector's
// kind. With stripPrefix it shows what follows the first ':' of its text (and one blank after
// it), so "A001: Name" shows "Name"; the text itself stays as it was set and every redraw shows
// the same. A text wider than the selector's room is drawn shortened, ending in "..".
//
// Main thread only.

struct CSoundSelectorParams {
  int32_t selectorKind = 0;
  int32_t x = 0, y = 0;
  CGsvBmp* lcdImage = nullptr;  // required: the selector has its size
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  const CGsvBitmapFont* font = nullptr;  // null: "FontGeneva9" from the font registry
  int32_t textInset = 0;                 // left and right
  bool stripPrefix = false;
  uint32_t colour = 0xFF000000;
};

class XESoundSelector : public CGsvControl {
 public:
  XESoundSelector() = default;
  ~XESoundSelector() override;

  // false for a null record or one without an image. The image's size at (x, y), enabled,
  // empty text, still hidden.
  bool Create(const CSoundSelectorParams* params, int id, int tag);

  // pressed; the listener's OnControlClicked (true ends it); else the press's time for the drag
  // speed and the key focus (part 0) when a press takes it, else the window's focus released.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Not pressed; OnControlButtonUp; the capture released when held.
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Stored when min <= value <= max, else -1.
  void SetValue(int value, bool redraw) override;
  // A null text counts as empty.
  void SetData(const char* text, bool redraw) override;
  const char* GetData() const override { return text_.c_str(); }

  // text as a selector with stripPrefix shows it.
  static std::string StripPrefix(const std::string& text);
  // The text the selector shows, whole.
  std::string ShownText() const { return stripPrefix_ ? StripPrefix(text_) : text_; }
  // The text drawn: the shown text, shortened with ".." when it is wider than the room between
  // the insets (the whole text stays in the selector's browser).
  std::string DrawnText() const;

  int GetSelectorKind() const { return selectorKind_; }
  // The browser a press opens from now on; the selector looks the same.
  void SetSelectorKind(int kind) { selectorKind_ = kind; }
  bool IsPressed() const { return pressed_; }
  bool StripsPrefix() const { return stripPrefix_; }
  const CGsvBitmapFont* GetFont() const { return font_; }
  int32_t GetTextInset() const { return textInset_; }  // left and right of the text's room
  uint32_t GetColour() const { return colour_; }
  void SetColour(uint32_t colour) { colour_ = colour; }

 private:
  int32_t selectorKind_ = 0;
  const CGsvBitmapFont* font_ = nullptr;
  std::string text_;
  uint32_t colour_ = 0xFF000000;
  CGsvBmp* lcdImage_ = nullptr;
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
  int32_t textInset_ = 0;
  bool pressed_ = false;
  bool stripPrefix_ = false;
};
