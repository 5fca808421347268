// PCG import of this model's files built by the test writer: where each bank chunk's records go,
// what is skipped, and the refused files, each with its text and nothing changed.
#include <gtest/gtest.h>

#include <functional>

#include "files/ChunkBuffer.h"
#include "files/PcgImporter.h"
#include "tests/files/FileTestSupport.h"
#include "tests/files/PcgTestWriter.h"

namespace {

using namespace filetest;
using namespace pcgtest;
namespace img = Q52730::image;

// These helpers turn a zero-based index into an image offset, without checking it against the end
// of its area. Fav(112), for instance, is the first favorite of bank id 7, since 7 * 16 = 112.
constexpr int32_t Prog(int32_t bank) { return img::kProgramBanksOffset + bank * img::kProgramBankSize; }
constexpr int32_t Comb(int32_t bank) { return img::kCombinationBanksOffset + bank * img::kCombinationBankSize; }
constexpr int32_t Kit(int32_t kit) { return img::kDrumKitsOffset + kit * img::kDrumKitSize; }
constexpr int32_t Arp(int32_t pattern) { return img::kArpPatternsOffset + pattern * img::kArpPatternSize; }
constexpr int32_t Fav(int32_t favorite) { return img::kFavoritesOffset + favorite * img::kFavoriteSize; }

constexpr uint8_t kKits = CModifiedFlags::kDrumKits;
constexpr uint8_t kGlobal = CModifiedFlags::kGlobal;
constexpr uint8_t kArps = CModifiedFlags::kArpPatterns;
constexpr uint8_t kFavs = CModifiedFlags::kFavorites;

// Bytes the import must put at an image offset.
struct Placed {
  int32_t offset;
  Bytes bytes;
};

Bytes Slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }

// The test wraps inside in a valid header and root chunk. With placed left empty, the import must
// succeed without changing a byte.
struct PlacementCase {
  const char* name;
  Bytes inside;  // the chunks inside "PCG1"
  std::vector<Placed> placed;
  CModifiedFlags flags;
};

// Builds the files that load without error. A wrong version word, record size or bank id only
// makes the importer pass over that chunk, whereas a size that does not add up rejects the whole
// file, as in RefusedFiles. The image is needed for the case that imports favorites it already
// holds.
std::vector<PlacementCase> PlacementCases(const std::vector<uint8_t>& image) {
  // Each block has its own seed, so that misplaced data shows. p130 has two programs too many: 128
  // * 2140 = 273920 of its 278200 bytes are expected in the image.
  const Bytes p2 = Records(2, 2140, 1), p130 = Records(130, 2140, 2), c3 = Records(3, 1980, 3);
  // k20 overfills the user kits, 42 to 57, which take 16 of the 20. a300 does the same to the user
  // patterns, 1024 to 1279, which take 256, but fits whole when it starts at pattern 0.
  const Bytes k20 = Records(20, 8728, 4), k3 = Records(3, 8728, 5), a300 = Records(300, 552, 6);
  // g and g2 have the exact global size but different content, so the case with two global chunks
  // can tell which one stayed.
  const Bytes f16 = Records(16, 16, 7), f130 = Records(130, 16, 8), g = Records(1, 4988, 9), g2 = Records(1, 4988, 10);
  // The image's own favorites 16 to 31, which is where bank id 1 goes. Importing them changes
  // nothing, so their flag must stay clear: it follows a change of content, not the presence of a
  // chunk.
  const Bytes sameFavorites(image.begin() + Fav(16), image.begin() + Fav(32));
  // Program ids 0 to 5 are banks 0 to 5, and 0x20000 goes on from bank 6, so 0x20002 is bank 8.
  // Combinations have three banks first, so 0x20003 is bank 3 + 3 = 6. An id in the gap, such as
  // program id 6, does not run on into the next group. In the cases with a record size one too
  // small, count times size still fits the chunk, so the size itself causes the skip.
  return {
      {"program bank UC", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 0x20002, p2)}), {{Prog(8), p2}},
       Flags(1u << 8, 0, false, 0)},
      {"program bank F", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 5, p2)}), {{Prog(5), p2}},
       Flags(1u << 5, 0, false, 0)},
      {"program bank id 6 names no bank", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 6, p2)}), {}, {}},
      {"program bank id 0x20004 names no bank", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 0x20004, p2)}), {}, {}},
      {"programs beyond 128 are dropped", Outer("PRG1", 0, {Bank("PBK1", 37, 130, 2140, 0, p130)}),
       {{Prog(0), Slice(p130, 0, 128 * 2140)}}, Flags(1, 0, false, 0)},
      {"programs of 2139 bytes are skipped", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2139, 0, p2)}), {}, {}},
      {"programs in an outer chunk of version 37 are skipped",
       Outer("PRG1", 37, {Bank("PBK1", 37, 2, 2140, 0, p2)}), {}, {}},
      {"a program bank chunk of version 0 is skipped", Outer("PRG1", 0, {Bank("PBK1", 0, 2, 2140, 0, p2)}), {}, {}},
      {"a combination bank chunk inside the programs is dropped",
       Outer("PRG1", 0, {Bank("CBK1", 37, 3, 1980, 0, c3)}), {}, {}},
      {"two program banks in one outer chunk",
       Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 1, p2), Bank("PBK1", 37, 3, 1980, 0, c3),
                         Bank("PBK1", 37, 2, 2140, 0x20000, p2)}),
       {{Prog(1), p2}, {Prog(6), p2}}, Flags(1u << 1 | 1u << 6, 0, false, 0)},
      {"combination bank UD", Outer("CMB1", 37, {Bank("CBK1", 37, 3, 1980, 0x20003, c3)}), {{Comb(6), c3}},
       Flags(0, 1u << 6, false, 0)},
      {"combination bank C", Outer("CMB1", 37, {Bank("CBK1", 37, 3, 1980, 2, c3)}), {{Comb(2), c3}},
       Flags(0, 1u << 2, false, 0)},
      {"combination bank id 3 names no bank", Outer("CMB1", 37, {Bank("CBK1", 37, 3, 1980, 3, c3)}), {}, {}},
      {"combinations in an outer chunk of version 0 are skipped",
       Outer("CMB1", 0, {Bank("CBK1", 37, 3, 1980, 0, c3)}), {}, {}},
      {"user drum kits go from 42, those above 57 are dropped",
       Outer("DKT1", 37, {Bank("DBK1", 37, 20, 8728, 0x20000, k20)}), {{Kit(42), Slice(k20, 0, 16 * 8728)}},
       Flags(0, 0, false, kKits)},
      {"drum kits of any other id go from 42", Outer("DKT1", 37, {Bank("DBK1", 37, 3, 8728, 7, k3)}),
       {{Kit(42), k3}}, Flags(0, 0, false, kKits)},
      {"drum kits of id 0 go from 0", Outer("DKT1", 37, {Bank("DBK1", 37, 3, 8728, 0, k3)}), {{Kit(0), k3}},
       Flags(0, 0, false, kKits)},
      {"drum kits of 8727 bytes are skipped", Outer("DKT1", 37, {Bank("DBK1", 37, 3, 8727, 0, k3)}), {}, {}},
      {"user patterns go from 1024, from 1280 on they are dropped",
       Outer("ARP1", 37, {Bank("ABK1", 37, 300, 552, 0x20000, a300)}), {{Arp(1024), Slice(a300, 0, 256 * 552)}},
       Flags(0, 0, false, kArps)},
      {"patterns of id 0 go from 0", Outer("ARP1", 37, {Bank("ABK1", 37, 300, 552, 0, a300)}), {{Arp(0), a300}},
       Flags(0, 0, false, kArps)},
      {"patterns of id 1 are ignored", Outer("ARP1", 37, {Bank("ABK1", 37, 300, 552, 1, a300)}), {}, {}},
      {"patterns of 551 bytes are ignored", Outer("ARP1", 37, {Bank("ABK1", 37, 300, 551, 0, a300)}), {}, {}},
      {"favorites of bank H", Outer("FVR1", 0, {Bank("FBK1", 0, 16, 16, 7, f16)}), {{Fav(112), f16}},
       Flags(0, 0, false, kFavs)},
      {"one favorite bank chunk fills all 128", Outer("FVR1", 0, {Bank("FBK1", 0, 130, 16, 0, f130)}),
       {{Fav(0), Slice(f130, 0, 128 * 16)}}, Flags(0, 0, false, kFavs)},
      {"favorite bank id 8 is ignored", Outer("FVR1", 0, {Bank("FBK1", 0, 16, 16, 8, f16)}), {}, {}},
      {"favorites of version 37 are skipped", Outer("FVR1", 37, {Bank("FBK1", 37, 16, 16, 0, f16)}), {}, {}},
      {"favorites equal to the image set no flag", Outer("FVR1", 0, {Bank("FBK1", 0, 16, 16, 1, sameFavorites)}),
       {{Fav(16), sameFavorites}}, {}},
      {"global data", Chunk("GLB1", 37, g), {{0, g}}, Flags(0, 0, false, kGlobal)},
      {"a global chunk of 4987 bytes is skipped and the import goes on",
       Join({Chunk("GLB1", 37, Slice(g, 0, 4987)), Outer("FVR1", 0, {Bank("FBK1", 0, 16, 16, 0, f16)})}),
       {{Fav(0), f16}}, Flags(0, 0, false, kFavs)},
      {"a global chunk of 4989 bytes is skipped", Chunk("GLB1", 37, Join({g, {1}})), {}, {}},
      {"a global chunk of version 0 is skipped", Chunk("GLB1", 0, g), {}, {}},
      {"a later global chunk replaces an earlier one", Join({Chunk("GLB1", 37, g), Chunk("GLB1", 37, g2)}),
       {{0, g2}}, Flags(0, 0, false, kGlobal)},
      {"other chunks are skipped by their size",
       Join({Chunk("DIV1", 0, Records(1, 60, 11)), Chunk("INI2", 1, Records(1, 100, 12)),
             Chunk("ZZZZ", 5, Records(1, 33, 13)), Chunk("PBK1", 37, Records(1, 50, 14)), Chunk("GLB1", 37, g)}),
       {{0, g}}, Flags(0, 0, false, kGlobal)},
      {"a bank chunk with no records", Outer("PRG1", 0, {Bank("PBK1", 37, 0, 2140, 0, {})}), {}, {}},
  };
}

// Each case starts from a fresh copy of the same image. The whole image is compared, not just the
// target area, so a record that runs on into the next bank or lands in a second place fails too.
TEST(PcgImport, BankChunksGoWhereTheirIdsSay) {
  const std::vector<uint8_t> before = MakeImage(2);
  for (const PlacementCase& c : PlacementCases(before)) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = before;
    const Imported r = Import(Pcg(c.inside), image);
    ASSERT_TRUE(r.ok) << r.info.message << " " << r.info.detail;
    EXPECT_EQ(r.record.fileType, 23);
    EXPECT_TRUE(SameFlags(r.flags, c.flags)) << Describe(r.flags);
    std::vector<uint8_t> expected = before;
    for (const Placed& p : c.placed) std::copy(p.bytes.begin(), p.bytes.end(), expected.begin() + p.offset);
    EXPECT_TRUE(image == expected);
  }
}

// The root chunk's size marks the end of the data, so the 40 bytes behind it are neither read as a
// chunk nor treated as an error.
TEST(PcgImport, BytesBehindThePcgChunkAreIgnored) {
  std::vector<uint8_t> image = MakeImage(2);
  const Bytes g = Records(1, 4988, 9);
  const Imported r = Import(Join({Pcg(Chunk("GLB1", 37, g)), Bytes(40, 0xEE)}), image);
  ASSERT_TRUE(r.ok) << r.info.detail;
  EXPECT_TRUE(std::equal(g.begin(), g.end(), image.begin()));
}

struct Refused {
  const char* name;
  Bytes file;
  const char* importText;  // what the importer raises
  bool recognised;         // the loader takes it for a PCG file ("load PCG failed"), else "unknown format"
};

// Builds files around one fault each, so that the expected text points to the check that caught
// it. A file under 16 + 12 = 28 bytes, or with a wrong header field, root tag or root version
// word, is not recognised; wrong sizes count as a failed load.
std::vector<Refused> RefusedFiles() {
  const Bytes g = Records(1, 4988, 1);
  const Bytes global = Chunk("GLB1", 37, g);
  // Chunk header, bank header and one program make 12 + 12 + 2140 = 2164 bytes, with a size field
  // of 2152. The case that sets bank.size() - 11 = 2153 thus claims one byte too many.
  const Bytes bank = Bank("PBK1", 37, 1, 2140, 0, Records(1, 2140, 2));
  const Bytes valid = Pcg(Join({Outer("PRG1", 0, {bank}), global}));
  // Product 150 with 6012 bytes of global data instead of 4988. Cut by one byte, it must fail on
  // its size and not on its product, so that product is accepted.
  const Bytes earlier = Pcg(Chunk("GLB1", 37, Records(1, 6012, 4)), 150);
  auto header = [](auto change) {
    FileHeaderFields f;
    change(f);
    return f;
  };
  // A bank chunk whose bank header claims more records than its own chunk holds; the next chunk's
  // bytes would make up the difference.
  const Bytes claimsTwo = Chunk("PBK1", 37, Join({BE32(2), BE32(2140), BE32(0), Records(1, 2140, 3)}));
  // In the texts, #1 means that fewer than the 12 bytes of a chunk header are left, and #2 that a
  // chunk claims more than is left, such as 4989 of 4988 bytes. Some values would slip through
  // 32-bit arithmetic: 0xFFFFFFF8 + 12 wraps to 4, 0x10000 * 0x10000 to 0, and 0x80000001 * 2 to
  // 2, which is just the number of record bytes present.
  return {
      {"27 bytes", Bytes(valid.begin(), valid.begin() + 27), "[Import PCG] illegal size", false},
      {"magic", Pcg(global, header([](auto& f) { f.magic = "DAVX"; })), "[Import PCG] unknown format", false},
      {"product 200", Pcg(global, 200), "[Import PCG] unknown product ID", false},
      {"product 0", Pcg(global, 0), "[Import PCG] unknown product ID", false},
      {"byte 5", Pcg(global, header([](auto& f) { f.byte5 = 1; })), "[Import PCG] unknown format", false},
      {"version 2.2", Pcg(global, header([](auto& f) { f.version7 = 2; })), "[Import PCG] unknown version number",
       false},
      {"version 1.1", Pcg(global, header([](auto& f) { f.version6 = 1; })), "[Import PCG] unknown version number",
       false},
      {"root tag", Join({FileHeader(), Chunk("PCG2", 0, global, 4)}), "[Import PCG] unknown format", false},
      {"root version word", Join({FileHeader(), Chunk("PCG1", 37, global, 4)}),
       "[Import PCG] unknown PCG version number", false},
      {"file one byte shorter than its root chunk", Bytes(valid.begin(), valid.end() - 1),
       "[Import PCG] illegal parameter size", true},
      {"root chunk of 4 GiB", Join({FileHeader(), WithSize(Chunk("PCG1", 0, global, 4), 0xFFFFFFFFu)}),
       "[Import PCG] illegal parameter size", true},
      {"root chunk of size 0", Pcg({}), "[Import PCG] illegal parameter size #1", true},
      {"a chunk leaving 5 bytes", Pcg(Join({global, Bytes(5, 0)})), "[Import PCG] illegal parameter size #1", true},
      {"11 bytes left for a chunk", Pcg(Bytes(11, 0)), "[Import PCG] illegal parameter size #1", true},
      {"a chunk larger than what is left", Pcg(WithSize(global, 4989)), "[Import PCG] illegal parameter size #2",
       true},
      {"a chunk claiming 4 GiB", Pcg(WithSize(global, 0xFFFFFFF8u)), "[Import PCG] illegal parameter size #2", true},
      {"programs of size 0", Pcg(Chunk("PRG1", 0, {}, 4)), "[Import PCG] illegal parameter size", true},
      {"programs of 11 bytes", Pcg(Chunk("PRG1", 0, Bytes(11, 0), 4)), "[Import PCG] illegal parameter size", true},
      {"empty drum kits", Pcg(Chunk("DKT1", 37, {}, 4)), "[Import PCG] illegal parameter size", true},
      {"a bank chunk larger than its outer chunk",
       Pcg(Chunk("PRG1", 0, WithSize(bank, static_cast<uint32_t>(bank.size() - 11)), 4)),
       "[Import PCG] illegal parameter size", true},
      {"a bank chunk too short for its bank header", Pcg(Outer("PRG1", 0, {Chunk("PBK1", 37, Bytes(4, 0))})),
       "[Import PCG] illegal parameter size", true},
      {"records beyond the bank chunk's own size", Pcg(Outer("PRG1", 0, {claimsTwo, bank})),
       "[Import PCG] illegal parameter size", true},
      {"count times record size is 2^32",
       Pcg(Outer("FVR1", 0, {Chunk("FBK1", 0, Join({BE32(0x10000), BE32(0x10000), BE32(0)}))})),
       "[Import PCG] illegal parameter size", true},
      {"count times record size wraps to 2",
       Pcg(Outer("FVR1", 0, {Chunk("FBK1", 0, Join({BE32(0x80000001u), BE32(2), BE32(0), Bytes(2, 0)}))})),
       "[Import PCG] illegal parameter size", true},
      {"bank chunks that do not fill their outer chunk", Pcg(Chunk("PRG1", 0, Join({bank, Bytes(5, 0)}), 4)),
       "[Import PCG] illegal parameter size", true},
      {"a failure after banks and global data that were read",
       Pcg(Join({Outer("PRG1", 0, {bank}), global, WithSize(global, 5000)})),
       "[Import PCG] illegal parameter size #2", true},
      {"an earlier model's file one byte short", Bytes(earlier.begin(), earlier.end() - 1),
       "[Import PCG] illegal parameter size", true},
  };
}

// Runs each file through the importer alone, for its exception text, and then through
// LoadDataFile, for what a caller is told and keeps. The cases share one image, since a refusal
// must leave it ready for the next.
TEST(PcgImport, RefusedFilesChangeNothing) {
  const std::vector<uint8_t> before = MakeImage(2);
  std::vector<uint8_t> image = before;
  for (const Refused& c : RefusedFiles()) {
    SCOPED_TRACE(c.name);
    // The importer's own text.
    Q52730::datafile::LoadPlan plan;
    try {
      Q52730::CPcgImporter(plan).Read(c.file.data(), c.file.size());
      ADD_FAILURE() << "read";
    } catch (const Q52730::ImportPcgError& e) {
      EXPECT_STREQ(e.what(), c.importText);
    }
    // Through the loader: false, its own text with the import's behind it, nothing changed.
    CDataFileRecord record;
    // Marker values, checked again after the call. A loader that filled in the record before it
    // had accepted the whole file would overwrite them.
    record.fileType = 77;
    record.bankOrIndex = 3;
    record.image = image.data();
    std::memset(record.rtcValues, 0x33, 128);
    std::memset(record.transferSelection, 0x44, 12);
    CModifiedFlags flags;
    CDataFileLoadInfo info;
    Q52730::CSpanInBuffer buffer(c.file.data(), c.file.size());
    std::istream in(&buffer);
    EXPECT_FALSE(LoadDataFile(in, 0, record, flags, info));
    EXPECT_EQ(info.message, c.recognised ? "load PCG failed" : "unknown format");
    EXPECT_EQ(info.detail, c.recognised ? c.importText : "");
    EXPECT_TRUE(image == before) << "the image changed";
    EXPECT_EQ(record.fileType, 77);
    EXPECT_EQ(record.rtcValues[127], 0x33);
    EXPECT_EQ(record.transferSelection[11], 0x44);
    EXPECT_FALSE(flags.IsAnyModified());
    EXPECT_TRUE(info.regions.empty());
    // The stream must be back where the load began. As tellg gives -1 on a failed stream, this
    // also shows that no error state is left behind.
    EXPECT_EQ(in.tellg(), 0);
  }
}

// A full export cut anywhere: never loaded, never a change.
TEST(PcgImport, EveryTruncatedExportIsRefused) {
  std::vector<uint8_t> source = MakeImage(1);
  const Bytes file = Export(source);
  // Fatal because the cuts below are chosen for this length: 5731236 is 5736224 - 4988, short by
  // the size of the global data.
  ASSERT_EQ(file.size(), 5736224u);
  const std::vector<uint8_t> before = MakeImage(2);
  std::vector<uint8_t> image = before;
  // Several lengths sit on or beside the end of a header: 16 for the file header, 28 with the root
  // chunk's, 40 with the first chunk's inside it.
  std::vector<size_t> cuts = {0, 1, 15, 16, 27, 28, 29, 39, 40, 99, 100, 112, 116, 2355, 2356, 2368, 2392, 5731236};
  for (size_t k = 1; k < 40; ++k) cuts.push_back(file.size() * k / 40);
  for (size_t back = 1; back <= 13; ++back) cuts.push_back(file.size() - back);
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const Imported r = Import(Bytes(file.begin(), file.begin() + static_cast<long>(cut)), image);
    EXPECT_FALSE(r.ok);
    // From 28 bytes on both headers are complete, so the file is recognised. The text then stays
    // the same wherever the cut falls, because the root chunk's size exceeds what is left.
    EXPECT_EQ(r.info.message, cut < 28 ? "unknown format" : "load PCG failed");
    if (cut >= 28) EXPECT_EQ(r.info.detail, "[Import PCG] illegal parameter size");
    EXPECT_TRUE(image == before);
  }
}

}  // namespace
