#pragma once
// Writes small PNG images in memory with libpng, for loader fixtures.
#include <cstdint>
#include <string>
#include <vector>

namespace toolkit_test {

struct PngSpec {
  int width = 1;
  int height = 1;
  int colourType = 6;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<uint8_t> samples;  // packed rows as they stand in the file (16-bit samples big-endian)
  std::vector<uint8_t> palette;  // r, g, b per entry
  std::vector<uint8_t> trns;     // palette alphas, or the grey/RGB key as 16-bit big-endian values
};

std::vector<uint8_t> WritePng(const PngSpec& spec);

// An 8-bit RGBA image from pixels given as r, g, b, a bytes per pixel.
std::vector<uint8_t> WriteRgbaPng(int width, int height, const std::vector<uint8_t>& rgba);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Sets the width and height of an encoded PNG's header and mends the header's CRC.
void PatchHeaderSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height);

}  // namespace toolkit_test
