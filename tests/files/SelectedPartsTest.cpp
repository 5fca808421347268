// The selected-parts file: what the file holds against what the caller asks for.
#include <gtest/gtest.h>

#include <array>

#include "tests/files/FileTestSupport.h"

namespace {

using namespace filetest;
namespace fl = Q52730::image;

using Sel = std::array<uint8_t, 12>;

// The slice starts at slot 0 of the bank and runs for count records, so Combis(3, 5) covers the
// first five combinations of bank 3 and the default of 128 takes the bank whole.
Slice Combis(int32_t bank, int32_t count = 128) {
  return {"combination bank " + std::to_string(bank), fl::CombinationOffset(bank, 0), count * fl::kCombinationSize};
}
Slice Programs(int32_t bank, int32_t count = 128) {
  return {"program bank " + std::to_string(bank), fl::ProgramOffset(bank, 0), count * fl::kProgramSize};
}
// Eight bytes for one of the four current-sound records. In the cases below record 0 comes with
// program banks, 1 with combination banks and 2 with the multi bank, next to the matching current
// sound.
Slice Record(int32_t which) { return {"record", fl::CurrentSoundRecordOffset(which), 8}; }
const Slice kCurrentCombi{"current combination", fl::kCurrentCombinationOffset, fl::kCombinationSize};
const Slice kCurrentProgram{"current program", fl::kCurrentProgramOffset, fl::kProgramSize};
const Slice kCurrentMulti{"current multi", fl::kCurrentMultiOffset, fl::kMultiSize};
// Every case expects this byte, even the one that loads nothing else.
const Slice kModeByte{"mode byte", fl::kModeByteOffset, 1};

// Save writes the file from one selection and Load asks for another; loaded lists the slices the
// target must then take from the source, and flags what the load must report as modified.
struct Case {
  const char* name;
  Sel file;
  Sel wanted;
  std::vector<Slice> loaded;
  CModifiedFlags flags;
};

constexpr uint8_t O = CModifiedFlags::kOther, F = CModifiedFlags::kFavorites, G = CModifiedFlags::kGlobal,
                  K = CModifiedFlags::kDrumKits;

// As the rows use them, byte 0 has a bit per combination bank and byte 2 the count taken from
// each; bytes 5 and 6 do the same for program banks, with the count in byte 7. Byte 5 holds banks
// 0 to 6, so 0x02 in byte 6 is bank 8. The top bit, 0x80, asks for every bank. Bytes 4, 8, 9, 10
// and 11 cover the multi bank, drum kits, patterns, global data and favorites.
std::vector<Case> Cases() {
  return {
      {"banks the caller did not ask for are skipped, and the rest stays in step",
       {0x07, 0, 128, 255, 0, 0x01, 0x02, 128, 0, 0, 0, 0},
       {0x02, 0, 128, 255, 0, 0x00, 0x02, 128, 0, 0, 0, 0},
       {Combis(1), Programs(8), kCurrentCombi, kCurrentProgram, Record(1), Record(0), kModeByte},
       Flags(1u << 8, 0x02, false, O)},
      {"the first n of each bank",
       {0x08, 0, 5, 255, 0, 0x80, 0x80, 3, 0, 0, 0, 0},
       {0x80, 0, 128, 255, 128, 0x80, 0x80, 128, 58, 255, 0, 128},
       {Combis(3, 5), Programs(0, 3), Programs(1, 3), Programs(2, 3), Programs(3, 3), Programs(4, 3), Programs(5, 3),
        Programs(6, 3), Programs(7, 3), Programs(8, 3), Programs(9, 3), kCurrentCombi, kCurrentProgram, Record(1),
        Record(0), kModeByte},
       Flags(0x3FF, 0x08, false, O)},
      {"favorites and global data load whatever the caller asks",
       {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 1, 128},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {{"favorites", fl::kFavoritesOffset, 2048}, {"global", fl::kGlobalOffset, fl::kGlobalSize}, kModeByte},
       Flags(0, 0, false, F | G | O)},
      {"drum kits asked for, patterns not",
       {0, 0, 0, 255, 0, 0, 0, 0, 58, 255, 0, 0},
       {0, 0, 0, 255, 0, 0, 0, 0, 58, 0, 0, 0},
       {{"drum kits", fl::kDrumKitsOffset, 58 * fl::kDrumKitSize}, kModeByte},
       Flags(0, 0, false, K | O)},
      {"a multi bank the caller does not want, nor its current multi",
       {0, 0, 0, 255, 128, 0, 0, 0, 0, 0, 0, 0},
       {0x80, 0, 128, 255, 0, 0x80, 0x80, 128, 0, 0, 0, 0},
       {kModeByte},
       Flags(0, 0, false, O)},
      {"the multi bank and its current multi, then the favorite record",
       {0, 0, 0, 255, 128, 0, 0, 0, 0, 0, 0, 128},
       {0, 0, 0, 255, 128, 0, 0, 0, 0, 0, 0, 128},
       {{"multi bank", fl::kMultiBankOffset, 128 * fl::kMultiRecordSize}, kCurrentMulti, Record(2), Record(3),
        {"favorites", fl::kFavoritesOffset, 2048}, kModeByte},
       Flags(0, 0, true, F | O)},
      {"every combination bank by the all bit, one asked for",
       {0x80, 0, 128, 255, 0, 0, 0, 0, 0, 0, 0, 0},
       {0x10, 0, 128, 255, 0, 0, 0, 0, 0, 0, 0, 0},
       {Combis(4), kCurrentCombi, Record(1), kModeByte},
       Flags(0, 0x10, false, O)},
  };
}

TEST(SelectedParts, FileSelectionAgainstWantedSelection) {
  std::vector<uint8_t> source = MakeImage(1);
  // BuildImage writes mode 2 and the same four sound records whatever the seed. Without other
  // values in the source, a load that left them out would still match the expected image.
  source[fl::kModeByteOffset] = 4;
  // Records that differ from the target's.
  for (int w = 0; w < 4; ++w) source[fl::CurrentSoundRecordOffset(w) + 7] = static_cast<uint8_t>(0x40 + w);
  // Another seed gives the target different content, so a slice that is left out or written by
  // mistake shows up in the comparison.
  const std::vector<uint8_t> base = MakeImage(2);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Saved s = Save(source, 2, 0, c.file.data());
    ASSERT_TRUE(s.ok) << s.message;
    std::vector<uint8_t> target = base;
    const Loaded l = Load(s.bytes, target, 0, c.wanted.data());
    ASSERT_TRUE(l.ok) << l.info.message;
    EXPECT_EQ(l.record.fileType, 2);
    EXPECT_EQ(std::memcmp(l.record.transferSelection, c.file.data(), 12), 0) << "the file's selection is reported";
    // The flags follow what was loaded, not what the file holds: in the first case the file has
    // combination banks 0, 1 and 2, yet only bit 1 may be set.
    EXPECT_TRUE(SameFlags(l.flags, c.flags)) << Describe(l.flags);
    std::vector<uint8_t> expected = base;
    for (const Slice& sl : c.loaded)
      std::memcpy(expected.data() + sl.offset, source.data() + sl.offset, static_cast<size_t>(sl.size));
    EXPECT_TRUE(target == expected);
    // The image comparison misses a byte rewritten with the value it had, or written twice. The
    // region total catches both: the drum kit case must come to 58 kits plus the mode byte.
    size_t written = 0;
    for (const auto& r : l.info.regions) written += static_cast<size_t>(r.size);
    size_t wanted = 0;
    for (const Slice& sl : c.loaded) wanted += static_cast<size_t>(sl.size);
    EXPECT_EQ(written, wanted);
  }
}

TEST(SelectedParts, BlocksAreCompressedAndTheTrailerTravels) {
  // The size limit below relies on this image: its records repeat a template with few bytes
  // changed, which compresses well.
  std::vector<uint8_t> source = MakeImage(1);
  const Saved s = Save(source, 2, 0, kAllSelected, 3);
  ASSERT_TRUE(s.ok);
  // Far smaller than the raw slices it carries.
  EXPECT_LT(s.bytes.size(), fl::kImageSize / 3);
  std::vector<uint8_t> target(fl::kImageSize);
  const Loaded l = Load(s.bytes, target, 0);
  ASSERT_TRUE(l.ok);
  // The cast wraps the expected values at 256: entry 85 is 255 and entry 86 is 2.
  for (int i = 0; i < 128; ++i) ASSERT_EQ(l.record.rtcValues[i], static_cast<uint8_t>(3 * i));
}

// A file of version 0 carries no trailer: the caller's values stay.
TEST(SelectedParts, VersionZeroHasNoTrailer) {
  std::vector<uint8_t> source = MakeImage(1);
  const Sel favoritesOnly = {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128};
  Saved s = Save(source, 2, 0, favoritesOnly.data());
  ASSERT_TRUE(s.ok);
  // Cuts the 128 trailer values that lie just before the last four bytes, and keeps those four.
  s.bytes.erase(s.bytes.end() - 4 - 128, s.bytes.end() - 4);
  // The size field counts what follows the first eight bytes, so it has to be set after the cut.
  Q52730::bytes::PutBE32(s.bytes.data() + 4, static_cast<uint32_t>(s.bytes.size() - 8));
  Q52730::bytes::PutBE32(s.bytes.data() + 8, 0);
  std::vector<uint8_t> target = MakeImage(2);
  uint8_t rtc[128];
  // The XOR gives 128 distinct values, so a shifted or partly overwritten table cannot pass.
  for (int i = 0; i < 128; ++i) rtc[i] = static_cast<uint8_t>(i ^ 0x55);
  const Loaded l = Load(s.bytes, target, 0, favoritesOnly.data(), rtc);
  ASSERT_TRUE(l.ok) << l.info.message;
  EXPECT_EQ(std::memcmp(l.record.rtcValues, rtc, 128), 0);
  EXPECT_EQ(std::memcmp(target.data() + fl::kFavoritesOffset, source.data() + fl::kFavoritesOffset, 2048), 0);
}

}  // namespace
