// A host that saves its project as soon as the instance exists, while the connect's sync is still
// receiving and no chunk was given: the project holds what had arrived. Reopened after the
// sounds changed on the instrument, the instance shows the instrument's sounds for everything the
// early save did not hold, and never sends the initial image over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "files/DataFileTypes.h"
#include "link/synth/ImageOrigins.h"
#include "tests/plugin/SavedChunkImage.h"
#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using EarlySaveTest = WaitingChunkFixture;

constexpr const char kInitialName[] = "InitProg";

std::string ProgramName(const Bytes& image, int32_t bank, int32_t number) {
  return std::string(reinterpret_cast<const char*>(image.data() + img::ProgramOffset(bank, number)), 24);
}

TEST_F(EarlySaveTest, AProjectSavedBeforeTheSyncEndedReopensOnTheInstrumentsSounds) {
  gsv::MessageBoxScript script;
  script.Press("OK");  // the retry after bank A's silence
  Bytes early;
  CRemoteSynthImpl& first = DuringTheSync([&] { early = GetChunk(false); });
  Settle(first);
  ASSERT_FALSE(early.empty());
  const SavedChunk saved = ReadSavedChunk(first, early, Bytes(img::kImageSize, 0));
  ASSERT_TRUE(saved.read);
  EXPECT_EQ(saved.fileType, Q52730::datafile::kSelectedParts);
  // Saved before the program banks arrived.
  ASSERT_EQ(ProgramName(saved.image, 1, 0).substr(0, std::strlen(kInitialName)), kInitialName);

  // Between the sessions the sounds change on the instrument.
  const std::string renamed = "Changed on the keyboard ";
  sim.WithMemory([&](plimb2sim::SimMemory& m) {
    for (const size_t bank : {size_t{0}, size_t{1}, size_t{9}}) std::memcpy(m.Program(bank, 3).data(), renamed.data(), 24);
    for (const size_t bank : {size_t{0}, size_t{6}}) std::memcpy(m.Combination(bank, 3).data(), renamed.data(), 24);
    m.Favorite(7)[3] ^= 0x01;
  });
  const Bytes instrument = sim.Memory().ToImage();

  CRemoteSynthImpl& next = Open();
  EXPECT_EQ(SetChunk(early, false), 1);
  Settle(next);
  const Bytes image = ImageOf(next);
  const Bytes after = sim.Memory().ToImage();
  for (int32_t bank = 0; bank < img::kUserProgramBankCount; ++bank) {
    SCOPED_TRACE("program bank " + std::to_string(bank));
    EXPECT_EQ(ProgramName(after, bank, 3), ProgramName(instrument, bank, 3)) << "the instrument's sound";
    EXPECT_EQ(ProgramName(image, bank, 3), ProgramName(instrument, bank, 3)) << "the reopened instance's sound";
    EXPECT_NE(ProgramName(after, bank, 0).substr(0, std::strlen(kInitialName)), kInitialName)
        << "the initial image sent to the instrument";
  }
  // Every bank of sounds, as the instrument holds it.
  for (int32_t slice = Q52730::kSliceProgramBank; slice <= Q52730::kSliceFavorites; ++slice) {
    if (slice == Q52730::kSliceMultiBank) {
      // An empty song is its flag: the rest of its record is nobody's.
      for (int32_t song = 0; song < img::kMultiRecordCount; ++song) {
        const int32_t at = img::MultiRecordOffset(song);
        ASSERT_EQ(image[at + img::kMultiEmptyFlagByte], after[at + img::kMultiEmptyFlagByte]) << "song " << song;
        if (after[at + img::kMultiEmptyFlagByte] == 0)
          EXPECT_TRUE(std::equal(image.begin() + at, image.begin() + at + img::kMultiRecordSize, after.begin() + at))
              << "song " << song;
      }
      continue;
    }
    const Q52730::SliceRange r = Q52730::RangeOf(static_cast<Q52730::ImageSlice>(slice));
    const Bytes ours(image.begin() + r.offset, image.begin() + r.offset + r.size);
    const Bytes theirs(after.begin() + r.offset, after.begin() + r.offset + r.size);
    EXPECT_TRUE(ours == theirs) << "slice " << slice << " differs at " << Differences(ours, theirs);
  }
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
