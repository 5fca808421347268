#pragma once
// Glyph strips of the bitmap fonts: 128 rows of the font's cell height, glyph c in row c,
// left-aligned, white with coverage alpha (a black shadow under the shadow fonts), every glyph
// inside its draw width.
#include <string>

#include "resources/FontTable.h"
#include "resources/PngIo.h"
#include "resources/skingen/Text.h"

namespace plimb2::skin {

// The strip of a font, stripWidth wide; false with a message when a glyph cannot be rendered.
bool RenderFontStrip(const BitmapFontSpec& font, int stripWidth, TextRenderer& text, RgbaImage* out,
                     std::string* error);

}  // namespace plimb2::skin
