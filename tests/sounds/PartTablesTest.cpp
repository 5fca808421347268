/*
 * Checks the parameter tables that describe one timbre of a combination and one track of a multi.
 * The tests reach a table either by its catalogue name, to compare its registration and run the
 * lint, or through its descriptor, to read single rows and the texts their converters give. The
 * two tables are near twins, so most expectations run over both and the last test compares them
 * row by row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ParamTable.h"
#include "model/ParamTableCatalog.h"
#include "model/StringConverter.h"
#include "model/TableLint.h"
#include "model/parts/PartTables.h"
#include "model/parts/SoundRecords.h"

namespace {

// Both lookup results are dereferenced unchecked, so the id must exist in the table. Callers keep
// the reference, so the row has to outlive this call.
const CParamRow& RuntimeRow(const ParamTableDesc& desc, int32_t id) {
  const CParamTable* table = GetParamTable(&desc, 0);
  return *table->Row(*table->FindIndex(id));
}

std::string Text(const CParamRow& row, int32_t value) {
  // Building the string from c_str() stops at the first NUL, which drops a short form stored
  // behind it.
  return row.converter->ValueToText(value).c_str();  // the long form
}

TEST(PartTables, AreInTheCatalogueWithTheirRowCountsAndPassItsLint) {
  const struct {
    const char* name;
    const ParamTableDesc* desc;
    const uint8_t* init;
  } cases[] = {
      {"combination.timbre", &CombiTimbreTable(), parts::InitCombiRecord() + 1276},
      {"multi.track", &MultiTrackTable(), parts::NewSongRecord() + 1276},
  };
  for (const auto& c : cases) {
    CNamedTable table;
    ASSERT_TRUE(FindCatalogTable(c.name, table)) << c.name;
    EXPECT_EQ(table.table.desc, c.desc) << c.name;
    // This compares addresses, not contents: the entry must point at byte 1276 of the whole init
    // record, where the first part begins.
    EXPECT_EQ(table.table.initRecord, c.init) << c.name;
    EXPECT_EQ(c.desc->count, 61u) << c.name;
    EXPECT_EQ(table.entry->rows, 61u) << c.name;
    EXPECT_EQ(LintCatalogEntry(*table.entry), std::vector<std::string>{}) << c.name;
  }
}

// The tune's 16 bits (bytes 8 and 9) and the transpose (byte 9) share a byte: the catalogue
// lists the pair, and the lint finds it without the listing.
TEST(PartTables, TuneAndTransposeShareAByteAsListed) {
  CNamedTable table;
  ASSERT_TRUE(FindCatalogTable("multi.track", table));
  CTableLimits limits = table.entry->limits;
  ASSERT_EQ(limits.overlaps, (std::vector<std::pair<int32_t, int32_t>>{{0x0C, 0x0D}}));
  // Only the local copy is cleared; the catalogue entry keeps its listed pair.
  limits.overlaps.clear();
  const std::vector<std::string> problems = LintParamTable(MultiTrackTable(), limits);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("of byte 9 is also held by row"), std::string::npos) << problems[0];
}

// Every program bank shows its letters, so that banks A and F (and typed texts) differ.
TEST(PartTables, ProgramsShowTheirBankLetters) {
  // The value is bank * 128 + program: 767 is 5 * 128 + 127, so F127. From 1280 on the shown
  // number counts from 1, so 1408 = 11 * 128 + 0 reads 001.
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {{0, "A000"},      {127, "A127"},     {128, "B000"},  {640, "F000"},
               {767, "F127"},    {768, "UA000"},    {1279, "UD127"}, {1280, "G001"},
               {1408, "g(1)001"}, {2687, "g(d)128"}};
  for (const ParamTableDesc* desc : {&CombiTimbreTable(), &MultiTrackTable()}) {
    const CParamRow& row = RuntimeRow(*desc, parts::kProgram);
    EXPECT_EQ(row.maximum, 2687);
    for (const auto& c : cases) {
      EXPECT_EQ(Text(row, c.value), c.text) << c.value;
      EXPECT_EQ(row.converter->TextToValue(c.text), c.value) << c.text;
    }
  }
}

// The twins differ in the status and channel rows only.
TEST(PartTables, StatusAndChannelOfTimbresAndTracks) {
  const CParamRow& timbreStatus = RuntimeRow(CombiTimbreTable(), parts::kStatus);
  const CParamRow& trackStatus = RuntimeRow(MultiTrackTable(), parts::kStatus);
  const CParamRow& timbreChannel = RuntimeRow(CombiTimbreTable(), parts::kChannel);
  const CParamRow& trackChannel = RuntimeRow(MultiTrackTable(), parts::kChannel);
  EXPECT_EQ(timbreStatus.maximum, 3);
  EXPECT_EQ(trackStatus.maximum, 4);
  EXPECT_EQ(Text(timbreStatus, 2), "EXT");
  EXPECT_EQ(Text(trackStatus, 2), "BTH");
  EXPECT_EQ(Text(timbreStatus, 3), "EX2");
  // The track list is one entry longer, so the same text has number 3 for a timbre and 4 for a
  // track.
  EXPECT_EQ(Text(trackStatus, 4), "EX2");
  EXPECT_EQ(Text(timbreChannel, 0), "01");
  EXPECT_EQ(Text(timbreChannel, 16), "Global Ch");
  // "Global Ch" fills bytes 0 to 8 and its NUL byte 9, so the short form starts at byte 10.
  EXPECT_EQ(std::string(timbreChannel.converter->ValueToText(16).c_str() + 10), "Gch");
  EXPECT_EQ(Text(trackChannel, 15), "16");
  EXPECT_EQ(trackChannel.maximum, 15);
  const CParamTable* timbres = GetParamTable(&CombiTimbreTable(), 0);
  const CParamTable* tracks = GetParamTable(&MultiTrackTable(), 0);
  // Rows are paired by index, which relies on both tables having the same row count.
  for (uint32_t i = 0; i < timbres->RowCount(); ++i) {
    const CParamRow& a = *timbres->Row(i);
    const CParamRow& b = *tracks->Row(i);
    if (a.id == parts::kStatus || a.id == parts::kChannel) continue;
    EXPECT_EQ(a.id, b.id) << i;
    EXPECT_EQ(a.offset, b.offset) << i;
    EXPECT_EQ(a.type, b.type) << i;
    EXPECT_STREQ(a.rule, b.rule) << i;
  }
}

}  // namespace
