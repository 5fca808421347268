#include "toolkit/GsvBmp.h"

#include <cstdint>
#include <cstring>

#include "toolkit/GsvColour.h"

CGsvBmp::~CGsvBmp() { Release(); }

bool CGsvBmp::Create(int w, int h) {
  Release();
  width_ = w;
  height_ = h;
  rowBytes_ = (w > 0 && w <= INT32_MAX / 4) ? w * 4 : 0;
  if (w <= 0 || h <= 0 || rowBytes_ == 0 || cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != w * 4) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_stride(surface) != w * 4) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return false;
  }
  surface_ = surface;
  cr_ = cr;
  std::memset(cairo_image_surface_get_data(surface_), 0, static_cast<size_t>(rowBytes_) * h);
  MarkDirty();
  return true;
}

void CGsvBmp::Release() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
  width_ = height_ = rowBytes_ = 0;
}

bool CGsvBmp::Reload(const char* name) {
  Release();
  return LoadPNG(name);
}

uint8_t* CGsvBmp::GetData() const {
  if (!surface_) return nullptr;
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

void CGsvBmp::MarkDirty() const {
  if (surface_) cairo_surface_mark_dirty(surface_);
}

void CGsvBmp::Tint(uint32_t colour, const CGsvBmp* src, int srcX, int srcY) {
  if (!src || !HasPixels() || !src->HasPixels()) return;
  const uint32_t c0 = GsvColourByte(colour, 0), c1 = GsvColourByte(colour, 1);
  const uint32_t c2 = GsvColourByte(colour, 2), c3 = GsvColourByte(colour, 3);
  for (int row = 0; row < height_; ++row) {
    uint32_t* d = Row(row);
    const int64_t sy = int64_t{srcY} + row;
    if (sy < 0 || sy >= src->height_) {
      std::memset(d, 0, static_cast<size_t>(rowBytes_));
      continue;
    }
    const uint32_t* s = src->Row(static_cast<int>(sy));
    for (int col = 0; col < width_; ++col) {
      const int64_t sx = int64_t{srcX} + col;
      if (sx < 0 || sx >= src->width_) {
        d[col] = 0;
        continue;
      }
      const uint32_t p = s[sx];
      d[col] = ((c0 * (p & 0xFF)) >> 8) | ((c1 * ((p >> 8) & 0xFF)) >> 8) << 8 |
               ((c2 * ((p >> 16) & 0xFF)) >> 8) << 16 | ((c3 * (p >> 24)) >> 8) << 24;
    }
  }
  MarkDirty();
}
