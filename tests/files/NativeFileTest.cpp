/*
 * Checks the native data files and their wrapped forms by saving from one synthetic image, loading
 * into a differently filled one and comparing whole images, so stray writes show up as well as
 * missing ones. A table gives the expected file size, reported type, changed slices and modified
 * flags for each case, and the round-trip test walks it. The other tests cover the type table,
 * bank targets, bad arguments, the mode byte, short favorite files and the stream probe. A save
 * may write into the image it is given, so the tests save from freshly built images.
 */
#include <gtest/gtest.h>

#include "files/DataFileTypes.h"
#include "tests/files/FileTestSupport.h"

namespace {

using namespace filetest;
using namespace Q52730::datafile;
namespace fl = Q52730::image;

constexpr uint8_t K = CModifiedFlags::kDrumKits, G = CModifiedFlags::kGlobal, A = CModifiedFlags::kArpPatterns,
                  F = CModifiedFlags::kFavorites, O = CModifiedFlags::kOther;

// The 8-byte record of a current sound: 0 goes with the program, 1 with the combination, 2 with
// the multi and 3 with the favorite, as the slices in Cases() pair them.
Slice Sound(int32_t which) { return {"record", fl::CurrentSoundRecordOffset(which), 8}; }
const Slice kWhole{"image", 0, fl::kImageSize};
const Slice kPrograms{"program banks", fl::kProgramBanksOffset, 10 * fl::kProgramBankSize};
const Slice kCombis{"combination banks", fl::kCombinationBanksOffset, 7 * fl::kCombinationBankSize};
const Slice kMultis{"multi bank", fl::kMultiBankOffset, 128 * fl::kMultiRecordSize};
const Slice kKits{"drum kits", fl::kDrumKitsOffset, 58 * fl::kDrumKitSize};
const Slice kPatterns{"patterns", fl::kArpPatternsOffset, 1280 * fl::kArpPatternSize};
const Slice kFavs{"favorites", fl::kFavoritesOffset, 128 * fl::kFavoriteSize};
const Slice kCurrentProgram{"current program", fl::kCurrentProgramOffset, fl::kProgramSize};
const Slice kCurrentCombi{"current combination", fl::kCurrentCombinationOffset, fl::kCombinationSize};
const Slice kCurrentMulti{"current multi", fl::kCurrentMultiOffset, fl::kMultiSize};

struct TypeCase {
  int32_t type;
  // Passed to both the save and the load. It picks the bank, kit, pattern or favorite, and is 0
  // where the type has just one target.
  int32_t index;
  const char* tag;
  size_t fileSize;  // 0: varies
  // The type the load reports. It equals type for the native forms and differs for the wrapped
  // ones: 18 comes back as 8, 24 as 16.
  int32_t loadedType;
  std::vector<Slice> slices;  // what a load changes in the image
  CModifiedFlags flags;
  // Set where the file carries the 128 real-time control values; without it the load must give
  // zeros.
  bool trailer = false;
};

// A single-part file is its data plus 36 bytes, 32 of them in front. A favorite file is 16 bytes
// of favorite, 8 of record and 36 more, so 60, and its wrapped form adds 96 for 156. Pattern
// indexes start at 5: index 5 is pattern 0 and 1284 is pattern 1279. In the flags a bank is a bit,
// so program bank 2 gives 4, and 0x3FF and 0x7F stand for all ten program and seven combination
// banks. Type 17 leaves the global data out of both its slices and its flags.
std::vector<TypeCase> Cases() {
  const int32_t bankSize = fl::kProgramBankSize;
  return {
      {1, 0, "tra ", 5993354, 1, {kWhole}, Flags(0x3FF, 0x7F, true, K | G | A | F | O), true},
      {3, 0, "trpa", 2739236, 3, {kPrograms}, Flags(0x3FF, 0, false, 0)},
      {4, 0, "trca", 1774116, 4, {kCombis}, Flags(0, 0x7F, false, 0)},
      {5, 0, "trma", 253988, 5, {kMultis}, Flags(0, 0, true, 0)},
      {6, 2, "trpb", 273956, 6, {{"bank C", fl::kProgramBanksOffset + 2 * bankSize, bankSize}}, Flags(4, 0, false, 0)},
      {7, 1, "trcb", 253476, 7,
       {{"bank B", fl::kCombinationBanksOffset + fl::kCombinationBankSize, fl::kCombinationBankSize}},
       Flags(0, 2, false, 0)},
      {8, 0, "trp ", 2184, 8, {kCurrentProgram, Sound(0)}, Flags(0, 0, false, O)},
      {9, 0, "trc ", 2024, 9, {kCurrentCombi, Sound(1)}, Flags(0, 0, false, O)},
      {10, 0, "trm ", 2024, 10, {kCurrentMulti, Sound(2)}, Flags(0, 0, false, O)},
      {11, 0, "trda", 506260, 11, {kKits}, Flags(0, 0, false, K)},
      {12, 0, "trua", 706596, 12, {kPatterns}, Flags(0, 0, false, A)},
      {13, 0, "trfa", 2084, 13, {kFavs}, Flags(0, 0, false, F)},
      {14, 57, "trd ", 8764, 14, {{"kit 57", fl::UserDrumKitOffset(57), fl::kDrumKitSize}}, Flags(0, 0, false, K)},
      {15, 1284, "tru ", 588, 15, {{"pattern 1279", fl::ArpPatternOffset(1279), fl::kArpPatternSize}},
       Flags(0, 0, false, A)},
      {15, 5, "tru ", 588, 15, {{"pattern 0", fl::ArpPatternOffset(0), fl::kArpPatternSize}}, Flags(0, 0, false, A)},
      {16, 127, "trf ", 60, 16, {{"favorite 127", fl::FavoriteOffset(127), 16}, Sound(3)}, Flags(0, 0, false, F)},
      // Wrapped forms: the load reports the native type.
      {17, 0, "trx ", 0, 2,
       {kCombis, kMultis, kPrograms, kKits, kPatterns, kCurrentCombi, kCurrentMulti, kCurrentProgram, Sound(0), Sound(1),
        Sound(2), Sound(3), kFavs, {"mode byte", fl::kModeByteOffset, 1}},
       Flags(0x3FF, 0x7F, true, K | A | F | O), true},
      {18, 0, "trp ", 96 + 2184, 8, {kCurrentProgram, Sound(0)}, Flags(0, 0, false, O)},
      {19, 0, "trc ", 96 + 2024, 9, {kCurrentCombi, Sound(1)}, Flags(0, 0, false, O)},
      {20, 0, "trm ", 96 + 2024, 10, {kCurrentMulti, Sound(2)}, Flags(0, 0, false, O)},
      {24, 5, "trf ", 156, 16, {{"favorite 5", fl::FavoriteOffset(5), 16}, Sound(3)}, Flags(0, 0, false, F)},
  };
}

// Save from one image, load into another: the named slices arrive, nothing else changes, the
// flags say what differed, and loading the same file again changes nothing.
TEST(NativeFiles, EveryTypeRoundTrips) {
  const std::vector<uint8_t> base = MakeImage(2);
  for (const TypeCase& c : Cases()) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " index " + std::to_string(c.index));
    // Rebuilt for each case because a save can change its image: type 5 stores the current multi
    // into the bank. The expected slices are read from source after the save, so they include that
    // change.
    std::vector<uint8_t> source = MakeImage(1);
    const Saved s = Save(source, c.type, c.index);
    ASSERT_TRUE(s.ok) << s.message;
    const bool wrapped = c.type >= 17;
    // Where the native file starts inside the saved bytes: 192 for type 17, 96 for the other
    // wrapped types, 0 when there is no wrapper. The checks below add this offset to reach the
    // native header.
    const size_t native = wrapped ? (c.type == 17 ? 192 : 96) : 0;
    if (c.fileSize) {
      EXPECT_EQ(s.bytes.size(), c.fileSize);
    }
    ASSERT_GT(s.bytes.size(), native + 32);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.bytes.data() + native), 4), c.tag);
    // The size field leaves out the tag and itself, 8 bytes together. A type 8 file of 2184 bytes
    // therefore stores 2176, and inside type 18 the count starts at byte 96 and gives the same
    // 2176.
    EXPECT_EQ(SizeField(s.bytes, native), s.bytes.size() - native - 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.bytes.data() + native + 16), 4), "PMB2");
    EXPECT_EQ(Q52730::bytes::GetBE32(s.bytes.data() + native + 8), 1u);
    if (wrapped) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.bytes.data()), 4), "Ccnk");
      EXPECT_EQ(SizeField(s.bytes), s.bytes.size() - 8);
    }
    const NativeType* t = FindNativeType(c.loadedType);
    ASSERT_NE(t, nullptr);
    // A table entry with sizeField 0 has no fixed size to compare.
    if (t->sizeField) {
      EXPECT_EQ(static_cast<int32_t>(SizeField(s.bytes, native)), t->sizeField);
    }

    std::vector<uint8_t> target = base;
    Loaded l = Load(s.bytes, target, c.index);
    ASSERT_TRUE(l.ok) << l.info.message;
    EXPECT_EQ(l.record.fileType, c.loadedType);
    EXPECT_TRUE(SameFlags(l.flags, c.flags)) << Describe(l.flags);
    // The expected image is the old target with the listed slices copied over it. Comparing all of
    // it catches a load that writes outside its slices as well as one that misses part of them.
    std::vector<uint8_t> expected = base;
    for (const Slice& sl : c.slices)
      std::memcpy(expected.data() + sl.offset, source.data() + sl.offset, static_cast<size_t>(sl.size));
    EXPECT_TRUE(target == expected);
    for (int i = 0; i < 128; ++i) {
      // The pattern 7 * i wraps at 256, so value 37 is 259 - 256 = 3. The loop stops at the first
      // mismatch to keep one fault from printing 128 failures.
      if (l.record.rtcValues[i] != (c.trailer ? static_cast<uint8_t>(7 * i) : 0)) {
        ADD_FAILURE() << "real-time control value " << i;
        break;
      }
    }

    // Hands in the control values the first load returned, so both the image and the values
    // already match the file and no flag may be set.
    Loaded again = Load(s.bytes, target, c.index, kAllSelected, l.record.rtcValues);
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.flags.IsAnyModified()) << Describe(again.flags);
    EXPECT_TRUE(target == expected);
  }
}

TEST(NativeFiles, TypeTableMatchesItsNumbers) {
  int found = 0;
  // The range runs past both ends of the table, so an entry outside 1 to 16 would push the count
  // below over 16.
  for (int32_t type = -1; type <= 30; ++type) {
    const NativeType* t = FindNativeType(type);
    if (!t) continue;
    ++found;
    // Looking up the tag must lead back to the very same entry, which also means that two types
    // cannot share a tag.
    EXPECT_EQ(FindNativeTag(reinterpret_cast<const uint8_t*>(t->tag)), t);
    // A file may be shorter than the usual size but not the reverse. For a favorite the usual size
    // field is 60 - 8 = 52, and 44 is still accepted.
    EXPECT_LE(t->minimumSize, t->sizeField);
  }
  EXPECT_EQ(found, 16);
  EXPECT_STREQ(FindNativeType(1)->extension, "*.PMB2all");
  EXPECT_STREQ(FindNativeType(16)->extension, "*.PMB2fr");
}

// Bank files and their targets: a program bank of letter C loads into C and any of G-J; a
// combination bank of letter B into B and any of D-G; every other target, and any target that
// names no bank of the image, is refused.
TEST(NativeFiles, BankLetterDecidesTheTargets) {
  struct Case {
    int32_t type, letterIndex, target;
    bool ok;
  };
  // Targets 6 to 9 among the programs and 3 to 6 among the combinations take a bank of any letter,
  // as letter 8 into 6 and letter 5 into 3 show. Targets 10 and 7 are one past the last bank, and
  // the negative ones must be refused before they become an offset.
  const Case cases[] = {
      {6, 2, 2, true},   {6, 2, 6, true},   {6, 2, 9, true},   {6, 2, 0, false},  {6, 2, 3, false},
      {6, 2, 5, false},  {6, 2, 10, false}, {6, 2, -1, false}, {6, 8, 6, true},   {7, 1, 1, true},
      {7, 1, 3, true},   {7, 1, 6, true},   {7, 1, 0, false},  {7, 1, 2, false},  {7, 1, 7, false},
      {7, 5, 3, true},   {7, 1, -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " letter " + std::to_string(c.letterIndex) + " into " +
                 std::to_string(c.target));
    std::vector<uint8_t> source = MakeImage(1);
    const Saved s = Save(source, c.type, c.letterIndex);
    ASSERT_TRUE(s.ok);
    // The bank letter is stored in the file at byte 24, so index 2 is written as C.
    EXPECT_EQ(s.bytes[24], 'A' + c.letterIndex);
    std::vector<uint8_t> target = MakeImage(2);
    const std::vector<uint8_t> before = target;
    const Loaded l = Load(s.bytes, target, c.target);
    EXPECT_EQ(l.ok, c.ok) << l.info.message;
    if (c.ok) {
      const int32_t size = c.type == 6 ? fl::kProgramBankSize : fl::kCombinationBankSize;
      const int32_t at = (c.type == 6 ? fl::kProgramBanksOffset : fl::kCombinationBanksOffset) + c.target * size;
      const int32_t from = (c.type == 6 ? fl::kProgramBanksOffset : fl::kCombinationBanksOffset) + c.letterIndex * size;
      EXPECT_EQ(std::memcmp(target.data() + at, source.data() + from, static_cast<size_t>(size)), 0);
      // The flag follows the target and not the letter: bank C loaded into 6 sets 1 << 6 = 64, not
      // 4.
      EXPECT_EQ(c.type == 6 ? l.flags.programBanks : l.flags.combiBanks, 1u << c.target);
    } else {
      EXPECT_EQ(l.info.message, "Cannot load this Bank");
      EXPECT_TRUE(target == before);
    }
  }
}

TEST(NativeFiles, SavingAllMultisStoresTheCurrentMultiIntoItsSlotFirst) {
  std::vector<uint8_t> image = MakeImage(1);
  // The second byte of the multi's record names the slot it came from. The test image puts 5
  // there.
  const int32_t slot = image[fl::CurrentSoundRecordOffset(2) + 1];
  ASSERT_EQ(slot, 5);
  // Copied before the save, so that both comparisons use the current multi as it was and not what
  // the save left in the image.
  const std::vector<uint8_t> current(image.begin() + fl::kCurrentMultiOffset,
                                     image.begin() + fl::kCurrentMultiOffset + fl::kMultiSize);
  const Saved s = Save(image, 5, 0);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(std::memcmp(image.data() + fl::MultiRecordOffset(slot), current.data(), current.size()), 0);
  // The bank starts behind the 32-byte header, and records lie kMultiRecordSize apart although
  // kMultiSize bytes are compared.
  EXPECT_EQ(std::memcmp(s.bytes.data() + 32 + slot * fl::kMultiRecordSize, current.data(), current.size()), 0);
}

// Every save whose type, index, record byte or selection names nothing fails, writes nothing,
// and leaves the image alone.
TEST(NativeFiles, SavesWithBadArgumentsFailAndWriteNothing) {
  struct Case {
    const char* name;
    int32_t type, index;
    uint8_t multiSlot = 5;
    // Position in the 12-byte selection to overwrite; -1 leaves everything selected.
    int badSelectionByte = -1;
    uint8_t badSelectionValue = 0;
  };
  // Most numbers sit just outside their range: bank 10 of 0 to 9, kit 58 of 0 to 57, pattern
  // indexes 4 and 1285 around 5 to 1284. Counts may equal the capacity, so 129 and 59 are the
  // first bad ones.
  const Case cases[] = {
      {"type 0", 0, 0},
      {"type 21", 21, 0},
      {"type 22 (earlier-model PCG)", 22, 0},
      {"type 25", 25, 0},
      {"type -1", -1, 0},
      {"program bank 10", 6, 10},
      {"program bank -1", 6, -1},
      {"combination bank 7", 7, 7},
      {"drum kit 58", 14, 58},
      {"drum kit -1", 14, -1},
      {"pattern 4", 15, 4},
      {"pattern 1285", 15, 1285},
      {"favorite 128", 16, 128},
      {"wrapped favorite 200", 24, 200},
      {"multi slot 128", 5, 0, 128},
      {"multi slot 200", 5, 0, 200},
      {"program count 129", 2, 0, 5, 7, 129},
      {"combination count 200", 2, 0, 5, 2, 200},
      {"multi count 129", 17, 0, 5, 4, 129},
      {"favorite count 129", 2, 0, 5, 11, 129},
      {"drum kit count 59", 2, 0, 5, 8, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = MakeImage(1);
    // Set before the copy is taken, so the changed slot byte counts as part of the untouched
    // image.
    image[fl::CurrentSoundRecordOffset(2) + 1] = c.multiSlot;
    const std::vector<uint8_t> before = image;
    uint8_t selection[12];
    std::memcpy(selection, kAllSelected, 12);
    if (c.badSelectionByte >= 0) selection[c.badSelectionByte] = c.badSelectionValue;
    const Saved s = Save(image, c.type, c.index, selection);
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.message.empty());
    EXPECT_TRUE(s.bytes.empty());
    EXPECT_TRUE(image == before);
  }
  CDataFileRecord noImage;
  noImage.fileType = 8;
  std::ostringstream out;
  EXPECT_FALSE(SaveDataFile(out, 0, noImage));
}

TEST(NativeFiles, SaveWritesTheRecordsModeByte) {
  std::vector<uint8_t> image = MakeImage(1);
  CDataFileRecord r;
  r.fileType = 1;
  r.image = image.data();
  // The image holds 2, so the 4 that arrives in the target can come from the record alone. The
  // save must put it in the file without writing it back to the image.
  r.modeByte = 4;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(SaveDataFile(bytes, 0, r, nullptr));
  EXPECT_EQ(image[fl::kModeByteOffset], 2);
  std::vector<uint8_t> target(fl::kImageSize);
  ASSERT_TRUE(Load(bytes, target, 0).ok);
  EXPECT_EQ(target[fl::kModeByteOffset], 4);
}

// A favorite file of the least accepted size holds the favorite without its record.
TEST(NativeFiles, FavoriteFileWithoutRecord) {
  std::vector<uint8_t> source = MakeImage(1);
  Saved s = Save(source, 16, 3);
  ASSERT_TRUE(s.ok);
  // The favorite fills bytes 32 to 47 and its record bytes 48 to 55. Cutting the record takes the
  // file from 60 to 52 bytes, so the size field becomes 52 - 8 = 44.
  s.bytes.erase(s.bytes.begin() + 48, s.bytes.begin() + 56);
  Q52730::bytes::PutBE32(s.bytes.data() + 4, 44);
  std::vector<uint8_t> target = MakeImage(2);
  // With no record in the file, the target's own current sound record must stay as it is; just the
  // 16 bytes of favorite 9 change.
  std::vector<uint8_t> expected = target;
  std::memcpy(expected.data() + fl::FavoriteOffset(9), source.data() + fl::FavoriteOffset(3), 16);
  const Loaded l = Load(s.bytes, target, 9);
  ASSERT_TRUE(l.ok) << l.info.message;
  EXPECT_TRUE(target == expected);
  // One byte below the least size: not a native file.
  Q52730::bytes::PutBE32(s.bytes.data() + 4, 43);
  EXPECT_EQ(Load(s.bytes, target, 9).info.message, "unknown format");
}

TEST(NativeFiles, ProbeReportsTheTypeAndLeavesTheStreamBehindTheHeader) {
  std::vector<uint8_t> image = MakeImage(1);
  // The probe reads the header only: the selected parts hold the favorites alone, which saves
  // compressing the whole image.
  const uint8_t favoritesOnly[12] = {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128};
  // Saved type, type the probe reports, and stream position afterwards. The position is the
  // wrapper plus the 32-byte native header: 192 + 32 = 224 for type 17 and 96 + 32 = 128 for type
  // 24.
  for (const auto& [type, native, offset] : std::vector<std::tuple<int, int, size_t>>{
           {8, 8, 32}, {13, 13, 32}, {17, 2, 224}, {24, 16, 128}}) {
    const Saved s = Save(image, type, 0, type == 17 ? favoritesOnly : kAllSelected);
    ASSERT_TRUE(s.ok) << s.message;
    std::istringstream in(StreamText(s.bytes));
    int32_t found = -1;
    uint8_t product = 0;
    ASSERT_TRUE(ProbeDataStream(in, &found, &product));
    EXPECT_EQ(found, native);
    EXPECT_EQ(product, 201);
    EXPECT_EQ(static_cast<size_t>(in.tellg()), offset);
  }
  std::istringstream junk("definitely not a data file, but long enough to be read as one");
  // Starts away from 0, so the check below tells a restored position from a plain rewind. The odd
  // start values of found and product show that a failed probe sets both to 0.
  junk.seekg(3);
  int32_t found = -1;
  uint8_t product = 9;
  EXPECT_FALSE(ProbeDataStream(junk, &found, &product));
  EXPECT_EQ(found, 0);
  EXPECT_EQ(product, 0);
  EXPECT_EQ(junk.tellg(), 3);
  EXPECT_TRUE(junk.good());
}

}  // namespace
