#include "toolkit/GsvPixelOps.h"

#include <algorithm>
#include <cmath>

namespace gsv_pixels {

namespace {

inline uint32_t BlendPixel(uint32_t s, uint32_t d, uint32_t a) {
  const uint32_t ws = a * 256 + 255;
  const uint32_t wd = 65535 - ws;
  uint32_t out = std::min(a + (d >> 24) + 1, 255u) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sk = (s >> shift) & 0xFF;
    const uint32_t dk = (d >> shift) & 0xFF;
    out |= (((sk * 256 + 255) * ws + (dk * 256 + 255) * wd) >> 24) << shift;
  }
  return out;
}

}  // namespace

void BlendRow(uint32_t* dst, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    const uint32_t a = s >> 24;
    // An opaque source pixel is copied exactly by the formula.
    dst[i] = a == 255 ? s : BlendPixel(s, dst[i], a);
  }
}

void BlendRowAlpha(uint32_t* dst, const uint32_t* src, int n, float alpha) {
  if (!(alpha > 0.0f)) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    const uint32_t a = static_cast<uint32_t>(static_cast<int>(static_cast<float>(s >> 24) * alpha));
    dst[i] = a == 255 ? (s | 0xFF000000u) : BlendPixel(s, dst[i], a);
  }
}

void LightenRow(uint32_t* dst, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    if ((s >> 24) == 0) continue;
    const uint32_t d = dst[i];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= std::max((s >> shift) & 0xFF, (d >> shift) & 0xFF) << shift;
    dst[i] = out;
  }
}

bool ClipBlit(BlitArea& area, int dstWidth, int dstHeight, int srcWidth, int srcHeight) {
  // 64-bit, so that no coordinate a caller passes can overflow.
  auto clip = [](int64_t& pos, int64_t& len, int64_t& srcPos, int64_t dstSize, int64_t srcSize) {
    if (pos < 0) {
      srcPos -= pos;
      len += pos;
      pos = 0;
    }
    if (srcPos < 0) {
      pos -= srcPos;
      len += srcPos;
      srcPos = 0;
    }
    len = std::min({len, dstSize - pos, srcSize - srcPos});
    return len > 0;
  };
  if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return false;
  int64_t x = area.x, w = area.w, sx = area.srcX;
  int64_t y = area.y, h = area.h, sy = area.srcY;
  if (!clip(x, w, sx, dstWidth, srcWidth) || !clip(y, h, sy, dstHeight, srcHeight)) return false;
  area = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), static_cast<int>(sx),
          static_cast<int>(sy)};
  return true;
}

}  // namespace gsv_pixels
