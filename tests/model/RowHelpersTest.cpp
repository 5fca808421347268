// The row helpers that every table is written with: a small table in their words passes the lint
// and reads as its section would show it.
#include <gtest/gtest.h>

#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "model/RowHelpers.h"
#include "model/StringConverter.h"
#include "model/TableBuilder.h"
#include "model/TableLint.h"
#include "model/ValueText.h"

namespace {

using namespace rows;

// Built on the first call and kept as a function-local static, so repeated calls return the same
// descriptor; Built() looks the table up by that descriptor's address. The order of the first six
// rows matters, because the layout checks below read them by index 0 to 5, while the field rows
// are found by id.
const ParamTableDesc& HelperTable() {
  static const CStaticTable table{CTableBuilder().Add({
      Frame({.columns = 2, .lines = 1, .style = 4}),
      TextLine("Stereo Compressor"),
      Caption("Band1"),
      NextColumn(),
      BlankLine(),
      Placeholder(),
      RecordName(),
      Switch(0x0A05, Bit(89, 6), {.defaultValue = 1}),
      Enum(0x0A1E, Bits(93, 4, 5), "Off\nFC1\nFC2"),
      Number(0x0A14, Byte(94), {0, 127}, lists::kThreeDigitsRule),
      Number(4, Bits(29, 4, 9), {-30, 30}, "-30~30\t-15~15\t%+.1f,v", {.label = "Pre LEQ Gain", .unit = "dB"}),
      Note(0x205, Byte(96)),
      BankProgram(0x800, 100),
      Pan(0x0A0A, Byte(92), {.label = "Pan"}),
      PanRnd(0x01, Byte(38), {.defaultValue = 0}),
      WetDry(9, Bits(24, 1, 7), {.kind = kParamNumberNarrow}),
      Bpm(0, Bits(27, 5, 19)),
      Tempo(0x600, Bits(34, 0, 15)),
      Bus(BusKind::kOutput, 0x0A0F, Bits(93, 0, 3)),
      Bus(BusKind::kIfx, 0x1303, Byte(120)),
      Bus(BusKind::kDrumKit, 0x804, Bits(121, 0, 5)),
  })};
  return table.Desc();
}

// Gives the row as the registered table holds it, with the converter and accessor the tests go on
// to use. The lookup result is dereferenced unchecked, so the id must belong to a row of
// HelperTable().
const CParamRow& Built(int32_t id) {
  const CParamTable* table = GetParamTable(&HelperTable(), 0);
  return *table->Row(*table->FindIndex(id));
}

std::string Text(int32_t id, int32_t value) {
  return std::string(ValueTextLong(Built(id).converter->ValueToText(value)));
}

TEST(RowHelpers, ATableInTheirWordsPassesTheLint) {
  EXPECT_EQ(LintParamTable(HelperTable(), {.blockSize = 128}), std::vector<std::string>{});
}

TEST(RowHelpers, RowsCarryWhatTheirSectionsNeed) {
  const CParamRow* rows = HelperTable().rows;
  EXPECT_EQ(rows[0].kind, kParamFrame);
  EXPECT_EQ(rows[0].minimum, 2);
  EXPECT_EQ(rows[0].flags, 4u);
  EXPECT_STREQ(rows[3].label, "\n");
  EXPECT_STREQ(rows[4].label, "");
  EXPECT_EQ(rows[5].id, 0);

  EXPECT_EQ(Built(0x0A05).defaultValue, 1);
  EXPECT_EQ(Built(0x0A05).maximum, 1);
  EXPECT_EQ(Built(0x0A1E).maximum, 2);
  EXPECT_EQ(Built(4).type, kAccSBF16L);  // from the field's last bit and the range's sign
  EXPECT_STREQ(Built(4).unit, "dB");
  // The raw range -30~30 is scaled onto -15~15, so -30 shows as -15.0 and one raw step is half a
  // dB.
  EXPECT_EQ(Text(4, -30), "-15.0");
  EXPECT_EQ(Built(0x205).flags, uint32_t{kFlagNumberFirst});
  EXPECT_EQ(Built(0x205).maximum, 127);
  EXPECT_EQ(Built(0x800).type, kAccBNKPGM);
  // 21 banks of 128 programs, numbered in one run from 0 to 2687.
  EXPECT_EQ(Built(0x800).maximum, 21 * 128 - 1);
  // Value 773 is bank 6, program 5: the bank is the value divided by 128 and the program is the
  // remainder.
  EXPECT_EQ(Text(0x800, 6 * 128 + 5), "UA005");
  EXPECT_EQ(Built(0x0A0A).defaultValue, 64);  // centre, though the extras give a label
  EXPECT_STREQ(Built(0x0A0A).label, "Pan");
  EXPECT_EQ(Built(0x01).defaultValue, 0);
  EXPECT_EQ(Text(0x01, 0), "RND");
  EXPECT_EQ(Built(9).kind, kParamNumberNarrow);
  EXPECT_EQ(Text(9, 99), "99: 1");
  // The placeholder also has id 0, yet looking up 0 must lead to the Bpm row.
  EXPECT_EQ(Built(0).type, kAccUBF24L);
  // Bpm starts one below the Tempo row's 4000; that extra value stands for a text instead of a
  // tempo.
  EXPECT_EQ(Built(0).minimum, 3999);
  EXPECT_EQ(Built(0x600).minimum, 4000);
  EXPECT_EQ(Text(0x600, 12000), "120.00");
}

// Runs one row of each bus kind through flag, accessor type, texts, sent code and stored byte,
// which must all agree on what "Off" is.
TEST(RowHelpers, BusRowsPairTheirFlagWithTheirAccessorAndWireCodes) {
  const struct {
    int32_t id;
    BusKind kind;
    uint32_t flag;
    int32_t type;
    // offValue is the row's own top value, while offCode is what replaces it when the value is
    // sent or stored: for the output bus, 1 becomes 7.
    int32_t offValue, offCode;
    const char* first;
  } cases[] = {{0x0A0F, BusKind::kOutput, kFlagBus1, kAccFXBUS1, 1, 7, "L/R"},
               {0x1303, BusKind::kIfx, kFlagBus2, kAccFXBUS2, 6, 12, "L/R"},
               {0x804, BusKind::kDrumKit, kFlagBus3, kAccFXBUS3, 7, 13, "DKit"}};
  for (const auto& c : cases) {
    const CParamRow& row = Built(c.id);
    EXPECT_EQ(row.flags, c.flag);
    EXPECT_EQ(row.type, c.type);
    EXPECT_EQ(row.maximum, c.offValue);
    EXPECT_EQ(Text(c.id, 0), c.first);
    EXPECT_EQ(Text(c.id, c.offValue), "Off");
    EXPECT_EQ(BusInfoOfFlags(row.flags), &BusInfo(c.kind));
    EXPECT_EQ(BusInfoOfType(row.type), &BusInfo(c.kind));
    // "Off" goes out as the kind's code and comes back as "Off"; values below it pass as they are.
    EXPECT_EQ(BusValueToSend(row.flags, c.offValue), c.offCode);
    EXPECT_EQ(BusValueReceived(row.flags, c.offCode), c.offValue);
    EXPECT_EQ(BusValueToSend(row.flags, c.offValue - 1), c.offValue - 1);
    EXPECT_EQ(BusValueReceived(row.flags, c.offValue - 1), c.offValue - 1);
    // The accessor stores "Off" as the same code.
    uint8_t block[128] = {};
    // The row holds the accessor through a base pointer, so the integer interface has to be asked
    // for before SetValue can be called.
    auto* accessor = dynamic_cast<const IAccessorI*>(row.accessor);
    ASSERT_NE(accessor, nullptr);
    accessor->SetValue(block, static_cast<uint32_t>(row.offset), c.offValue);
    // These fields start at bit 0 and the codes 7, 12 and 13 fit in four bits, so the low half of
    // the byte is enough to compare.
    EXPECT_EQ(block[row.offset] & 0x0F, c.offCode);
  }
  // Without a bus flag there is no bus info, and a value passes through unchanged.
  EXPECT_EQ(BusInfoOfFlags(0x100), nullptr);
  EXPECT_EQ(BusValueToSend(0, 9), 9);
}

}  // namespace
