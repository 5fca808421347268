#pragma once
#include <cstdint>

// The software pixel operations of the offscreen context, over rows of pixel words with straight
// alpha. Pure functions; any thread.

namespace gsv_pixels {

// Blends n source pixels over n destination pixels: with a the source alpha, ws = a x 256 + 255
// and wd = 65535 - ws, colour byte k := ((s_k x 256 + 255) x ws + (d_k x 256 + 255) x wd) >> 24
// and alpha := min(a + d_alpha + 1, 255).
void BlendRow(uint32_t* dst, const uint32_t* src, int n);
// The same with a = (int)(source alpha x alpha), alpha clamped to 0..1 (NaN counts as 0).
void BlendRowAlpha(uint32_t* dst, const uint32_t* src, int n, float alpha);
// Where the source alpha is not 0, each of the four bytes becomes the larger of the two.
void LightenRow(uint32_t* dst, const uint32_t* src, int n);

// Straight alpha to cairo's premultiplied colour, each colour byte rounded to nearest.
void PremultiplyRow(uint32_t* dst, const uint32_t* src, int n);
// cairo's premultiplied colour back to straight alpha, each colour byte rounded to nearest and
// held to 255. dst may be src.
void UnpremultiplyRow(uint32_t* dst, const uint32_t* src, int n);
bool RowIsOpaque(const uint32_t* row, int n);
// Bytes R, G, B, A in memory (a decoded PNG row) to the pixel word's B, G, R, A, in place: bytes
// 0 and 2 of each of n pixels swap. Returns whether every pixel has alpha 255.
bool SwapRedBlueRow(uint32_t* row, int n);
// Each byte k of n pixels multiplied by byte k of colour and divided by 256.
void TintRow(uint32_t* dst, const uint32_t* src, int n, uint32_t colour);

// The area of a w x h copy from (srcX, srcY) of a SW x SH source to (x, y) of a DW x DH
// destination, clipped to both: first the destination's left, then the source's, then the
// right edges; the same for y. False when nothing is left.
struct BlitArea {
  int x, y, w, h, srcX, srcY;
};
bool ClipBlit(BlitArea& area, int dstWidth, int dstHeight, int srcWidth, int srcHeight);

}  // namespace gsv_pixels
