/*
 * Hands out the skin font table and measures text by adding up its characters' advances; null
 * gives 0.
 */
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvSkinFontMetrics.h"

const GsvFontDescription* GsvSkinFonts() { return kGsvSkinFontTable; }

int GsvGetTextWidth(const CGsvBitmapFont* font, const char* text) {
  if (!font || !text) return 0;
  int width = 0;
  for (; *text; ++text) width += font->advance[CGsvBitmapFont::Code(*text)];
  return width;
}
