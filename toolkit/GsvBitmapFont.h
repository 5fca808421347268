#pragma once
#include <cstdint>
#include <string_view>

class CGsvBmp;

// A bitmap font: a strip of 128 glyph rows of cellHeight pixels (row c holds the glyph of code c,
// left-aligned at x 0) and its metrics. Codes of 128 and above are drawn and measured as
// kFallbackCode.
struct CGsvBitmapFont {
  static constexpr int kCodes = 128;
  static constexpr unsigned char kFallbackCode = '?';

  CGsvBmp* strip = nullptr;
  int32_t drawWidth[kCodes] = {};
  int32_t advance[kCodes] = {};
  int32_t cellHeight = 0;
  int32_t textHeight = 0;

  static unsigned char Code(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < kCodes ? u : kFallbackCode;
  }
};

// The sum of the advances of text's characters (a carriage return counts its own entry); 0
// without a font or text.
int GsvGetTextWidth(const CGsvBitmapFont* font, const char* text);

// The ten fonts of the skin, in the order the registry builds them; each strip is the skin image
// of the font's name. Their metric tables are constant.
struct GsvFontDescription {
  const char* name;
  CGsvBitmapFont metrics;  // strip null
};
const GsvFontDescription* GsvSkinFonts();
constexpr int kGsvSkinFontCount = 10;
