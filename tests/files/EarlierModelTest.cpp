// PCG files of the earlier model (product 150), built by the test writer: its records arrive
// converted, its banks where this model keeps them, and its global data with the favorites in
// them. Expected bytes are written out from the conversion rules, not computed by the code.
#include <gtest/gtest.h>

#include <sstream>

#include "files/EarlierModelData.h"
#include "files/EarlierModelMaps.h"
#include "tests/files/FileTestSupport.h"
#include "tests/files/PcgTestWriter.h"

namespace {

using namespace filetest;
using namespace pcgtest;
namespace img = Q52730::image;
namespace earlier = Q52730::earlier;

constexpr int32_t Prog(int32_t bank, int32_t n = 0) { return img::ProgramOffset(bank, n); }
constexpr int32_t Comb(int32_t bank, int32_t n = 0) { return img::CombinationOffset(bank, n); }

// Low byte first: 1000 is 0x03E8 and becomes E8 03.
Bytes LE16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
// A sample slot: its first byte, the bank, the 16-bit number.
Bytes SlotBytes(uint8_t first, uint8_t bank, uint16_t number) {
  return {first, bank, static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8)};
}

// One spot in a record: the bytes put there before the import and the bytes that must stand there
// after it. A field the conversion must leave alone has the same bytes in both.
struct Field {
  int32_t at;
  Bytes source;
  Bytes expected;
};
struct Row {
  const char* name;
  std::vector<Field> fields;
};

// Imports one earlier bank chunk whose record i is base with row i's source fields; record i
// must arrive as base with the row's expected fields (base itself is one the conversion keeps).
void ImportAndCheck(const std::vector<Row>& rows, int32_t recordSize, const Bytes& base, const char* outerTag,
                    uint16_t outerVersion, const char* bankTag, uint32_t bankId,
                    const std::function<int32_t(size_t)>& destination) {
  Bytes records;
  for (const Row& r : rows) {
    Bytes rec = base;
    // The row's source bytes are laid over a fresh copy of base, so rows do not affect one another
    // although they travel in one bank.
    for (const Field& f : r.fields) std::copy(f.source.begin(), f.source.end(), rec.begin() + f.at);
    records.insert(records.end(), rec.begin(), rec.end());
  }
  const Bytes file = Pcg(
      Outer(outerTag, outerVersion,
            {Bank(bankTag, 37, static_cast<uint32_t>(rows.size()), static_cast<uint32_t>(recordSize), bankId,
                  records)}),
      150);
  std::vector<uint8_t> image = MakeImage(2);
  const Imported r = Import(file, image);
  // A failed ASSERT returns from this helper only; the calling test carries on after it.
  ASSERT_TRUE(r.ok) << r.info.message << " " << r.info.detail;
  EXPECT_EQ(r.record.fileType, 22);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const uint8_t* rec = image.data() + destination(i);
    Bytes expected = base;
    for (const Field& f : rows[i].fields) std::copy(f.expected.begin(), f.expected.end(), expected.begin() + f.at);
    // The fields are compared first so that a failure names the offset. The comparison of the
    // whole record after the loop then shows that no byte outside the row's fields changed.
    for (const Field& f : rows[i].fields)
      EXPECT_EQ(Bytes(rec + f.at, rec + f.at + f.expected.size()), f.expected) << "at " << f.at;
    EXPECT_EQ(Bytes(rec, rec + recordSize), expected);
  }
}

// A record whose converted fields are all neutral: words below 921, masked bytes with clear low
// bits, index bytes above 15, samples of bank 0 without a map entry (number 0).
Bytes NeutralProgram() {
  // The filler bytes are arbitrary, so every place the conversion touches is overwritten with a
  // value it keeps. Without that, a row would also see changes it does not list, and its
  // whole-record comparison would fail.
  Bytes r = Records(1, 2140, 21);
  // Each of the two oscillators has four sample slots 8 bytes apart, so the last one starts at
  // 1760 + 24 = 1784.
  for (int32_t osc : {1380, 1760})
    for (int s = 0; s < 4; ++s) {
      const Bytes slot = SlotBytes(0x5A, 0, 0);
      std::copy(slot.begin(), slot.end(), r.begin() + osc + s * 8);
    }
  const Bytes word = LE16(500);
  std::copy(word.begin(), word.end(), r.begin() + 1244);
  r[616] = 0x50;
  r[1267] = 100;
  // A zero first byte keeps the second byte of the pair from being remapped, so the 7 after it
  // stays 7.
  r[1282] = 0;
  r[1283] = 7;
  r[1288] = 0xF8;  // oscillator mode 0
  return r;
}

// Each row becomes one program of a single bank and probes one rule, mostly with the values on
// both sides of a limit.
TEST(EarlierModel, ProgramsArriveConverted) {
  const int32_t osc0 = 1380, osc1 = 1760;
  const Bytes drums = {0x02};       // oscillator mode 2 in the low bits
  const Bytes drumsHigh = {0xFA};   // the same with other bits set
  // Source and expected share the first byte 0x77, so these rows also require that the conversion
  // leaves it alone.
  auto slot = [](int32_t at, uint8_t bank, uint16_t n, uint8_t toBank, uint16_t toN) {
    return Field{at, SlotBytes(0x77, bank, n), SlotBytes(0x77, toBank, toN)};
  };
  // In oscillator mode 2 the first slot of oscillator 0 carries a drum kit number instead of a
  // multisample. Its bank byte 7 is kept, where a multisample of bank 7 would become none.
  auto drumKit = [&](uint16_t n, uint16_t to) {
    return Row{"drum kit", {{1288, drums, drums}, {osc0, SlotBytes(0x11, 0x07, n), SlotBytes(0x11, 0x07, to)}}};
  };
  // For drum kits, 32 to 47 and 144 to 152 move up by 10, 31 stays, and 48, 143 and 153 become 0.
  // Index bytes follow another pattern: 0 to 3 gain 6, 4 gives 9 like 3, 5 to 15 gain 5, and 16
  // stays.
  std::vector<Row> rows = {
      {"word 920 stays", {{1244, LE16(920), LE16(920)}}},
      {"word 921 becomes 108", {{1244, LE16(921), LE16(108)}}},
      {"word 1000 becomes 108", {{1244, LE16(1000), LE16(108)}}},
      {"word 0xFFFF becomes 108", {{1244, LE16(0xFFFF), LE16(108)}}},
      {"byte 616 loses its low bits", {{616, {0xFF}, {0xF8}}}},
      {"byte 616 without low bits stays", {{616, {0x08}, {0x08}}}},
      {"index 0 becomes 6", {{1267, {0}, {6}}}},
      {"index 3 becomes 9", {{1267, {3}, {9}}}},
      {"index 4 becomes 9", {{1267, {4}, {9}}}},
      {"index 5 becomes 10", {{1267, {5}, {10}}}},
      {"index 15 becomes 20", {{1267, {15}, {20}}}},
      {"index 16 stays", {{1267, {16}, {16}}}},
      {"pair with a zero first byte stays", {{1282, {0, 5}, {0, 5}}}},
      {"pair with both bytes set remaps the second", {{1282, {3, 5}, {3, 10}}}},
      {"pair with a zero second byte stays", {{1282, {1, 0}, {1, 0}}}},
      drumKit(31, 31), drumKit(32, 42), drumKit(40, 50), drumKit(47, 57), drumKit(48, 0), drumKit(143, 0),
      drumKit(144, 154), drumKit(152, 162), drumKit(153, 0), drumKit(0, 0),
      {"drum kit mode read from the low bits",
       {{1288, drumsHigh, drumsHigh}, {osc0, SlotBytes(1, 9, 40), SlotBytes(1, 9, 50)}}},
      {"drum kit mode: slot 1 holds a multisample", {{1288, drums, drums}, slot(osc0 + 8, 0, 8, 0, 14)}},
      {"drum kit mode: oscillator 1 holds multisamples", {{1288, drums, drums}, slot(osc1, 1, 5, 0, 199)}},
      {"other modes: slot 0 holds a multisample", {{1288, {0x03}, {0x03}}, slot(osc0, 0, 40, 0, 68)}},
      {"multisample 0 has no entry", {slot(osc0, 0, 0, 0, 0)}},
      {"multisample 7 has no entry", {slot(osc0 + 8, 0, 7, 0, 7)}},
      {"multisample 8", {slot(osc0 + 16, 0, 8, 0, 14)}},
      {"multisample 9", {slot(osc0 + 24, 0, 9, 0, 13)}},
      {"multisample 197 has no entry", {slot(osc1, 0, 197, 0, 197)}},
      {"multisample 219", {slot(osc1 + 8, 0, 219, 0, 327)}},
      {"multisample 333 has no entry", {slot(osc1 + 16, 0, 333, 0, 333)}},
      {"multisample 420", {slot(osc1 + 24, 0, 420, 0, 495)}},
      {"multisample 421 is none", {slot(osc1 + 24, 0, 421, 0, 0)}},
      {"multisample 0xFFFF is none", {slot(osc0, 0, 0xFFFF, 0, 0)}},
      {"bank 1 number 3 stays", {slot(osc0, 1, 3, 1, 3)}},
      {"bank 1 number 4 becomes 5", {slot(osc0, 1, 4, 1, 5)}},
      {"bank 1 number 5 moves to bank 0 number 199", {slot(osc0, 1, 5, 0, 199)}},
      {"bank 1 number 6 is none", {slot(osc0, 1, 6, 1, 0)}},
      {"bank 2 is none", {slot(osc0, 2, 10, 0, 0)}},
      {"bank 255 is none", {slot(osc1 + 8, 255, 1, 0, 0)}},
  };
  // A bank takes 128 programs and the import drops records beyond that, so further rows would
  // never reach the image.
  ASSERT_LE(rows.size(), 128u);
  // Bank 2 of the earlier model is this model's bank 8 (UC).
  ImportAndCheck(rows, 2140, NeutralProgram(), "PRG1", 0, "PBK1", 2,
                 [](size_t i) { return Prog(8, static_cast<int32_t>(i)); });
}

// Same method as for programs, but with two limited words, at 1244 and 1256, and an index byte in
// each of the 16 timbres.
TEST(EarlierModel, CombinationsArriveConverted) {
  Bytes base = Records(1, 1980, 22);
  for (int32_t at : {1244, 1256}) {
    const Bytes w = LE16(10);
    std::copy(w.begin(), w.end(), base.begin() + at);
  }
  base[616] = 0x10;
  // Timbres are 44 bytes apart from 1276, and the index is byte 1 of each. 0x40 is above 15 and so
  // is kept, which leaves the timbres a row does not name unchanged.
  for (int t = 0; t < 16; ++t) base[1276 + t * 44 + 1] = 0x40;
  const int32_t timbre15 = 1276 + 15 * 44;
  // Timbre rows such as {4, 4} to {4, 9} put a convertible value in byte 0 as well, so a
  // conversion applied to the wrong byte would fail. The first and last timbres are both covered,
  // to catch a loop that stops early.
  const std::vector<Row> rows = {
      {"word at 1244 of 1000 becomes 108", {{1244, LE16(1000), LE16(108)}}},
      {"word at 1244 of 920 stays", {{1244, LE16(920), LE16(920)}}},
      {"word at 1256 of 921 becomes 108", {{1256, LE16(921), LE16(108)}}},
      {"word at 1256 of 0xFFFF becomes 108", {{1256, LE16(0xFFFF), LE16(108)}}},
      {"byte 616 loses its low bits", {{616, {0xFF}, {0xF8}}}},
      {"timbre 0's index 4 becomes 9", {{1276, {4, 4}, {4, 9}}}},
      {"timbre 15's index 15 becomes 20", {{timbre15, {15, 15}, {15, 20}}}},
      {"timbre 7's index 16 stays", {{1276 + 7 * 44, {1, 16}, {1, 16}}}},
      {"timbre 3's index 0 becomes 6", {{1276 + 3 * 44 + 1, {0, 0x99}, {6, 0x99}}}},
  };
  // Earlier combination bank 1 is this model's bank 4.
  ImportAndCheck(rows, 1980, base, "CMB1", 37, "CBK1", 1, [](size_t i) { return Comb(4, static_cast<int32_t>(i)); });
}

// A kit is 24 bytes followed by 128 keys of 68 bytes, which is exactly 8728. Each key has four
// sample slots 12 bytes apart, and all of them start out here as bank 0 number 0, which the map
// keeps.
TEST(EarlierModel, DrumKitsArriveConverted) {
  Bytes base = Records(1, 8728, 23);
  for (int k = 0; k < 128; ++k)
    for (int s = 0; s < 4; ++s) {
      const Bytes slot = SlotBytes(0x33, 0, 0);
      std::copy(slot.begin(), slot.end(), base.begin() + 24 + k * 68 + s * 12);
    }
  auto slot = [](int key, int s, uint8_t bank, uint16_t n, uint8_t toBank, uint16_t toN) {
    return Field{24 + key * 68 + s * 12, SlotBytes(0xC3, bank, n), SlotBytes(0xC3, toBank, toN)};
  };
  // Samples without a map entry become number 0, and their bank depends on the old one: bank 2
  // turns into bank 0 and bank 3 into bank 1. In bank 1, numbers up to 48 stay and 49 is none.
  // Keys 0 and 127 check both ends of the key loop.
  const std::vector<Row> rows = {
      {"number 100 becomes 116", {slot(0, 0, 0, 100, 0, 116)}},
      {"number 900 is none", {slot(0, 0, 0, 900, 0, 0)}},
      {"number 890 is none", {slot(5, 1, 0, 890, 0, 0)}},
      {"number 889 becomes 974", {slot(127, 3, 0, 889, 0, 974)}},
      {"number 28 stays", {slot(127, 3, 0, 28, 0, 28)}},
      {"number 29 becomes 31", {slot(64, 2, 0, 29, 0, 31)}},
      {"number 727 becomes 796", {slot(1, 1, 0, 727, 0, 796)}},
      {"number 728 becomes 792", {slot(1, 2, 0, 728, 0, 792)}},
      {"bank 1 number 48 stays", {slot(3, 0, 1, 48, 1, 48)}},
      {"bank 1 number 49 is none", {slot(3, 0, 1, 49, 1, 0)}},
      {"bank 2 is bank 0 none", {slot(3, 1, 2, 5, 0, 0)}},
      {"bank 3 is bank 1 none", {slot(3, 2, 3, 5, 1, 0)}},
      {"all four slots of a key",
       {slot(9, 0, 0, 100, 0, 116), slot(9, 1, 0, 0, 0, 0), slot(9, 2, 1, 2, 1, 2), slot(9, 3, 0, 889, 0, 974)}},
  };
  // Earlier kits of id 0x20000 go from kit 42.
  ImportAndCheck(rows, 8728, base, "DKT1", 37, "DBK1", 0x20000,
                 [](size_t i) { return img::UserDrumKitOffset(42 + static_cast<int32_t>(i)); });
}

// The maps against their rules as written: "first-last +offset" per range of bank 0.
std::vector<std::tuple<int, int, int>> ParseRanges(const std::string& text) {
  std::vector<std::tuple<int, int, int>> ranges;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ';')) {
    int first = 0, last = 0, by = 0;
    // An item is read as a range first. "8 +6" stops at the missing dash with one value read, so
    // the second form takes it as the range 8 to 8. Text that fits neither form fails the test
    // instead of silently shortening the list.
    if (std::sscanf(item.c_str(), " %d-%d +%d", &first, &last, &by) == 3) ranges.emplace_back(first, last, by);
    else if (std::sscanf(item.c_str(), " %d +%d", &first, &by) == 2) ranges.emplace_back(first, first, by);
    else ADD_FAILURE() << "cannot read " << item;
  }
  return ranges;
}

// Every number is looked up in the map and in the ranges written out here, and the two must agree
// both on whether there is an entry and on its number.
TEST(EarlierModel, SampleMapsFollowTheirRanges) {
  const auto multisamples = ParseRanges(
      "8 +6; 9 +4; 10-12 +5; 13-22 +6; 23-25 +9; 26-28 +10; 29-31 +26; 32 +7; 33-34 +31; 35 +6; 36 +8; 37 +10; "
      "38 +12; 39-70 +28; 71-106 +29; 107-111 +31; 112-137 +34; 138-142 +36; 143-147 +37; 148-150 +38; "
      "151-159 +39; 160 +44; 161 +38; 162 +37; 163 +39; 164-166 +41; 167 +29; 168 +36; 169 +39; 170-172 +40; "
      "173-191 +41; 192-193 +43; 194-196 +45; 198-206 +44; 207 +48; 208-209 +50; 210 +47; 211-212 +49; 213 +46; "
      "214-217 +48; 218 +51; 219 +108; 220 +48; 221-232 +50; 233 +47; 234 +45; 235-262 +48; 266-276 +45; "
      "277-279 +47; 280-283 +48; 284-291 +49; 292-323 +58; 324 +61; 325-326 +58; 327 +59; 328 +56; 329 +62; "
      "330-331 +68; 332 +69; 334-339 +70; 340-346 +71; 347-420 +75");
  const auto drums = ParseRanges(
      "0-28 +0; 29-39 +2; 40-52 +6; 53-56 +7; 57-78 +8; 79-92 +9; 93-125 +16; 126-141 +19; 142-190 +20; "
      "191-215 +22; 216-223 +26; 224 +27; 225-230 +29; 231 +31; 232-279 +32; 280-305 +36; 306-307 +37; "
      "308-309 +38; 310-327 +45; 328-337 +46; 338-348 +47; 349-380 +49; 381-439 +51; 440-451 +53; 452-463 +56; "
      "464-470 +57; 471-494 +63; 495-726 +65; 727 +69; 728 +64; 729-730 +68; 731-820 +71; 821-825 +73; "
      "826-837 +80; 838-840 +84; 841-889 +85");
  struct Map {
    const char* name;
    std::vector<std::tuple<int, int, int>> ranges;
    std::optional<earlier::Sample> (*lookup)(earlier::Sample);
    // The expected count guards the range text as well as the map. Multisamples run from 8 to 420,
    // which is 413 numbers, less the gaps at 197, 263 to 265 and 333, giving 408. Drum samples run
    // from 0 to 889 without a gap, giving 890.
    int entries;
  } maps[] = {{"multisamples", multisamples, earlier::MapMultisample, 408},
              {"drum samples", drums, earlier::MapDrumSample, 890}};
  for (const Map& m : maps) {
    SCOPED_TRACE(m.name);
    int entries = 0;
    // 1200 lies well past the last entries, 420 and 889, so a map that ran on beyond its end would
    // be noticed.
    for (int n = 0; n < 1200; ++n) {
      std::optional<earlier::Sample> want;
      for (const auto& [first, last, by] : m.ranges)
        if (n >= first && n <= last) want = earlier::Sample{0, static_cast<uint16_t>(n + by)};
      const auto got = m.lookup({0, static_cast<uint16_t>(n)});
      EXPECT_EQ(got.has_value(), want.has_value()) << n;
      // The number is compared only when both sides have an entry; a one-sided entry has already
      // failed in the check above.
      if (got && want) EXPECT_EQ(got->number, want->number) << n;
      entries += got.has_value();
    }
    EXPECT_EQ(entries, m.entries);
  }
  // Bank 1 of the multisamples: two entries; the drum samples have none.
  EXPECT_EQ(earlier::MapMultisample({1, 4}), (earlier::Sample{1, 5}));
  EXPECT_EQ(earlier::MapMultisample({1, 5}), (earlier::Sample{0, 199}));
  for (uint16_t n : {0, 3, 6, 100}) EXPECT_FALSE(earlier::MapMultisample({1, n})) << n;
  for (uint16_t n : {0, 4, 5, 48}) EXPECT_FALSE(earlier::MapDrumSample({1, n})) << n;
}

// Checks the two global bytes for all 256 inputs, so values outside the tables are covered too:
// byte 6 becomes 0 from 23 on, and byte 7 becomes 0 from 18 on.
TEST(EarlierModel, GlobalByteAndFavoriteRules) {
  const uint8_t byte6[23] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 14, 15, 0, 18, 19, 20, 0, 0, 0, 0};
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(earlier::GlobalByte6(static_cast<uint8_t>(v)), v < 23 ? byte6[v] : 0) << v;
    EXPECT_EQ(earlier::GlobalByte7(static_cast<uint8_t>(v)), v <= 17 ? v : 0) << v;
  }
  // Byte 1 chooses the rule for byte 2. When it is set, 0 gives 6, 3 to 5 all give 9, 6 gives 11,
  // and 16 or more gives 21. When it is clear, byte 2 gains 3 and stops at 6, so 200 gives 6. This
  // is not the index rule of programs, where 5 gives 10 and 16 stays.
  const struct {
    uint8_t byte1, byte2, expected;
  } favorites[] = {
      {1, 0, 6}, {1, 2, 8},  {1, 3, 9},   {1, 4, 9},   {1, 5, 9}, {1, 6, 11}, {1, 15, 20},
      {1, 16, 21}, {7, 255, 21}, {255, 1, 7}, {0, 0, 3}, {0, 2, 5}, {0, 3, 6}, {0, 200, 6},
  };
  for (const auto& f : favorites)
    EXPECT_EQ(earlier::FavoriteByte2(f.byte1, f.byte2), f.expected) << int(f.byte1) << " " << int(f.byte2);
}

// Builds 6012 bytes of earlier global data: 4944 bytes, then 64 favorites of 16 bytes up to 5968,
// then a tail of 44 bytes. The bytes set by hand have known results, which ExpectGlobalOf relies
// on.
Bytes EarlierGlobal(uint32_t seed) {
  Bytes g = Records(1, 6012, seed);
  g[6] = 13;   // becomes 14
  g[7] = 18;   // becomes 0
  g[4944 + 1] = 1;  // earlier favorite 0: byte 1 set, byte 2 4 → 9
  g[4944 + 2] = 4;
  g[5952 + 1] = 0;  // earlier favorite 63: byte 1 clear, byte 2 2 → 5
  g[5952 + 2] = 2;
  return g;
}

// What the image's global data and favorites 64-127 hold after importing g, written out.
void ExpectGlobalOf(const Bytes& g, const std::vector<uint8_t>& image, const std::vector<uint8_t>& before) {
  EXPECT_TRUE(std::equal(g.begin(), g.begin() + 6, image.begin()));
  EXPECT_EQ(image[6], 14);
  EXPECT_EQ(image[7], 0);
  EXPECT_TRUE(std::equal(g.begin() + 8, g.begin() + 4944, image.begin() + 8));
  // With the favorites taken out, the 44 bytes behind them close up to 4944, so this model's
  // global data end at 4988.
  EXPECT_TRUE(std::equal(g.begin() + 5968, g.end(), image.begin() + 4944));
  EXPECT_TRUE(std::equal(before.begin() + img::kFavoritesOffset, before.begin() + img::FavoriteOffset(64),
                         image.begin() + img::kFavoritesOffset))
      << "favorites 0-63 stay";
  // The 64 earlier favorites land in the upper half, at 64 to 127. Byte 2 is left out of the
  // comparison because it is converted; the two favorites with known values are checked for it
  // after the loop.
  for (int f = 0; f < 64; ++f) {
    const uint8_t* src = g.data() + 4944 + f * 16;
    const uint8_t* dst = image.data() + img::FavoriteOffset(64 + f);
    EXPECT_TRUE(std::equal(src, src + 2, dst)) << f;
    EXPECT_TRUE(std::equal(src + 3, src + 16, dst + 3)) << f;
  }
  EXPECT_EQ(image[img::FavoriteOffset(64) + 2], 9);
  EXPECT_EQ(image[img::FavoriteOffset(127) + 2], 5);
}

TEST(EarlierModel, GlobalDataBringTheirFavorites) {
  const Bytes g = EarlierGlobal(5);
  const std::vector<uint8_t> before = MakeImage(2);
  std::vector<uint8_t> image = before;
  const Imported r = Import(Pcg(Chunk("GLB1", 37, g), 150), image);
  ASSERT_TRUE(r.ok) << r.info.detail;
  // Favorites are flagged although the file holds only a global chunk, because that chunk brings
  // them along.
  EXPECT_TRUE(SameFlags(r.flags, Flags(0, 0, false, CModifiedFlags::kGlobal | CModifiedFlags::kFavorites)))
      << Describe(r.flags);
  ExpectGlobalOf(g, image, before);
  std::vector<uint8_t> expected = before;
  // This part is taken from the result itself, since ExpectGlobalOf has just checked it. The
  // comparison below can therefore fail only for a change at or after the drum kits.
  std::copy(image.begin(), image.begin() + img::kDrumKitsOffset, expected.begin());
  EXPECT_TRUE(image == expected) << "only the global data and favorites changed";
  // The same file again changes nothing.
  const Imported again = Import(Pcg(Chunk("GLB1", 37, g), 150), image);
  ASSERT_TRUE(again.ok);
  // The flags tell what differs from the image before, not what the file contained, so a repeated
  // import leaves them clear.
  EXPECT_FALSE(again.flags.IsAnyModified()) << Describe(again.flags);
}

struct EarlierCase {
  const char* name;
  Bytes inside;
  std::function<void(std::vector<uint8_t>&)> expect;  // applies the expected changes to the image
};

// Expected bytes come from the same conversion functions the import uses. That is enough here,
// because these cases check where records land, while the tests above check the converted bytes
// against written values.
void PutConverted(std::vector<uint8_t>& image, int32_t at, const Bytes& records, int32_t size,
                  bool (*convert)(const uint8_t*, size_t, uint8_t*)) {
  for (size_t i = 0; i * size < records.size(); ++i)
    ASSERT_TRUE(convert(records.data() + i * size, static_cast<size_t>(size), image.data() + at + i * size));
}

// Each case imports one small file and compares the whole image, so a record written to a wrong
// place fails even when the right place is also correct.
TEST(EarlierModel, BanksGoToTheUserBanks) {
  using Q52730::ConvertEarlierCombination;
  using Q52730::ConvertEarlierDrumKit;
  using Q52730::ConvertEarlierProgram;
  const Bytes p2 = Records(2, 2140, 31), p130 = Records(130, 2140, 32), c2 = Records(2, 1980, 33);
  const Bytes k3 = Records(3, 8728, 34), a5 = Records(5, 552, 35), f16 = Records(16, 16, 36);
  const Bytes g = EarlierGlobal(37);
  // Eight extra bytes of 0xAB follow the real data; if any of them were imported, the image would
  // differ from the one made from g alone.
  const Bytes g6020 = Join({g, Bytes(8, 0xAB)});
  // The first 128 of the 130 records, which is what a bank has room for; the last two must not
  // spill into the next bank.
  const Bytes p128(p130.begin(), p130.begin() + 128 * 2140);
  const std::vector<uint8_t> reference = MakeImage(2);
  // Cases with an empty function expect an untouched image and still a successful import: an
  // unknown id, size or version skips that chunk and does not refuse the file.
  const std::vector<EarlierCase> cases = {
      {"program bank id 2 lands in bank 8", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 2, p2)}),
       [&](auto& i) { PutConverted(i, Prog(8), p2, 2140, ConvertEarlierProgram); }},
      {"program bank id 0 lands in bank 6, beyond 128 dropped",
       Outer("PRG1", 0, {Bank("PBK1", 37, 130, 2140, 0, p130)}),
       [&](auto& i) { PutConverted(i, Prog(6), p128, 2140, ConvertEarlierProgram); }},
      {"program bank id 4 is ignored", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 4, p2)}), [](auto&) {}},
      {"program bank id 0x20000 is ignored", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 0x20000, p2)}),
       [](auto&) {}},
      {"programs of 2139 bytes are skipped", Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2139, 0, p2)}), [](auto&) {}},
      {"programs in an outer chunk of version 37 are skipped",
       Outer("PRG1", 37, {Bank("PBK1", 37, 2, 2140, 0, p2)}), [](auto&) {}},
      {"combination bank id 2 lands in bank 5", Outer("CMB1", 37, {Bank("CBK1", 37, 2, 1980, 2, c2)}),
       [&](auto& i) { PutConverted(i, Comb(5), c2, 1980, ConvertEarlierCombination); }},
      {"combination bank id 3 is ignored", Outer("CMB1", 37, {Bank("CBK1", 37, 2, 1980, 3, c2)}), [](auto&) {}},
      {"drum kits of id 0 from kit 0", Outer("DKT1", 37, {Bank("DBK1", 37, 3, 8728, 0, k3)}),
       [&](auto& i) { PutConverted(i, img::UserDrumKitOffset(0), k3, 8728, ConvertEarlierDrumKit); }},
      {"drum kits of id 9 from kit 42", Outer("DKT1", 37, {Bank("DBK1", 37, 3, 8728, 9, k3)}),
       [&](auto& i) { PutConverted(i, img::UserDrumKitOffset(42), k3, 8728, ConvertEarlierDrumKit); }},
      {"user patterns copied from 1024", Outer("ARP1", 37, {Bank("ABK1", 37, 5, 552, 0x20000, a5)}),
       [&](auto& i) { std::copy(a5.begin(), a5.end(), i.begin() + img::ArpPatternOffset(1024)); }},
      {"patterns of id 2 are ignored", Outer("ARP1", 37, {Bank("ABK1", 37, 5, 552, 2, a5)}), [](auto&) {}},
      {"favorite chunks are not imported", Outer("FVR1", 0, {Bank("FBK1", 0, 16, 16, 0, f16)}), [](auto&) {}},
      {"global data of 6020 bytes: the first 6012 count", Chunk("GLB1", 37, g6020),
       [&](auto& i) {
         // Imports the plain 6012 bytes into a second image and takes its part before the drum
         // kits as the expected result, so the longer chunk must have exactly the same effect.
         std::vector<uint8_t> b = reference;
         Import(Pcg(Chunk("GLB1", 37, g), 150), b);
         std::copy(b.begin(), b.begin() + img::kDrumKitsOffset, i.begin());
       }},
      {"global data of this model's size are skipped", Chunk("GLB1", 37, Bytes(g.begin(), g.begin() + 4988)),
       [](auto&) {}},
      {"global data of version 0 are skipped", Chunk("GLB1", 0, g), [](auto&) {}},
      // Only the chunk's own bytes are read: a short chunk never takes the next chunk's bytes.
      {"global data of 6011 bytes are skipped and the next chunk is read",
       Join({Chunk("GLB1", 37, Bytes(g.begin(), g.end() - 1)), Outer("PRG1", 0, {Bank("PBK1", 37, 2, 2140, 3, p2)})}),
       [&](auto& i) { PutConverted(i, Prog(9), p2, 2140, ConvertEarlierProgram); }},
      {"global data of 6011 bytes at the end of the file are skipped",
       Chunk("GLB1", 37, Bytes(g.begin(), g.end() - 1)), [](auto&) {}},
  };
  for (const EarlierCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = reference;
    const Imported r = Import(Pcg(c.inside, 150), image);
    ASSERT_TRUE(r.ok) << r.info.message << " " << r.info.detail;
    EXPECT_EQ(r.record.fileType, 22);
    std::vector<uint8_t> expected = reference;
    // Applies the case's changes to a copy of the reference, which was also the starting image.
    // The flags below must be set exactly when this changed something.
    c.expect(expected);
    EXPECT_TRUE(image == expected);
    EXPECT_EQ(r.flags.IsAnyModified(), expected != reference) << Describe(r.flags);
  }
}

TEST(EarlierModel, AWholeFileSetsTheFlagsOfWhatItChanged) {
  // Full sets of 128 programs, 128 combinations, 58 drum kits and 1280 patterns, so that every
  // kind of data is changed in one import.
  const Bytes p = Records(128, 2140, 41), c = Records(128, 1980, 42), k = Records(58, 8728, 43);
  const Bytes a = Records(1280, 552, 44);
  const Bytes file = Pcg(Join({Outer("PRG1", 0,
                                     {Bank("PBK1", 37, 128, 2140, 0, p), Bank("PBK1", 37, 128, 2140, 1, p),
                                      Bank("PBK1", 37, 128, 2140, 2, p), Bank("PBK1", 37, 128, 2140, 3, p)}),
                               Outer("CMB1", 37,
                                     {Bank("CBK1", 37, 128, 1980, 0, c), Bank("CBK1", 37, 128, 1980, 1, c),
                                      Bank("CBK1", 37, 128, 1980, 2, c)}),
                               Outer("DKT1", 37, {Bank("DBK1", 37, 58, 8728, 0, k)}),
                               Outer("ARP1", 37, {Bank("ABK1", 37, 1280, 552, 0, a)}),
                               Chunk("GLB1", 37, EarlierGlobal(45))}),
                         150);
  std::vector<uint8_t> image = MakeImage(2);
  const Imported r = Import(file, image);
  ASSERT_TRUE(r.ok) << r.info.detail;
  EXPECT_EQ(r.record.fileType, 22);
  // Bit n stands for bank n. Program ids 0 to 3 go to banks 6 to 9, which gives 0x3C0, and
  // combination ids 0 to 2 go to banks 3 to 5, which gives 0x38.
  EXPECT_TRUE(SameFlags(r.flags, Flags(0x3C0, 0x38, false,
                                       CModifiedFlags::kDrumKits | CModifiedFlags::kGlobal |
                                           CModifiedFlags::kArpPatterns | CModifiedFlags::kFavorites)))
      << Describe(r.flags);
  // Probing the same bytes without importing them must report the same type, 22, along with the
  // product number from the header.
  std::istringstream in(std::string(file.begin(), file.end()), std::ios::binary);
  int32_t type = 0;
  uint8_t product = 0;
  ASSERT_TRUE(ProbeDataStream(in, &type, &product));
  EXPECT_EQ(type, 22);
  EXPECT_EQ(product, 150);
}

// Each size is wrong for its function: 2139 and 8727 are one byte short, and 2140 is the size of a
// program, not of a combination.
TEST(EarlierModel, ConversionsRefuseRecordsOfAnotherSize) {
  // Both buffers are larger than the largest record, 8728 bytes. The input is all ones and the
  // output all zeros, so even a partial copy before the refusal would be seen.
  Bytes in(9000, 1), out(9000, 0);
  EXPECT_FALSE(Q52730::ConvertEarlierProgram(in.data(), 2139, out.data()));
  EXPECT_FALSE(Q52730::ConvertEarlierCombination(in.data(), 2140, out.data()));
  EXPECT_FALSE(Q52730::ConvertEarlierDrumKit(in.data(), 8727, out.data()));
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
