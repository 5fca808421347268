/*
 * Checks the parameter tables of the effect types against the catalogue, the expected names and
 * label lists, and a set of rows written out below. The helpers turn a type number into its
 * runtime table, pick rows from it, and turn a row into text or into the bits it covers, which the
 * tests then compare. The first tests look at whole tables: counts, names, bit use, lists and page
 * layout. The later ones look at single rows, their conversion between value and text, the default
 * blocks, and type numbers outside the range. The tests keep no state between them.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/Accessor.h"
#include "model/AccessorFactory.h"
#include "model/ParamTable.h"
#include "model/ParamTableCatalog.h"
#include "model/StringConverter.h"
#include "model/StringConverterEnum.h"
#include "model/TableLint.h"
#include "model/ValueText.h"
#include "model/effects/EffectTables.h"
#include "tests/effects/ExpectedEffectNames.h"

namespace {

// The helpers below hand out pointers to rows of this table after the call has returned, so the
// table has to outlive the call.
const CParamTable& Runtime(int32_t type) { return *GetParamTable(&EffectTable(type), 0); }

// Returns null when the type has no row with this id. Tests that take their ids from a list assert
// on this, while those with a fixed id dereference the result at once.
const CParamRow* FindRow(int32_t type, int32_t id) {
  const CParamTable& table = Runtime(type);
  auto index = table.FindIndex(id);
  return index ? table.Row(*index) : nullptr;
}

// Leaves out frames, titles and placeholders, which shape the page and hold no value. The table's
// order is kept, and the name test depends on it.
std::vector<const CParamRow*> ValueRows(int32_t type) {
  std::vector<const CParamRow*> rows;
  for (const CParamRow& row : Runtime(type).Rows())
    if (IsValueKind(row.kind)) rows.push_back(&row);
  return rows;
}

std::string Text(const CParamRow& row, int32_t value) {
  return std::string(ValueTextLong(row.converter->ValueToText(value)));
}

// An empty text gives an empty list and not a list with one empty string, so a type without
// parameters compares equal. "a; b" split at "; " gives "a" and "b".
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    out.push_back(text.substr(start, at - start));
  out.push_back(text.substr(start));
  return out;
}

// Bits of the 64-byte area a value row covers.
std::bitset<512> Bits(const CParamRow& row) {
  std::bitset<512> bits;
  // Bit numbers count from the row's offset byte, may run past that byte, and include both ends:
  // offset 3 with bits 5 to 19 covers bits 29 to 43 of the area. A position of 512 or more makes
  // set throw, so a row that leaves the area fails the test.
  for (int32_t bit = row.firstBit; bit <= row.lastBit; ++bit) bits.set(static_cast<size_t>(row.offset * 8 + bit));
  return bits;
}

TEST(EffectTables, AreInTheCatalogueAndPassItsLint) {
  CNamedTable effects;
  ASSERT_TRUE(FindCatalogTable("effect.0", effects));
  // The entry found under the first type counts the rows of the whole family; the loop below adds
  // up the tables one by one and must reach the same 4579.
  EXPECT_EQ(effects.entry->rows, 4579u);
  EXPECT_EQ(LintCatalogEntry(*effects.entry), std::vector<std::string>{});
  uint64_t rows = 0;
  for (int32_t type = 0; type < kEffectTypeCount; ++type) {
    CNamedTable table;
    ASSERT_TRUE(FindCatalogTable("effect." + std::to_string(type), table)) << type;
    // Addresses are compared, so the catalogue has to refer to the very same table and default
    // block and not to equal copies.
    EXPECT_EQ(table.table.desc, &EffectTable(type)) << type;
    EXPECT_EQ(table.table.initRecord, EffectDefaultBlock(type)) << type;
    EXPECT_GE(table.table.desc->count, 2u) << type;
    EXPECT_LE(table.table.desc->count, 59u) << type;
    rows += table.table.desc->count;
  }
  EXPECT_EQ(rows, 4579u);
  EXPECT_EQ(EffectTable(0).count, 2u);
  CNamedTable none;
  // The catalogue refuses the first number past the end, whereas EffectTable(135) falls back to
  // the last table, as a later test shows.
  EXPECT_FALSE(FindCatalogTable("effect.135", none));
}

TEST(EffectTables, EveryTypeHoldsTheParametersTheInstrumentNames) {
  size_t named = 0;
  for (const expected::EffectType& want : expected::kEffectTypes) {
    SCOPED_TRACE(want.type);
    EXPECT_EQ(EffectTypeDeclaration(want.type).type, want.type);
    const CParamTable& table = Runtime(want.type);
    // Row 0 is the title frame, so the effect's name is looked for in row 1.
    EXPECT_STREQ(table.Row(1)->label, want.title);
    std::vector<std::string> got;
    for (const CParamRow* row : ValueRows(want.type))
      got.push_back(std::to_string(row->id) + " " + row->label);
    EXPECT_EQ(got, Split(want.params, "; "));
    named += got.size();
  }
  // The total guards the expected list itself: with types missing from it the loop would still
  // pass, but the sum would fall short.
  EXPECT_EQ(named, 2163u);
}

TEST(EffectTables, ParametersOfOneTypeNeverShareABit) {
  for (int32_t type = 0; type < kEffectTypeCount; ++type) {
    std::bitset<512> used;
    for (const CParamRow* row : ValueRows(type)) {
      const std::bitset<512> bits = Bits(*row);
      // The bits of the earlier rows are gathered in used, so one pass compares each row with all
      // those before it.
      EXPECT_TRUE((used & bits).none()) << "type " << type << " id " << row->id;
      used |= bits;
    }
  }
}

TEST(EffectTables, LabelListsAsTheInstrumentShowsThem) {
  for (const expected::LabelList& list : expected::kLabelLists) {
    std::vector<CEnumRuleItem> want;
    // Starts one below zero so that a leading label without its own code gets 0. After a label
    // with an explicit code the counting goes on from there: 10 is followed by 11.
    int32_t code = -1;
    for (const expected::Label& label : list.labels) {
      code = label.code == expected::kCounted ? code + 1 : label.code;
      const std::string text = label.text;
      const size_t bar = text.find('|');
      // The text before the first bar is the long form and the rest the short one. Without a bar,
      // substr(0, npos) keeps the whole text and the short form is empty.
      want.push_back({code, text.substr(0, bar), bar == std::string::npos ? "" : text.substr(bar + 1)});
    }
    for (const auto& [type, id] : list.users) {
      SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(id));
      const CParamRow* row = FindRow(type, id);
      ASSERT_NE(row, nullptr);
      ASSERT_TRUE(IsEnumKind(row->kind));
      const std::vector<CEnumRuleItem> got = ParseEnumRule(row->rule);
      // The lengths are asserted first because the loop below uses one index for both lists.
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].code, want[i].code);
        EXPECT_EQ(got[i].longForm, want[i].longForm);
        EXPECT_EQ(got[i].shortForm, want[i].shortForm);
      }
    }
  }
}

// Parameters named as modulation sources show the 38 sources, except the three whose own list
// names their inputs.
TEST(EffectTables, SourceRowsOfferTheModulationSources) {
  const std::set<std::pair<int32_t, int32_t>> ownList = {{3, 16}, {6, 10}, {130, 13}};
  int32_t rows = 0;
  for (int32_t type = 0; type < kEffectTypeCount; ++type)
    for (const CParamRow* row : ValueRows(type)) {
      const std::string name = row->label;
      // Rows are recognised by their label alone, which is why the three exceptions have to be
      // named by type and id.
      if (name.find("Source") == std::string::npos && name.find("Src") == std::string::npos) continue;
      if (ownList.count({type, row->id})) continue;
      SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(row->id));
      EXPECT_EQ(row->kind, kParamEnumLong);
      EXPECT_EQ(row->maximum, 37);
      ++rows;
    }
  // The count makes sure the label filter still finds its rows; a filter that matched nothing
  // would pass the checks inside the loop.
  EXPECT_EQ(rows, 294);
}

// The edit page lays the rows out in columns of ten lines under the title line: every frame
// encloses the lines that follow it, the title frame spans every column, and a column never
// starts on the title's line.
TEST(EffectTables, RowsLayOutOnTheEditPage) {
  // Type 0 is left out: it has two rows and no page to lay out.
  for (int32_t type = 1; type < kEffectTypeCount; ++type) {
    SCOPED_TRACE(type);
    const std::vector<CParamRow>& rows = Runtime(type).Rows();
    ASSERT_EQ(rows[0].kind, kParamFrame);
    EXPECT_EQ(rows[0].maximum, 1);
    EXPECT_EQ(rows[0].flags, kFrameStyleTitle);
    EXPECT_EQ(rows[1].kind, EffectTypeDeclaration(type).combined ? kParamTitle : kParamPlaceholder);
    int32_t columns = 1;
    int32_t line = 1;
    for (size_t i = 2; i < rows.size(); ++i) {
      const CParamRow& row = rows[i];
      if (row.kind == kParamFrame) {
        int32_t enclosed = 0;
        // Looks ahead from the frame and counts rows up to the next frame or placeholder. That
        // number must equal the frame's maximum, which serves as its height in lines.
        for (size_t k = i + 1; k < rows.size() && rows[k].kind != kParamFrame &&
                               !(rows[k].kind == kParamPlaceholder);
             ++k)
          ++enclosed;
        EXPECT_EQ(row.minimum, 1) << i;
        EXPECT_EQ(row.maximum, enclosed) << i;
        EXPECT_GE(row.maximum, 1) << i;
        EXPECT_EQ(row.flags, line == 1 ? kFrameStyleTop : kFrameStyleStacked) << i;
        continue;
      }
      if (row.kind == kParamPlaceholder && std::strcmp(row.label, "\n") == 0) {
        ++columns;
        line = 0;
        ASSERT_LT(i + 1, rows.size());
        EXPECT_EQ(rows[i + 1].kind, kParamPlaceholder);
        EXPECT_STREQ(rows[i + 1].label, "");
        continue;
      }
      ++line;
      // The limit is one more than the lines of a column because the title line is counted as
      // well. Frames do not count, since they leave the loop body earlier.
      EXPECT_LE(line, kEffectColumnLines + 1) << i;
    }
    // For the title frame the minimum holds the width in columns, so it must agree with the column
    // breaks counted on the way.
    EXPECT_EQ(rows[0].minimum, columns);
    EXPECT_GE(columns, 2);
    EXPECT_LE(columns, 4);
  }
}

// The place of a row is a byte offset plus its first and last bit, both included. BPM of type 99
// has bits 5 to 19, which is 15 bits with room up to 32767, enough for its maximum of 30000.
struct GivenRow {
  int32_t type, id;
  const char* name;
  int32_t offset, first, last, accessor, minimum, maximum, defaultValue;
};

// The rows whose place and range the instrument fixes.
const GivenRow kGivenRows[] = {
    {1, 0, "Envelope Select", 3, 5, 5, kAccUBF8, 0, 1, 0},
    {1, 1, "Sensitivity", 3, 6, 12, kAccUBF16L, 1, 100, 1},
    {1, 4, "Pre LEQ Gain", 5, 4, 9, kAccSBF16L, -30, 30, 0},
    {1, 7, "Source", 7, 7, 12, kAccUBF16L, 0, 37, 0},
    {1, 9, "Wet/Dry", 0, 1, 7, kAccUBF8, 0, 100, 100},
    {99, 0, "BPM", 3, 5, 19, kAccUBF24L, 3999, 30000, 3999},
    {99, 2, "Base Note", 5, 4, 7, kAccUBF16L, 0, 9, 4},
    {99, 3, "Times", 6, 0, 5, kAccUBF16L, 1, 16, 3},
    {99, 5, "Base Note", 7, 4, 7, kAccUBF16L, 0, 9, 6},
    {99, 6, "Times", 8, 0, 5, kAccUBF16L, 1, 16, 2},
    {99, 8, "Base Note", 9, 4, 7, kAccUBF16L, 0, 9, 4},
    {99, 9, "Times", 10, 0, 5, kAccUBF16L, 1, 16, 2},
    {99, 11, "Time Over?>", 18, 5, 5, kAccUBF8, 0, 1, 0},
    {100, 0, "BPM", 3, 5, 19, kAccUBF24L, 3999, 30000, 3999},
    {100, 2, "Base Note", 5, 4, 7, kAccUBF16L, 0, 9, 4},
    {100, 3, "Times", 6, 0, 5, kAccUBF16L, 1, 8, 3},
    {100, 4, "Adjust", 6, 6, 14, kAccSBF16L, -250, 250, 0},
    {100, 5, "Time Over?>", 18, 5, 5, kAccUBF8, 0, 1, 0},
    {100, 6, "Base Note", 7, 7, 10, kAccUBF16L, 0, 9, 4},
    {100, 7, "Times", 8, 3, 8, kAccUBF16L, 1, 8, 2},
    {100, 8, "Adjust", 9, 1, 9, kAccSBF16L, -250, 250, 0},
    {100, 9, "Time Over?>", 18, 6, 6, kAccUBF8, 0, 1, 0},
    {101, 17, "BPM", 3, 7, 21, kAccUBF24L, 3999, 30000, 3999},
    {101, 18, "Base Note", 5, 6, 9, kAccUBF16L, 0, 9, 4},
    {101, 20, "Times", 6, 2, 7, kAccUBF16L, 1, 8, 1},
    {101, 19, "Base Note", 7, 0, 3, kAccUBF16L, 0, 9, 4},
    {101, 21, "Times", 7, 4, 9, kAccUBF16L, 1, 8, 2},
    {101, 0, "Time Over?>", 18, 2, 2, kAccUBF8, 0, 1, 0},
    {101, 1, "Time Over?>", 18, 3, 3, kAccUBF8, 0, 1, 0},
    {102, 26, "Delay BPM", 16, 1, 15, kAccUBF24L, 3999, 30000, 3999},
    {102, 27, "Base Note", 18, 0, 3, kAccUBF16L, 0, 9, 4},
    {102, 29, "Times", 19, 0, 5, kAccUBF16L, 1, 8, 2},
    {102, 28, "Base Note", 18, 4, 7, kAccUBF16L, 0, 9, 4},
    {102, 30, "Times", 19, 6, 11, kAccUBF16L, 1, 8, 3},
    {102, 12, "Time Over?>", 22, 5, 5, kAccUBF8, 0, 1, 0},
    {102, 13, "Time Over?>", 22, 6, 6, kAccUBF8, 0, 1, 0},
    {103, 23, "Delay BPM", 15, 6, 20, kAccUBF24L, 3999, 30000, 3999},
    {103, 24, "Base Note", 5, 4, 7, kAccUBF16L, 0, 9, 4},
    {103, 26, "Times", 6, 4, 9, kAccUBF16L, 1, 8, 2},
    {103, 25, "Base Note", 6, 0, 3, kAccUBF16L, 0, 9, 4},
    {103, 27, "Times", 7, 2, 7, kAccUBF16L, 1, 8, 3},
    {103, 0, "Time Over?>", 22, 5, 5, kAccUBF8, 0, 1, 0},
    {103, 1, "Time Over?>", 21, 6, 6, kAccUBF8, 0, 1, 0},
    {104, 1, "Delay BPM", 4, 4, 18, kAccUBF24L, 3999, 30000, 3999},
    {104, 2, "Delay Note", 6, 3, 6, kAccUBF16L, 0, 9, 4},
    {104, 3, "Times", 6, 7, 12, kAccUBF16L, 1, 16, 3},
    {104, 30, "Time Over?>", 26, 6, 6, kAccUBF8, 0, 1, 0},
};

TEST(EffectTables, RowsTheInstrumentFixesSitWhereItSays) {
  for (const GivenRow& want : kGivenRows) {
    SCOPED_TRACE(std::to_string(want.type) + "/" + std::to_string(want.id));
    // The id is the key because names repeat within a type: type 99 has three rows called "Base
    // Note".
    const CParamRow* row = FindRow(want.type, want.id);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->label, want.name);
    EXPECT_EQ(row->offset, want.offset);
    EXPECT_EQ(row->firstBit, want.first);
    EXPECT_EQ(row->lastBit, want.last);
    EXPECT_EQ(row->type, want.accessor);
    EXPECT_EQ(row->minimum, want.minimum);
    EXPECT_EQ(row->maximum, want.maximum);
    EXPECT_EQ(row->defaultValue, want.defaultValue);
  }
}

TEST(EffectTables, StereoCompressorShowsItsValuesAsGiven) {
  const CParamRow& envelope = *FindRow(1, 0);
  EXPECT_EQ(envelope.kind, kParamEnum);
  EXPECT_EQ(Text(envelope, 0), "L/R Mix");
  EXPECT_EQ(Text(envelope, 1), "L/R Individually");
  const CParamRow& sensitivity = *FindRow(1, 1);
  EXPECT_STREQ(sensitivity.rule, "%.0f,v");
  EXPECT_EQ(Text(sensitivity, 1), "1");
  EXPECT_EQ(Text(sensitivity, 100), "100");
  const CParamRow& gain = *FindRow(1, 4);
  EXPECT_STREQ(gain.unit, "dB");
  // One step is half a decibel, so -30 shows as -15.0 and 1 as +0.5. Reading goes the other way:
  // -7.5 / 0.5 = -15.
  EXPECT_EQ(Text(gain, -30), "-15.0");
  EXPECT_EQ(Text(gain, 1), "+0.5");
  EXPECT_EQ(Text(gain, 30), "+15.0");
  EXPECT_EQ(gain.converter->TextToValue("-7.5"), -15);
  const CParamRow& source = *FindRow(1, 7);
  EXPECT_EQ(source.kind, kParamEnumLong);
  // Source names are padded with blanks to 23 characters: 3 letters and 20 blanks here, 14 and 9
  // for "Mod Wheel: #01" below.
  EXPECT_EQ(Text(source, 0), "Off" + std::string(20, ' '));
  const CParamRow& wet = *FindRow(1, 9);
  EXPECT_EQ(Text(wet, 0), "Dry");
  // Between the two ends the value is shown with its remainder to 100, so 30 gives 30:70; 0 and
  // 100 have words of their own.
  EXPECT_EQ(Text(wet, 30), "30:70");
  EXPECT_EQ(Text(wet, 100), "Wet");
}

TEST(EffectTables, SharedListsShowTheirTexts) {
  const CParamRow& source = *FindRow(1, 10);
  EXPECT_EQ(Text(source, 10), "Mod Wheel: #01" + std::string(9, ' '));
  EXPECT_EQ(Text(source, 37), "Tempo" + std::string(18, ' '));
  // The list ends at 37; a value past it gives an empty text. Reading "Tempo" back works without
  // the padding.
  EXPECT_EQ(Text(source, 38), "");
  EXPECT_EQ(source.converter->TextToValue("Tempo"), 37);

  const CParamRow& note = *FindRow(11, 12);  // an LFO base note: all ten lengths
  EXPECT_EQ(note.maximum, 9);
  EXPECT_EQ(Text(note, 0), "\x19\r (1/32)");
  // The literal is split because a hex escape takes in as many hex digits as follow it: unsplit,
  // the 3 would become part of the character code.
  EXPECT_EQ(Text(note, 1), "\x1A" "3\r (1/24)");
  EXPECT_EQ(Text(note, 6), "\x1C\r (1/4)");
  EXPECT_EQ(Text(note, 9), "\x1E\r (1/1)");
  const CParamRow& step = *FindRow(14, 11);  // a step base note: 1/32 to 1/3
  EXPECT_EQ(step.maximum, 7);
  EXPECT_EQ(Text(step, 7), "\x1D" "3\r (1/3)");

  const CParamRow& bpm = *FindRow(11, 11);
  // Tempos are in hundredths, and 3999, one below 40.00, is the place for "MIDI". The word is also
  // read back in small letters.
  EXPECT_EQ(Text(bpm, 3999), "MIDI");
  EXPECT_EQ(Text(bpm, 4000), "40.00");
  EXPECT_EQ(Text(bpm, 12000), "120.00");
  EXPECT_EQ(Text(bpm, 30000), "300.00");
  EXPECT_EQ(bpm.converter->TextToValue("120"), 12000);
  EXPECT_EQ(bpm.converter->TextToValue("midi"), 3999);

  const CParamRow& over = *FindRow(100, 5);
  EXPECT_EQ(Text(over, 0), "----");
  EXPECT_EQ(Text(over, 1), "OVER!");
  const CParamRow& adjust = *FindRow(100, 4);
  EXPECT_EQ(Text(adjust, -250), "-2.50");
  EXPECT_EQ(Text(adjust, 250), "+2.50");
  const CParamRow& times = *FindRow(99, 3);
  EXPECT_EQ(Text(times, 1), "1");
  EXPECT_EQ(Text(times, 16), "16");
}

// Frequencies step from 10 Hz to 1 kHz along the scale; typed numbers land on the segment that
// holds them.
TEST(EffectTables, FrequenciesShowAndReadInHertz) {
  const CParamRow& cutoff = *FindRow(7, 5);
  EXPECT_STREQ(cutoff.unit, "Hz");
  // The scale has five stretches: steps of 10 Hz up to value 8, 20 up to 18, 50 up to 32, 200 up
  // to 46, and 1 kHz from 47 on. Value 33 is thus 1000 + 200 = 1.2k.
  const std::pair<int32_t, const char*> shown[] = {{0, "20"},    {8, "100"},   {9, "120"},
                                                   {18, "300"},  {19, "350"},  {32, "1000"},
                                                   {33, "1.2k"}, {46, "3.8k"}, {47, "4k"},
                                                   {63, "20k"}};
  for (const auto& [value, text] : shown) EXPECT_EQ(Text(cutoff, value), text) << value;
  // 500 lies in the 50 Hz stretch: (500 - 300) / 50 = 4 steps past value 18 gives 22. The bare 2,
  // below the scale's start of 20 Hz, is read as 2 kHz and gives the same 37 as "2k".
  const std::pair<const char*, int32_t> typed[] = {{"20", 0}, {"500", 22}, {"1000", 32},
                                                   {"2k", 37}, {"2", 37},   {"12k", 55}};
  for (const auto& [text, value] : typed) EXPECT_EQ(cutoff.converter->TextToValue(text), value) << text;
  const CParamRow& lfo = *FindRow(11, 7);
  EXPECT_EQ(Text(lfo, 0), "0.02");
  EXPECT_EQ(Text(lfo, 98), "1.00");
  EXPECT_EQ(Text(lfo, 99), "1.1");
  EXPECT_EQ(Text(lfo, 288), "20.0");
  // Steps are 0.01 up to value 98 and 0.1 after it. From 1.1 at value 99 to 5 there are 39 steps,
  // hence 138.
  EXPECT_EQ(lfo.converter->TextToValue("5"), 138);
}

TEST(EffectTables, DefaultAreasHoldEveryRowsDefault) {
  const uint8_t* none = EffectDefaultBlock(0);
  EXPECT_EQ(std::vector<uint8_t>(none, none + kEffectDataSize), std::vector<uint8_t>(kEffectDataSize, 0));
  const uint8_t* compressor = EffectDefaultBlock(1);
  // The fields can be read out by hand: Wet/Dry sits in bits 1 to 7 of byte 0, and 0xC8 >> 1 =
  // 100. Sensitivity takes bits 6 to 12 from byte 3, low byte first: (0x4C99 >> 6) & 127 = 50.
  std::vector<uint8_t> given = {0xC8, 0x00, 0x00, 0x99, 0x4C, 0x06, 0x00, 0x23, 0x00, 0x80, 0x16, 0xA0};
  given.resize(kEffectDataSize, 0);
  EXPECT_EQ(std::vector<uint8_t>(compressor, compressor + kEffectDataSize), given);
  for (int32_t type = 1; type < kEffectTypeCount; ++type)
    for (const CParamRow* row : ValueRows(type)) {
      // The cast gives null if a value row has an accessor that does not deliver integers; the
      // assertion then ends the test before the pointer is used.
      const auto* accessor = dynamic_cast<const IAccessorI*>(row->accessor);
      ASSERT_NE(accessor, nullptr);
      const int32_t stored = accessor->GetValue(EffectDefaultBlock(type), static_cast<uint32_t>(row->offset));
      // The instrument's block for the compressor holds 50 where the row's default says 1.
      const int32_t want = type == 1 && row->id == 1 ? 50 : row->defaultValue;
      EXPECT_EQ(stored, want) << "type " << type << " id " << row->id;
    }
}

// Numbers past the last type are clamped to 134 and negative ones to 0, for the table and, at the
// upper end, for the default block too.
TEST(EffectTables, TypesBeyondTheLastUseItsTable) {
  EXPECT_EQ(&EffectTable(135), &EffectTable(134));
  EXPECT_EQ(&EffectTable(200), &EffectTable(134));
  EXPECT_EQ(EffectDefaultBlock(200), EffectDefaultBlock(134));
  EXPECT_EQ(&EffectTable(-1), &EffectTable(0));
  EXPECT_EQ(EffectTables().size(), 135u);
}

TEST(EffectTables, ClassesOfTypes) {
  // Here numbers outside the range are not clamped: -1 and 135 get class 0, which no valid type in
  // this list has. The change from class 1 to 2 lies between 120 and 121, the same place where
  // effects become double size.
  const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {0, 1}, {120, 1}, {121, 2}, {134, 2}, {135, 0}};
  for (const auto& [type, klass] : cases) EXPECT_EQ(ClassifyEffectType(type), klass) << type;
  EXPECT_TRUE(IsDoubleSizeEffect(121));
  EXPECT_FALSE(IsDoubleSizeEffect(120));
}

}  // namespace
