// PNG decoding of untrusted bytes, and drawing what decoded: a failure is clean, a success gives
// a bitmap of its stated size that the draw operations handle.
#include <cstddef>
#include <cstdint>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CGsvBmp bmp;
  if (!bmp.LoadPNGFromMemory(data, size)) {
    if (bmp.HasPixels() || bmp.GetWidth() != 0) __builtin_trap();
    return 0;
  }
  if (!bmp.HasPixels() || bmp.GetRowBytes() != bmp.GetWidth() * 4) __builtin_trap();
  CGsvOffscreenContext ctx(8, 8);
  ctx.DrawBitmap(-2, -2, bmp.GetWidth(), bmp.GetHeight(), &bmp, 0, 0);
  ctx.DrawBitmapAlpha(3, 3, 8, 8, &bmp, 0.5f, 1, 1);
  ctx.DrawBitmapLighten(0, 0, 8, 8, &bmp, -1, -1);
  ctx.DrawImage(1, 1, 6, 6, &bmp, 0, 0);
  CGsvBmp glyph;
  glyph.Create(4, 4);
  glyph.Tint(0xFFC9CDD3, &bmp, bmp.GetWidth() - 2, bmp.GetHeight() - 2);
  return 0;
}
