#pragma once
// Texts shortened to the room a fixed-width field leaves them.
#include <functional>
#include <string>

struct CGsvBitmapFont;

// text as a field of room pixels shows it (width measures a text as it is drawn): as it is when it
// fits, else cut after a whole character and ended with "..", without blanks before the dots
// (empty where not even the dots fit). A text of dashes alone (the mark of no name) is cut to the
// dashes that fit, without dots.
std::string GsvFitTextWithDots(std::string text, int room, const std::function<int(const std::string&)>& width);

// The columns text takes when drawn in font without tabs: every character's advance but the
// last's, then the last's drawn width (a carriage return draws nothing and takes no room). 0
// without a font or text.
int GsvGetDrawnTextWidth(const CGsvBitmapFont* font, const std::string& text);

// GsvFitTextWithDots measured by GsvGetDrawnTextWidth in font; blanks at the end are dropped
// first, as they draw nothing.
std::string GsvFitTextToWidth(const CGsvBitmapFont* font, std::string text, int room);
