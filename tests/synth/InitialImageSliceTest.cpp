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

// Records the instrument sends into a slice one at a time: the slice counts as the instrument's
// only once all of them came; until then it is initial (never sent, received when wanted) while
// nothing else changes it, and a slice holding what the instrument lacks keeps its origin.
TEST(InitialImageSliceTest, RecordsReceivedOneByOneMakeASliceTheInstrumentsOnlyWhenAllCame) {
  const auto bankD = static_cast<ImageSlice>(Q52730::kSliceProgramBank + 3);
  const Q52730::SliceRange r = Q52730::RangeOf(bankD);
  const int32_t program = img::kProgramSize;
  struct Case {
    std::string what;
    SliceOrigin before;            // the slice's origin before the dump
    bool editedFirst;              // a byte of another program changed before the dump
    int32_t from, count;           // the programs the dump holds
    bool editedAfter;              // a byte of another program changed after the dump
    SliceOrigin after;             // its origin then
    uint8_t encoded;               // and in a chunk
  };
  const Case cases[] = {
      {"one program into an untouched bank", SliceOrigin::kInitial, false, 5, 1, false, SliceOrigin::kInitial, 0},
      {"then an edit of another program", SliceOrigin::kInitial, false, 5, 1, true, SliceOrigin::kEdit, 4},
      {"one program into a bank edited in place", SliceOrigin::kInitial, true, 5, 1, false, SliceOrigin::kEdit, 4},
      {"every program but one", SliceOrigin::kInitial, false, 0, 127, false, SliceOrigin::kInitial, 0},
      {"the whole bank", SliceOrigin::kInitial, false, 0, 128, false, SliceOrigin::kInstrument, 1},
      {"one program into a chunk's bank", SliceOrigin::kChunk, false, 5, 1, false, SliceOrigin::kChunk, 3},
      {"one program into a file's bank", SliceOrigin::kFile, false, 5, 1, false, SliceOrigin::kFile, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = WholeImage();
    CImageOrigins origins;
    if (c.before != SliceOrigin::kInitial) origins.Set(bankD, c.before);
    if (c.editedFirst) image[static_cast<size_t>(r.offset + 100 * program + 30)] ^= 0x01;
    // Sent one record at a time, each with a name of the instrument's.
    for (int32_t n = c.from; n < c.from + c.count; ++n) {
      const int32_t at = r.offset + n * program;
      origins.BeforeReceive(at, program, image.data());
      std::fill(image.begin() + at, image.begin() + at + 24, static_cast<uint8_t>('a' + n % 26));
      origins.AfterReceive(at, program, image.data());
    }
    if (c.editedAfter) image[static_cast<size_t>(r.offset + 100 * program + 30)] ^= 0x01;
    EXPECT_EQ(origins.HoldsOnlyInitial(bankD, image.data()), c.after == SliceOrigin::kInitial);
    EXPECT_EQ(origins.Get(bankD), c.after);
    EXPECT_EQ(origins.Encode(image.data())[static_cast<size_t>(bankD)], c.encoded);
    // Its neighbours are untouched.
    EXPECT_TRUE(origins.HoldsOnlyInitial(static_cast<ImageSlice>(bankD + 1), image.data()));
  }
}

// A receive that fails puts back what was known of the slice, records received included.
TEST(InitialImageSliceTest, AKeptStateOfASliceComesBackWhole) {
  std::vector<uint8_t> image = WholeImage();
  const auto songs = Q52730::kSliceMultiBank;
  const int32_t at = img::MultiRecordOffset(2);
  CImageOrigins origins;
  origins.BeforeReceive(at, img::kMultiSize, image.data());
  image[static_cast<size_t>(at)] ^= 0x01;
  origins.AfterReceive(at, img::kMultiSize, image.data());
  const CImageOrigins::SliceState kept = origins.State(songs);
  origins.Set(songs, SliceOrigin::kChunk);
  origins.Restore(songs, kept);
  EXPECT_TRUE(origins.HoldsOnlyInitial(songs, image.data()));
}

}  // namespace
