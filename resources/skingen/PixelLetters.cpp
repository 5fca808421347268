/*
 * Draws short labels from a built-in table of letter bitmaps, one filled unit square for each
 * inked pixel. PixelTextWidth measures a text and vets its characters in the same pass;
 * DrawPixelText calls it first, so its own loop can use the result of Find without a null test.
 */
#include "resources/skingen/PixelLetters.h"

#include <cmath>
#include <cstring>

#include "resources/skingen/Canvas.h"

namespace plimb2::skin {
namespace {

constexpr int kRows = 5;

struct PixelLetter {
  char code;
  const char* rows[kRows];  // '#' inked; every row as wide as the letter
};

constexpr PixelLetter kLetters[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},   {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},   {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},   {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},   {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},   {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},   {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},   {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},   {'2', {"##.", "..#", ".#.", "#..", "###"}},
};

// Exact match, so lower case, blanks and letters not in the table give null.
const PixelLetter* Find(char c) {
  for (const PixelLetter& l : kLetters)
    if (l.code == c) return &l;
  return nullptr;
}

}  // namespace

int PixelTextWidth(const std::string& text) {
  int width = 0;
  for (char c : text) {
    const PixelLetter* l = Find(c);
    if (!l) return -1;
    // The blank column is counted before each letter but the first: "MFX" is 5 + 1 + 3 + 1 + 3 =
    // 13.
    width += static_cast<int>(std::strlen(l->rows[0])) + (width > 0 ? 1 : 0);
  }
  return width;
}

bool DrawPixelText(cairo_t* cr, double w, double h, const std::string& text, Colour colour) {
  const int width = PixelTextWidth(text);
  if (width < 0 || width > w) return false;
  // Rounding down keeps the squares on whole pixels: 11 pixels of text in a box of 14 start at x =
  // 1, with the odd pixel left over on the right.
  int x = static_cast<int>(std::floor((w - width) / 2));
  const int top = static_cast<int>(std::floor((h - kRows) / 2));
  SetColour(cr, colour);
  for (char c : text) {
    const PixelLetter* l = Find(c);
    const int lw = static_cast<int>(std::strlen(l->rows[0]));
    for (int y = 0; y < kRows; ++y)
      for (int i = 0; i < lw; ++i)
        if (l->rows[y][i] == '#') cairo_rectangle(cr, x + i, top + y, 1, 1);
    x += lw + 1;
  }
  // One fill for all squares gathered in the path, so cr should arrive without a pending path of
  // its own.
  cairo_fill(cr);
  return true;
}

}  // namespace plimb2::skin
