// PCG export of a full image: the fixed layout, the index against an independent walk of the
// chunks, and the round trip of every part the file carries.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "files/DataFileService.h"
#include "tests/files/FileTestSupport.h"
#include "tests/files/PcgTestWriter.h"

namespace {

using namespace filetest;
using namespace pcgtest;
namespace img = Q52730::image;

// The 16-byte file header, the 12-byte PCG1 chunk header and the 5736196 bytes that chunk
// declares.
constexpr size_t kExportSize = 5736224;

struct IndexRow {
  const char* tag;
  // Banks count from 0, and user banks from 0x20000, so UA to UD are 0x20000 to 0x20003.
  uint32_t bankId;
  // Bytes behind the 12-byte chunk header. For a bank that is a 12-byte bank header and its
  // records: 12 + 128 * 2140 = 273932.
  uint32_t size;
  // File position of the first record, not of the chunk: 24 bytes past a bank chunk's start, or 12
  // past the start of an outer chunk or the global one.
  uint32_t offset;
  uint16_t version;
  // 0 for the outer chunks and for the global one. The index test uses this to tell banks from the
  // rest.
  uint32_t count;
  uint32_t recordSize;
  const char* name;
  int32_t imageOffset;  // the first record this row's chunk carries (-1 for an outer chunk)
};

constexpr int32_t Prog(int32_t bank) { return img::kProgramBanksOffset + bank * img::kProgramBankSize; }
constexpr int32_t Comb(int32_t bank) { return img::kCombinationBanksOffset + bank * img::kCombinationBankSize; }
// A favorite bank is 16 consecutive favorites, so bank 7 starts at favorite 112.
constexpr int32_t Fav(int32_t bank) { return img::kFavoritesOffset + bank * 16 * img::kFavoriteSize; }

// The offsets chain. The index chunk starts at 100 and takes 12 + 2244 bytes, so PRG1 starts at
// 2356 and its content at 2368. Bank A's records follow 24 bytes on, at 2392, and Bank B's at 2392
// + 273920 + 24 = 276336. An outer size adds up its banks with their headers: 10 * (273932 + 12) =
// 2739440. A changed record size or count moves every later row.
const IndexRow kIndex[35] = {
    {"PRG1", 0x0, 2739440, 2368, 0, 0, 0, "Programs", -1},
    {"PBK1", 0x0, 273932, 2392, 37, 128, 2140, "Bank A", Prog(0)},
    {"PBK1", 0x1, 273932, 276336, 37, 128, 2140, "Bank B", Prog(1)},
    {"PBK1", 0x2, 273932, 550280, 37, 128, 2140, "Bank C", Prog(2)},
    {"PBK1", 0x3, 273932, 824224, 37, 128, 2140, "Bank D", Prog(3)},
    {"PBK1", 0x4, 273932, 1098168, 37, 128, 2140, "Bank E", Prog(4)},
    {"PBK1", 0x5, 273932, 1372112, 37, 128, 2140, "Bank F", Prog(5)},
    {"PBK1", 0x20000, 273932, 1646056, 37, 128, 2140, "Bank UA", Prog(6)},
    {"PBK1", 0x20001, 273932, 1920000, 37, 128, 2140, "Bank UB", Prog(7)},
    {"PBK1", 0x20002, 273932, 2193944, 37, 128, 2140, "Bank UC", Prog(8)},
    {"PBK1", 0x20003, 273932, 2467888, 37, 128, 2140, "Bank UD", Prog(9)},
    {"CMB1", 0x0, 1774248, 2741820, 37, 0, 0, "Combinations", -1},
    {"CBK1", 0x0, 253452, 2741844, 37, 128, 1980, "Bank A", Comb(0)},
    {"CBK1", 0x1, 253452, 2995308, 37, 128, 1980, "Bank B", Comb(1)},
    {"CBK1", 0x2, 253452, 3248772, 37, 128, 1980, "Bank C", Comb(2)},
    {"CBK1", 0x20000, 253452, 3502236, 37, 128, 1980, "Bank UA", Comb(3)},
    {"CBK1", 0x20001, 253452, 3755700, 37, 128, 1980, "Bank UB", Comb(4)},
    {"CBK1", 0x20002, 253452, 4009164, 37, 128, 1980, "Bank UC", Comb(5)},
    {"CBK1", 0x20003, 253452, 4262628, 37, 128, 1980, "Bank UD", Comb(6)},
    {"DKT1", 0x0, 506272, 4516080, 37, 0, 0, "Drum Kits", -1},
    {"DBK1", 0x0, 366588, 4516104, 37, 42, 8728, "00-41(INT)", img::kDrumKitsOffset},
    {"DBK1", 0x20000, 139660, 4882704, 37, 16, 8728, "42-57(USER)", img::kDrumKitsOffset + 42 * 8728},
    {"ARP1", 0x0, 706608, 5022364, 37, 0, 0, "Arp Patterns", -1},
    {"ABK1", 0x0, 565260, 5022388, 37, 1024, 552, "0000-1023(INT)", img::kArpPatternsOffset},
    {"ABK1", 0x20000, 141324, 5587660, 37, 256, 552, "1024-1279(USER)", img::kArpPatternsOffset + 1024 * 552},
    {"FVR1", 0x0, 2240, 5728984, 0, 0, 0, "Favorites", -1},
    {"FBK1", 0x0, 268, 5729008, 0, 16, 16, "Bank A", Fav(0)},
    {"FBK1", 0x1, 268, 5729288, 0, 16, 16, "Bank B", Fav(1)},
    {"FBK1", 0x2, 268, 5729568, 0, 16, 16, "Bank C", Fav(2)},
    {"FBK1", 0x3, 268, 5729848, 0, 16, 16, "Bank D", Fav(3)},
    {"FBK1", 0x4, 268, 5730128, 0, 16, 16, "Bank E", Fav(4)},
    {"FBK1", 0x5, 268, 5730408, 0, 16, 16, "Bank F", Fav(5)},
    {"FBK1", 0x6, 268, 5730688, 0, 16, 16, "Bank G", Fav(6)},
    {"FBK1", 0x7, 268, 5730968, 0, 16, 16, "Bank H", Fav(7)},
    {"GLB1", 0x0, 4988, 5731236, 37, 0, 0, "Global Setting", img::kGlobalOffset},
};

// Reads a 16-bit value with the high byte first.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

TEST(PcgExport, HeaderDivisionAndSizes) {
  std::vector<uint8_t> image = MakeImage(1);
  const Bytes file = Export(image);
  ASSERT_EQ(file.size(), kExportSize);
  const Bytes header = {'D', 'A', 'V', 'U', 201, 0, 2, 1, 0, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
  EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 20), "PCG1");
  EXPECT_EQ(GetBE32(file.data() + 20), 5736196u);
  EXPECT_EQ(Word(file.data() + 24), 0);
  EXPECT_EQ(file[26], 4);
  EXPECT_EQ(file[27], 0);
  const Bytes division = {
      0x44, 0x49, 0x56, 0x31, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x3F,
      0x00, 0x10, 0x00, 0x0C, 0x00, 0x00, 0x0F, 0x07, 0x00, 0x10, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02,
      0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x08, 0x00, 0x08,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00};
  // Bytes 28 to 99, which puts the index chunk at 100; the index test relies on that position.
  ASSERT_EQ(division.size(), 72u);
  EXPECT_TRUE(std::equal(division.begin(), division.end(), file.begin() + 28));
  // "INI2": size 2244, version word 1, bytes 10 and 11 zero, 35 entries.
  const uint8_t* index = file.data() + 100;
  EXPECT_EQ(std::string(index, index + 4), "INI2");
  // A 4-byte entry count and 35 entries of 64 bytes: 4 + 2240 = 2244.
  EXPECT_EQ(GetBE32(index + 4), 2244u);
  EXPECT_EQ(Word(index + 8), 1);
  EXPECT_EQ(index[10], 0);
  EXPECT_EQ(index[11], 0);
  EXPECT_EQ(GetBE32(index + 12), 35u);
}

// Every index entry against the fixed table and against the chunk it names: header, bank
// header, checksum (summed here) and records (the image's).
TEST(PcgExport, TheIndexNamesEveryChunkWithItsChecksum) {
  std::vector<uint8_t> image = MakeImage(3);
  const Bytes file = Export(image);
  ASSERT_EQ(file.size(), kExportSize);
  for (int row = 0; row < 35; ++row) {
    const IndexRow& want = kIndex[row];
    SCOPED_TRACE(std::string("row ") + std::to_string(row) + " " + want.name);
    // Entries start behind the 12-byte chunk header and the 4-byte count, so row 0 is at 116 and
    // row 1 at 180.
    const uint8_t* e = file.data() + 100 + 16 + row * 64;
    EXPECT_EQ(std::string(e, e + 4), want.tag);
    EXPECT_EQ(GetBE32(e + 4), want.bankId);
    EXPECT_EQ(GetBE32(e + 8), 20u);
    EXPECT_EQ(GetBE32(e + 12), want.size);
    ASSERT_EQ(GetBE32(e + 16), want.offset);
    EXPECT_EQ(Word(e + 20), want.version);
    EXPECT_TRUE(std::all_of(e + 23, e + 32, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(GetBE32(e + 32), want.count);
    EXPECT_EQ(GetBE32(e + 36), want.recordSize);
    EXPECT_EQ(GetBE32(e + 40), want.count ? want.bankId : 0u);
    // One byte more than the 20-byte field, so the copy is terminated even if a name fills the
    // field. The check after it wants zeros from the end of the name to the end of the entry.
    char name[21] = {};
    std::memcpy(name, e + 44, 20);
    EXPECT_STREQ(name, want.name);
    EXPECT_TRUE(std::all_of(e + 44 + std::strlen(want.name), e + 64, [](uint8_t b) { return b == 0; }));

    const bool bank = want.count != 0;
    // Steps back from the records to the start of the chunk, over the chunk header and, for a
    // bank, the bank header too.
    const uint8_t* chunk = file.data() + want.offset - (bank ? 24 : 12);
    EXPECT_EQ(std::string(chunk, chunk + 4), want.tag);
    EXPECT_EQ(GetBE32(chunk + 4), want.size);
    EXPECT_EQ(Word(chunk + 8), want.version);
    // The global chunk has a count of 0 like an outer chunk but carries data itself, so it is
    // checksummed like a bank.
    const bool global = std::string(want.tag) == "GLB1";
    EXPECT_EQ(chunk[10], bank || global ? 0 : 4);
    if (bank || global) {
      // The sum covers the whole chunk content, a bank's 12-byte header included, and must stand
      // both in the chunk header and in the index entry. Outer chunks hold 0 in both places.
      const uint8_t sum = Sum(chunk + 12, want.size);
      EXPECT_EQ(chunk[11], sum);
      EXPECT_EQ(e[22], sum);
    } else {
      EXPECT_EQ(chunk[11], 0);
      EXPECT_EQ(e[22], 0);
    }
    if (bank) {
      EXPECT_EQ(GetBE32(chunk + 12), want.count);
      EXPECT_EQ(GetBE32(chunk + 16), want.recordSize);
      EXPECT_EQ(GetBE32(chunk + 20), want.bankId);
    }
    if (want.imageOffset >= 0) {
      // The global chunk has no count and record size to multiply, so its length is given
      // directly.
      const size_t bytes = bank ? size_t{want.count} * want.recordSize : 4988;
      EXPECT_EQ(std::memcmp(file.data() + want.offset, image.data() + want.imageOffset, bytes), 0);
    }
  }
  // The outer chunks follow one another to the end of the file.
  EXPECT_EQ(kIndex[34].offset + kIndex[34].size, kExportSize);
}

// The carried slices of the image: every program and combination bank, the drum kits, the
// arpeggio patterns, the favorites and the global data.
std::vector<Slice> CarriedSlices() {
  // The multi bank and the current sounds are missing here on purpose: an import must leave them
  // alone, and the tests compare the rest of the image against its old state.
  std::vector<Slice> s;
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    s.push_back({"program bank " + std::to_string(b), Prog(b), img::kProgramBankSize});
  for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
    s.push_back({"combination bank " + std::to_string(b), Comb(b), img::kCombinationBankSize});
  s.push_back({"drum kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize});
  s.push_back({"arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize});
  s.push_back({"favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize});
  s.push_back({"global", img::kGlobalOffset, img::kGlobalSize});
  return s;
}

TEST(PcgExport, ImportIntoAnotherImageRestoresEveryCarriedSlice) {
  std::vector<uint8_t> source = MakeImage(1);
  const Bytes file = Export(source);
  ASSERT_EQ(file.size(), kExportSize);
  const std::vector<uint8_t> before = MakeImage(2);
  std::vector<uint8_t> target = before;
  const Imported first = Import(file, target);
  ASSERT_TRUE(first.ok) << first.info.message << " " << first.info.detail;
  EXPECT_EQ(first.record.fileType, 23);
  // No multi flag and no kOther, since the file holds neither the multis nor the current sounds.
  EXPECT_TRUE(SameFlags(first.flags, Flags(0x3FF, 0x7F, false,
                                           CModifiedFlags::kDrumKits | CModifiedFlags::kGlobal |
                                               CModifiedFlags::kArpPatterns | CModifiedFlags::kFavorites)))
      << Describe(first.flags);
  // One region for each chunk that carries data: the 35 index rows less the five outer chunks.
  // That is 10 program, 7 combination, 2 drum kit, 2 pattern and 8 favorite banks, and the global
  // data.
  EXPECT_EQ(first.info.regions.size(), 30u);
  // Built from the old target while the slices are checked one by one, so the full comparison
  // after the loop leaves no byte of the image unchecked.
  std::vector<uint8_t> expected = before;
  for (const Slice& s : CarriedSlices()) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(std::memcmp(target.data() + s.offset, source.data() + s.offset, static_cast<size_t>(s.size)), 0);
    std::memcpy(expected.data() + s.offset, source.data() + s.offset, static_cast<size_t>(s.size));
  }
  EXPECT_TRUE(target == expected) << "a slice the file does not carry changed";

  // Again, and into the image it came from: nothing differs.
  const Imported again = Import(file, target);
  ASSERT_TRUE(again.ok);
  EXPECT_FALSE(again.flags.IsAnyModified()) << Describe(again.flags);
  // An import into the source finds no difference only if the export left the carried parts of
  // that image as they were.
  const Imported same = Import(file, source);
  ASSERT_TRUE(same.ok);
  EXPECT_FALSE(same.flags.IsAnyModified()) << Describe(same.flags);
  // The export of the restored image is the same file.
  EXPECT_TRUE(Export(target) == file);
}

TEST(PcgExport, OnlyTypeTwentyThreeWithAnImageIsWritten) {
  std::vector<uint8_t> image = MakeImage(1);
  for (int32_t type : {21, 22, 25}) {
    CDataFileRecord r;
    r.fileType = type;
    r.image = image.data();
    // Starts with content, so a refused save that cleared the buffer or added to it would show.
    Bytes out = {1, 2};
    std::string message;
    EXPECT_FALSE(SaveDataFile(out, 0, r, &message)) << type;
    EXPECT_EQ(out, (Bytes{1, 2}));
    EXPECT_EQ(message, "invalid argument");
  }
  CDataFileRecord none;
  none.fileType = 23;
  Bytes out;
  EXPECT_FALSE(SaveDataFile(out, 0, none, nullptr));
  EXPECT_TRUE(out.empty());
  // Appended behind what the buffer holds.
  Bytes behind = {9};
  CDataFileRecord r;
  r.fileType = 23;
  r.image = image.data();
  ASSERT_TRUE(SaveDataFile(behind, 0, r, nullptr));
  EXPECT_EQ(behind.size(), kExportSize + 1);
  // Skips the one byte that was there before. The temporary export lives until the whole
  // expression is done, so its iterator stays valid for the comparison.
  EXPECT_TRUE(std::equal(behind.begin() + 1, behind.end(), Export(image).begin()));
}

TEST(PcgExport, ProbesTellTheModel) {
  std::vector<uint8_t> image = MakeImage(1);
  const Bytes ours = Export(image);
  // A global chunk of 6012 bytes, where this model's holds 4988, under product 150. The probe must
  // report such a file as type 22.
  const Bytes earlier = Pcg(Chunk("GLB1", 37, Records(1, 6012, 1)), 150);
  struct Case {
    const char* name;
    Bytes file;
    int32_t type;
    uint8_t product;
  } cases[] = {
      {"this model", ours, 23, 201},
      {"earlier model", earlier, 22, 150},
      {"empty PCG1", Pcg({}), 23, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(std::string(c.file.begin(), c.file.end()), std::ios::binary);
    int32_t type = 0;
    uint8_t product = 0;
    ASSERT_TRUE(ProbeDataStream(in, &type, &product));
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(product, c.product);
    // 28 is the 16-byte file header plus the 12-byte PCG1 chunk header.
    EXPECT_EQ(in.tellg(), 28) << "the stream stands behind the PCG headers";
  }
  // Headers that are not a PCG file's leave the stream where it was.
  const Bytes refused[] = {
      Pcg({}, 200),
      Join({FileHeader(), Chunk("PCG1", 1, {}, 4)}),
      Join({FileHeader(), Chunk("PCG2", 0, {}, 4)}),
      Bytes(ours.begin(), ours.begin() + 27),
  };
  // The four refused files differ in one point each: product 200, chunk version 1, the tag PCG2,
  // and a length of 27, one byte short of the headers.
  for (const Bytes& file : refused) {
    std::istringstream in(std::string(file.begin(), file.end()), std::ios::binary);
    // Nonzero start values show that a failed probe writes 0 to both results.
    int32_t type = 5;
    uint8_t product = 5;
    EXPECT_FALSE(ProbeDataStream(in, &type, &product));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(product, 0);
    EXPECT_EQ(in.tellg(), 0);
  }
}

// Gives each test its own new directory and removes it with all its content afterwards, so Names()
// lists nothing but what the test itself created.
class PcgFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array. It is copied
    // to dir_ after the call, when it holds the real name.
    char pattern[] = "/tmp/plimb2-pcg-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before a test compares
    // them.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dir_;
};

TEST_F(PcgFileTest, SavedAndLoadedThroughTheModel) {
  CImageBufferModel source(1);
  const std::string path = Path("library.PCG");
  std::string message;
  ASSERT_TRUE(Q52730::datafile::SaveModelToFile(source, path, 23, 0, &message)) << message;
  EXPECT_EQ(std::filesystem::file_size(path), kExportSize);
  int32_t type = 0;
  uint8_t product = 0;
  ASSERT_TRUE(ProbeDataFile(path, &type, &product));
  EXPECT_EQ(type, 23);
  EXPECT_EQ(product, 201);

  CImageBufferModel target(2);
  // Kept to show that the load leaves alone everything from the multi bank to the end of the
  // image.
  const std::vector<uint8_t> before = target.image;
  ASSERT_TRUE(Q52730::datafile::LoadModelFromFile(target, path, 0, Q52730::LoadOrigin::kFile, false, &message))
      << message;
  EXPECT_EQ(target.lastType, 23);
  EXPECT_EQ(target.lastRegions.size(), 30u);
  for (const Slice& s : CarriedSlices())
    EXPECT_EQ(std::memcmp(target.image.data() + s.offset, source.image.data() + s.offset, static_cast<size_t>(s.size)),
              0)
        << s.name;
  EXPECT_TRUE(std::equal(target.image.begin() + img::kMultiBankOffset, target.image.end(),
                         before.begin() + img::kMultiBankOffset))
      << "the multi bank and the current sounds are not in a PCG file";
}

// An export that cannot be written whole (the file size limit, which binds root too) keeps the
// old file and leaves no temporary file.
TEST_F(PcgFileTest, AFailedExportKeepsTheOldFile) {
  const std::string path = Path("library.PCG");
  {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the save looks at it.
    std::ofstream(path) << "precious";
  }
  CImageBufferModel model(1);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Copies the hard limit along with the soft one. Lowering just the soft limit lets the process
  // raise it again afterwards.
  struct rlimit small = old;
  // 1 MiB, well below the 5736224 bytes of an export, so the write breaks off partway.
  small.rlim_cur = 1 << 20;
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write fails with an error, and the save can report it. It must be ignored before
  // the limit takes effect.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  const bool saved = Q52730::datafile::SaveModelToFile(model, path, 23, 0, &message);
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and signal handler are put back before the first check, so nothing the test writes from
  // here on runs into the small limit.
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(message.empty());
  std::ifstream in(path);
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, "precious");
  // The old file is the sole entry, so a partly written temporary file has been removed.
  EXPECT_EQ(Names(), std::vector<std::string>{"library.PCG"});
}

}  // namespace
