// PNG loading of CGsvBmp with libpng 1.6.
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvPixelOps.h"
#include "toolkit/GsvPlatform.h"

namespace {

void Report(const char* operation, const std::string& why) {
  std::string message = std::string(operation) + " - " + why;
  GsvErrorLog(message.c_str());
}

constexpr int64_t kShareableBytes = int64_t{512} << 10;

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

struct DecodeState {
  MemoryReader reader;
  char error[256];
  char warning[128];  // the last warning: libpng gives the reason of a header error as one
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
  MemoryReader& r = state->reader;
  if (length > r.size - r.pos) png_error(png, "read past the end of the data");
  std::memcpy(out, r.data + r.pos, length);
  r.pos += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
  const char* what = message ? message : "libpng error";
  if (state->warning[0])
    std::snprintf(state->error, sizeof state->error, "%s (%s)", what, state->warning);
  else
    std::snprintf(state->error, sizeof state->error, "%s", what);
  png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
  std::snprintf(state->warning, sizeof state->warning, "%s", message ? message : "");
}

// Turns the decoded rows' R, G, B, A into the pixel words' order; whether every pixel is opaque.
bool SwapRedBlue(CGsvBmp& bmp) {
  uint8_t* base = bmp.GetData();
  bool opaque = true;
  for (int y = 0; y < bmp.GetHeight(); ++y)
    opaque &= gsv_pixels::SwapRedBlueRow(reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * bmp.GetRowBytes()),
                                         bmp.GetWidth());
  return opaque;
}

// Decodes into bmp. Only plain locals live between setjmp and the end of the function, so a
// longjmp from libpng skips no destructor. Returns false with state.error set on failure.
bool Decode(CGsvBmp& bmp, DecodeState& state) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (!png) {
    std::snprintf(state.error, sizeof state.error, "cannot create the read structure");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  png_bytep* volatile rows = nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(state.error, sizeof state.error, "cannot create the info structure");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    bmp.Release();
    return false;
  }
  png_set_user_limits(png, CGsvBmp::kMaxPngWidth, CGsvBmp::kMaxPngHeight);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_set_read_fn(png, &state, ReadFromMemory);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  if (static_cast<int64_t>(width) * height > CGsvBmp::kMaxPngPixels) png_error(png, "image too large");

  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");

  // Page-sized images (backgrounds) go where a layer's pixels can share them.
  const bool shareable = static_cast<int64_t>(width) * height * 4 >= kShareableBytes;
  if (!(shareable ? bmp.CreateShareable(static_cast<int>(width), static_cast<int>(height))
                  : bmp.Create(static_cast<int>(width), static_cast<int>(height))))
    png_error(png, "cannot create the bitmap");
  // Every pixel is written below: the pages are made in one call rather than one fault each.
  bmp.PopulatePixels();
  uint8_t* base = bmp.GetData();
  const size_t rowBytes = static_cast<size_t>(bmp.GetRowBytes());
  bool opaque = true;
  if (passes == 1) {
    // Row by row, each put in order and judged while it is still in the cache.
    for (png_uint_32 y = 0; y < height; ++y) {
      uint8_t* row = base + y * rowBytes;
      png_read_row(png, row, nullptr);
      opaque &= gsv_pixels::SwapRedBlueRow(reinterpret_cast<uint32_t*>(row), static_cast<int>(width));
    }
  } else {
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = base + y * rowBytes;
    png_read_image(png, rows);
    std::free(rows);
    rows = nullptr;
    opaque = SwapRedBlue(bmp);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  bmp.MarkDirty();
  bmp.SealShareable();
  GsvMarkDecodedOpaque(bmp, opaque);
  return true;
}

}  // namespace

bool CGsvBmp::LoadPNGFromMemory(const void* data, size_t size) {
  Release();
  if (!data || size == 0) {
    Report("CGsvBmp::LoadPNGFromMemory()", "no data");
    return false;
  }
  DecodeState state{{static_cast<const uint8_t*>(data), size, 0}, {}, {}};
  if (!Decode(*this, state)) {
    Report("CGsvBmp::LoadPNGFromMemory()", state.error);
    return false;
  }
  return true;
}

bool CGsvBmp::LoadPNGFromFile(const char* path, void* buffer, size_t bufferSize) {
  Release();
  const char* op = "CGsvBmp::LoadPNGFromFile()";
  if (!path || !*path) {
    Report(op, "no path");
    return false;
  }
  // Non-blocking open, so that a FIFO in the file's place cannot stall the caller.
  int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Report(op, std::string(path) + ": " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Report(op, std::string(path) + ": not a regular file");
    return false;
  }
  if (st.st_size <= 0 || st.st_size > kMaxPngFileBytes) {
    ::close(fd);
    Report(op, std::string(path) + ": empty or too large");
    return false;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  std::unique_ptr<uint8_t[]> own;
  uint8_t* data = static_cast<uint8_t*>(buffer);
  if (!data || bufferSize < size) {
    own.reset(new (std::nothrow) uint8_t[size]);
    if (!own) {
      ::close(fd);
      Report(op, std::string(path) + ": out of memory");
      return false;
    }
    data = own.get();
  }
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != size) {
    Report(op, std::string(path) + ": short read");
    return false;
  }
  return LoadPNGFromMemory(data, size);
}

bool CGsvBmp::LoadPNG(const char* name) {
  Release();
  const char* op = "CGsvBmp::LoadPNG()";
  if (!name || !*name) {
    Report(op, "no name");
    return false;
  }
  // A name that does not fit the resource name's 255 characters is refused rather than cut:
  // a cut name would name another file.
  char resource[256];
  int n = std::snprintf(resource, sizeof resource, "%s.png", name);
  if (n < 0 || n >= static_cast<int>(sizeof resource)) {
    Report(op, std::string(name) + ": name too long");
    return false;
  }
  std::string folder = GsvGetResourceFolder();
  if (folder.empty()) {
    Report(op, std::string(resource) + ": no resource folder");
    return false;
  }
  std::string path = folder + "/" + resource;
  if (!LoadPNGFromFile(path.c_str(), nullptr, 0)) {
    Report(op, resource);
    return false;
  }
  return true;
}
