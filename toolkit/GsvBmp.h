#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>

// A 32-bit bitmap over a cairo image surface. Pixels are pixel words (GsvColour.h): four bytes,
// blue, green, red, alpha in memory, rows from the top down, each exactly width x 4 bytes. Pixels
// decoded from PNG and written by the software operations hold straight alpha; the cairo
// primitives drawn into the surface write premultiplied colour.
//
// Main thread only (the loader may also run where the plug-in initialises, before any editor).
class CGsvBmp {
 public:
  // Largest PNG accepted: each side and the pixel count (64 MiB of pixels).
  static constexpr int kMaxPngWidth = 8192;
  static constexpr int kMaxPngHeight = 32767;
  static constexpr int64_t kMaxPngPixels = int64_t{1} << 24;
  // Largest PNG file read.
  static constexpr int64_t kMaxPngFileBytes = int64_t{64} << 20;

  CGsvBmp() = default;
  virtual ~CGsvBmp();
  CGsvBmp(const CGsvBmp&) = delete;
  CGsvBmp& operator=(const CGsvBmp&) = delete;

  // Releases, then makes w x h zeroed pixels. The size is kept even when no pixels could be
  // made (a side of 0 or less, or too large for cairo); the result says whether pixels exist.
  virtual bool Create(int w, int h);
  // Releases, then makes w x h pixels over memory the caller owns (w x h x 4 bytes, kept until
  // the pixels are released), as the memory holds them.
  bool CreateOver(uint8_t* pixels, int w, int h);
  // Release, then LoadPNG(name).
  virtual bool Reload(const char* name);
  // Loads "<name>.png" from the resource folder (GsvGetResourceFolder).
  virtual bool LoadPNG(const char* name);
  virtual bool LoadPNGFromMemory(const void* data, size_t size);
  // Reads the whole regular file at path, into buffer when it is given and large enough.
  virtual bool LoadPNGFromFile(const char* path, void* buffer, size_t bufferSize);
  // Drops the pixels; width, height and row length become 0.
  virtual void Release();

  // The pixel memory (pending cairo drawing flushed), or null without pixels. A caller that
  // writes pixels calls MarkDirty afterwards.
  uint8_t* GetData() const;
  int32_t GetRowBytes() const { return rowBytes_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  bool HasPixels() const { return surface_ != nullptr; }
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(GetData() + static_cast<size_t>(y) * rowBytes_); }
  void MarkDirty() const;

  cairo_t* GetContext() const { return cr_; }
  cairo_surface_t* GetSurface() const { return surface_; }

  // Fills every pixel of this bitmap from src at (srcX + column, srcY + row), each byte k
  // multiplied by byte k of colour and divided by 256. Pixels whose source lies outside src
  // become 0. Nothing when either bitmap has no pixels.
  void Tint(uint32_t colour, const CGsvBmp* src, int srcX, int srcY);

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int32_t rowBytes_ = 0;
};
