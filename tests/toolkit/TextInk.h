#pragma once
// How far a text inks in a bitmap font, for the tests that check a title fits its room.
#include <algorithm>
#include <string>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"

namespace texttest {

// The columns a text inks: every glyph's advance but the last one's, then the last glyph's inked
// columns.
inline int InkWidth(const CGsvBitmapFont* font, const std::string& text) {
  if (text.empty() || !font->strip || !font->strip->HasPixels()) return GsvGetTextWidth(font, text.c_str());
  const unsigned char last = CGsvBitmapFont::Code(text.back());
  int ink = 0;
  for (int y = 0; y < font->cellHeight; ++y) {
    const uint32_t* row = font->strip->Row(last * font->cellHeight + y);
    for (int x = 0; x < std::min(font->drawWidth[last], font->strip->GetWidth()); ++x)
      if (row[x] >> 24) ink = std::max(ink, x + 1);
  }
  return GsvGetTextWidth(font, text.substr(0, text.size() - 1).c_str()) + ink;
}

}  // namespace texttest
