#pragma once
#include <string>
#include <vector>

// The skin's images the editor's first open draws, in the order it asks for them: the bitmap
// fonts, then the front panel, its switches, knobs, keyboard and wheels, the main tab strips,
// and the program mode's first page, which the open shows in a model's first mode.
// The plug-in has them decoded ahead of the open; every other image is decoded when first drawn.
const std::vector<std::string>& FirstFrameImages();
