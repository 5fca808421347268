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
constexpr int32_t kKitBytes = 24 + kKeys * kKeyBytes;

const ParamTableDesc& KitTable() {
  static const CStaticTable table{[] {
    CTableBuilder b;
    b.Add({.id = kRecordNameId, .kind = kParamString, .type = kAccStr24});
    b.Repeat(kKeyRows, {.count = kKeys, .idStep = 0x100, .byteStep = kKeyBytes, .firstByte = 24});
    b.Generate(2, [&b](int i) {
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
  const CParamRow& key2Pan = desc.rows[1 + 2 * 4 + 2];
  EXPECT_EQ(key2Pan.id, 0x20A);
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
  b.AddBlock(b.Rows(), {.ids = 0x1000, .bytes = 380});
  b.Repeat(b.Rows(), {.count = 2, .idStep = 0x2000, .byteStep = 1000, .firstId = 0x2000,
                      .firstByte = 1000});
  ASSERT_EQ(b.Size(), 3u * 2 * 3);
  const std::vector<CParamRow>& rows = b.Rows();
  const int32_t ids[] = {0x300, 0x301, 0x302, 0x1300, 0x1301, 0x1302};
  for (size_t copy = 0; copy < 3; ++copy)
    for (size_t i = 0; i < 6; ++i) {
      const CParamRow& row = rows[6 * copy + i];
      EXPECT_EQ(row.id, ids[i] + 0x2000 * static_cast<int32_t>(copy)) << copy << " " << i;
      EXPECT_EQ(row.offset, 10 + static_cast<int32_t>(i % 3) + (i >= 3 ? 380 : 0) +
                                1000 * static_cast<int32_t>(copy))
          << copy << " " << i;
    }
}

TEST(TableBuilder, RuleHelpers) {
  EXPECT_EQ(rule::Labels({"Off", "On"}), "Off\nOn");
  EXPECT_EQ(rule::Coded({{0, "L/R"}, {7, "Off"}}), "0\tL/R\n7\tOff");
  EXPECT_EQ(rule::Line({"0~15", "1~16", "%.0f,v"}), "0~15\t1~16\t%.0f,v");
  EXPECT_EQ(rule::Lines({"a", "", "b"}), "a\n\nb");
}

TEST(TableLint, ASoundTablePasses) {
  EXPECT_EQ(LintParamTable(KitTable(), {kKitBytes, 27, {}}), std::vector<std::string>{});
}

struct FaultCase {
  const char* what;
  CParamRow row;
  const char* expected;  // a piece of the one problem
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }
};

class TableLintFinds : public testing::TestWithParam<FaultCase> {};

TEST_P(TableLintFinds, TheFault) {
  const FaultCase& c = GetParam();
  // Each case gets a table of its own, alive for the run (tables are keyed by address).
  static std::vector<std::unique_ptr<CStaticTable>> tables;
  tables.push_back(std::make_unique<CStaticTable>(CTableBuilder().Add(c.row)));
  const std::vector<std::string> problems = LintParamTable(tables.back()->Desc(), {16, 4, {}});
  ASSERT_EQ(problems.size(), 1u) << c.what << ": " << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
}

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
        FaultCase{"frame style", {.kind = kParamFrame, .minimum = 2, .maximum = 1, .flags = 9}, "frame style"},
        FaultCase{"null text", {.label = nullptr}, "null text"}));

TEST(TableLint, IdsAreUniqueUnlessShared) {
  static const CStaticTable table{CTableBuilder().Repeat(
      {{.id = 0x601, .kind = kParamEnumSwitch, .type = kAccUBF8, .lastBit = 0, .rule = "Off\nOn"}},
      {.count = 2, .idStep = 0, .byteStep = 1})};
  const std::vector<std::string> problems = LintParamTable(table.Desc(), {16, 0, {}});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("id 0x601 is carried by 2 rows"), std::string::npos);
  EXPECT_TRUE(LintParamTable(table.Desc(), {16, 0, {0x601}}).empty());
}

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

// Every static table of the plug-in, as the catalog lists them.
[[maybe_unused]] void PrintTo(const CCatalogEntry& e, std::ostream* os) { *os << e.name; }

class CatalogLint : public testing::TestWithParam<CCatalogEntry> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CatalogLint);

TEST_P(CatalogLint, TablePasses) {
  EXPECT_EQ(LintCatalogEntry(GetParam()), std::vector<std::string>{});
}

// A catalog line as a table's issue writes it.
TEST(CatalogEntry, OneLineRegistersATableWithItsLimits) {
  const CCatalogEntry entry{"kit", [] { return Tables(KitTable()); }, {kKitBytes, 27, {}}, 19};
  EXPECT_EQ(LintCatalogEntry(entry), std::vector<std::string>{});
  const CCatalogEntry tooSmall{"kit", [] { return Tables(KitTable()); }, {kKitBytes - 1, 27, {}}, 20};
  const std::vector<std::string> problems = LintCatalogEntry(tooSmall);
  ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("kit table 0 row 18 id 0x504"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("19 rows, expected 20"), std::string::npos) << problems[1];
  static const ParamTableDesc effects[2] = {KitTable(), KitTable()};
  const CCatalogEntry array{"effects", [] { return Tables(effects); }, {kKitBytes, 27, {}}, 38};
  EXPECT_EQ(LintCatalogEntry(array), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Tables, CatalogLint, testing::ValuesIn(ParamTableCatalog()),
                         [](const testing::TestParamInfo<CCatalogEntry>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
                           return name;
                         });

}  // namespace
