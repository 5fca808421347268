#pragma once
#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

namespace plimb2::x11 {

// Text in the system font (DejaVu Sans through fontconfig), drawn with cairo. None of this needs
// a display: the same calls lay out and draw into image surfaces.

enum class FontWeight { kRegular, kBold };

// Selects the system font at pixelSize, with slight hinting and greyscale anti-aliasing.
void UseSystemFont(cairo_t* cr, FontWeight weight, double pixelSize);

// Bytes as they were given, made drawable one character for one character: valid UTF-8 stays as
// it is, a byte that is not part of a valid sequence is taken as Latin-1, "\r\n" and "\r" become
// "\n", a tab becomes a space and any other control character U+FFFD.
std::string ToDisplayText(std::string_view bytes);

struct FontMetrics {
  double ascent;
  double descent;
  double lineHeight;
};
FontMetrics CurrentFontMetrics(cairo_t* cr);

// Advance width of one line of display text in the current font.
double TextWidth(cairo_t* cr, std::string_view utf8);

// The line itself when it fits maxWidth, else its longest prefix (whole characters) followed by
// an ellipsis that fits.
std::string Ellipsize(cairo_t* cr, std::string_view utf8, double maxWidth);

// Splits display text at "\n" and wraps each paragraph at spaces to maxWidth; a word wider than
// maxWidth is broken between characters. An empty paragraph stays as an empty line.
std::vector<std::string> WrapText(cairo_t* cr, std::string_view utf8, double maxWidth);

// Draws one line with its baseline at y.
void DrawTextLine(cairo_t* cr, double x, double baseline, std::string_view utf8);

}  // namespace plimb2::x11
