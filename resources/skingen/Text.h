#pragma once
// Text for the skin images and the glyphs of the bitmap fonts, rendered from DejaVu with FreeType
// (light hinting, grey coverage). One renderer per generator run; not thread-safe.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/FontTable.h"
#include "resources/skingen/Palette.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace plimb2::skin {

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;   // ink's left edge relative to the pen
  int top = 0;    // ink's top edge above the baseline
  int advance = 0;
  std::vector<uint8_t> coverage;  // width x height
};

struct TextStyle {
  FontFace face = FontFace::Regular;
  double pixelSize = 10;
  Colour colour = pal::kLabel;
  double condense = 1.0;  // horizontal scale, 1 = none
};

enum class Align { Left, Centre, Right };

class TextRenderer {
 public:
  TextRenderer() = default;
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Opens the regular and the bold face; false with a message when either cannot be loaded.
  bool Open(const std::string& regularPath, const std::string& boldPath, std::string* error);

  // One glyph's coverage at a pixel size, scaled horizontally by xScale.
  bool RenderGlyph(FontFace face, double pixelSize, uint32_t code, double xScale, GlyphBitmap* out);

  // Width of a one-line text in pixels.
  int Measure(const std::string& text, const TextStyle& style);
  // Draws a one-line text with its baseline at y into the target of cr (translation of cr's
  // matrix and its clip are honoured).
  void Draw(cairo_t* cr, double x, double baseline, const std::string& text, const TextStyle& style);
  // Draws text (lines split at '\n') centred in the box, or aligned left/right inside it.
  void DrawInBox(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                 const TextStyle& style, Align align = Align::Centre);

 private:
  FT_Face Face(FontFace f) const { return f == FontFace::Bold ? bold_ : regular_; }
  FT_Library library_ = nullptr;
  FT_Face regular_ = nullptr;
  FT_Face bold_ = nullptr;
};

}  // namespace plimb2::skin
