#pragma once
#include <cstdint>

#include "toolkit/GsvGeometry.h"

class CGsvBmp;
class CGsvOffscreenContext;

// Painting helpers of the toolkit's controls that keep an offscreen bitmap in its own pixel
// convention, straight alpha. cairo's primitives store premultiplied colour, which the window
// premultiplies again when it composes the layers: a partly transparent fill drawn with them
// comes out too dark on screen. These fills composite a colour word over the pixels as straight
// alpha (an opaque colour is stored as it is; a transparent one changes nothing), so what the
// window composes is the colour over what lay beneath.
//
// Main thread only.

// Pure pixel operation: colour (straight) over dst (straight), rounded to nearest.
uint32_t GsvOverStraight(uint32_t dst, uint32_t colour);

// The rectangle (clipped to the bitmap) with colour composited over it.
void GsvFillStraight(CGsvOffscreenContext* offscreen, const CGsvRect& rect, uint32_t colour);
// A one-pixel frame on the rectangle's inner edge.
void GsvFrameStraight(CGsvOffscreenContext* offscreen, const CGsvRect& rect, uint32_t colour);

// Clears rect, then copies the area of src at (srcX, srcY) into it, pixel for pixel (clipped to
// both bitmaps). Without src the rectangle is only cleared.
void GsvCopyArea(CGsvOffscreenContext* offscreen, const CGsvRect& rect, const CGsvBmp* src, int srcX, int srcY);
