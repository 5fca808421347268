#pragma once
// Previews for the contact sheet: the editor's front panel with a program page, and a dialog over
// it, composed from the drawn images at the root layer's and the pages' positions, with text in
// the drawn bitmap fonts (tinted as the editor tints them).
#include <string>

#include "resources/Manifest.h"
#include "resources/PngIo.h"

namespace plimb2::skin {

// The composed previews, stacked; false with a message when an image cannot be read.
bool RenderPreviews(const Manifest& m, const std::string& dir, RgbaImage* out, std::string* error);

}  // namespace plimb2::skin
