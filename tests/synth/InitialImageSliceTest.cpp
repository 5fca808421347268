// The initial image built a window at a time, as the record stamps are made, is the initial image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "link/synth/ImageRecords.h"
#include "link/synth/ImageTemplates.h"
#include "model/ImageLayout.h"

namespace {

namespace img = Q52730::image;
using Q52730::ImageSlice;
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
    // Bytes the initial image does not write keep what the buffer had, as in the whole image.
    std::vector<uint8_t> out(static_cast<size_t>(w.length), 0xA5);
    Q52730::templates::BuildInitialRange(out.data(), w.from, w.length);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), whole.begin() + w.from));
  }
}

}  // namespace
