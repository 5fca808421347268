#pragma once
#include <cstdint>
#include <string>

#include "toolkit/GsvControl.h"

class CGsvBmp;
struct CGsvBitmapFont;

// The two static controls of the pages: a text in a bitmap font with alignment and margins, and
// a fixed image. Neither takes the key focus or reports a value.
//
// Main thread only.

struct CStaticTextParams {
  int32_t x = 0, y = 0;
  int32_t w = 0, h = 0;  // h 0: the font's line height
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  const CGsvBitmapFont* font = nullptr;
  const char* text = nullptr;  // copied; null is empty
  uint32_t colour = 0xFF000000;
  int32_t hAlign = 0;  // 0 left, 1 centred, 2 right
  int32_t hMargin = 0;
  int32_t vAlign = 0;  // 0 top, 1 centred, 2 bottom
  int32_t vMargin = 0;
};

// Where a static text draws: x, y from the control's top left and the width it may use.
struct XEStaticTextPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
};

class XEStaticText : public CGsvControl {
 public:
  XEStaticText() = default;
  ~XEStaticText() override;

  // false for a null record. Created and hidden; the factory enables it.
  bool Create(const CStaticTextParams* params, int id, int tag);

  // The listener's OnControlClicked answer (false without a listener).
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Replaces the text and marks the control dirty; a null text is ignored.
  void SetData(const char* text, bool redraw) override;
  const char* GetData() const override { return text_.c_str(); }
  const CGsvBitmapFont* GetFont() const { return font_; }
  // No redraw.
  virtual void SetTextColor(uint32_t colour) { colour_ = colour; }
  virtual uint32_t GetTextColor() const { return colour_; }

  // The placement of a text tw pixels wide in a w x h control with a font of glyph height fh.
  static XEStaticTextPlacement Place(int hAlign, int hMargin, int vAlign, int vMargin, int w, int h, int tw, int fh);
  // The height of the band of background restored before drawing: the control's height, and for
  // vertically centred text also what the margin and the centring can push the text below it.
  int RestoredHeight() const;
  // Where Draw places the text now held.
  XEStaticTextPlacement TextPlacement() const;

 private:
  const CGsvBitmapFont* font_ = nullptr;
  std::string text_;
  uint32_t colour_ = 0xFF000000;
  int32_t hAlign_ = 0, hMargin_ = 0, vAlign_ = 0, vMargin_ = 0;
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
};

struct CStaticBmpParams {
  int32_t x = 0, y = 0, w = 0, h = 0;
  CGsvBmp* bitmap = nullptr;
  int32_t srcX = 0, srcY = 0;
  // What lies beneath: the image is blended over this bitmap's area at (backgroundX, backgroundY),
  // where the bitmap reaches. Without one the image's pixels are copied as they are, transparent
  // ones too.
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
};

// Shows the area (srcX, srcY, w, h) of its bitmap over its background; disabled, a
// half-transparent white veil lies over it. Hidden, it shows the same area again (Erase).
class XEStaticBmp : public CGsvControl {
 public:
  static constexpr uint32_t kVeilColour = 0x80FFFFFF;

  XEStaticBmp() = default;
  ~XEStaticBmp() override;

  // false for a null record; created, enabled, dirty, hidden.
  bool Create(const CStaticBmpParams* params, int id, int tag);
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;

  CGsvBmp* GetBitmap() const { return bitmap_; }

 private:
  void CopyImage(CGsvOffscreenContext* offscreen);

  CGsvBmp* bitmap_ = nullptr;
  int32_t srcX_ = 0, srcY_ = 0;
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
};
