// The initial image built a window at a time, as the slice hashes are made, is the initial image;
// its slices count as initial, and a changed byte makes only its own slice an edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "link/synth/ImageOrigins.h"
#include "link/synth/ImageTemplates.h"
#include "model/ImageLayout.h"

namespace {

namespace img = Q52730::image;
using Q52730::CImageOrigins;
using Q52730::ImageSlice;
using Q52730::SliceOrigin;
using Q52730::kSliceCount;

std::vector<uint8_t> WholeImage() {
  std::vector<uint8_t> image(img::kImageSize, 0xA5);
  Q52730::templates::BuildInitialImage(image.data());
  return image;
}

TEST(InitialImageSliceTest, AWindowOfTheInitialImageIsThoseBytesOfIt) {
  const std::vector<uint8_t> whole = WholeImage();
  struct Window {
    std::string what;
    int32_t from, length;
  };
  std::vector<Window> windows = {
      {"the first byte", 0, 1},
      {"the mode byte", img::kModeByteOffset, 1},
      {"across two programs", img::ProgramOffset(5, 127) + 100, 200},
      {"across banks F and G", img::ProgramOffset(6, 0) - 7, 14},
      {"the current sound records and their neighbours", img::kCurrentSoundRecordsOffset - 3,
       img::kCurrentSoundRecordCount * img::kCurrentSoundRecordSize + 6},
      {"half of song 0's tail and song 1", img::MultiRecordOffset(0) + 1979, 10},
      {"the last byte", img::kImageSize - 1, 1},
  };
  for (int32_t s = 0; s < kSliceCount; ++s) {
    const Q52730::SliceRange r = Q52730::RangeOf(static_cast<ImageSlice>(s));
    windows.push_back({"slice " + std::to_string(s), r.offset, r.size});
  }
  for (Window& w : windows) {
    SCOPED_TRACE(w.what);
    w.length = std::min(w.length, img::kImageSize - w.from);
    // Bytes the initial image does not write keep what the buffer held, as in the whole image.
    std::vector<uint8_t> out(static_cast<size_t>(w.length), 0xA5);
    Q52730::templates::BuildInitialRange(out.data(), w.from, w.length);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), whole.begin() + w.from));
  }
}

TEST(InitialImageSliceTest, OnlyTheSliceAByteChangedInIsAnEdit) {
  std::vector<uint8_t> image = WholeImage();
  CImageOrigins fresh;
  EXPECT_TRUE(fresh.AllInitial(image.data())) << "the initial image";
  for (int32_t changed = 0; changed < kSliceCount; ++changed) {
    SCOPED_TRACE("a byte of slice " + std::to_string(changed));
    const Q52730::SliceRange r = Q52730::RangeOf(static_cast<ImageSlice>(changed));
    const int32_t at = r.offset + r.size / 2;
    image[static_cast<size_t>(at)] ^= 0x01;
    CImageOrigins origins;
    for (int32_t s = 0; s < kSliceCount; ++s) {
      const auto slice = static_cast<ImageSlice>(s);
      EXPECT_EQ(origins.HoldsOnlyInitial(slice, image.data()), s != changed) << "slice " << s;
      EXPECT_EQ(origins.Get(slice), s == changed ? SliceOrigin::kEdit : SliceOrigin::kInitial) << "slice " << s;
    }
    image[static_cast<size_t>(at)] ^= 0x01;
  }
}

}  // namespace
