#include "toolkit/GsvBmp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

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

namespace {

size_t PageRounded(size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// Maps the shared pages for reading in one call, instead of one fault for each page as it is first
// read (each costly on a virtual machine); a page is still copied when first written. Nothing where
// the kernel cannot.
void MapReadable(void* pixels, size_t bytes) {
#ifdef MADV_POPULATE_READ
  madvise(pixels, bytes, MADV_POPULATE_READ);
#else
  (void)pixels;
  (void)bytes;
#endif
}

// The same for pages about to be written: each is made (or copied) now.
void MapWritable(void* pixels, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  madvise(pixels, bytes, MADV_POPULATE_WRITE);
#else
  (void)pixels;
  (void)bytes;
#endif
}

// Whether w x h pixels fit the rows cairo makes for them.
bool FitsCairo(int w, int h) {
  return w > 0 && h > 0 && w <= INT32_MAX / 4 && cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) == w * 4;
}

}  // namespace

bool CGsvBmp::CreateOver(uint8_t* pixels, int w, int h) {
  Release();
  return pixels && FitsCairo(w, h) && WrapPixels(pixels, w, h);
}

bool CGsvBmp::WrapPixels(uint8_t* pixels, int w, int h) {
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? cairo_create(surface) : nullptr;
  if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    if (cr) cairo_destroy(cr);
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

bool CGsvBmp::WrapMapping(void* pixels, size_t bytes, int w, int h) {
  if (!WrapPixels(static_cast<uint8_t*>(pixels), w, h)) return false;
  mapping_ = pixels;
  mappingBytes_ = bytes;
  return true;
}

bool CGsvBmp::CreateShareable(int w, int h) {
  Release();
  if (!FitsCairo(w, h)) return Create(w, h);
  const size_t bytes = PageRounded(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
  const int fd = memfd_create("plimb2-image", MFD_CLOEXEC);
  if (fd < 0) return Create(w, h);
  void* pixels = ftruncate(fd, static_cast<off_t>(bytes)) == 0
                     ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
  if (pixels == MAP_FAILED || !WrapMapping(pixels, bytes, w, h)) {
    if (pixels != MAP_FAILED) munmap(pixels, bytes);
    close(fd);
    return Create(w, h);
  }
  static std::atomic<uint64_t> lastId{0};
  fd_ = fd;
  shareId_ = ++lastId;
  return true;
}

void CGsvBmp::SealShareable() {
  if (fd_ < 0 || sealed_) return;
  cairo_surface_flush(surface_);
  // The same pages at the same address, now copied on write: the surface keeps its pointer.
  if (mmap(mapping_, mappingBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd_, 0) == MAP_FAILED) {
    // Still shared: no view may be made of it.
    close(fd_);
    fd_ = -1;
    shareId_ = 0;
    return;
  }
  sealed_ = true;
  MapReadable(mapping_, mappingBytes_);
}

void CGsvBmp::PopulatePixels() {
  if (!surface_) return;
  // Only the whole pages of the pixels: the partial ones at either end may hold other data.
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = reinterpret_cast<uintptr_t>(cairo_image_surface_get_data(surface_));
  const uintptr_t to = from + static_cast<uintptr_t>(rowBytes_) * static_cast<uintptr_t>(height_);
  const uintptr_t first = (from + page - 1) / page * page, last = to / page * page;
  if (last > first) MapWritable(reinterpret_cast<void*>(first), last - first);
}

bool CGsvBmp::CreateViewOf(const CGsvBmp& shared, int w, int h) {
  if (&shared == this || shared.fd_ < 0 || !shared.sealed_ || shared.width_ != w || h <= 0 || h > shared.height_ ||
      !FitsCairo(w, h))
    return false;
  const size_t bytes = PageRounded(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
  void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, shared.fd_, 0);
  if (pixels == MAP_FAILED) return false;
  Release();
  if (!WrapMapping(pixels, bytes, w, h)) {
    munmap(pixels, bytes);
    return false;
  }
  viewOf_ = shared.shareId_;
  // Not mapped ahead: a page mapped for reading and then written costs a copy-on-write fault that
  // interrupts every core running another thread of the process; one first touched by a write
  // costs only its copy.
  return true;
}

void CGsvBmp::Release() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  if (mapping_) munmap(mapping_, mappingBytes_);
  if (fd_ >= 0) close(fd_);
  mapping_ = nullptr;
  mappingBytes_ = 0;
  fd_ = -1;
  sealed_ = false;
  shareId_ = viewOf_ = 0;
  cr_ = nullptr;
  surface_ = nullptr;
  width_ = height_ = rowBytes_ = 0;
  opaque_ = false;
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
  opaque_ = false;
  if (surface_) cairo_surface_mark_dirty(surface_);
}

void GsvMarkDecodedOpaque(CGsvBmp& bmp, bool opaque) { bmp.opaque_ = opaque && bmp.HasPixels(); }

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
