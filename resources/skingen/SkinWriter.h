#pragma once
// Draws the images of the manifest and writes them as PNG files.
#include <string>

#include "resources/Manifest.h"
#include "resources/PngIo.h"
#include "resources/skingen/Text.h"

namespace plimb2::skin {

// The image of one entry; false with a message when the entry has no painter or a font has no
// metrics.
bool RenderEntry(const ManifestEntry& e, TextRenderer& text, RgbaImage* out, std::string* error);

// Writes "<name>.png" for every entry into dir (made when missing); each file is written beside
// its final name and renamed over it. PNG files in dir that the manifest does not name are
// removed. False with a message on the first failure.
bool WriteSkin(const Manifest& m, TextRenderer& text, const std::string& dir, std::string* error);

}  // namespace plimb2::skin
