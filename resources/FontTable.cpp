#include "resources/FontTable.h"

#include <vector>

namespace plimb2::skin {
namespace {

using Row = std::array<int, 95>;  // codes 32 to 126

struct Ranges {
  int low;         // codes 0..31 unless listed below
  int code127;
  std::vector<std::pair<int, int>> exceptions;  // {code, advance} among 0..31
};

std::array<int, 128> Table(const Row& printable, const Ranges& r) {
  std::array<int, 128> t{};
  for (int c = 0; c < 32; ++c) t[c] = r.low;
  for (auto [code, value] : r.exceptions) t[code] = value;
  for (int c = 32; c < 127; ++c) t[c] = printable[c - 32];
  t[127] = r.code127;
  return t;
}

std::array<int, 128> Filled(int value) {
  std::array<int, 128> t{};
  t.fill(value);
  return t;
}

// Advances of codes 32 to 126, as printed.
constexpr Row kGeneva9 = {3, 2, 4, 6, 6, 9, 8, 2, 4, 4, 6, 6, 3, 6, 2, 5, 6, 6, 6, 6, 6, 6, 6, 6,
                          6, 6, 2, 3, 4, 6, 4, 5, 8, 6, 6, 6, 6, 5, 5, 6, 6, 2, 6, 6, 5, 8, 6, 6,
                          6, 6, 6, 6, 6, 6, 6, 8, 6, 6, 5, 3, 5, 3, 4, 7, 3, 5, 5, 5, 5, 5, 5, 5,
                          5, 3, 4, 5, 3, 8, 5, 5, 5, 5, 5, 5, 4, 5, 6, 8, 6, 5, 5, 4, 2, 4, 6};
constexpr Row kGeneva10 = {4, 2, 4, 6, 6, 8, 7, 2, 4, 4, 6, 6, 3, 6, 2, 5, 6, 6, 6, 6, 6, 6, 6, 6,
                           6, 6, 2, 2, 4, 6, 4, 6, 7, 6, 6, 6, 6, 6, 6, 6, 6, 2, 6, 6, 4, 8, 6, 6,
                           6, 6, 6, 6, 6, 6, 6, 10, 6, 6, 6, 3, 4, 3, 4, 8, 3, 5, 5, 5, 5, 5, 5, 5,
                           5, 3, 4, 5, 3, 8, 5, 5, 5, 5, 5, 5, 4, 5, 6, 8, 6, 5, 5, 4, 2, 4, 7};
constexpr Row kHelvB11 = {3, 3, 6, 7, 6, 9, 8, 3, 4, 4, 4, 6, 3, 4, 3, 3, 6, 6, 6, 6, 6, 6, 6, 6,
                          6, 6, 3, 3, 7, 7, 7, 6, 10, 8, 8, 8, 8, 7, 7, 8, 7, 3, 6, 7, 7, 10, 9, 9,
                          7, 9, 8, 8, 7, 7, 8, 11, 7, 9, 7, 4, 4, 4, 6, 7, 4, 6, 7, 6, 7, 7, 5, 7,
                          6, 3, 4, 6, 3, 9, 6, 7, 7, 7, 5, 6, 5, 6, 8, 10, 6, 8, 6, 5, 2, 5, 8};
constexpr Row kArialB12 = {3, 3, 6, 7, 6, 9, 9, 3, 4, 4, 5, 7, 3, 4, 3, 4, 7, 7, 7, 7, 7, 7, 7, 7,
                           7, 7, 3, 3, 7, 7, 7, 7, 12, 8, 8, 8, 8, 7, 7, 8, 8, 3, 7, 8, 7, 10, 8, 9,
                           8, 9, 9, 8, 7, 8, 10, 14, 8, 9, 7, 4, 4, 4, 7, 8, 6, 7, 7, 7, 7, 7, 5, 7,
                           7, 3, 4, 7, 3, 11, 7, 7, 7, 7, 5, 7, 4, 7, 8, 10, 7, 8, 6, 6, 2, 6, 7};
constexpr Row kMiniMoji5 = {2, 2, 4, 6, 4, 4, 4, 3, 3, 3, 4, 4, 3, 4, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                            4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 3, 5, 4, 6, 5, 4,
                            4, 5, 4, 4, 4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 4, 4, 3, 4,
                            4, 2, 3, 4, 2, 6, 4, 4, 4, 4, 3, 4, 3, 4, 3, 6, 4, 4, 4, 4, 4, 4, 4};
constexpr Row kHelvB6 = {2, 2, 4, 4, 4, 7, 6, 2, 3, 3, 3, 3, 2, 4, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                         4, 4, 2, 2, 4, 4, 4, 4, 7, 4, 4, 4, 5, 4, 4, 4, 4, 2, 4, 4, 4, 6, 5, 4,
                         4, 4, 4, 4, 4, 4, 4, 6, 4, 4, 4, 2, 4, 2, 4, 5, 2, 4, 4, 4, 4, 4, 3, 4,
                         4, 2, 3, 4, 2, 6, 4, 4, 4, 4, 3, 4, 3, 4, 4, 6, 4, 4, 4, 3, 2, 3, 5};
constexpr Row kHelvB6DrawWidth = {2, 3, 4, 6, 6, 8, 6, 5, 4, 4, 4, 5, 3, 4, 3, 4, 6, 6, 6, 6, 6, 6,
                                  6, 6, 6, 6, 3, 3, 6, 6, 6, 5, 8, 6, 6, 6, 6, 5, 5, 6, 5, 4, 5, 6,
                                  5, 7, 6, 6, 6, 6, 6, 6, 6, 6, 6, 8, 6, 6, 6, 4, 4, 4, 6, 6, 3, 5,
                                  5, 4, 5, 6, 4, 5, 4, 3, 4, 5, 3, 7, 4, 6, 5, 5, 4, 4, 4, 5, 5, 6,
                                  4, 5, 4, 4, 2, 6, 5};

std::array<int, 128> TextW4H9Advance() {
  std::array<int, 128> t = Filled(5);
  t['.'] = 2;
  return t;
}

std::array<int, 128> Geneva9Advance() {
  std::array<int, 128> t = Table(kGeneva9, {10, 9, {{0, 1}, {1, 1}}});
  t[23] = 7;
  t[24] = 5;
  for (int c = 25; c < 32; ++c) t[c] = 7;
  return t;
}

std::array<int, 128> HelvB11ShadowAdvance() {
  std::array<int, 128> t = Table(kHelvB11, {11, 8, {}});
  t['M'] = 8;
  t['N'] = 7;
  t['r'] = 4;
  return t;
}

std::array<int, 128> HelvB6DrawWidth(const std::array<int, 128>& advance) {
  std::array<int, 128> t = advance;
  for (int c = 32; c < 127; ++c) t[c] = kHelvB6DrawWidth[c - 32];
  return t;
}

std::vector<BitmapFontSpec> MakeFonts() {
  const auto textW4H9 = TextW4H9Advance();
  const auto geneva9 = Geneva9Advance();
  const auto geneva10 = Table(kGeneva10, {10, 9, {}});
  const auto helvB11 = Table(kHelvB11, {11, 8, {}});
  const auto helvB11Shadow = HelvB11ShadowAdvance();
  const auto arialB12 = Table(kArialB12, {12, 9, {}});
  const auto miniMoji5 = Table(kMiniMoji5, {4, 4, {}});
  const auto helvB6 = Table(kHelvB6, {3, 4, {{16, 4}}});
  using F = FontFace;
  // name, cell, text, advance, drawWidth, face, pixel size, baseline, shadow
  return {
      {"TextW4H9", 10, 10, textW4H9, textW4H9, F::Regular, 11, 9, false},
      {"FontGeneva9", 10, 8, geneva9, geneva9, F::Regular, 9, 8, false},
      {"FontGeneva9ForControls", 10, 10, geneva9, geneva9, F::Regular, 9, 8, false},
      {"FontGeneva10", 11, 9, geneva10, geneva10, F::Regular, 10, 9, false},
      {"FontGeneva10ForLabel", 11, 9, geneva10, geneva10, F::Regular, 10, 9, false},
      {"FontHelvB11", 12, 9, helvB11, helvB11, F::Bold, 11, 9, false},
      {"FontHelvB11_Shadow", 12, 12, helvB11Shadow, Filled(11), F::Bold, 11, 9, true},
      {"FontArialB12", 12, 10, arialB12, arialB12, F::Bold, 12, 10, false},
      {"FontMiniMoji5", 6, 6, miniMoji5, miniMoji5, F::Regular, 5, 5, false},
      {"FontHelvB6_Shadow", 9, 9, helvB6, HelvB6DrawWidth(helvB6), F::Bold, 6, 6, true},
  };
}

}  // namespace

std::span<const BitmapFontSpec> BitmapFonts() {
  static const std::vector<BitmapFontSpec> fonts = MakeFonts();
  return fonts;
}

const BitmapFontSpec* FindBitmapFont(std::string_view name) {
  for (const BitmapFontSpec& f : BitmapFonts())
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace plimb2::skin
