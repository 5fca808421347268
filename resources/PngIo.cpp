/*
 * Reads and writes PNG files as 8-bit RGBA through libpng. ReadPng uses the simplified API and
 * fills *out only on success. WritePng checks the buffer, opens the file and leaves the rows to
 * Encode, where a libpng error jumps back to the setjmp with its text kept in WriteState. Both
 * report failure as false plus a message that starts with the path.
 */
#include "resources/PngIo.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace plimb2::skin {

bool ReadPng(const std::string& path, RgbaImage* out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = path + ": " + image.message;
    return false;
  }
  // Set between the two read calls, this makes libpng convert grey, palette or 16-bit images;
  // pixels without alpha come out opaque.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage result(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  *out = std::move(result);
  return true;
}

namespace {

struct WriteState {
  char error[256];
};

// libpng requires that an error handler does not return. The text is copied, cut to 255
// characters, because the caller reads it after the write structure is gone.
[[noreturn]] void OnWriteError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message ? message : "libpng error");
  png_longjmp(png, 1);
}

void OnWriteWarning(png_structp, png_const_charp) {}

// Writes in to file. Only plain locals live between setjmp and the end, so a longjmp from libpng
// skips no destructor.
bool Encode(std::FILE* file, const RgbaImage& in, WriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnWriteError, OnWriteWarning);
  if (!png) {
    std::snprintf(state.error, sizeof state.error, "cannot create the write structure");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 at first and non-zero when a later libpng call fails, so both failures share
  // this cleanup. png and info are not changed after it, so their values survive the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    if (!info) std::snprintf(state.error, sizeof state.error, "cannot create the info structure");
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(in.width), static_cast<png_uint_32>(in.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Unfiltered rows: a decoder has no filter to undo (with the adaptive filters the reverse Paeth
  // filter took half the decoding time), and the skin's flat surfaces compress better unfiltered.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_COMPRESSION);
  png_write_info(png, info);
  const size_t rowBytes = static_cast<size_t>(in.width) * 4;
  for (int y = 0; y < in.height; ++y)
    png_write_row(png, const_cast<png_bytep>(in.pixels.data() + static_cast<size_t>(y) * rowBytes));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const RgbaImage& in, std::string* error) {
  // Encode finds rows by offset, so the size must match exactly: 2 by 3 pixels need 24 bytes.
  // Testing before fopen keeps a bad image from emptying an existing file.
  if (in.width <= 0 || in.height <= 0 ||
      in.pixels.size() != static_cast<size_t>(in.width) * static_cast<size_t>(in.height) * 4) {
    *error = path + ": no pixels to write";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  WriteState state{};
  const bool encoded = Encode(file, in, state);
  // Closed even when encoding failed. Buffered data may reach the disk only here, so a full disk
  // can first show up as a failed close.
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !closed) {
    *error = path + ": " + (encoded ? "cannot write the file" : state.error);
    return false;
  }
  return true;
}

}  // namespace plimb2::skin
