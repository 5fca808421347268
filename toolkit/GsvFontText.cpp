// Text drawing of the offscreen context with bitmap fonts.
#include <cstring>

#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvOffscreenContext.h"

void CGsvOffscreenContext::DrawFontText(int x, int y, const char* text, int maxWidth, const CGsvBitmapFont* font,
                                        uint32_t colour, bool tabs) {
  if (!text || !font || !font->strip || !font->strip->HasPixels() || font->cellHeight <= 0) return;
  CGsvBmp glyph;
  if (!glyph.Create(font->strip->GetWidth(), font->cellHeight)) return;
  int remaining = maxWidth;
  for (; *text; ++text) {
    const unsigned char c = CGsvBitmapFont::Code(*text);
    if (c == '\r') {
      if (tabs) {
        // Moves to the next multiple of 40 in the context's own x, not counted from the text's
        // start: x 50 goes to 80, and x 80 a full step to 120.
        const int t = 40 - (x % 40);
        remaining -= t;
        x += t;
      }
      continue;
    }
    // The strip stacks its cells downwards, one per code: with a cellHeight of 12, code 65 starts
    // at row 780.
    glyph.Tint(colour, font->strip, 0, c * font->cellHeight);
    // The last glyph is cut, not left out: with maxWidth 20 and advances of 8, the third is drawn
    // at most 4 wide.
    DrawBitmap(x, y, std::min(font->drawWidth[c], remaining), font->cellHeight, &glyph, 0, 0);
    remaining -= font->advance[c];
    if (remaining <= 0) break;
    x += font->advance[c];
  }
}

void CGsvOffscreenContext::DrawFixedFontText(int x, int y, const char* text, int maxChars, const CGsvBmp* strip,
                                             int cellWidth, int cellHeight) {
  if (!text || !strip || !strip->HasPixels()) return;
  if (cellWidth == 0) cellWidth = strip->GetWidth();
  if (cellHeight == 0) cellHeight = strip->GetHeight() / CGsvBitmapFont::kCodes;
  // The count is tested before the character, so text of maxChars characters needs no terminator.
  for (int i = 0; i < maxChars && text[i]; ++i) {
    DrawBitmap(x, y, cellWidth, cellHeight, strip, 0, cellHeight * CGsvBitmapFont::Code(text[i]));
    x += cellWidth;
  }
}
