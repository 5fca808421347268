#pragma once
#include <cstdint>

#include "toolkit/GsvGeometry.h"

class CGsvOffscreenContext;

// Four corner ticks of length pixels, one pixel wide, on the rectangle's inner edge.
void GraphCornerTicks(CGsvOffscreenContext* offscreen, const CGsvRect& frame, int length, uint32_t colour);
