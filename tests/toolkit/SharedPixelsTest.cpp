// Pixels shared between a decoded image and the views a layer's offscreen starts from: what a
// view starts with, that writes on either side stay on that side, and that pages nothing writes
// stay shared with the image.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "tests/toolkit/PngWriter.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using namespace toolkit_test;

// Wide enough that a row spans more than one page.
constexpr int kW = 1500, kH = 40;

uint32_t PatternAt(int x, int y) {
  return Bytes(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255);
}

// A sealed shareable image holding the pattern.
void MakeShared(CGsvBmp& bmp, int w = kW, int h = kH) {
  ASSERT_TRUE(bmp.CreateShareable(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.Row(y)[x] = PatternAt(x, y);
  bmp.MarkDirty();
  bmp.SealShareable();
}

// Kilobytes of the mapping at address that this process holds privately (written pages).
long PrivateKb(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  const auto at = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
      inside = from <= at && at < to;
      continue;
    }
    long kb = 0;
    if (inside && std::sscanf(line.c_str(), "Private_Dirty: %ld kB", &kb) == 1) return kb;
  }
  return -1;
}

TEST(SharedPixels, AViewStartsAsTheImageAndWritesStayOnTheirSide) {
  CGsvBmp shared;
  MakeShared(shared);
  CGsvBmp view;
  ASSERT_TRUE(view.CreateViewOf(shared, kW, kH - 5));
  EXPECT_TRUE(view.IsViewOf(&shared));
  EXPECT_EQ(view.GetWidth(), kW);
  EXPECT_EQ(view.GetHeight(), kH - 5);
  for (int y : {0, 17, kH - 6})
    for (int x : {0, 999, kW - 1}) ASSERT_EQ(Hex(PixelAt(view, x, y)), Hex(PatternAt(x, y)));

  SetPixel(view, 3, 4, Bytes(1, 1, 1, 1));
  EXPECT_EQ(Hex(PixelAt(shared, 3, 4)), Hex(PatternAt(3, 4)));
  // The image written after the view was made: the view keeps what it started with.
  SetPixel(shared, 1200, 30, Bytes(2, 2, 2, 2));
  EXPECT_EQ(Hex(PixelAt(view, 1200, 30)), Hex(PatternAt(1200, 30)));
  CGsvBmp later;
  ASSERT_TRUE(later.CreateViewOf(shared, kW, kH));
  EXPECT_EQ(Hex(PixelAt(later, 1200, 30)), Hex(PatternAt(1200, 30)));

  // Each outlives the other.
  shared.Release();
  EXPECT_EQ(Hex(PixelAt(view, 0, 0)), Hex(PatternAt(0, 0)));
  EXPECT_EQ(Hex(PixelAt(view, 3, 4)), Hex(Bytes(1, 1, 1, 1)));
}

TEST(SharedPixels, AViewIsRefusedWhereItWouldNotFit) {
  CGsvBmp sealed;
  MakeShared(sealed);
  CGsvBmp unsealed;
  ASSERT_TRUE(unsealed.CreateShareable(kW, kH));
  auto plain = MakeBitmap(kW, kH, Bytes(1, 2, 3, 255));
  struct Case {
    const char* name;
    const CGsvBmp* shared;
    int w, h;
  } cases[] = {
      {"narrower", &sealed, kW - 1, kH},
      {"wider", &sealed, kW + 1, kH},
      {"taller", &sealed, kW, kH + 1},
      {"no rows", &sealed, kW, 0},
      {"not sealed", &unsealed, kW, kH},
      {"not shareable", plain.get(), kW, kH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto before = MakeBitmap(2, 2, Bytes(9, 8, 7, 6));
    EXPECT_FALSE(before->CreateViewOf(*c.shared, c.w, c.h));
    EXPECT_FALSE(before->IsViewOf(c.shared));
    // Nothing made: the bitmap keeps its own pixels.
    ASSERT_EQ(before->GetWidth(), 2);
    EXPECT_EQ(Hex(PixelAt(*before, 1, 1)), Hex(Bytes(9, 8, 7, 6)));
  }
  CGsvBmp self;
  MakeShared(self);
  EXPECT_FALSE(self.CreateViewOf(self, kW, kH));
  EXPECT_EQ(Hex(PixelAt(self, 5, 5)), Hex(PatternAt(5, 5)));
}

TEST(SharedPixels, TheImageDrawnOverItsOwnViewWritesOnlyWhatDiffers) {
  CGsvBmp shared;
  MakeShared(shared);
  GsvMarkDecodedOpaque(shared, true);
  CGsvOffscreenContext offscreen(kW, kH, &shared);
  ASSERT_TRUE(offscreen.IsCreated());
  CGsvBmp& pixels = *offscreen.GetBitmap();
  ASSERT_TRUE(pixels.IsViewOf(&shared));
  EXPECT_EQ(Snapshot(pixels), Snapshot(shared));

  // A whole-layer background paint over a view that holds it already: no page becomes private.
  offscreen.DrawBitmap(0, 0, kW, kH, &shared, 0, 0);
  EXPECT_EQ(PrivateKb(pixels.GetData()), 0);

  // Something drawn over part of it, then the background again: exactly the image, and only the
  // pages drawn into are private.
  auto mark = MakeBitmap(3, 2, Bytes(0, 0, 255, 255));
  offscreen.DrawBitmap(10, 20, 3, 2, mark.get(), 0, 0);
  EXPECT_EQ(Hex(PixelAt(pixels, 11, 21)), Hex(Bytes(0, 0, 255, 255)));
  offscreen.DrawBitmap(0, 0, kW, kH, &shared, 0, 0);
  EXPECT_EQ(Snapshot(pixels), Snapshot(shared));
  const long privateKb = PrivateKb(pixels.GetData());
  EXPECT_GT(privateKb, 0);
  EXPECT_LE(privateKb, 16);
}

TEST(SharedPixels, WithoutAViewableStartTheOffscreenIsZeroed) {
  auto plain = MakeBitmap(8, 8, Bytes(1, 2, 3, 255));
  CGsvBmp narrow;
  MakeShared(narrow, 8, 8);
  for (const CGsvBmp* start : {static_cast<const CGsvBmp*>(nullptr), static_cast<const CGsvBmp*>(plain.get()),
                               static_cast<const CGsvBmp*>(&narrow)}) {
    CGsvOffscreenContext offscreen(4, 8, start);
    ASSERT_TRUE(offscreen.IsCreated());
    EXPECT_FALSE(offscreen.GetBitmap()->IsViewOf(start));
    EXPECT_EQ(Snapshot(*offscreen.GetBitmap()), std::vector<uint32_t>(32, 0u));
  }
}

TEST(SharedPixels, OnlyPageSizedDecodedImagesCanBeViewed) {
  auto decode = [](int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 0x40);
    std::vector<uint8_t> png = WritePng({w, h, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}});
    auto bmp = std::make_unique<CGsvBmp>();
    EXPECT_TRUE(bmp->LoadPNGFromMemory(png.data(), png.size()));
    return bmp;
  };
  auto large = decode(820, 600), small = decode(64, 64);
  CGsvBmp view;
  ASSERT_TRUE(view.CreateViewOf(*large, 820, 600));
  EXPECT_EQ(Snapshot(view), Snapshot(*large));
  EXPECT_FALSE(view.CreateViewOf(*small, 64, 64));
}

}  // namespace

namespace {

// Whether every whole page of bmp's pixels is in memory.
bool PagesPresent(const CGsvBmp& bmp) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<uintptr_t>(bmp.GetData());
  const uintptr_t to = from + static_cast<uintptr_t>(bmp.GetRowBytes()) * static_cast<uintptr_t>(bmp.GetHeight());
  const uintptr_t first = (from + page - 1) / page * page, last = to / page * page;
  std::vector<unsigned char> present((last - first) / page);
  if (present.empty() || mincore(reinterpret_cast<void*>(first), last - first, present.data()) != 0) return false;
  for (unsigned char p : present)
    if (!(p & 1)) return false;
  return true;
}

std::vector<uint32_t> PatternPixels(int w, int h) {
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(PatternAt(x, y));
  return out;
}

TEST(PopulatedPixels, MakingThePagesKeepsWhatThePixelsHold) {
  // Fresh pixels stay zero, and their pages are there before anything writes them.
  CGsvBmp fresh;
  ASSERT_TRUE(fresh.Create(kW, kH * 8));
  fresh.PopulatePixels();
  EXPECT_TRUE(PagesPresent(fresh));
  EXPECT_EQ(Snapshot(fresh), std::vector<uint32_t>(static_cast<size_t>(kW) * kH * 8, 0u));

  // Pixels over the caller's memory keep the caller's bytes.
  std::vector<uint32_t> memory = PatternPixels(kW, kH);
  CGsvBmp over;
  ASSERT_TRUE(over.CreateOver(reinterpret_cast<uint8_t*>(memory.data()), kW, kH));
  over.PopulatePixels();
  EXPECT_EQ(Snapshot(over), PatternPixels(kW, kH));

  // Shareable pixels populated before they are written, then sealed: a view sees what was written.
  CGsvBmp shared;
  ASSERT_TRUE(shared.CreateShareable(kW, kH));
  shared.PopulatePixels();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) shared.Row(y)[x] = PatternAt(x, y);
  shared.MarkDirty();
  shared.SealShareable();
  CGsvBmp view;
  ASSERT_TRUE(view.CreateViewOf(shared, kW, kH));
  EXPECT_EQ(Snapshot(view), PatternPixels(kW, kH));

  // Without pixels: nothing.
  CGsvBmp none;
  none.PopulatePixels();
  EXPECT_FALSE(none.HasPixels());
}

}  // namespace
