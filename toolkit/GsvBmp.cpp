#include "toolkit/GsvBmp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "toolkit/GsvPixelOps.h"

CGsvBmp::~CGsvBmp() { Release(); }

bool CGsvBmp::Create(int w, int h) {
  Release();
  width_ = w;
  height_ = h;
  rowBytes_ = (w > 0 && w <= INT32_MAX / 4) ? w * 4 : 0;
  if (w <= 0 || h <= 0 || rowBytes_ == 0 || cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != w * 4)
    return false;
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
  // cairo hands out image surfaces cleared; its large ones are fresh zero pages, so a fill here
  // would only fault every page in before the decoder or the first drawing writes it.
  surface_ = surface;
  cr_ = cr;
  MarkDirty();
  return true;
}

bool CGsvBmp::CreateOver(uint8_t* pixels, int w, int h) {
  Release();
  if (!pixels || w <= 0 || h <= 0 || w > INT32_MAX / 4 ||
      cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != w * 4)
    return false;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_create(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return false;
  }
  width_ = w;
  height_ = h;
  rowBytes_ = w * 4;
  surface_ = surface;
  cr_ = cr;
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
  uint8_t* dstBase = GetData();
  const uint8_t* srcBase = src->GetData();
  // The columns whose source lies inside src; every other pixel becomes 0.
  const int64_t firstCol = std::clamp<int64_t>(-int64_t{srcX}, 0, width_);
  const int64_t endCol = std::clamp<int64_t>(int64_t{src->width_} - srcX, firstCol, width_);
  for (int row = 0; row < height_; ++row) {
    uint32_t* d = reinterpret_cast<uint32_t*>(dstBase + static_cast<size_t>(row) * rowBytes_);
    const int64_t sy = int64_t{srcY} + row;
    if (sy < 0 || sy >= src->height_ || firstCol >= endCol) {
      std::memset(d, 0, static_cast<size_t>(rowBytes_));
      continue;
    }
    const uint32_t* s = reinterpret_cast<const uint32_t*>(srcBase + static_cast<size_t>(sy) * src->rowBytes_);
    std::fill(d, d + firstCol, 0u);
    gsv_pixels::TintRow(d + firstCol, s + (srcX + firstCol), static_cast<int>(endCol - firstCol), colour);
    std::fill(d + endCol, d + width_, 0u);
  }
  MarkDirty();
}
