#pragma once
#include <cstdint>

class CGsvBmp;

// Sets every pixel of the w x h area at (x, y) of bmp, cut to the bitmap, to colour (straight
// alpha, not blended): a view's clear before it composes, without cairo's round trip through
// premultiplied pixels. Nothing without pixels.
void GsvFillBitmap(CGsvBmp& bmp, int x, int y, int w, int h, uint32_t colour);
