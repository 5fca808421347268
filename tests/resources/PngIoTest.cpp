// The skin's PNG writer: every pixel read back as written, failures said, and its rows stored
// unfiltered (decoding then has no filter to undo), in what it writes and in every drawn skin file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/PngIo.h"

namespace plimb2::skin {
namespace {

namespace fs = std::filesystem;

uint32_t BigEndian(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 | d[at + 3];
}

// Each row's filter type of an 8-bit RGBA, non-interlaced PNG file; empty when it cannot tell.
std::vector<int> RowFilters(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> compressed;
  for (size_t at = 8; at + 12 <= d.size();) {
    const uint32_t length = BigEndian(d, at);
    if (at + 12 + length > d.size()) return {};
    const std::string type(d.begin() + static_cast<long>(at) + 4, d.begin() + static_cast<long>(at) + 8);
    if (type == "IHDR") {
      width = BigEndian(d, at + 8), height = BigEndian(d, at + 12);
      if (d[at + 16] != 8 || d[at + 17] != 6 || d[at + 20] != 0) return {};
    }
    if (type == "IDAT") compressed.insert(compressed.end(), d.begin() + static_cast<long>(at) + 8,
                                          d.begin() + static_cast<long>(at) + 8 + length);
    at += 12 + length;
  }
  const size_t stride = size_t{width} * 4 + 1;
  std::vector<uint8_t> raw(stride * height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (width == 0 || uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
      rawSize != raw.size())
    return {};
  std::vector<int> filters;
  for (uint32_t y = 0; y < height; ++y) filters.push_back(raw[y * stride]);
  return filters;
}

class PngIo : public ::testing::Test {
 protected:
  PngIo() {
    std::string pattern = (fs::temp_directory_path() / "plimb2-pngio-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
  }
  ~PngIo() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir_;
};

RgbaImage Pattern(int w, int h) {
  RgbaImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = static_cast<uint8_t>(x * 37 + y), p[1] = static_cast<uint8_t>(y * 59 + x / 3);
      p[2] = static_cast<uint8_t>(x ^ (y * 7)), p[3] = static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : x * 11 + y);
    }
  return image;
}

TEST_F(PngIo, EveryPixelReadsBackAsWrittenFromRowsStoredUnfiltered) {
  RgbaImage flat(40, 30);
  for (size_t i = 0; i < flat.pixels.size(); i += 4) flat.pixels[i] = 200, flat.pixels[i + 3] = 255;
  RgbaImage hidden(1, 1);  // colour under alpha 0 is kept too
  hidden.pixels = {9, 8, 7, 0};
  struct Case {
    const char* name;
    RgbaImage image;
  } cases[] = {{"one hidden pixel", hidden}, {"a flat surface", flat}, {"every pixel different", Pattern(33, 17)},
               {"one wide row", Pattern(3000, 1)}, {"one tall column", Pattern(1, 900)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ + "/image.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, c.image, &error)) << error;
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path, &back, &error)) << error;
    EXPECT_EQ(back.width, c.image.width);
    EXPECT_EQ(back.height, c.image.height);
    EXPECT_EQ(back.pixels, c.image.pixels);
    EXPECT_EQ(RowFilters(path), std::vector<int>(static_cast<size_t>(c.image.height), 0));
  }
}

TEST_F(PngIo, WhatCannotBeWrittenIsSaid) {
  std::string error;
  EXPECT_FALSE(WritePng(dir_ + "/empty.png", RgbaImage(), &error));
  EXPECT_NE(error.find("empty.png: no pixels"), std::string::npos) << error;
  RgbaImage shortPixels(4, 4);
  shortPixels.pixels.resize(10);
  EXPECT_FALSE(WritePng(dir_ + "/short.png", shortPixels, &error));
  EXPECT_NE(error.find("short.png: no pixels"), std::string::npos) << error;
  EXPECT_FALSE(WritePng(dir_ + "/no/such/folder.png", Pattern(2, 2), &error));
  EXPECT_NE(error.find("folder.png: "), std::string::npos) << error;
}

TEST(SkinPngs, EveryDrawnImageIsStoredWithUnfilteredRows) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(PLIMB2_SKIN_DIR)) {
    if (entry.path().extension() != ".png") continue;
    ++files;
    const std::vector<int> filters = RowFilters(entry.path().string());
    ASSERT_FALSE(filters.empty()) << entry.path();
    EXPECT_EQ(filters, std::vector<int>(filters.size(), 0)) << entry.path();
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace plimb2::skin
