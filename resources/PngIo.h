#pragma once
// Straight-alpha RGBA images and their PNG files (libpng). Any thread; no shared state.
#include <cstdint>
#include <string>
#include <vector>

namespace plimb2::skin {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A (not premultiplied)

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads any PNG libpng decodes, as 8-bit RGBA; false with a message when it cannot.
bool ReadPng(const std::string& path, RgbaImage* out, std::string* error);
// Writes an 8-bit RGBA PNG, its rows unfiltered and deflated at the highest level (the fastest to
// decode of the encodings tried, and the smallest for the skin); false with a message when it
// cannot.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error);

}  // namespace plimb2::skin
