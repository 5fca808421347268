/*
 * Joins the toolkit's font metrics with the rendering settings kept here into one list of
 * BitmapFontSpec. MakeFonts pairs the two tables by index, which holds because SameOrder compares
 * their names at compile time. BitmapFonts builds the list on first use, and FindBitmapFont
 * searches it by name.
 */
#include "resources/FontTable.h"

#include <vector>

#include "toolkit/GsvSkinFontMetrics.h"

namespace plimb2::skin {
namespace {

// How each font's glyphs are rendered, in the order of the toolkit's metric table.
struct Rendering {
  std::string_view name;
  FontFace face;
  int pixelSize;
  int baseline;
  bool shadow;
};

constexpr Rendering kRenderings[kGsvSkinFontCount] = {
    {"TextW4H9", FontFace::Regular, 11, 9, false},
    {"FontGeneva9", FontFace::Regular, 9, 8, false},
    {"FontGeneva9ForControls", FontFace::Regular, 9, 8, false},
    {"FontGeneva10", FontFace::Regular, 10, 9, false},
    {"FontGeneva10ForLabel", FontFace::Regular, 10, 9, false},
    {"FontHelvB11", FontFace::Bold, 11, 9, false},
    {"FontHelvB11_Shadow", FontFace::Bold, 11, 9, true},
    {"FontArialB12", FontFace::Bold, 12, 10, false},
    {"FontMiniMoji5", FontFace::Regular, 5, 5, false},
    {"FontHelvB6_Shadow", FontFace::Bold, 6, 6, true},
};

// A font added, renamed or moved in one table alone stops the build, instead of pairing metrics
// with another font's glyphs. A rendering left out at the end has an empty name and so fails to
// match too.
consteval bool SameOrder() {
  for (int i = 0; i < kGsvSkinFontCount; ++i)
    if (kRenderings[i].name != std::string_view(kGsvSkinFontTable[i].name)) return false;
  return true;
}
static_assert(SameOrder(), "every font of the metric table needs its rendering, in the same order");

std::array<int, 128> ToArray(const int32_t (&table)[CGsvBitmapFont::kCodes]) {
  std::array<int, 128> out{};
  for (int c = 0; c < CGsvBitmapFont::kCodes; ++c) out[c] = table[c];
  return out;
}

std::vector<BitmapFontSpec> MakeFonts() {
  std::vector<BitmapFontSpec> fonts;
  for (int i = 0; i < kGsvSkinFontCount; ++i) {
    const CGsvBitmapFont& m = kGsvSkinFontTable[i].metrics;
    const Rendering& r = kRenderings[i];
    fonts.push_back({r.name, m.cellHeight, m.textHeight, ToArray(m.advance), ToArray(m.drawWidth), r.face, r.pixelSize,
                     r.baseline, r.shadow});
  }
  return fonts;
}

}  // namespace

std::span<const BitmapFontSpec> BitmapFonts() {
  // Initialisation of a local static is thread-safe, so any thread may make the first call. The
  // list never changes afterwards, so pointers from FindBitmapFont stay valid.
  static const std::vector<BitmapFontSpec> fonts = MakeFonts();
  return fonts;
}

const BitmapFontSpec* FindBitmapFont(std::string_view name) {
  for (const BitmapFontSpec& f : BitmapFonts())
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace plimb2::skin
