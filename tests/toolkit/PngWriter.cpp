/*
 * Encodes test images to PNG in memory through libpng and puts bytes into files. WritePng() does
 * the encoding: it sets the header, palette and transparency, then writes the rows, while libpng
 * hands its output piece by piece to a callback that appends to the result vector. WriteRgbaPng()
 * is a short way into it for plain 8-bit RGBA. Failures are reported as std::runtime_error, so a
 * broken fixture does not pass for a loader fault. PatchHeaderSize() edits an image that is
 * already encoded, which allows headers that do not match their data.
 */
#include "tests/toolkit/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace toolkit_test {

namespace {

void Append(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null pointer here would make libpng use its default flush, which
// takes the I/O pointer for a FILE.
void NoFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> WritePng(const PngSpec& spec) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png write failed");
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Takes whole r, g, b triples; one or two bytes left over at the end are ignored.
  for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
    palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_color_16 key{};
  if (!spec.trns.empty()) {
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
    } else {
      // Entry i of the key as a 16-bit big-endian number, also for 8-bit images: 0, 1, 0, 2, 0, 3
      // gives 1, 2, 3.
      auto value = [&](size_t i) { return static_cast<png_uint_16>(spec.trns[2 * i] << 8 | spec.trns[2 * i + 1]); };
      if (spec.colourType == PNG_COLOR_TYPE_GRAY) {
        key.gray = value(0);
      } else {
        key.red = value(0);
        key.green = value(1);
        key.blue = value(2);
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  // Writes the header with the palette and transparency set so far, so those calls have to come
  // first.
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // Rows are rounded up to whole bytes: five 2-bit pixels are 10 bits, so 2 bytes, and three such
  // rows need 6. The check keeps the row pointers below inside samples.
  if (spec.samples.size() != rowBytes * spec.height) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("sample count does not match the image");
  }
  std::vector<png_bytep> rows;
  for (int y = 0; y < spec.height; ++y) rows.push_back(const_cast<png_bytep>(spec.samples.data() + y * rowBytes));
  // For an interlaced image this call makes the seven passes itself, so samples stay in plain row
  // order.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> WriteRgbaPng(int width, int height, const std::vector<uint8_t>& rgba) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  spec.samples = rgba;
  return WritePng(spec);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  // An empty vector still leaves an empty file behind, which the loader tests use.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void PatchHeaderSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
  // Signature (8), length (4), "IHDR" (4), then width and height; the CRC covers type and data.
  auto put = [&](size_t at, uint32_t v) {
    png[at] = v >> 24;
    png[at + 1] = v >> 16;
    png[at + 2] = v >> 8;
    png[at + 3] = v;
  };
  put(16, width);
  put(20, height);
  // Has to come last, as it covers the new sizes: 4 type bytes and 13 data bytes from offset 12,
  // stored at 12 + 17 = 29.
  put(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
}

}  // namespace toolkit_test
