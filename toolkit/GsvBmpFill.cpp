/*
 * Overwrites the part of a rectangle that lies within a bitmap with one pixel word, row by row in
 * memory.
 */
#include "toolkit/GsvBmpFill.h"

#include <algorithm>

#include "toolkit/GsvBmp.h"

void GsvFillBitmap(CGsvBmp& bmp, int x, int y, int w, int h, uint32_t colour) {
  if (!bmp.HasPixels() || w <= 0 || h <= 0) return;
  const int64_t width = bmp.GetWidth(), height = bmp.GetHeight();
  // The 64-bit sum cannot overflow; x = -5 and w = 20 on a bitmap 10 wide fill columns 0 to 9.
  const int64_t left = std::clamp<int64_t>(x, 0, width), right = std::clamp<int64_t>(int64_t{x} + w, 0, width);
  const int64_t top = std::clamp<int64_t>(y, 0, height), bottom = std::clamp<int64_t>(int64_t{y} + h, 0, height);
  if (left >= right || top >= bottom) return;
  uint8_t* base = bmp.GetData();  // pending cairo drawing flushed
  for (int64_t row = top; row < bottom; ++row) {
    uint32_t* pixels = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(row) * bmp.GetRowBytes());
    std::fill(pixels + left, pixels + right, colour);
  }
  bmp.MarkDirty();
}
