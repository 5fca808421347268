#pragma once
#include <cstdint>

#include "toolkit/GsvGeometry.h"

class CGsvBmp;
class CGsvOffscreenContext;

// Painting helpers of the editor's controls, in the straight-alpha pixel convention of the
// toolkit's bitmaps (GsvControlPaint.h).
//
// Main thread only.

// The colour word with its alpha scaled by opacity (clamped to 0..1); the colour bits kept.
uint32_t XEDimmed(uint32_t colour, float opacity);

// Eight corner ticks of width 1 on the inner edge of rect, each length pixels long from its
// corner (the corner pixel shared), composited in colour.
void XEDrawCornerTicks(CGsvOffscreenContext* offscreen, const CGsvRect& rect, uint32_t colour, int length);
