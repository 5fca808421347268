// PNG decoding, file and resource loading of CGsvBmp, and the bitmap repository.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "tests/toolkit/PngWriter.h"
#include "tests/toolkit/TempFolder.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvPixelOps.h"
#include "toolkit/GsvPlatform.h"

namespace {

using namespace toolkit_test;
namespace fs = std::filesystem;

// Collects the error log while it lives.
struct LogCapture {
  // The sink keeps a pointer to this object, so a capture has to stay where it was built. A copy
  // would get no messages of its own, and its end would silence the original.
  LogCapture() {
    GsvSetErrorLogSink([this](const std::string& m) { lines.push_back(m); });
  }
  // Sets an empty sink instead of restoring an earlier one, so captures must not overlap: when an
  // inner one ends, the outer one stops receiving messages too.
  ~LogCapture() { GsvSetErrorLogSink({}); }
  // With a start position of 0, rfind can match at the front of the line alone, so the same words
  // further inside a message do not count.
  bool Has(const std::string& prefix) const {
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// Copies the pixel bytes as they lie in memory, rows from the top, and leaves out whatever a row
// holds beyond width * 4 bytes. Comparing bytes instead of words pins down the channel order
// itself.
std::vector<uint8_t> BgraBytes(const CGsvBmp& bmp) {
  std::vector<uint8_t> out;
  for (int y = 0; y < bmp.GetHeight(); ++y) {
    const uint8_t* row = bmp.GetData() + y * bmp.GetRowBytes();
    out.insert(out.end(), row, row + bmp.GetWidth() * 4);
  }
  return out;
}

// Each channel moves at its own step and wraps at 256, so swapped channels, shifted pixels or
// colours multiplied by alpha show up in a comparison. Pixel 0 is 0, 1, 255, 3 and pixel 1 is 7,
// 14, 254, 32.
std::vector<uint8_t> TestRgba(int w, int h) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i)
    rgba.insert(rgba.end(), {uint8_t(i * 7), uint8_t(i * 13 + 1), uint8_t(255 - i), uint8_t(i * 29 + 3)});
  return rgba;
}

// Turns the samples given to the writer into the bytes expected in the bitmap: red and blue change
// places and nothing is scaled by alpha. The length must be a multiple of four, because each step
// reads up to i + 3.
std::vector<uint8_t> RgbaToBgra(const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out(rgba.size());
  for (size_t i = 0; i < rgba.size(); i += 4) {
    out[i] = rgba[i + 2];
    out[i + 1] = rgba[i + 1];
    out[i + 2] = rgba[i];
    out[i + 3] = rgba[i + 3];
  }
  return out;
}

// The braces fill PngSpec in the order its fields are declared, so reordering the struct means
// changing this line too.
PngSpec Spec(int w, int h, int colourType, int bitDepth, bool interlaced, std::vector<uint8_t> samples,
             std::vector<uint8_t> palette = {}, std::vector<uint8_t> trns = {}) {
  return {w, h, colourType, bitDepth, interlaced, std::move(samples), std::move(palette), std::move(trns)};
}

// Samples under 8 bits are read from the high end of a byte: 0x18 is 00 01 10 00, so palette
// indexes 0, 1, 2 and two unused bits. Grey levels spread over 0 to 255, so a 4-bit 5 becomes 5 *
// 17 = 0x55. Of 16-bit samples the high byte is expected, 0x12 for 0x1234. A palette entry past
// the end of the alpha list is opaque, and a pixel equal to the colour key gets alpha 0 but keeps
// its colour.
TEST(PngDecode, EveryVariantGivesStraightBgra) {
  struct Case {
    const char* name;
    PngSpec spec;
    // Expected memory bytes, b, g, r, a for each pixel, with no padding between rows.
    std::vector<uint8_t> bgra;
  } cases[] = {
      {"rgba 8",
       Spec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {255, 0, 0, 255, 10, 20, 30, 128}),
       {0, 0, 255, 255, 30, 20, 10, 128}},  // straight alpha: colour kept as it is
      {"rgb 8", Spec(1, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3}), {3, 2, 1, 255}},
      {"rgb 8 with a colour key",
       Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 1, 2, 4}, {}, {0, 1, 0, 2, 0, 3}),
       {3, 2, 1, 0, 4, 2, 1, 255}},
      {"palette 8",
       Spec(2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {255, 0, 0, 0, 255, 0}),
       {0, 255, 0, 255, 0, 0, 255, 255}},
      {"palette 2-bit with alphas",
       Spec(3, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0x18}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {0x40, 0x80}),
       {30, 20, 10, 0x40, 60, 50, 40, 0x80, 90, 80, 70, 255}},
      {"grey 1-bit",
       Spec(3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0}),
       {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
      {"grey 4-bit", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 4, false, {0x5F}), {0x55, 0x55, 0x55, 255, 255, 255, 255, 255}},
      {"grey 8 with a key",
       Spec(2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {64, 65}, {}, {0, 64}),
       {64, 64, 64, 0, 65, 65, 65, 255}},
      {"grey and alpha 8", Spec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {100, 7}), {100, 100, 100, 7}},
      {"rgb 16",
       Spec(1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}),
       {0xFF, 0xAB, 0x12, 255}},
      {"rgba 16", Spec(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {1, 2, 3, 4, 5, 6, 0x80, 0x90}), {5, 3, 1, 0x80}},
      {"grey and alpha 16",
       Spec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {0xC0, 0, 0x10, 0}),
       {0xC0, 0xC0, 0xC0, 0x10}},
      {"grey 2-bit interlaced",
       Spec(5, 3, PNG_COLOR_TYPE_GRAY, 2, true, {0x1B, 0x00, 0xE4, 0xC0, 0x55, 0x40}),
       {0x00, 0x00, 0x00, 255,  0x55, 0x55, 0x55, 255,  0xAA, 0xAA, 0xAA, 255,  0xFF, 0xFF, 0xFF,
        255,  0x00, 0x00, 0x00, 255,  0xFF, 0xFF, 0xFF, 255,  0xAA, 0xAA, 0xAA, 255,  0x55, 0x55,
        0x55, 255,  0x00, 0x00, 0x00, 255,  0xFF, 0xFF, 0xFF, 255,  0x55, 0x55, 0x55, 255,  0x55,
        0x55, 0x55, 255,  0x55, 0x55, 0x55, 255,  0x55, 0x55, 0x55, 255,  0x55, 0x55, 0x55, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> png = WritePng(c.spec);
    CGsvBmp bmp;
    // A failed ASSERT ends the whole test, so the variants after it are not tried, while a failed
    // EXPECT lets the loop go on.
    ASSERT_TRUE(bmp.LoadPNGFromMemory(png.data(), png.size()));
    EXPECT_EQ(bmp.GetWidth(), c.spec.width);
    EXPECT_EQ(bmp.GetHeight(), c.spec.height);
    EXPECT_EQ(bmp.GetRowBytes(), c.spec.width * 4);
    EXPECT_EQ(BgraBytes(bmp), c.bgra);
  }
}

TEST(PngDecode, InterlacedEqualsPlain) {
  // The sizes leave different Adam7 passes empty. 8 by 8 has pixels in all seven; at width 1
  // passes 2, 4 and 6 have none, as they start at columns 4, 2 and 1; at height 2 passes 3 and 5
  // have none, as they start at rows 4 and 2.
  for (auto [w, h] : {std::pair{8, 8}, std::pair{5, 7}, std::pair{1, 9}, std::pair{13, 2}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    PngSpec spec = Spec(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, TestRgba(w, h));
    std::vector<uint8_t> png = WritePng(spec);
    CGsvBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromMemory(png.data(), png.size()));
    // The samples went in as plain rows and the interlacing was done while writing, so they are
    // themselves the expected picture.
    EXPECT_EQ(BgraBytes(bmp), RgbaToBgra(spec.samples));
  }
}

TEST(PngDecode, CorruptDataFailsCleanly) {
  std::vector<uint8_t> png = WriteRgbaPng(4, 4, TestRgba(4, 4));
  const std::vector<uint8_t> whole = RgbaToBgra(TestRgba(4, 4));
  // Every truncation: one that cuts into the image data fails; one inside the closing chunk
  // (after every pixel) may still give the whole image.
  const size_t closing = png.size() - 12;  // IEND: length, type, CRC
  // cut is the number of bytes kept, from 0 (an empty buffer) to one byte short of the whole
  // image.
  for (size_t cut = 0; cut < png.size(); ++cut) {
    std::vector<uint8_t> part(png.begin(), png.begin() + static_cast<long>(cut));
    CGsvBmp bmp;
    // A new capture for each cut, so a message left by an earlier cut cannot satisfy the check
    // below.
    LogCapture log;
    const bool ok = bmp.LoadPNGFromMemory(part.data(), part.size());
    // At cut == closing the image data and its CRC are complete and just IEND is gone. From there
    // on either answer is accepted, but a success must come with the right pixels.
    if (cut < closing) {
      EXPECT_FALSE(ok) << cut;
      EXPECT_FALSE(bmp.HasPixels());
      EXPECT_EQ(bmp.GetWidth(), 0);
      EXPECT_TRUE(log.Has("CGsvBmp::LoadPNGFromMemory() - ")) << cut;
    } else if (ok) {
      EXPECT_EQ(BgraBytes(bmp), whole) << cut;
    }
  }
  // Every single flipped byte: a clean failure, or an image of the stated size (a flip in an
  // ancillary part may be harmless).
  for (size_t at = 0; at < png.size(); ++at) {
    std::vector<uint8_t> bad = png;
    // XOR with a nonzero value changes the byte whatever it held before. The result may go either
    // way, but it must agree with the bitmap: pixels after true, none after false.
    bad[at] ^= 0x5A;
    CGsvBmp bmp;
    if (bmp.LoadPNGFromMemory(bad.data(), bad.size())) {
      EXPECT_TRUE(bmp.HasPixels()) << at;
    } else {
      EXPECT_FALSE(bmp.HasPixels()) << at;
    }
  }
  CGsvBmp bmp;
  // A null pointer with a length, real data with a length of zero, and bytes without the PNG
  // signature must each be refused.
  EXPECT_FALSE(bmp.LoadPNGFromMemory(nullptr, 10));
  EXPECT_FALSE(bmp.LoadPNGFromMemory(png.data(), 0));
  const char text[] = "not a PNG image at all, just some bytes";
  EXPECT_FALSE(bmp.LoadPNGFromMemory(text, sizeof text));
}

// The offset of the first IDAT chunk's data in png, and its length.
std::pair<size_t, size_t> FirstImageData(const std::vector<uint8_t>& png) {
  // Walks the chunks from behind the 8-byte signature. A chunk is a big-endian length, a type, the
  // data and a CRC, so the next one starts 12 + length further on: IHDR at 8 holds 13 bytes and
  // leads to 33. The loop condition keeps the length and type reads inside the vector, and {0, 0}
  // means that no IDAT was found.
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length = size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 | size_t{png[at + 2]} << 8 | png[at + 3];
    if (std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8) == "IDAT")
      return {at + 8, length};
    at += 12 + length;
  }
  return {0, 0};
}

// Recomputes the CRC of the chunk whose data starts at data.
void MendCrc(std::vector<uint8_t>& png, size_t data, size_t length) {
  // The CRC covers the four type bytes as well as the data, so it starts at data - 4 and runs over
  // length + 4 bytes. It is stored right after the data, high byte first.
  const uLong crc = crc32(0, png.data() + data - 4, static_cast<uInt>(length + 4));
  for (int i = 0; i < 4; ++i) png[data + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

TEST(PngDecode, DamagedImageDataIsRefusedByItsChunksCrc) {
  const std::vector<uint8_t> png = WriteRgbaPng(8, 8, TestRgba(8, 8));
  const auto [data, length] = FirstImageData(png);
  // A zlib stream has a 2-byte header and a 4-byte checksum, so more than 6 bytes means there is
  // compressed data between them. This also stops the test when no IDAT was found. The image must
  // stay small enough for one IDAT, because the last four bytes of this chunk are taken for the
  // stream's checksum.
  ASSERT_GT(length, 6u);
  // Each byte of the compressed data, the stream's closing checksum included.
  for (size_t at = data; at < data + length; ++at) {
    std::vector<uint8_t> bad = png;
    // One changed bit is enough: CRC-32 detects any single-bit error, so damage that still
    // inflates is caught as long as the stored CRC is left as it was.
    bad[at] ^= 0x01;
    CGsvBmp bmp;
    LogCapture log;
    EXPECT_FALSE(bmp.LoadPNGFromMemory(bad.data(), bad.size())) << at - data;
    EXPECT_FALSE(bmp.HasPixels());
    // The inflater may find the damage first; in the closing checksum the stream's check or the
    // chunk's CRC does.
    const bool checksum = at >= data + length - 4;
    EXPECT_TRUE(checksum ? log.Has("CGsvBmp::LoadPNGFromMemory() - IDAT: CRC error") ||
                               log.Has("CGsvBmp::LoadPNGFromMemory() - IDAT: incorrect data check")
                         : log.Has("CGsvBmp::LoadPNGFromMemory() - "))
        << at - data << ": " << (log.lines.empty() ? "" : log.lines[0]);
  }
}

TEST(PngDecode, AWrongStreamChecksumUnderARightCrcIsRefused) {
  // The chunk's CRC is right, but the zlib stream's closing Adler-32 is not: the data is not what
  // was written, and nothing of it is kept.
  std::vector<uint8_t> png = WriteRgbaPng(8, 8, TestRgba(8, 8));
  const auto [data, length] = FirstImageData(png);
  ASSERT_GT(length, 6u);
  // The last byte of the chunk's data is the last byte of the Adler-32.
  png[data + length - 1] ^= 0x5A;
  // Without this the chunk's CRC would fail as well, and the test could pass without the stream's
  // own checksum being looked at.
  MendCrc(png, data, length);
  CGsvBmp bmp;
  LogCapture log;
  EXPECT_FALSE(bmp.LoadPNGFromMemory(png.data(), png.size()));
  EXPECT_FALSE(bmp.HasPixels());
  EXPECT_TRUE(log.Has("CGsvBmp::LoadPNGFromMemory() - ")) << (log.lines.empty() ? "" : log.lines[0]);
}

// translucent is the index of the one pixel with alpha 254, or -1 for none. For n = 0 just -1 is
// tried, so an empty row has to count as opaque. Length 13 is three steps of four and one pixel
// left over.
TEST(PixelOps, SwapRedBlueRowPutsDecodedBytesInPixelOrderAndSaysWhetherAllAreOpaque) {
  // Every length around the four-pixel steps, with the one translucent pixel in each place.
  for (int n = 0; n <= 13; ++n)
    for (int translucent = -1; translucent < n; ++translucent) {
      SCOPED_TRACE(std::to_string(n) + " pixels, translucent " + std::to_string(translucent));
      std::vector<uint32_t> row, expected;
      for (int i = 0; i < n; ++i) {
        // Alpha 254 is the nearest value to opaque, so a check that is slightly too loose fails
        // here. Red wraps after i = 6: 241 is followed by 281 - 256 = 25.
        const uint8_t r = static_cast<uint8_t>(i * 40 + 1), g = static_cast<uint8_t>(i * 7 + 2),
                      b = static_cast<uint8_t>(250 - i), a = i == translucent ? 254 : 255;
        row.push_back(Bytes(r, g, b, a));
        expected.push_back(Bytes(b, g, r, a));
      }
      // The swap works in place, so the row can be compared with the expected one only after this
      // call.
      EXPECT_EQ(gsv_pixels::SwapRedBlueRow(row.data(), n), translucent < 0);
      EXPECT_EQ(row, expected);
    }
}

TEST(PngDecode, OversizeIsRefusedBeforeDecoding) {
  // A refusal counts here only if a logged message names the size as its reason. Otherwise a
  // damaged checksum or missing data would make the test pass without the limits being reached.
  auto refusedForSize = [](const std::vector<uint8_t>& png) {
    CGsvBmp bmp;
    LogCapture log;
    const bool ok = bmp.LoadPNGFromMemory(png.data(), png.size());
    bool sizeReason = false;
    for (const std::string& l : log.lines)
      sizeReason |= l.find("exceeds user limit") != std::string::npos || l.find("too large") != std::string::npos;
    return !ok && !bmp.HasPixels() && sizeReason;
  };
  // Real images one pixel beyond each side's limit.
  std::vector<uint8_t> wideRow((CGsvBmp::kMaxPngWidth + 1) * 4, 0x7F);
  EXPECT_TRUE(refusedForSize(WriteRgbaPng(CGsvBmp::kMaxPngWidth + 1, 1, wideRow)));
  std::vector<uint8_t> tallColumn((CGsvBmp::kMaxPngHeight + 1) * 4, 0x7F);
  EXPECT_TRUE(refusedForSize(WriteRgbaPng(1, CGsvBmp::kMaxPngHeight + 1, tallColumn)));
  // Headers that promise more than the data holds: refused on the header alone.
  std::vector<uint8_t> small = WriteRgbaPng(1, 1, {1, 2, 3, 4});
  for (auto [w, h] :
       {std::pair<uint32_t, uint32_t>{4096, 4097}, {CGsvBmp::kMaxPngWidth, 2049}, {0x7FFFFFFF, 1}, {1, 0x7FFFFFFF}}) {
    std::vector<uint8_t> png = small;
    // The data is still that of a 1 by 1 image, but the header's CRC is mended, so the header is
    // not turned down for its checksum before its size is judged. 0x7FFFFFFF is the largest side
    // the PNG format allows, and 4096 by 4097 is one row more than 2^24 pixels.
    PatchHeaderSize(png, w, h);
    EXPECT_TRUE(refusedForSize(png)) << w << "x" << h;
  }
  std::vector<uint8_t> zero = small;
  PatchHeaderSize(zero, 0, 1);
  CGsvBmp bmp;
  // Zero is no valid PNG width. Just the refusal is checked, since refusedForSize() looks for
  // messages about sides that are too large.
  EXPECT_FALSE(bmp.LoadPNGFromMemory(zero.data(), zero.size()));
  // The largest sides accepted.
  std::vector<uint8_t> rgba(CGsvBmp::kMaxPngWidth * 4, 0xFF);
  // One row, and below one column, keeps an image at the limit down to four bytes of samples per
  // step of that side.
  std::vector<uint8_t> wide = WriteRgbaPng(CGsvBmp::kMaxPngWidth, 1, rgba);
  EXPECT_TRUE(bmp.LoadPNGFromMemory(wide.data(), wide.size()));
  EXPECT_EQ(bmp.GetWidth(), CGsvBmp::kMaxPngWidth);
  std::vector<uint8_t> column(CGsvBmp::kMaxPngHeight * 4, 0xFF);
  std::vector<uint8_t> tall = WriteRgbaPng(1, CGsvBmp::kMaxPngHeight, column);
  EXPECT_TRUE(bmp.LoadPNGFromMemory(tall.data(), tall.size()));
  EXPECT_EQ(bmp.GetHeight(), CGsvBmp::kMaxPngHeight);
}

TEST(PngDecode, AFailedLoadLeavesTheBitmapReleased) {
  std::vector<uint8_t> png = WriteRgbaPng(2, 2, TestRgba(2, 2));
  CGsvBmp bmp;
  // The first load has to succeed, so that the failing one has pixels and a size to lose.
  ASSERT_TRUE(bmp.LoadPNGFromMemory(png.data(), png.size()));
  // The 20 bytes are the 12 of IEND, the 4 of the IDAT's CRC and the last 4 of its data, the
  // stream's checksum. The compressed pixels are still there, so the failure can come after rows
  // have been decoded.
  png.resize(png.size() - 20);
  EXPECT_FALSE(bmp.LoadPNGFromMemory(png.data(), png.size()));
  EXPECT_FALSE(bmp.HasPixels());
  EXPECT_EQ(bmp.GetWidth(), 0);
  EXPECT_EQ(bmp.GetHeight(), 0);
}

TEST(PngFile, ReadsRegularFilesOnly) {
  TempFolder dir;
  std::vector<uint8_t> png = WriteRgbaPng(3, 2, TestRgba(3, 2));
  WriteFile(dir / "good.png", png);
  WriteFile(dir / "empty.png", {});
  fs::create_directory(dir / "folder.png");
  // Opening a FIFO that has no writer normally blocks, so a loader that did so would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  fs::create_symlink(dir / "good.png", dir / "link.png");

  CGsvBmp bmp;
  EXPECT_TRUE(bmp.LoadPNGFromFile((dir / "good.png").c_str(), nullptr, 0));
  EXPECT_EQ(BgraBytes(bmp), RgbaToBgra(TestRgba(3, 2)));
  EXPECT_TRUE(bmp.LoadPNGFromFile((dir / "link.png").c_str(), nullptr, 0));
  for (const char* name : {"missing.png", "empty.png", "folder.png", "fifo.png"}) {
    LogCapture log;
    EXPECT_FALSE(bmp.LoadPNGFromFile((dir / name).c_str(), nullptr, 0)) << name;  // a FIFO does not block
    // In the first round the bitmap still holds the picture from link.png, so this also shows that
    // a failed load drops the earlier image.
    EXPECT_FALSE(bmp.HasPixels());
    EXPECT_TRUE(log.Has("CGsvBmp::LoadPNGFromFile() - ")) << name;
  }
  EXPECT_FALSE(bmp.LoadPNGFromFile(nullptr, nullptr, 0));
  EXPECT_FALSE(bmp.LoadPNGFromFile("", nullptr, 0));
}

TEST(PngFile, UsesTheCallersBufferWhenItIsLargeEnough) {
  TempFolder dir;
  std::vector<uint8_t> png = WriteRgbaPng(2, 2, TestRgba(2, 2));
  WriteFile(dir / "a.png", png);
  std::vector<uint8_t> buffer(png.size(), 0);
  CGsvBmp bmp;
  EXPECT_TRUE(bmp.LoadPNGFromFile((dir / "a.png").c_str(), buffer.data(), buffer.size()));
  // The buffer held zeros before, so equality shows that the file was read into it. A buffer of
  // exactly the file's size is large enough.
  EXPECT_EQ(buffer, png);
  std::vector<uint8_t> small(png.size() - 1, 0);
  // One byte short, the load must still succeed by other means and leave the caller's zeros alone.
  EXPECT_TRUE(bmp.LoadPNGFromFile((dir / "a.png").c_str(), small.data(), small.size()));
  EXPECT_EQ(small, std::vector<uint8_t>(png.size() - 1, 0));  // too small: not used
}

// A bundle folder in a temporary place: <tmp>/T.vst/Contents/Resources.
struct TestBundle {
  // Points the whole process at this folder, so a test should hold just one such bundle at a time.
  // The folders must exist before Add(), because WriteFile() throws when it cannot create its
  // file.
  TestBundle() {
    bundle = dir / "T.vst";
    resources = bundle + "/Contents/Resources";
    fs::create_directories(resources);
    GsvSetPluginBundle(bundle);
  }
  // Clears the setting instead of restoring an earlier one, so the next test starts without a
  // bundle.
  ~TestBundle() { GsvSetPluginBundle(""); }
  void Add(const std::string& name, const std::vector<uint8_t>& png) const { WriteFile(resources + "/" + name, png); }
  TempFolder dir;
  std::string bundle, resources;
};

TEST(PngResource, LoadsNameDotPngFromTheBundle) {
  TestBundle b;
  b.Add("Knob_40X40.png", WriteRgbaPng(1, 1, {255, 0, 0, 255}));
  CGsvBmp bmp;
  ASSERT_TRUE(bmp.LoadPNG("Knob_40X40"));
  // Pure red in the file must be 0, 0, 255, 255 in memory; a mix-up of red and blue would give
  // blue.
  EXPECT_EQ(PixelAt(bmp, 0, 0), Bytes(0, 0, 255, 255));
  EXPECT_TRUE(bmp.Reload("Knob_40X40"));
  {
    LogCapture log;
    EXPECT_FALSE(bmp.LoadPNG("knob_40x40"));  // names are case-sensitive
    EXPECT_TRUE(log.Has("CGsvBmp::LoadPNG() - knob_40x40.png"));
    EXPECT_FALSE(bmp.HasPixels());
  }
  // The longest name that fits 255 characters with ".png"; one more is refused, not cut.
  std::string longest(251, 'n');
  // 251 characters and the four of ".png" make exactly 255.
  b.Add(longest + ".png", WriteRgbaPng(1, 1, {1, 2, 3, 4}));
  b.Add(longest.substr(0, 250) + ".pn", WriteRgbaPng(1, 1, {1, 2, 3, 4}));
  EXPECT_TRUE(bmp.LoadPNG(longest.c_str()));
  EXPECT_FALSE(bmp.LoadPNG((longest + "n").c_str()));
  EXPECT_FALSE(bmp.LoadPNG(""));
  EXPECT_FALSE(bmp.LoadPNG(nullptr));
}

TEST(PngResource, NoBundleNoImages) {
  GsvSetPluginBundle("");
  // If a resource folder were still found, the load below could fail merely because the file is
  // missing, which is not what is tested.
  ASSERT_EQ(GsvGetResourceFolder(), "");  // the test program is not inside a bundle
  CGsvBmp bmp;
  LogCapture log;
  EXPECT_FALSE(bmp.LoadPNG("Background_Base"));
  EXPECT_TRUE(log.Has("CGsvBmp::LoadPNG() - "));
}

TEST(BitmapRepository, CachesHitsAndRetriesMisses) {
  ASSERT_TRUE(CBitmapRepository::Acquire());
  TestBundle b;  // after Acquire, which points the process at its own bundle
  CBitmapRepository* repo = CBitmapRepository::GetInstance();
  ASSERT_NE(repo, nullptr);
  b.Add("A.png", WriteRgbaPng(1, 1, {1, 2, 3, 255}));

  EXPECT_EQ(repo->GetBitmap(""), nullptr);
  CGsvBmp* a = repo->GetBitmap("A");
  ASSERT_NE(a, nullptr);
  fs::remove(b.resources + "/A.png");
  EXPECT_EQ(repo->GetBitmap("A"), a);  // loaded once: the file is no longer needed

  EXPECT_EQ(repo->GetBitmap("B"), nullptr);
  // Asked twice before the file exists, so that a remembered failure would show once B.png is
  // there.
  EXPECT_EQ(repo->GetBitmap("B"), nullptr);
  b.Add("B.png", WriteRgbaPng(2, 1, {1, 2, 3, 255, 4, 5, 6, 255}));
  CGsvBmp* bBmp = repo->GetBitmap("B");  // a miss is not cached
  ASSERT_NE(bBmp, nullptr);
  EXPECT_EQ(bBmp->GetWidth(), 2);

  // After this the pointer a is not used again. A cached bitmap would still be returned without
  // its file, so the null below shows that the entry has gone.
  repo->RemoveBitmap("A");
  EXPECT_EQ(repo->GetBitmap("A"), nullptr);  // gone, and its file too
  repo->RemoveBitmap("never loaded");
  EXPECT_EQ(repo->GetBitmap("B"), bBmp);
  // The explicit length keeps the NUL and the C in the string. A lookup that stopped at the NUL
  // would see "B" and return a bitmap that does exist.
  EXPECT_EQ(repo->GetBitmap(std::string("B\0C", 3)), nullptr);  // no name with a NUL inside

  // The single Acquire() is matched by this Release(), after which there is no instance left.
  CBitmapRepository::Release();
  EXPECT_EQ(CBitmapRepository::GetInstance(), nullptr);
}

TEST(BitmapRepository, PointsTheProcessAtThePluginBundle) {
  // The test program is in no bundle: what was set before is replaced by the empty answer.
  GsvSetPluginBundle("/elsewhere/X.vst");
  ASSERT_TRUE(CBitmapRepository::Acquire());
  // The first check ties the setting to what the search finds, the second pins that answer to
  // empty for this program.
  EXPECT_EQ(GsvGetPluginBundle(), GsvFindPluginBundle());
  EXPECT_EQ(GsvGetPluginBundle(), "");
  CBitmapRepository::Release();
  GsvSetPluginBundle("");
}

}  // namespace
