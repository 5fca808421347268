#pragma once
// Capitals and digits five pixels high, drawn pixel for pixel: the labels of badges too small for
// a rendered face to stay sharp (three letters in 14 pixels).
#include <cairo.h>

#include <string>

#include "resources/skingen/Palette.h"

namespace plimb2::skin {

// Width of a one-line text in pixel letters (one blank column between letters); -1 when a
// character has no pixel letter.
int PixelTextWidth(const std::string& text);
// Draws the text centred in a w x h box at the origin of cr, in whole pixels; false (nothing
// drawn) when a character has no pixel letter or the text is wider than w.
bool DrawPixelText(cairo_t* cr, double w, double h, const std::string& text, Colour colour);

}  // namespace plimb2::skin
