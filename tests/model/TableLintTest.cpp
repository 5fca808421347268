// The table-building toolkit and the lint that every static table passes.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "model/AccessorFactory.h"
#include "model/ParamTableCatalog.h"
#include "model/SharedLists.h"
#include "model/TableBuilder.h"
#include "model/TableLint.h"

namespace {

// One key of a drum-kit-like table: a selector kept by the section and three fields.
const CParamRow kKeyRows[] = {
    {.id = 0x00, .kind = kParamEnum, .type = kAccUBF8, .offset = 1, .flags = kFlagDrumKitLocal,
     .rule = "A\nB"},
    {.id = 0x03, .kind = kParamEnumSwitch, .type = kAccUBF8, .offset = 6, .firstBit = 0,
     .lastBit = 0, .rule = "Off\nOn"},
    {.id = 0x0A, .kind = kParamNumber, .type = kAccUBF8, .offset = 2, .defaultValue = 64,
     .maximum = 127, .rule = "0\tRND\n1~63\tL%03.0f,v\n64\tC064\n65~127\tR%03.0f,v"},
    {.id = 0x0F, .kind = kParamNumber, .type = kAccUBF16L, .offset = 3, .firstBit = 0,
     .lastBit = 15, .maximum = 3999, .rule = "%04.0f:Sample %04.0f,v,v"},
};
constexpr int kKeys = 4;
constexpr int32_t kKeyBytes = 8;
// 24 bytes of name, 4 keys of 8 bytes and 2 lane bytes make 58, so the lanes lie in bytes 56 and
// 57.
constexpr int32_t kKitBytes = 24 + kKeys * kKeyBytes + 2;  // two lane bytes after the keys

// One name row, 4 keys of 4 rows and 2 lanes, 19 rows in all. The lambda runs once, when the
// static is first initialized, so later callers share one descriptor and address.
const ParamTableDesc& KitTable() {
  static const CStaticTable table{[] {
    CTableBuilder b;
    b.Add({.id = kRecordNameId, .kind = kParamString, .type = kAccStr24});
    // The keys start at byte 24, right behind the name. Ids go up by 0x100 per key and byte
    // offsets by 8.
    b.Repeat(kKeyRows, {.count = kKeys, .idStep = 0x100, .byteStep = kKeyBytes, .firstByte = 24});
    b.Generate(2, [&b](int i) {
      // The label is built from a temporary string, so b.Text has to keep the characters for the
      // row to point at. The builder is captured by reference for this.
      return CParamRow{.label = b.Text("Lane " + std::to_string(i + 1)),
                       .id = 0x502 + 2 * i, .kind = kParamEnum, .type = kAccUBF8,
                       .offset = kKitBytes - 2 + i, .firstBit = 0, .lastBit = 6,
                       .rule = lists::NoteNameRule()};
    });
    return b;
  }()};
  return table.Desc();
}

TEST(TableBuilder, RepeatedBlocksTakeIdAndByteOffsets) {
  const ParamTableDesc& desc = KitTable();
  ASSERT_EQ(desc.count, 1u + kKeys * 4 + 2);
  // Skips the name row and two keys of four rows, then takes the third row of the block: index 11.
  const CParamRow& key2Pan = desc.rows[1 + 2 * 4 + 2];
  EXPECT_EQ(key2Pan.id, 0x20A);
  // 24 + 2 * 8 + 2 = 42, the block's own offset 2 moved to the third key.
  EXPECT_EQ(key2Pan.offset, 24 + 2 * kKeyBytes + 2);
  const CParamRow& key3Selector = desc.rows[1 + 3 * 4];
  EXPECT_EQ(key3Selector.id, 0x300);
  EXPECT_EQ(key3Selector.offset, 1);  // kept by the section: no byte offset
  EXPECT_EQ(desc.rows[0].id, kRecordNameId);
  EXPECT_STREQ(desc.rows[desc.count - 1].label, "Lane 2");
  EXPECT_EQ(desc.rows[desc.count - 1].id, 0x504);
}

// Oscillator 2 is oscillator 1 with ids + 0x1000 and offsets + 380, written the natural way:
// the block is the builder's own rows, which grow while it is copied.
TEST(TableBuilder, RepeatsItsOwnRows) {
  CTableBuilder b;
  b.Add({{.id = 0x300, .kind = kParamNumber, .type = kAccUBF8, .offset = 10, .maximum = 9},
         {.id = 0x301, .kind = kParamNumber, .type = kAccUBF8, .offset = 11, .maximum = 9},
         {.id = 0x302, .kind = kParamNumber, .type = kAccUBF8, .offset = 12, .maximum = 9}});
  // Adds a shifted copy of the three rows: ids 0x1300 to 0x1302 at offsets 390 to 392.
  b.AddBlock(b.Rows(), {.ids = 0x1000, .bytes = 380});
  // Copies the six rows present at the call twice. The first copy already starts at id + 0x2000
  // and byte + 1000, so it does not collide with the originals.
  b.Repeat(b.Rows(), {.count = 2, .idStep = 0x2000, .byteStep = 1000, .firstId = 0x2000,
                      .firstByte = 1000});
  ASSERT_EQ(b.Size(), 3u * 2 * 3);
  const std::vector<CParamRow>& rows = b.Rows();
  const int32_t ids[] = {0x300, 0x301, 0x302, 0x1300, 0x1301, 0x1302};
  for (size_t copy = 0; copy < 3; ++copy)
    for (size_t i = 0; i < 6; ++i) {
      const CParamRow& row = rows[6 * copy + i];
      // For copy 2 and i 4 this expects id 0x1301 + 0x4000 = 0x5301, at offset 11 + 380 + 2000 =
      // 2391.
      EXPECT_EQ(row.id, ids[i] + 0x2000 * static_cast<int32_t>(copy)) << copy << " " << i;
      EXPECT_EQ(row.offset, 10 + static_cast<int32_t>(i % 3) + (i >= 3 ? 380 : 0) +
                                1000 * static_cast<int32_t>(copy))
          << copy << " " << i;
    }
}

// Lines are joined by newlines and the fields in a line by tabs, with no separator at the end. An
// empty line is kept, because dropping it would renumber the labels after it.
TEST(TableBuilder, RuleHelpers) {
  EXPECT_EQ(rule::Labels({"Off", "On"}), "Off\nOn");
  EXPECT_EQ(rule::Coded({{0, "L/R"}, {7, "Off"}}), "0\tL/R\n7\tOff");
  EXPECT_EQ(rule::Line({"0~15", "1~16", "%.0f,v"}), "0~15\t1~16\t%.0f,v");
  EXPECT_EQ(rule::Lines({"a", "", "b"}), "a\n\nb");
}

TEST(TableLint, ASoundTablePasses) {
  // The limits are the block size, the size of the section's own block and the ids that may
  // repeat. The selector's byte 1 is checked against the 27, not against the data block.
  EXPECT_EQ(LintParamTable(KitTable(), {kKitBytes, 27, {}}), std::vector<std::string>{});
}

struct FaultCase {
  const char* what;
  CParamRow row;
  const char* expected;  // a piece of the one problem
  // Found by googletest through argument lookup, so a failing parameter prints as its short
  // description instead of raw bytes.
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }
};

// Runs the single test below once for each faulty row, so one fault that goes unnoticed does not
// hide the others.
class TableLintFinds : public testing::TestWithParam<FaultCase> {};

TEST_P(TableLintFinds, TheFault) {
  const FaultCase& c = GetParam();
  // Each case gets a table of its own, alive for the run (tables are keyed by address).
  static std::vector<std::unique_ptr<CStaticTable>> tables;
  tables.push_back(std::make_unique<CStaticTable>(CTableBuilder().Add(c.row)));
  // A data block of 16 bytes and an own block of 4; the offsets in the fault cases are chosen
  // around these two limits.
  const std::vector<std::string> problems = LintParamTable(tables.back()->Desc(), {16, 4, {}});
  // Exactly one problem is wanted: each row is sound apart from its one fault, so a second message
  // means that a check fires too widely. The assertion also keeps problems[0] valid.
  ASSERT_EQ(problems.size(), 1u) << c.what << ": " << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
}

// Each row breaks one rule, often by the smallest step. A 16-bit word at byte 15 needs byte 16 of
// a 16-byte block; own-block offset 4 is one past a size of 4; 16 needs a fifth bit where bits 0
// to 3 hold up to 15; and -129 is one below a signed byte. The mirrored type also touches the byte
// 264 further on, so offset 0 is reported for byte 264. A new case must keep the rest of its row
// sound, or the test sees two problems.
INSTANTIATE_TEST_SUITE_P(
    Faults, TableLintFinds,
    testing::Values(
        FaultCase{"past the block", {.id = 1, .kind = kParamNumber, .type = kAccUBF16L, .offset = 15, .lastBit = 15, .maximum = 9, .rule = "%.0f,v"}, "outside the data block"},
        FaultCase{"before the block", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .offset = -1, .maximum = 9, .rule = "%.0f,v"}, "outside the data block"},
        FaultCase{"string past the block", {.id = 1, .kind = kParamString, .type = kAccStr24}, "outside the data block"},
        FaultCase{"own block", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .offset = 4, .maximum = 9, .flags = kFlagProgLocal, .rule = "%.0f,v"}, "own block"},
        FaultCase{"mirror", {.id = 1, .kind = kParamNumber, .type = kAccUBF8DP, .offset = 0, .maximum = 9, .rule = "%.0f,v"}, "mirror byte 264"},
        FaultCase{"bits reversed", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .firstBit = 5, .lastBit = 2, .maximum = 9, .rule = "%.0f,v"}, "above last bit"},
        FaultCase{"bits past the word", {.id = 1, .kind = kParamNumber, .type = kAccUBF16L, .firstBit = 0, .lastBit = 16, .maximum = 9, .rule = "%.0f,v"}, "16-bit word"},
        FaultCase{"range too wide for the bits", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .firstBit = 0, .lastBit = 3, .maximum = 16, .rule = "%.0f,v"}, "does not fit"},
        FaultCase{"signed range", {.id = 1, .kind = kParamNumber, .type = kAccSBF8, .minimum = -129, .maximum = 0, .rule = "%.0f,v"}, "does not fit"},
        FaultCase{"code too big", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .lastBit = 0, .rule = "0\tA\n2\tB"}, "code 2 does not fit"},
        FaultCase{"default", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .defaultValue = 12, .maximum = 9, .rule = "%.0f,v"}, "default 12"},
        FaultCase{"default of an enumeration", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .defaultValue = 2, .rule = "Off\nOn"}, "default 2"},
        FaultCase{"unsafe format", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .rule = "%d,v"}, "unsupported conversion"},
        FaultCase{"format and expressions", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .rule = "%.0f:%.0f,v"}, "takes 2 values"},
        FaultCase{"expression", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .rule = "%.0f,v "}, "does not parse"},
        FaultCase{"raw range", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .rule = "0~9x\t%.0f,v"}, "raw range"},
        FaultCase{"reversed raw range", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .rule = "9~0\t%.0f,v"}, "reversed"},
        FaultCase{"display range", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .rule = "0~9\t1..10\t%.0f,v"}, "display range"},
        FaultCase{"label with a conversion", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .rule = "0\t%.0f,v\n1~9\t%.0f,v"}, "holds a conversion"},
        FaultCase{"enumeration code", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .rule = "0\tA\n1x\tB"}, "does not read"},
        FaultCase{"repeated code", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .rule = "0\tA\n0\tB"}, "repeats"},
        FaultCase{"variant pairs", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .rule = "0\fA\fB"}, "without a rule"},
        FaultCase{"no accessor", {.id = 1, .kind = kParamEnum, .type = kAccBNKPGM, .rule = "A"}, "no accessor"},
        FaultCase{"unknown kind", {.id = 1, .kind = 12, .type = kAccUBF8}, "unknown kind"},
        FaultCase{"unused flags", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .flags = 0x800, .rule = "%.0f,v"}, "unused flag"},
        FaultCase{"plus one alone", {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9, .flags = kFlagNumberPlusOne, .rule = "%.0f,v"}, "needs flag 0x100"},
        FaultCase{"bus flag on a plain field", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .flags = kFlagBus1, .rule = "L/R\nOff"}, "needs accessor type 10"},
        FaultCase{"bus type without its flag", {.id = 1, .kind = kParamEnum, .type = kAccFXBUS2, .rule = "L/R\nIFX1\nIFX2\nIFX3\nIFX4\nIFX5\nOff"}, "needs bus flag 0x2000"},
        FaultCase{"two bus flags", {.id = 1, .kind = kParamEnum, .type = kAccFXBUS1, .flags = kFlagBus1 | kFlagBus3, .rule = "L/R\nOff"}, "more than one bus flag"},
        FaultCase{"code of another variant", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .lastBit = 0, .rule = "0\fA\nB\f1\fA\nB\nC"}, "code 2 does not fit"},
        FaultCase{"frame style", {.kind = kParamFrame, .minimum = 2, .maximum = 1, .flags = 9}, "frame style"},
        FaultCase{"null text", {.label = nullptr}, "null text"}));

// An id step of 0 gives both copies id 0x601 on different bytes, so the repeated id is the sole
// fault. Listing the id in the third limit declares it shared and silences the report.
TEST(TableLint, IdsAreUniqueUnlessShared) {
  static const CStaticTable table{CTableBuilder().Repeat(
      {{.id = 0x601, .kind = kParamEnumSwitch, .type = kAccUBF8, .lastBit = 0, .rule = "Off\nOn"}},
      {.count = 2, .idStep = 0, .byteStep = 1})};
  const std::vector<std::string> problems = LintParamTable(table.Desc(), {16, 0, {}});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("id 0x601 is carried by 2 rows"), std::string::npos);
  EXPECT_TRUE(LintParamTable(table.Desc(), {16, 0, {0x601}}).empty());
}

// Rows that hold no field skip the field checks, so the placeholder's offset 9999 passes in a
// 64-byte block. Sensitivity uses bits 6 to 12, seven bits holding up to 127, which is enough for
// 100. An enumeration with an empty rule passes too, since its texts come from elsewhere.
TEST(TableLint, LayoutRowsAndPlaceholdersNeedNoField) {
  static const CStaticTable table{CTableBuilder().Add({
      {.kind = kParamFrame, .minimum = 2, .maximum = 1, .flags = 8},
      {.label = "Compressor", .kind = kParamTitle},
      {.label = "\n", .kind = kParamPlaceholder},
      {.id = 0, .kind = kParamPlaceholder, .offset = 9999},
      {.id = 0, .kind = kParamPlaceholder},
      {.label = "Sensitivity", .id = 1, .kind = kParamNumber, .type = kAccUBF16L, .offset = 3,
       .firstBit = 6, .lastBit = 12, .defaultValue = 1, .minimum = 1, .maximum = 100,
       .rule = "%.0f,v"},
      // An enumeration that its section fills with a converter of its own.
      {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 5},
  })};
  EXPECT_EQ(LintParamTable(table.Desc(), {64, 0, {}}), std::vector<std::string>{});
}

// Rows of one table each, built once and kept (tables are known by their address).
const ParamTableDesc& Table(std::initializer_list<CParamRow> rows) {
  // The vector holds pointers, so growing it moves the pointers and leaves the tables where they
  // are; descriptors handed out earlier stay valid.
  static std::vector<std::unique_ptr<CStaticTable>> tables;
  tables.push_back(std::make_unique<CStaticTable>(CTableBuilder().Add(rows)));
  return tables.back()->Desc();
}

// Short form of the lint call, with a 16-byte block as the default limit for tests that do not
// depend on the size.
std::vector<std::string> Lint(const ParamTableDesc& desc, CTableLimits limits = {.blockSize = 16}) {
  return LintParamTable(desc, limits);
}

// Looks for a piece of text in the whole list, for tests where the order of the problems does not
// matter.
bool Mentions(const std::vector<std::string>& problems, const char* piece) {
  for (const std::string& p : problems)
    if (p.find(piece) != std::string::npos) return true;
  return false;
}

TEST(TableLint, FieldsThatShareBitsUnlessListed) {
  // Tune (16 bits from byte 8) and transpose (byte 9) share byte 9.
  const ParamTableDesc& tune = Table({
      {.id = 0x0C, .kind = kParamNumber, .type = kAccSBF16L, .offset = 8, .firstBit = 0,
       .lastBit = 15, .minimum = -1200, .maximum = 1200, .rule = "%+.0f,v"},
      {.id = 0x0D, .kind = kParamNumber, .type = kAccSBF8, .offset = 9, .minimum = -60,
       .maximum = 60, .rule = "%+.0f,v"},
  });
  const std::vector<std::string> problems = Lint(tune);
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  // The later row is the one reported, with the first bit it shares and the row that already holds
  // it.
  EXPECT_NE(problems[0].find("row 1 id 0xD: bit 0 of byte 9 is also held by row 0 id 0xC"),
            std::string::npos)
      << problems[0];
  // Listing the pair of ids accepts the overlap, here with the later row's id first.
  EXPECT_EQ(Lint(tune, {.blockSize = 16, .overlaps = {{0x0D, 0x0C}}}), std::vector<std::string>{});

  // Pairs of rows that share a bit or just miss each other. Bits 6 to 9 of a little-endian word at
  // byte 4 are bits 6 and 7 of byte 4 and bits 0 and 1 of byte 5, so a switch on bit 1 of byte 5
  // clashes and one on bit 2 does not. In a big-endian word the low bits lie in the second byte.
  // The mirrored field at 270 also holds byte 270 - 264 = 6. Rows kept by the section may use the
  // same byte.
  const struct {
    const char* what;
    CParamRow a, b;
    // Whether the second row must be reported as sharing a bit with the first.
    bool overlap;
  } cases[] = {
      {"bits of one byte", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .offset = 3, .firstBit = 0, .lastBit = 3, .rule = "A\nB"},
       {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 3, .firstBit = 4, .lastBit = 7, .rule = "A\nB"}, false},
      {"bit 3 twice", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .offset = 3, .firstBit = 0, .lastBit = 3, .rule = "A\nB"},
       {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 3, .firstBit = 3, .lastBit = 3, .rule = "A\nB"}, true},
      {"little-endian word into the next byte", {.id = 1, .kind = kParamNumber, .type = kAccUBF16L, .offset = 4, .firstBit = 6, .lastBit = 9, .maximum = 15, .rule = "%.0f,v"},
       {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 5, .firstBit = 1, .lastBit = 1, .rule = "A\nB"}, true},
      {"little-endian word short of it", {.id = 1, .kind = kParamNumber, .type = kAccUBF16L, .offset = 4, .firstBit = 6, .lastBit = 9, .maximum = 15, .rule = "%.0f,v"},
       {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 5, .firstBit = 2, .lastBit = 2, .rule = "A\nB"}, false},
      {"big-endian word's low byte", {.id = 1, .kind = kParamNumber, .type = kAccUBF16B, .offset = 4, .firstBit = 0, .lastBit = 3, .maximum = 15, .rule = "%.0f,v"},
       {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 5, .firstBit = 0, .lastBit = 0, .rule = "A\nB"}, true},
      {"a name over a switch", {.id = 1, .kind = kParamString, .type = kAccStr16, .offset = 0},
       {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 15, .firstBit = 7, .lastBit = 7, .rule = "A\nB"}, true},
      {"mirrored byte", {.id = 1, .kind = kParamNumber, .type = kAccUBF8DM, .offset = 270, .maximum = 9, .rule = "%.0f,v"},
       {.id = 2, .kind = kParamNumber, .type = kAccUBF8, .offset = 6, .maximum = 9, .rule = "%.0f,v"}, true},
      {"rows the section keeps", {.id = 1, .kind = kParamEnum, .type = kAccUBF8, .offset = 1, .flags = kFlagDrumKitLocal, .rule = "A\nB"},
       {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 1, .flags = kFlagDrumKitLocal, .rule = "A\nB"}, false},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> found =
        Lint(Table({c.a, c.b}), {.blockSize = 300, .localSize = 4});
    EXPECT_EQ(Mentions(found, "also held by"), c.overlap) << c.what << testing::PrintToString(found);
    // The count shows that the overlap is reported once for the pair and that the rows have no
    // other fault.
    EXPECT_EQ(found.size(), c.overlap ? 1u : 0u) << c.what << testing::PrintToString(found);
  }
}

// Reads an initial record through the rows' accessors and compares each value with its row:
// numbers with the range, enumerations with the codes in the rule.
TEST(TableLint, InitRecordValuesLieInTheirRowsRange) {
  const ParamTableDesc& desc = Table({
      {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .offset = 0, .maximum = 127, .rule = "%.0f,v"},
      {.id = 2, .kind = kParamEnum, .type = kAccUBF8, .offset = 1, .rule = "0\tOff\n7\tOn"},
      {.id = 3, .kind = kParamNumber, .type = kAccSBF8, .offset = 2, .minimum = -12, .maximum = 12, .rule = "%+.0f,v"},
      {.id = 4, .kind = kParamNumber, .type = kAccUBF8, .offset = 3, .defaultValue = 5, .maximum = 9, .flags = kFlagLocalByte, .rule = "%.0f,v"},
      {.id = 5, .kind = kParamEnum, .type = kAccUBF8, .offset = 4},  // filled by its section
  });
  // The first three values sit on an edge or on a listed code: 127 is the maximum, 7 a listed
  // code, and 0xF4 read as signed is 244 - 256 = -12. The 200 and the 9 must go unreported,
  // because row 3 is kept outside the record and row 4 has no rule to compare with.
  uint8_t init[16] = {127, 7, 0xF4 /* -12 */, 200, 9};
  EXPECT_EQ(Lint(desc, {.blockSize = 16, .localSize = 4, .initRecord = init}), std::vector<std::string>{});
  init[0] = 200;
  // 5 lies between the codes 0 and 7 but is not one of them, so comparing with the lowest and
  // highest code would miss it.
  init[1] = 5;
  init[2] = 13;
  const std::vector<std::string> problems =
      Lint(desc, {.blockSize = 16, .localSize = 4, .initRecord = init});
  // The whole list is compared, which also shows that rows 3 and 4 still raise nothing.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "row 0 id 0x1: init record holds 200, outside 0 to 127",
                          "row 1 id 0x2: init record holds code 5, not in the rule",
                          "row 2 id 0x3: init record holds 13, outside -12 to 12"}));
}

TEST(TableLint, RepeatedBlocksKeepTheirPeriod) {
  // Declares that the rows from id 0 on come in 4 blocks, 0x100 ids and 8 bytes apart. The
  // selector stays at byte 1 in each key and still passes, as it has no byte in the record to
  // move.
  const CTableLimits limits{.blockSize = kKitBytes, .localSize = 27,
                            .repeats = {{.firstId = 0, .idStep = 0x100, .count = kKeys, .byteStep = kKeyBytes}}};
  EXPECT_EQ(LintParamTable(KitTable(), limits), std::vector<std::string>{});
  // A hand-written copy with a slipped offset, a changed field and a missing row.
  CTableBuilder b;
  b.Repeat(kKeyRows, {.count = 3, .idStep = 0x100, .byteStep = kKeyBytes, .firstByte = 24});
  // A copy, because the builder's own rows are read-only here and the faults below are put in by
  // hand. Rows 4k to 4k + 3 belong to key k.
  std::vector<CParamRow> rows = b.Rows();
  rows[4 + 2].offset += 3;        // key 1's pan, into a free byte
  rows[8 + 1].lastBit = 1;        // key 2's switch
  // Erased last, and at the end of the list, so the indexes used for the other two faults still
  // point at the intended rows.
  rows.erase(rows.begin() + 11);  // key 2's sample
  // Static, because the descriptor below points into this vector and tables are known by address
  // beyond the call.
  static const std::vector<CParamRow> kept = rows;
  static const ParamTableDesc desc{kept.data(), kept.size()};
  const std::vector<std::string> problems = LintParamTable(
      desc, {.blockSize = 64, .localSize = 4,
             .repeats = {{.firstId = 0, .idStep = 0x100, .count = 3, .byteStep = kKeyBytes}}});
  // Key 0's pan is at byte 26, so key 1's belongs at 26 + 8 = 34; the added 3 makes it 37.
  EXPECT_TRUE(Mentions(problems, "row 6 id 0x10A: offset 37, expected 34")) << testing::PrintToString(problems);
  // Row 9 is the second row of key 2 and is compared with its model in the first block, row 1.
  EXPECT_TRUE(Mentions(problems, "row 9 id 0x203: kind, type or bits differ from row 1")) << testing::PrintToString(problems);
  // The missing row is named by the id it should have: 0x0F + 2 * 0x100.
  EXPECT_TRUE(Mentions(problems, "block 2 has no row 0x20F")) << testing::PrintToString(problems);
  // Three faults give three messages, so neither the slipped offset nor the gap sets off follow-up
  // reports for sound rows.
  EXPECT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
}

// A rule with variant numbers is split first and each variant's part is checked alone; otherwise a
// number such as 0x10 would be taken for a code that one bit cannot hold.
TEST(TableLint, RulesAreCheckedOnePerVariant) {
  // Variant 16 has the rule "A", "B": the variant number is no code of the rule.
  EXPECT_EQ(Lint(Table({{.id = 1, .kind = kParamEnum, .type = kAccUBF8, .lastBit = 0, .rule = "0x10\f0\tA\n1\tB"}})),
            std::vector<std::string>{});
  // Variant 0 has no rule (its section fills the list); variant 1's codes must still fit.
  const std::vector<std::string> problems = Lint(Table(
      {{.id = 1, .kind = kParamEnum, .type = kAccUBF8, .lastBit = 0, .rule = "1\f0\tA\n2\tB"}}));
  // The codes 0 and 2 belong to variant 1, and 2 does not fit in the single bit 0. Variant 0
  // having no rule adds no second problem.
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("code 2 does not fit"), std::string::npos) << problems[0];
  // The plus-one flag is accepted together with the number-first flag; alone it is one of the
  // faults in the list above.
  EXPECT_TRUE(Lint(Table({{.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 9,
                           .flags = kFlagNumberFirst | kFlagNumberPlusOne, .rule = "%.0f,v"}}))
                  .empty());
}

// Every static table of the plug-in, as the catalog lists them.
[[maybe_unused]] void PrintTo(const CCatalogEntry& e, std::ostream* os) { *os << e.name; }

// One test per catalog entry, so a failure is reported under the name of the table it concerns.
class CatalogLint : public testing::TestWithParam<CCatalogEntry> {};
// An empty catalog would leave the suite without tests, which googletest otherwise reports as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CatalogLint);

TEST_P(CatalogLint, TablePasses) {
  // The entry carries its own limits and expected row count, so adding a table to the catalog is
  // enough to have it checked here.
  EXPECT_EQ(LintCatalogEntry(GetParam()), std::vector<std::string>{});
}

// A catalog line as a table's issue writes it.
TEST(CatalogEntry, OneLineRegistersATableWithItsLimits) {
  // The fields are the name, a function that gives the tables, the limits and the expected row
  // count, 1 + 16 + 2 = 19.
  const CCatalogEntry entry{"kit", [] { return Tables(KitTable()); }, {kKitBytes, 27, {}}, 19};
  EXPECT_EQ(LintCatalogEntry(entry), std::vector<std::string>{});
  // One byte less puts the last lane, at byte 57, outside the block, and 20 rows are expected
  // where there are 19.
  const CCatalogEntry tooSmall{"kit", [] { return Tables(KitTable()); }, {kKitBytes - 1, 27, {}}, 20};
  const std::vector<std::string> problems = LintCatalogEntry(tooSmall);
  ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
  // Problems of an entry begin with its name, since a bare row number would not tell which table
  // is meant. Row problems come before the row count.
  EXPECT_NE(problems[0].find("kit row 18 id 0x504"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("19 rows, expected 20"), std::string::npos) << problems[1];
  // Static storage lets the lambda below use the array without a capture and keeps the descriptors
  // at fixed addresses.
  static const ParamTableDesc effects[2] = {KitTable(), KitTable()};
  // The count covers the whole array, 2 * 19 = 38. Both tables carry the same ids without a
  // report, as ids need to be unique within one table, not across the array.
  const CCatalogEntry array{"effect", [] { return Tables(effects); }, {kKitBytes, 27, {}}, 38, true};
  EXPECT_EQ(LintCatalogEntry(array), std::vector<std::string>{});
  // Tables of an array entry get their index as a suffix, while a single table keeps the plain
  // name.
  EXPECT_EQ(CatalogTableName(array, 1), "effect.1");
  EXPECT_EQ(CatalogTableName(entry, 0), "kit");
}

// Instantiates the suite from the catalog and names each test after its table.
INSTANTIATE_TEST_SUITE_P(Tables, CatalogLint, testing::ValuesIn(ParamTableCatalog()),
                         [](const testing::TestParamInfo<CCatalogEntry>& info) {
                           // Googletest accepts letters, digits and underscores in a parameter
                           // name, so other characters become underscores. The results must stay
                           // unique: "a.b" and "a-b" would both become "a_b" and be refused.
                           std::string name;
                           // The characters are cast to unsigned char before isalnum, because a
                           // negative char would be undefined there.
                           for (const char* c = info.param.name; *c; ++c)
                             name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
                           return name;
                         });

}  // namespace
