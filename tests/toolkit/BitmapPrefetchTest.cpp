// The repository's prefetch: the named images, decoded on a worker thread, reach GetBitmap once
// each, with the pixels a direct load gives, and none is decoded twice; images not named wait
// for their first use; what no one took is freed; files that are not images, or not regular
// files, neither stall the worker nor change what GetBitmap reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/toolkit/PngWriter.h"
#include "tests/toolkit/TempFolder.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvPlatform.h"

namespace {

namespace fs = std::filesystem;
using namespace toolkit_test;

std::vector<uint8_t> Pixels(const CGsvBmp& bmp) {
  std::vector<uint8_t> out;
  for (int y = 0; y < bmp.GetHeight(); ++y) {
    const uint8_t* row = bmp.GetData() + y * bmp.GetRowBytes();
    out.insert(out.end(), row, row + bmp.GetWidth() * 4);
  }
  return out;
}

// A bundle with n distinct images "I<k>", the process pointed at it, the repository held.
class PrefetchTest : public ::testing::Test {
 protected:
  static constexpr int kImages = 24;
  void SetUp() override {
    ASSERT_TRUE(CBitmapRepository::Acquire());
    resources = folder / "T.vst/Contents/Resources";
    fs::create_directories(resources);
    GsvSetPluginBundle(folder / "T.vst");
    for (int k = 0; k < kImages; ++k) {
      std::vector<uint8_t> rgba;
      for (int i = 0; i < 16 * 9; ++i)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(k), static_cast<uint8_t>(i), 7, static_cast<uint8_t>(255 - k)});
      WriteFile(Path("I" + std::to_string(k)), WriteRgbaPng(16, 9, rgba));
    }
    repo = CBitmapRepository::GetInstance();
  }
  void TearDown() override {
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }
  std::string Path(const std::string& name) const { return resources + "/" + name + ".png"; }
  // The names I0 .. I<n - 1>.
  static std::vector<std::string> Names(int n = kImages) {
    std::vector<std::string> names;
    for (int k = 0; k < n; ++k) names.push_back("I" + std::to_string(k));
    return names;
  }
  std::vector<uint8_t> Direct(const std::string& name) const {
    CGsvBmp bmp;
    EXPECT_TRUE(bmp.LoadPNGFromFile(Path(name).c_str(), nullptr, 0)) << name;
    return Pixels(bmp);
  }

  TempFolder folder;
  std::string resources;
  CBitmapRepository* repo = nullptr;
};

TEST_F(PrefetchTest, DecodedImagesReachGetBitmapOnceWithTheirOwnPixels) {
  std::vector<std::vector<uint8_t>> expected;
  for (int k = 0; k < kImages; ++k) expected.push_back(Direct("I" + std::to_string(k)));
  repo->Prefetch(Names());
  repo->WaitForPrefetch();
  for (int k = 0; k < kImages; ++k) fs::remove(Path("I" + std::to_string(k)));  // only the decoded copies remain
  for (int k = 0; k < kImages; ++k) {
    CGsvBmp* bmp = repo->GetBitmap("I" + std::to_string(k));
    ASSERT_NE(bmp, nullptr) << k;
    EXPECT_EQ(Pixels(*bmp), expected[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(repo->GetBitmap("I" + std::to_string(k)), bmp) << k;
  }
  // A removed bitmap is not handed out again: it loads from its file, which is gone.
  repo->RemoveBitmap("I3");
  EXPECT_EQ(repo->GetBitmap("I3"), nullptr);
}

// The main thread asks while the worker decodes: every image arrives once, whole, whichever
// thread decoded it, and none is decoded by both (tried on fresh repositories, so that the
// main thread meets the worker in the middle of an image now and then).
TEST_F(PrefetchTest, AskingDuringTheDecodeGivesEveryImageWholeAndDecodesItOnce) {
  std::vector<std::vector<uint8_t>> expected;
  for (int k = 0; k < kImages; ++k) expected.push_back(Direct("I" + std::to_string(k)));
  for (int round = 0; round < 30; ++round) {
    CBitmapRepository::Release();
    ASSERT_TRUE(CBitmapRepository::Acquire());
    GsvSetPluginBundle(folder / "T.vst");  // a new repository finds its own bundle
    repo = CBitmapRepository::GetInstance();
    repo->Prefetch(Names());
    for (int i = 0; i < kImages; ++i) {
      const int k = round % 2 ? kImages - 1 - i : i;  // every other round against the worker's order
      CGsvBmp* bmp = repo->GetBitmap("I" + std::to_string(k));
      ASSERT_NE(bmp, nullptr) << k;
      EXPECT_EQ(Pixels(*bmp), expected[static_cast<size_t>(k)]) << k;
    }
    repo->WaitForPrefetch();
    EXPECT_EQ(repo->DecodeCount(), kImages) << "round " << round;
  }
  repo->EndPrefetch();
  for (int k = 0; k < kImages; ++k) EXPECT_NE(repo->GetBitmap("I" + std::to_string(k)), nullptr) << k;
}

TEST_F(PrefetchTest, WhatNobodyTookIsFreedAtTheEnd) {
  repo->Prefetch(Names());
  repo->WaitForPrefetch();
  ASSERT_NE(repo->GetBitmap("I0"), nullptr);
  repo->EndPrefetch();
  fs::remove(Path("I0"));
  fs::remove(Path("I1"));
  EXPECT_NE(repo->GetBitmap("I0"), nullptr);  // taken before the end: kept
  EXPECT_EQ(repo->GetBitmap("I1"), nullptr);  // not taken: dropped, and its file is gone
  // One run per repository: a second prefetch decodes nothing.
  repo->Prefetch(Names());
  repo->WaitForPrefetch();
  EXPECT_NE(repo->GetBitmap("I2"), nullptr);
  fs::remove(Path("I4"));
  EXPECT_EQ(repo->GetBitmap("I4"), nullptr);
}

// A corrupt image is reported once, by the GetBitmap that wants it; a FIFO named like an image
// neither stalls the worker nor becomes a bitmap.
TEST_F(PrefetchTest, BadFilesAreReportedByGetBitmapAloneAndFifosAreSkipped) {
  std::vector<uint8_t> broken = WriteRgbaPng(4, 4, std::vector<uint8_t>(64, 9));
  broken.resize(broken.size() / 2);
  WriteFile(Path("Broken"), broken);
  ASSERT_EQ(mkfifo(Path("Fifo").c_str(), 0600), 0);
  std::vector<std::string> lines;
  GsvSetErrorLogSink([&](const std::string& m) { lines.push_back(m); });
  {
    CGsvBmp direct;
    EXPECT_FALSE(direct.LoadPNG("Broken"));
  }
  const std::vector<std::string> alone = lines;  // what a load without the worker reports
  ASSERT_FALSE(alone.empty());
  lines.clear();
  repo->Prefetch({"Broken", "Fifo", "I5"});
  repo->WaitForPrefetch();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(repo->GetBitmap("Broken"), nullptr);
  EXPECT_EQ(lines, alone);
  lines.clear();
  EXPECT_EQ(repo->GetBitmap("Fifo"), nullptr);
  EXPECT_FALSE(lines.empty());
  EXPECT_NE(repo->GetBitmap("I5"), nullptr);
  GsvSetErrorLogSink({});
}

// The last Release while the worker runs ends it before the bitmaps go.
TEST_F(PrefetchTest, ReleaseDuringTheDecodeEndsTheWorker) {
  repo->Prefetch(Names());
  EXPECT_NE(repo->GetBitmap("I0"), nullptr);
  CBitmapRepository::Release();
  EXPECT_EQ(CBitmapRepository::GetInstance(), nullptr);
  ASSERT_TRUE(CBitmapRepository::Acquire());  // for TearDown's Release
}

// Only the names given are decoded ahead, each once however often it is named, and names that
// would leave the folder are not read; the others load at their first use.
TEST_F(PrefetchTest, OnlyTheNamedImagesAreDecodedAhead) {
  fs::create_directories(resources + "/sub");
  WriteFile(resources + "/sub/I0.png", WriteRgbaPng(2, 2, std::vector<uint8_t>(16, 1)));
  repo->Prefetch({"I2", "I1", "I2", "sub/I0", "", "Missing"});
  repo->WaitForPrefetch();
  EXPECT_EQ(repo->DecodeCount(), 2);
  for (int k = 0; k < kImages; ++k) fs::remove(Path("I" + std::to_string(k)));
  EXPECT_NE(repo->GetBitmap("I1"), nullptr);
  EXPECT_NE(repo->GetBitmap("I2"), nullptr);
  EXPECT_EQ(repo->GetBitmap("I3"), nullptr);  // not named: its file was read only now, and is gone
  EXPECT_EQ(repo->AskedNames(), (std::vector<std::string>{"I1", "I2", "I3"}));
}

}  // namespace
