// Truncated and damaged files: each is refused with its failure text, and neither the image nor
// the record nor the flags change.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "files/ChunkBuffer.h"
#include "tests/files/FileTestSupport.h"

namespace {

using namespace filetest;
namespace fl = Q52730::image;
using Q52730::bytes::GetBE32;
using Q52730::bytes::PutBE32;

struct Refusal {
  bool ok;
  std::string message;
  std::string detail;
};

// Loads file into image (equal to target) with preset flags and record; checks nothing changed
// on a refusal, and puts target back after a load.
Refusal TryLoad(const std::vector<uint8_t>& file, std::vector<uint8_t>& image, const std::vector<uint8_t>& target,
                int32_t index, const uint8_t* wanted = kAllSelected) {
  CDataFileRecord record;
  // 77, 0x33 and 0x40 are marker values set before the load, so a refused load that had already
  // written a field is caught by the comparisons below.
  record.fileType = 77;
  record.bankOrIndex = index;
  record.image = image.data();
  std::memcpy(record.transferSelection, wanted, 12);
  std::memset(record.rtcValues, 0x33, 128);
  CModifiedFlags flags;
  flags.flagByte = 0x40;
  CDataFileLoadInfo info;
  Q52730::CSpanInBuffer buffer(file.data(), file.size());
  std::istream in(&buffer);
  const bool ok = LoadDataFile(in, 0, record, flags, info);
  if (!ok) {
    EXPECT_TRUE(image == target) << "the image changed";
    EXPECT_EQ(record.fileType, 77);
    EXPECT_EQ(std::memcmp(record.transferSelection, wanted, 12), 0);
    EXPECT_EQ(record.rtcValues[0], 0x33);
    EXPECT_EQ(flags.flagByte, 0x40);
    EXPECT_EQ(flags.programBanks, 0u);
    EXPECT_TRUE(info.regions.empty());
    // A refused load must rewind the stream, so that a caller can try another reader on the same
    // bytes from the start.
    EXPECT_EQ(in.tellg(), 0) << "the stream is back where it was";
  } else {
    // A successful load has overwritten image. Restoring target here keeps the precondition that
    // image equals target, so one buffer can serve many calls in a row.
    image = target;
  }
  return {ok, info.message, info.detail};
}

// Offsets of every piece border of a file, plus a spread of points between them.
std::vector<size_t> CutPoints(size_t size) {
  // The fixed offsets lie on and beside the borders at 32, 56, 96, 128, 192 and 224, where an
  // off-by-one in a length check would show.
  std::vector<size_t> cuts = {0, 1, 4, 8, 16, 31, 32, 33, 44, 55, 56, 57, 95, 96, 127, 128, 191, 192, 223, 224};
  for (size_t k = 1; k < 40; ++k) cuts.push_back(size * k / 40);
  // The last nine bytes are each cut off in turn. The size check keeps the unsigned subtraction
  // from wrapping for a very short file.
  for (size_t back = 1; back <= 9; ++back)
    if (size >= back) cuts.push_back(size - back);
  // Offsets at or past the end are dropped, because such a cut would leave the file whole and it
  // would load.
  std::vector<size_t> inside;
  for (size_t c : cuts)
    if (c < size) inside.push_back(c);
  return inside;
}

struct SavedFile {
  const char* name;
  int32_t type;
  // The same index is used for saving and for loading back, so the item returns to the place it
  // came from.
  int32_t index;
  std::array<uint8_t, 12> selection;
  size_t headerEnd;  // where the native header ends: before it a cut is no file at all
  const char* failure;
};

// The list is built on the first call and kept for the whole run, so the returned reference stays
// valid.
const std::vector<SavedFile>& Files() {
  static const std::vector<SavedFile> files = {
      {"program", 8, 0, {}, 32, "load native failed"},
      {"favorites", 13, 0, {}, 32, "load native failed"},
      {"drum kit", 14, 3, {}, 32, "load native failed"},
      {"favorite", 16, 3, {}, 32, "load native failed"},
      {"program bank", 6, 7, {}, 32, "load native failed"},
      {"selected parts", 2, 0, {0x05, 0, 7, 255, 9, 0x41, 0x02, 6, 58, 0, 1, 128}, 32, "load native failed"},
      {"wrapped favorite", 24, 3, {}, 56, "load VST failed"},
      {"wrapped selected parts", 17, 0, {0x01, 0, 3, 255, 0, 0x02, 0, 2, 0, 255, 0, 128}, 56, "load VST failed"},
      {"all data", 1, 0, {}, 32, "load native failed"},
  };
  return files;
}

// For each kind of file, one good save is cut at every point from CutPoints, and each shortened
// copy must be refused with the texts that match where the cut fell.
TEST(DamagedFiles, EveryTruncationIsRefused) {
  const std::vector<uint8_t> target = MakeImage(2);
  std::vector<uint8_t> image = target;
  for (const SavedFile& f : Files()) {
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> source = MakeImage(1);
    const Saved s = Save(source, f.type, f.index, f.selection.data());
    ASSERT_TRUE(s.ok) << s.message;
    // The whole file has to load first; otherwise the refusals below could come from something
    // other than the cut.
    ASSERT_TRUE(TryLoad(s.bytes, image, target, f.index, f.selection.data()).ok);
    for (size_t cut : CutPoints(s.bytes.size())) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(s.bytes.size()));
      const std::vector<uint8_t> shorter(s.bytes.begin(), s.bytes.begin() + static_cast<long>(cut));
      const Refusal r = TryLoad(shorter, image, target, f.index, f.selection.data());
      EXPECT_FALSE(r.ok);
      // A cut inside the header leaves nothing recognizable, so the text is general and the detail
      // empty. For a wrapped favorite with headerEnd 56, a cut at 55 gives "unknown format", while
      // a cut at 56 gives "load VST failed" with the cut-short detail.
      EXPECT_EQ(r.message, cut < f.headerEnd ? "unknown format" : f.failure);
      EXPECT_EQ(r.detail, cut < f.headerEnd ? "" : "the file is cut short");
    }
  }
}

// Offset of the first block's length in a selected-parts file (after header and selection).
constexpr size_t kFirstBlock = 32 + 12;

TEST(DamagedFiles, DamagedFieldsAreRefused) {
  std::vector<uint8_t> source = MakeImage(1);
  // Byte 2 is the combination count, here 128, and the program, drum kit and favorite counts in
  // bytes 7, 8 and 11 are 0. The file thus holds a single full bank, whose block the cases below
  // damage.
  const std::array<uint8_t, 12> oneBank = {0x01, 0, 128, 255, 0, 0, 0, 0, 0, 0, 0, 0};
  const Saved program = Save(source, 8, 0);
  const Saved parts = Save(source, 2, 0, oneBank.data());
  const Saved favorite = Save(source, 24, 3);
  const Saved kit = Save(source, 14, 3);
  const Saved pattern = Save(source, 15, 9);
  const Saved bank = Save(source, 6, 3);
  ASSERT_TRUE(program.ok && parts.ok && favorite.ok && kit.ok && pattern.ok && bank.ok);
  // Read from the undamaged file, so that the "one short" case can write a length exactly one
  // below the true one.
  const uint32_t blockLength = GetBE32(parts.bytes.data() + kFirstBlock);
  // The block starts after its 4-byte length, at 32 + 12 + 4 = 48. Its magic is at 48, its
  // little-endian data size at 56 and its CRC at 60.
  const size_t block = kFirstBlock + 4;

  struct Case {
    const char* name;
    const Saved* file;
    // Changes a copy of the saved file. Cases with an empty function leave the bytes alone and
    // rely on index to name a place that cannot be loaded into.
    std::function<void(std::vector<uint8_t>&)> damage;
    int32_t index;
    const char* failure;
    const char* detail;
  };
  const char* kSelection = "its selection of parts is invalid";
  const char* kBlock = "a compressed block in it is damaged";
  const char* kNoFile = "the chunk holds no data file";
  const char* kNoTarget = "the place it would load into does not exist";
  // The numbers sit just past each limit. A block has a 16-byte header, so 15 is too short, and a
  // stored bank of 128 combinations of 1980 bytes takes 253440 + 16 bytes, so a length with + 17
  // is one too many. The lambdas capture blockLength and block by reference, which holds because
  // the cases are run inside this test.
  const std::vector<Case> cases = {
      {"magic", &program, [](auto& b) { b[19] = '3'; }, 0, "unknown format", ""},
      {"tag not in the table", &program, [](auto& b) { b[3] = 'q'; }, 0, "unknown format", ""},
      {"size field one below the least", &program, [](auto& b) { PutBE32(b.data() + 4, 2175); }, 0, "unknown format",
       ""},
      {"size field negative", &program, [](auto& b) { PutBE32(b.data() + 4, 0x80000000u); }, 0, "unknown format",
       ""},
      {"combination count 129", &parts, [](auto& b) { b[32 + 2] = 129; }, 0, "load native failed", kSelection},
      {"program count 200", &parts, [](auto& b) { b[32 + 7] = 200; }, 0, "load native failed", kSelection},
      {"favorite count 129", &parts, [](auto& b) { b[32 + 11] = 129; }, 0, "load native failed", kSelection},
      {"drum kit count 59", &parts, [](auto& b) { b[32 + 8] = 59; }, 0, "load native failed", kSelection},
      {"block length 4 GiB", &parts, [](auto& b) { PutBE32(b.data() + kFirstBlock, 0xFFFFFFF0u); }, 0,
       "load native failed", kBlock},
      {"block length below a header", &parts, [](auto& b) { PutBE32(b.data() + kFirstBlock, 15); }, 0,
       "load native failed", kBlock},
      {"block length above a stored bank", &parts,
       [](auto& b) { PutBE32(b.data() + kFirstBlock, 128 * 1980 + 17); }, 0, "load native failed", kBlock},
      {"block length one short", &parts, [&](auto& b) { PutBE32(b.data() + kFirstBlock, blockLength - 1); }, 0,
       "load native failed", kBlock},
      {"block magic", &parts, [&](auto& b) { b[block] = 'X'; }, 0, "load native failed", kBlock},
      {"block CRC", &parts, [&](auto& b) { b[block + 12] ^= 1; }, 0, "load native failed", kBlock},
      {"block holds fewer bytes than the bank", &parts,
       [&](auto& b) { Q52730::bytes::PutLE32(b.data() + block + 8, Q52730::bytes::GetLE32(b.data() + block + 8) - 1); }, 0,
       "load native failed", kBlock},
      {"coded data", &parts, [&](auto& b) { b[block + 40] ^= 0x5A; }, 0, "load native failed", kBlock},
      {"chunk plug-in id", &favorite, [](auto& b) { b[35] = '3'; }, 3, "unknown format", ""},
      {"chunk kind", &favorite, [](auto& b) { b[17] = 'X'; }, 3, "unknown format", ""},
      {"chunk kind's padding", &favorite, [](auto& b) { b[21] = 1; }, 3, "unknown format", ""},
      {"native header inside the chunk", &favorite, [](auto& b) { b[96 + 16] = 'Q'; }, 3, "load VST failed",
       kNoFile},
      {"drum kit 58", &kit, [](auto&) {}, 58, "load native failed", kNoTarget},
      {"drum kit -1", &kit, [](auto&) {}, -1, "load native failed", kNoTarget},
      {"pattern 4", &pattern, [](auto&) {}, 4, "load native failed", kNoTarget},
      {"pattern 1285", &pattern, [](auto&) {}, 1285, "load native failed", kNoTarget},
      {"favorite 128", &favorite, [](auto&) {}, 128, "load VST failed", kNoTarget},
      {"program bank 10", &bank, [](auto&) {}, 10, "Cannot load this Bank",
       "this bank file loads only into bank D or banks G to J"},
      {"program bank letter beyond J", &bank, [](auto& b) { b[24] = 'Z'; }, 3, "Cannot load this Bank",
       "this bank file loads only into banks G to J"},
  };
  const std::vector<uint8_t> target = MakeImage(2);
  std::vector<uint8_t> image = target;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages its own copy, so the saved files stay good for the cases after it.
    std::vector<uint8_t> file = c.file->bytes;
    c.damage(file);
    // TryLoad also checks that image, record, flags and stream position are untouched, so each
    // case covers those as well as the texts.
    const Refusal r = TryLoad(file, image, target, c.index, oneBank.data());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, c.failure);
    EXPECT_EQ(r.detail, c.detail);
  }
  // The chunk's own size field may hold anything.
  std::vector<uint8_t> file = favorite.bytes;
  PutBE32(file.data() + 4, 12345);
  EXPECT_TRUE(TryLoad(file, image, target, 3).ok);
}

// record.image is never set here. The file itself is good, so the missing target is what makes the
// load return false.
TEST(DamagedFiles, ALoadWithoutImageFails) {
  std::vector<uint8_t> source = MakeImage(1);
  const Saved s = Save(source, 8, 0);
  CDataFileRecord record;
  CModifiedFlags flags;
  std::istringstream in(StreamText(s.bytes));
  EXPECT_FALSE(LoadDataFile(in, 0, record, flags));
}

}  // namespace
