// Runtime tables: the copy, the prepared rows, the id map and the shared caches.
#include <gtest/gtest.h>

#include <string>

#include "model/Accessor.h"
#include "model/AccessorFactory.h"
#include "model/ParamTable.h"
#include "model/StringConverter.h"
#include "model/TableBuilder.h"
#include "model/ValueText.h"

namespace {

using namespace std::string_literals;

// Builds runtime tables from static descriptors and checks what preparation gives a row: an
// accessor that reads and writes the record, a converter between value and text, and a range to
// match. GetParamTable returns one shared table per descriptor and variant. A value is reached by
// finding the row of an id, reading through its accessor and passing the result to its converter;
// typed text goes the other way.
const char* const kEffectTypes = "0\t000:No Effect\n1\tS01:Stereo Compressor\n2\tS02:Red Comp";

// A small table in the shape of the sound tables.
const ParamTableDesc& SoundTable() {
  // The static keeps the descriptor at one address for the whole run, which the pointer
  // comparisons rely on. The tests pick rows by position, so inserting a row in the middle would
  // shift their expectations.
  static const CStaticTable table{CTableBuilder().Add({
      {.id = 0, .kind = kParamPlaceholder},
      {.id = 0x1900, .kind = kParamEnum, .type = kAccUBF8, .offset = 88, .rule = kEffectTypes},
      {.id = 0x601, .kind = kParamEnumSwitch, .type = kAccUBF8, .offset = 10, .firstBit = 0,
       .lastBit = 0, .maximum = 7, .rule = "0\tOff\n1\tOn"},
      {.id = 0x602, .kind = kParamNumber, .type = kAccSBF8, .offset = 11, .defaultValue = 2,
       .minimum = -64, .maximum = 63, .initialValue = 0, .rule = "%+.0f,v"},
      {.id = 0x601, .kind = kParamNumber, .type = kAccUBF8, .offset = 12, .maximum = 127,
       .rule = "%03.0f,v"},
      {.id = kRecordNameId, .kind = kParamString, .type = kAccStr24, .minimum = 3, .maximum = 9},
      {.id = 0x700, .kind = kParamEnum, .type = kAccUBF8, .offset = 13,
       .rule = "0\f0\tA\n1\tB\f1\f0\tC"},
      {.id = 0x701, .kind = 11, .type = kAccUBF8, .offset = 14},
      {.id = 0x702, .kind = kParamNumber, .type = 33, .offset = 14},
  })};
  return table.Desc();
}

TEST(ParamTable, BuiltOncePerTableAndVariant) {
  const CParamTable* t0 = GetParamTable(&SoundTable(), 0);
  EXPECT_EQ(GetParamTable(&SoundTable(), 0), t0);
  const CParamTable* t1 = GetParamTable(&SoundTable(), 1);
  ASSERT_NE(t1, t0);
  ASSERT_EQ(t0->RowCount(), SoundTable().count);
  for (uint32_t i = 0; i < t0->RowCount(); ++i) {
    const CParamRow& a = *t0->Row(i);
    const CParamRow& b = *t1->Row(i);
    // Two null accessors would be equal and fail the inequality below.
    if (!a.accessor) continue;
    if (a.kind == kParamString) {
      // String accessors are shared between variants, while the other accessors and the converters
      // are separate for each variant.
      EXPECT_EQ(a.accessor, b.accessor) << i;
    } else {
      EXPECT_NE(a.accessor, b.accessor) << i;
    }
    EXPECT_NE(a.converter, b.converter) << i;
  }
}

TEST(ParamTable, PlaceholderLosesItsIdAndBecomesReadOnly) {
  const CParamTable* t = GetParamTable(&SoundTable(), 0);
  const CParamRow& row = *t->Row(0);
  EXPECT_EQ(row.id, -1);
  EXPECT_TRUE(row.flags & kFlagReadOnly);
  EXPECT_FALSE(t->FindIndex(0).has_value());
  EXPECT_EQ(SoundTable().rows[0].id, 0);  // the static table is never written
}

TEST(ParamTable, LaterRowWinsASharedIdAndUnmappedRowsStayOut) {
  const CParamTable* t = GetParamTable(&SoundTable(), 0);
  EXPECT_EQ(t->FindIndex(0x601), 4u);
  EXPECT_EQ(t->FindIndex(0x1900), 1u);
  EXPECT_EQ(t->FindIndex(kRecordNameId), 5u);
  EXPECT_EQ(t->FindIndex(-1), std::nullopt);
  EXPECT_EQ(t->FindIndex(0x1234), std::nullopt);
  // Rows without accessor or converter keep null pointers; those with a type stay in the map.
  EXPECT_EQ(t->Row(7)->accessor, nullptr);
  // Kind 11 gets neither pointer, although the row's type is one that works elsewhere. In row 8
  // type 33 costs the accessor but not the converter.
  EXPECT_EQ(t->Row(7)->converter, nullptr);
  EXPECT_EQ(t->Row(8)->accessor, nullptr);
  EXPECT_NE(t->Row(8)->converter, nullptr);
  EXPECT_EQ(t->Row(t->RowCount()), nullptr);
}

TEST(ParamTable, RangesComeFromTheConverter) {
  const CParamTable* t = GetParamTable(&SoundTable(), 0);
  EXPECT_EQ(t->Row(1)->maximum, 2);  // three effect types
  EXPECT_EQ(t->Row(2)->minimum, 0);
  EXPECT_EQ(t->Row(2)->maximum, 1);  // Off / On, whatever the static row held
  EXPECT_EQ(t->Row(3)->minimum, -64);
  EXPECT_EQ(t->Row(3)->maximum, 63);
  // The static row's 3 to 9 gives way to 0 to 0.
  EXPECT_EQ(t->Row(5)->minimum, 0);  // string rows
  EXPECT_EQ(t->Row(5)->maximum, 0);
  // Form feeds separate variant numbers from their rules. Variant 0 has A and B, so the maximum is
  // 1; variant 1 has just C; variant 2 has no items, which makes the maximum -1.
  EXPECT_EQ(t->Row(6)->maximum, 1);
  EXPECT_EQ(GetParamTable(&SoundTable(), 1)->Row(6)->maximum, 0);  // variant 1: one item
  EXPECT_EQ(GetParamTable(&SoundTable(), 2)->Row(6)->maximum, -1);  // no rule for variant 2
}

TEST(ParamTable, InitialValueIsTheDefault) {
  const CParamTable* t = GetParamTable(&SoundTable(), 0);
  for (uint32_t i = 0; i < t->RowCount(); ++i) EXPECT_EQ(t->Row(i)->initialValue, t->Row(i)->defaultValue);
  // The static row has an initial value of 0 and a default of 2; the default wins.
  EXPECT_EQ(t->Row(3)->initialValue, 2);
}

TEST(ParamTable, WorkedRowShowsTheEffectTypeOfItsByte) {
  const CParamTable* t = GetParamTable(&SoundTable(), 0);
  const CParamRow& row = *t->Row(*t->FindIndex(0x1900));
  uint8_t record[100] = {};
  record[88] = 1;
  // Byte 88 holds 1, which selects the second line of kEffectTypes. The offset has to be passed
  // from the row with each call.
  const int32_t value = dynamic_cast<IAccessorI*>(row.accessor)->GetValue(record, row.offset);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(ValueTextLong(row.converter->ValueToText(value)), "S01:Stereo Compressor");
  // Matches S02:Red Comp as a prefix ignoring case, which gives 2.
  const int32_t typed = row.converter->TextToValue("s02");
  EXPECT_EQ(dynamic_cast<IAccessorI*>(row.accessor)->SetValue(record, row.offset, typed), 2);
  EXPECT_EQ(record[88], 2);
}

TEST(ParamTable, NullDescriptorGivesAnEmptyTable) {
  const CParamTable* t = GetParamTable(nullptr, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->RowCount(), 0u);
  ParamTableDesc empty;
  EXPECT_EQ(GetParamTable(&empty, 0)->RowCount(), 0u);
}

TEST(ParamTable, PrepareRowLeavesAPreparedRowAlone) {
  CParamRow row = SoundTable().rows[3];
  PrepareRow(row, 0);
  ASSERT_NE(row.converter, nullptr);
  // Serves as a marker: preparing the row again would put back -64.
  row.minimum = 5;
  PrepareRow(row, 1);
  EXPECT_EQ(row.minimum, 5);
}

TEST(ParamTable, EachVariantShowsAndReadsItsOwnRule) {
  // Variant 0 maps 0 to 10 onto 0 to 100, so 5 shows as 50%. Variant 1 maps 0 to 9 onto 0.1 to 1,
  // so 9 shows as 1.0, and 10 has a text of its own.
  static const CStaticTable table{CTableBuilder().Add(
      {.id = 1, .kind = kParamNumber, .type = kAccUBF8, .maximum = 10,
       .rule = "0\f0~10\t0~100\t%.0f%%,v\f1\f0~9\t0.1~1\t%.1f,v\n10\tMax|MX"})};
  struct Case {
    uint8_t variant;
    int32_t value;
    std::string text;
  };
  for (const Case& c : {Case{0, 5, "50%\00050%\0"s}, Case{0, 10, "100%\000100%\0"s},
                        Case{1, 0, "0.1\0000.1\0"s}, Case{1, 9, "1.0\0001.0\0"s},
                        Case{1, 10, "Max\0MX\0"s}}) {
    const CParamRow& row = *GetParamTable(&table.Desc(), c.variant)->Row(0);
    ASSERT_NE(row.converter, nullptr);
    EXPECT_EQ(row.converter->ValueToText(c.value), c.text) << int(c.variant) << " " << c.value;
    const std::string typed(ValueTextLong(c.text));
    EXPECT_EQ(row.converter->TextToValue(typed.c_str()), c.value) << int(c.variant) << " " << typed;
  }
  // Variant 2 has no rule: plain decimal numbers.
  const CParamRow& none = *GetParamTable(&table.Desc(), 2)->Row(0);
  EXPECT_EQ(none.converter->ValueToText(4), "4\0004\0"s);
  EXPECT_EQ(none.converter->TextToValue("4"), 4);
}

// Identical rows share one converter within a table and across tables, so a converter must not
// hold state that belongs to a single row.
TEST(ConverterCache, SameKeySameConverter) {
  const ParamTableDesc& desc = SoundTable();
  static const CStaticTable copy{CTableBuilder().Add({desc.rows[3], desc.rows[3]})};
  const CParamTable* t = GetParamTable(&copy.Desc(), 0);
  EXPECT_EQ(t->Row(0)->converter, t->Row(1)->converter);
  EXPECT_EQ(t->Row(0)->converter, GetParamTable(&desc, 0)->Row(3)->converter);
}

}  // namespace
