#pragma once
// The ten bitmap fonts of the skin: their metrics (the toolkit's table, GsvSkinFontMetrics.h) and
// how their glyph strips are rendered.
// Constant data; any thread may read it.
#include <array>
#include <span>
#include <string_view>

namespace plimb2::skin {

enum class FontFace { Regular, Bold };

struct BitmapFontSpec {
  std::string_view name;      // also the strip image's name
  int cellHeight;             // height of one glyph row of the strip
  int textHeight;             // height controls centre text on
  std::array<int, 128> advance;
  std::array<int, 128> drawWidth;
  FontFace face;              // DejaVu Sans or DejaVu Sans Bold
  int pixelSize;              // em size in pixels the glyphs are rendered at
  int baseline;               // y of the baseline inside a cell
  bool shadow;                // black shadow one pixel right and down
};

// The fonts in registry order.
std::span<const BitmapFontSpec> BitmapFonts();
// The font of that name, or null.
const BitmapFontSpec* FindBitmapFont(std::string_view name);

// Codes with drawn glyphs besides 33..126: notes (32nd, 16th, 8th, quarter, half, whole) and a
// sixteenth rest.
inline constexpr int kFirstNoteCode = 0x19;
inline constexpr int kLastNoteCode = 0x1E;
inline constexpr int kRestCode = 0x1F;

}  // namespace plimb2::skin
