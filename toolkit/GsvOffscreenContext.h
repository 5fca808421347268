#pragma once
#include <cstdint>
#include <memory>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvDrawContext.h"

struct CGsvBitmapFont;

// A draw context over a bitmap of its own (every layer draws into one). The three bitmap
// operations are software loops over straight-alpha pixels (GsvPixelOps.h); the primitives and
// DrawImage stay with cairo.
//
// Main thread only.
class CGsvOffscreenContext : public CGsvDrawContext {
 public:
  // Makes a w x h bitmap of zeroed pixels and draws into it. When it cannot be made the failure
  // goes to the error log and the context has no target (IsCreated false).
  CGsvOffscreenContext(int w, int h);
  // The same with pixels that start as start's where start can be viewed (CGsvBmp::CreateViewOf),
  // else zeroed.
  CGsvOffscreenContext(int w, int h, const CGsvBmp* start);
  ~CGsvOffscreenContext() override;

  using CGsvDrawContext::DrawBitmap;
  using CGsvDrawContext::DrawBitmapAlpha;
  // Software blend of src over the own bitmap (both clipped).
  void DrawBitmap(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY) override;
  void DrawBitmapAlpha(int x, int y, int w, int h, const CGsvBmp* src, float alpha, int srcX, int srcY) override;
  void DrawBitmapLighten(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY) override;

  // Copies src (clipped to the bitmap) to src moved by (dx, dy), as by a move; what would land
  // outside the bitmap is dropped.
  virtual void CopyRectWithin(const CGsvRect& src, int dx, int dy);
  // dst->DrawBitmap of the whole own bitmap at (0, 0).
  virtual void BlitTo(CGsvDrawContext* dst);
  virtual void BlitToArea(CGsvDrawContext* dst, int x, int y, int w, int h, int srcX, int srcY);

  // A new zeroed w x h bitmap; on failure "Failed to resize." goes to the error log and the
  // context is left without a target.
  bool Resize(int w, int h);

  // Proportional text in a colour: each glyph row is tinted by the colour and blended, cut at
  // maxWidth; with tabs, a carriage return moves the pen to the next multiple of 40 pixels.
  // Codes of 128 and above draw as '?'.
  void DrawFontText(int x, int y, const char* text, int maxWidth, const CGsvBitmapFont* font, uint32_t colour,
                    bool tabs);
  // Fixed cells straight from a strip (cellWidth 0: the strip's width; cellHeight 0: its
  // height / 128), at most maxChars characters.
  void DrawFixedFontText(int x, int y, const char* text, int maxChars, const CGsvBmp* strip, int cellWidth,
                         int cellHeight);

  CGsvBmp* GetBitmap() const { return bitmap_.get(); }
  bool IsCreated() const { return created_; }

 private:
  template <class RowOp>
  void SoftwareOp(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY, RowOp op);

  std::unique_ptr<CGsvBmp> bitmap_;
  bool created_ = false;
};
