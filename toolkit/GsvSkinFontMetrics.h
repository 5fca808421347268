#pragma once
// The metric tables of the skin's ten fonts: the one source for the toolkit's font registry and
// for the skin generator that draws the strips (resources/). Constant data, header only, so the
// generator needs no toolkit library. The advances of the printable codes, 32 (space) to 126 (~),
// are written one number per code; runs of equal values set the other codes.
#include "toolkit/GsvBitmapFont.h"

namespace gsv_skin_fonts {

inline constexpr int kPrintableFirst = 32;
inline constexpr int kPrintableCount = 95;

// Counts the numbers of a printable-code list at compile time.
consteval int CountNumbers(const char* s) {
  int count = 0;
  bool inNumber = false;
  for (; *s; ++s) {
    const bool digit = *s >= '0' && *s <= '9';
    if (digit && !inNumber) ++count;
    inNumber = digit;
  }
  return count;
}

constexpr void ParsePrintable(const char* s, int32_t (&out)[CGsvBitmapFont::kCodes]) {
  int code = kPrintableFirst;
  int value = -1;
  for (;; ++s) {
    if (*s >= '0' && *s <= '9') {
      value = (value < 0 ? 0 : value * 10) + (*s - '0');
    } else {
      if (value >= 0) out[code++] = value;
      value = -1;
      if (!*s) break;
    }
  }
}

struct Run {
  int first, last, value;
};

enum class DrawWidth { kAdvance, kConstant11, kOwnTable };

struct FontSpec {
  const char* name;
  int cellHeight;
  int textHeight;
  const char* printable;  // advances of codes 32 to 126, or null: runs only
  Run runs[6];            // applied after printable; value 0 ends the list
  DrawWidth drawWidth;
  const char* printableDrawWidth;  // with kOwnTable: draw widths of 32 to 126
};

// A list of other than 95 numbers does not compile.
consteval const char* Checked(const char* list) {
  return CountNumbers(list) == kPrintableCount ? list : throw "a printable-code list needs 95 numbers";
}

inline constexpr const char* kGeneva9 = Checked(
    "3 2 4 6 6 9 8 2 4 4 6 6 3 6 2 5 6 6 6 6 6 6 6 6 "
    "6 6 2 3 4 6 4 5 8 6 6 6 6 5 5 6 6 2 6 6 5 8 6 6 "
    "6 6 6 6 6 6 6 8 6 6 5 3 5 3 4 7 3 5 5 5 5 5 5 5 "
    "5 3 4 5 3 8 5 5 5 5 5 5 4 5 6 8 6 5 5 4 2 4 6");
inline constexpr const char* kGeneva10 = Checked(
    "4 2 4 6 6 8 7 2 4 4 6 6 3 6 2 5 6 6 6 6 6 6 6 6 "
    "6 6 2 2 4 6 4 6 7 6 6 6 6 6 6 6 6 2 6 6 4 8 6 6 "
    "6 6 6 6 6 6 6 10 6 6 6 3 4 3 4 8 3 5 5 5 5 5 5 5 "
    "5 3 4 5 3 8 5 5 5 5 5 5 4 5 6 8 6 5 5 4 2 4 7");
inline constexpr const char* kHelvB11 = Checked(
    "3 3 6 7 6 9 8 3 4 4 4 6 3 4 3 3 6 6 6 6 6 6 6 6 "
    "6 6 3 3 7 7 7 6 10 8 8 8 8 7 7 8 7 3 6 7 7 10 9 9 "
    "7 9 8 8 7 7 8 11 7 9 7 4 4 4 6 7 4 6 7 6 7 7 5 7 "
    "6 3 4 6 3 9 6 7 7 7 5 6 5 6 8 10 6 8 6 5 2 5 8");
inline constexpr const char* kArialB12 = Checked(
    "3 3 6 7 6 9 9 3 4 4 5 7 3 4 3 4 7 7 7 7 7 7 7 7 "
    "7 7 3 3 7 7 7 7 12 8 8 8 8 7 7 8 8 3 7 8 7 10 8 9 "
    "8 9 9 8 7 8 10 14 8 9 7 4 4 4 7 8 6 7 7 7 7 7 5 7 "
    "7 3 4 7 3 11 7 7 7 7 5 7 4 7 8 10 7 8 6 6 2 6 7");
inline constexpr const char* kMiniMoji5 = Checked(
    "2 2 4 6 4 4 4 3 3 3 4 4 3 4 2 3 4 4 4 4 4 4 4 4 "
    "4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 2 3 5 4 6 5 4 "
    "4 5 4 4 4 4 4 6 4 4 4 4 4 4 4 4 4 4 4 3 4 4 3 4 "
    "4 2 3 4 2 6 4 4 4 4 3 4 3 4 3 6 4 4 4 4 4 4 4");
inline constexpr const char* kHelvB6Shadow = Checked(
    "2 2 4 4 4 7 6 2 3 3 3 3 2 4 2 4 4 4 4 4 4 4 4 4 "
    "4 4 2 2 4 4 4 4 7 4 4 4 5 4 4 4 4 2 4 4 4 6 5 4 "
    "4 4 4 4 4 4 4 6 4 4 4 2 4 2 4 5 2 4 4 4 4 4 3 4 "
    "4 2 3 4 2 6 4 4 4 4 3 4 3 4 4 6 4 4 4 3 2 3 5");
inline constexpr const char* kHelvB6ShadowDraw = Checked(
    "2 3 4 6 6 8 6 5 4 4 4 5 3 4 3 4 6 6 6 6 6 6 6 6 "
    "6 6 3 3 6 6 6 5 8 6 6 6 6 5 5 6 5 4 5 6 5 7 6 6 "
    "6 6 6 6 6 6 6 8 6 6 6 4 4 4 6 6 3 5 5 4 5 6 4 5 "
    "4 3 4 5 3 7 4 6 5 5 4 4 4 5 5 6 4 5 4 4 2 6 5");

inline constexpr FontSpec kSpecs[kGsvSkinFontCount] = {
    {"TextW4H9", 10, 10, nullptr, {{0, 127, 5}, {46, 46, 2}}, DrawWidth::kAdvance, nullptr},
    {"FontGeneva9",
     10,
     8,
     kGeneva9,
     {{0, 1, 1}, {2, 22, 10}, {23, 23, 7}, {24, 24, 5}, {25, 31, 7}, {127, 127, 9}},
     DrawWidth::kAdvance,
     nullptr},
    {"FontGeneva9ForControls",
     10,
     10,
     kGeneva9,
     {{0, 1, 1}, {2, 22, 10}, {23, 23, 7}, {24, 24, 5}, {25, 31, 7}, {127, 127, 9}},
     DrawWidth::kAdvance,
     nullptr},
    {"FontGeneva10", 11, 9, kGeneva10, {{0, 31, 10}, {127, 127, 9}}, DrawWidth::kAdvance, nullptr},
    {"FontGeneva10ForLabel", 11, 9, kGeneva10, {{0, 31, 10}, {127, 127, 9}}, DrawWidth::kAdvance, nullptr},
    {"FontHelvB11", 12, 9, kHelvB11, {{0, 31, 11}, {127, 127, 8}}, DrawWidth::kAdvance, nullptr},
    {"FontHelvB11_Shadow",
     12,
     12,
     kHelvB11,
     {{0, 31, 11}, {127, 127, 8}, {77, 77, 8}, {78, 78, 7}, {114, 114, 4}},
     DrawWidth::kConstant11,
     nullptr},
    {"FontArialB12", 12, 10, kArialB12, {{0, 31, 12}, {127, 127, 9}}, DrawWidth::kAdvance, nullptr},
    {"FontMiniMoji5", 6, 6, kMiniMoji5, {{0, 31, 4}, {127, 127, 4}}, DrawWidth::kAdvance, nullptr},
    {"FontHelvB6_Shadow",
     9,
     9,
     kHelvB6Shadow,
     {{0, 31, 3}, {16, 16, 4}, {127, 127, 4}},
     DrawWidth::kOwnTable,
     kHelvB6ShadowDraw},
};

constexpr GsvFontDescription Build(const FontSpec& spec) {
  GsvFontDescription d{spec.name, {}};
  CGsvBitmapFont& f = d.metrics;
  f.cellHeight = spec.cellHeight;
  f.textHeight = spec.textHeight;
  if (spec.printable) ParsePrintable(spec.printable, f.advance);
  for (const Run& run : spec.runs)
    if (run.value != 0)
      for (int c = run.first; c <= run.last; ++c) f.advance[c] = run.value;
  for (int c = 0; c < CGsvBitmapFont::kCodes; ++c)
    f.drawWidth[c] = spec.drawWidth == DrawWidth::kConstant11 ? 11 : f.advance[c];
  if (spec.drawWidth == DrawWidth::kOwnTable) ParsePrintable(spec.printableDrawWidth, f.drawWidth);
  return d;
}

inline constexpr GsvFontDescription kFonts[kGsvSkinFontCount] = {
    Build(kSpecs[0]), Build(kSpecs[1]), Build(kSpecs[2]), Build(kSpecs[3]), Build(kSpecs[4]),
    Build(kSpecs[5]), Build(kSpecs[6]), Build(kSpecs[7]), Build(kSpecs[8]), Build(kSpecs[9]),
};

}  // namespace gsv_skin_fonts

// The ten fonts in registry order (strips null).
inline constexpr const GsvFontDescription (&kGsvSkinFontTable)[kGsvSkinFontCount] = gsv_skin_fonts::kFonts;
