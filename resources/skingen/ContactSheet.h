#pragma once
// The contact sheet for review: every image of the manifest, read back from its PNG, with its
// name, size and frame count. Long strips are folded into columns of frames; font strips are
// shown as a 16 x 8 grid of glyph cells, enlarged.
#include <string>

#include "resources/Manifest.h"
#include "resources/skingen/Text.h"

namespace plimb2::skin {

// Reads "<dir>/<name>.png" for every entry and writes the sheet to sheetPath; false with a
// message when an image is missing or unreadable.
bool WriteContactSheet(const Manifest& m, const std::string& dir, TextRenderer& text,
                       const std::string& sheetPath, std::string* error);

}  // namespace plimb2::skin
