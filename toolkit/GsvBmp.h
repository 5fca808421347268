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
  // Create, with the pixels in memory that CreateViewOf can map again: for decoders of large
  // images. SealShareable (after the pixels are written) turns this bitmap's own mapping
  // copy-on-write, so that nothing written here later reaches a view. Falls back to Create.
  bool CreateShareable(int w, int h);
  void SealShareable();
  // Pixels that start as the first h rows of shared (which must be sealed shareable, w pixels
  // wide and at least h rows high) and share its memory until they are written: each page is
  // copied when first written, so pages never written cost nothing. False, with nothing made,
  // when shared does not fit.
  bool CreateViewOf(const CGsvBmp& shared, int w, int h);
  // Maps every page of the pixels writable in one call, for a caller about to write them all
  // (a decoder): one fault for each fresh page is far dearer, above all on a virtual machine.
  // Nothing where the kernel cannot. Not for a view: each of its pages would be copied.
  void PopulatePixels();
  // Whether the pixels are a view of shared's made by CreateViewOf.
  bool IsViewOf(const CGsvBmp* shared) const { return shared && viewOf_ != 0 && viewOf_ == shared->shareId_; }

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
  // Also forgets that the pixels are opaque: whoever writes them may write alpha.
  void MarkDirty() const;
  // Whether every pixel is known to have alpha 255: set by a decode that found it so, cleared by
  // anything that may change the pixels (Create, Release, MarkDirty, GetContext). False means
  // "not known", not "translucent".
  bool IsOpaque() const { return opaque_; }

  // The cairo context drawing into the pixels (forgets IsOpaque: cairo may write any alpha).
  cairo_t* GetContext() const {
    opaque_ = false;
    return cr_;
  }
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
  mutable bool opaque_ = false;
  // The pixels' own mapping (null: cairo's memory), the shareable memory's descriptor (-1: none)
  // with its process-unique number, and for a view the number of the memory it views (0: none).
  void* mapping_ = nullptr;
  size_t mappingBytes_ = 0;
  int fd_ = -1;
  bool sealed_ = false;
  uint64_t shareId_ = 0;
  uint64_t viewOf_ = 0;

  // A surface and its context over w x h pixels at pixels (FitsCairo checked by the caller); with
  // WrapMapping, the pixels are a mapping this bitmap unmaps when it releases them.
  bool WrapPixels(uint8_t* pixels, int w, int h);
  bool WrapMapping(void* pixels, size_t bytes, int w, int h);

  friend void GsvMarkDecodedOpaque(CGsvBmp& bmp, bool opaque);
};

// Records the decoder's finding: every pixel of bmp has alpha 255. Only the decoder calls it.
void GsvMarkDecodedOpaque(CGsvBmp& bmp, bool opaque);
