#pragma once
// Small helpers for pixel tests: pixel words from bytes and bitmaps filled from tables.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/GsvBmp.h"

namespace toolkit_test {

// A pixel word from its memory bytes: byte 0 first.
constexpr uint32_t Bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return static_cast<uint32_t>(b3) << 24 | static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b1) << 8 | b0;
}

inline uint32_t PixelAt(const CGsvBmp& bmp, int x, int y) { return bmp.Row(y)[x]; }

inline void SetPixel(CGsvBmp& bmp, int x, int y, uint32_t p) {
  bmp.Row(y)[x] = p;
  bmp.MarkDirty();
}

inline void Fill(CGsvBmp& bmp, uint32_t p) {
  for (int y = 0; y < bmp.GetHeight(); ++y)
    for (int x = 0; x < bmp.GetWidth(); ++x) bmp.Row(y)[x] = p;
  bmp.MarkDirty();
}

inline std::unique_ptr<CGsvBmp> MakeBitmap(int w, int h, uint32_t fill = 0) {
  auto bmp = std::make_unique<CGsvBmp>();
  bmp->Create(w, h);
  Fill(*bmp, fill);
  return bmp;
}

// Every pixel as one vector, rows from the top.
inline std::vector<uint32_t> Snapshot(const CGsvBmp& bmp) {
  std::vector<uint32_t> out;
  for (int y = 0; y < bmp.GetHeight(); ++y)
    for (int x = 0; x < bmp.GetWidth(); ++x) out.push_back(PixelAt(bmp, x, y));
  return out;
}

inline std::string Hex(uint32_t p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", p);
  return buf;
}

}  // namespace toolkit_test
