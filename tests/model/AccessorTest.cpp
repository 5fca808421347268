// Number accessors over a synthetic image: every type's read and write rule, through the factory.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "model/AccessorBitField.h"
#include "model/AccessorFactory.h"
#include "model/ParamRow.h"

namespace {

// Runs the accessor classes against small byte arrays standing in for a parameter image. Accessors
// come from the factory through this helper, which yields null when the factory returns none or
// one without the integer interface. The read and write suites place a case's bytes inside a
// patterned 16-byte image, so reading or writing outside the field shows up as a wrong value or a
// changed byte. The remaining tests cover the types that store a second copy 264 bytes away, the
// enumerations that translate between stored codes and list positions, and the factory's sharing
// of equal accessors. The tests never delete an accessor, since the factory hands out the same
// pointer again for equal requests.
IAccessorI* Number(int32_t type, uint32_t first, uint32_t last, uint32_t kind = kParamNumber,
                   const char* rule = "") {
  return dynamic_cast<IAccessorI*>(CreateAccessor(0, kind, type, first, last, rule));
}

struct ReadCase {
  // Printed by PrintTo when a case fails; the generated test names carry only the case index.
  const char* what;
  int32_t type;
  // Bit numbers, both inclusive, counted from the lowest bit of the assembled value and not byte
  // by byte: bits 4 to 11 of the big-endian bytes 12 34 give 0x23.
  uint16_t first, last;
  std::vector<uint8_t> bytes;  // at offset 3 of the image
  int32_t expected;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }
};

class ReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, DecodesTheField) {
  const ReadCase& c = GetParam();
  std::array<uint8_t, 16> image{};
  // The neighbours are non-zero, so a read that strays past the field changes the result instead
  // of passing by luck.
  image.fill(0xA5);
  std::memcpy(image.data() + 3, c.bytes.data(), c.bytes.size());
  IAccessorI* accessor = Number(c.type, c.first, c.last);
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(accessor->ReadRaw(image.data(), 3), c.expected);
  // For a plain number the two reads agree; they differ only for the mapped enumerations tested
  // further down.
  EXPECT_EQ(accessor->GetValue(image.data(), 3), c.expected);
  // A null image is a permitted argument and reads as 0.
  EXPECT_EQ(accessor->ReadRaw(nullptr, 3), 0);
}

// Some rows pin a translation rather than a bit cut. SF2 shifts out two bits and adds one: 0x0C is
// 12, 12 >> 2 is 3, so 4. SBF8 C64 subtracts 64: 48 becomes -16. MFX1 subtracts 134, so 135 gives
// 1 and 1 gives -133, yet 0 stays 0. BNKPGM joins seven bits of the first byte with the second
// times 128: 5 + 2 * 128 = 261. Signed fields take their sign from the last bit of the range: bits
// 4 to 9 of 0x0210 are 33, and 33 - 64 = -31.
INSTANTIATE_TEST_SUITE_P(
    Types, ReadTest,
    testing::Values(
        ReadCase{"UBF8 bits 4-6 of FF", 2, 4, 6, {0xFF}, 7},
        ReadCase{"SF2 of 0C", 3, 0, 7, {0x0C}, 4},
        ReadCase{"CMBSTS 0", 6, 0, 7, {0}, 0}, ReadCase{"CMBSTS 1", 6, 0, 7, {1}, 1},
        ReadCase{"CMBSTS 2", 6, 0, 7, {2}, 2}, ReadCase{"CMBSTS 3", 6, 0, 7, {3}, 2},
        ReadCase{"CMBSTS 4", 6, 0, 7, {4}, 3},
        ReadCase{"SBF8 7F in 0-6", 7, 0, 6, {0x7F}, -1},
        ReadCase{"SBF8 40 in 0-6", 7, 0, 6, {0x40}, -64},
        ReadCase{"SBF8 C64", 8, 0, 7, {0x30}, -16}, ReadCase{"SBF8 C2", 9, 0, 7, {0}, -2},
        ReadCase{"FXBUS1 7", 10, 0, 7, {7}, 1}, ReadCase{"FXBUS1 0", 10, 0, 7, {0}, 0},
        ReadCase{"FXBUS2 12", 11, 0, 7, {12}, 6}, ReadCase{"FXBUS2 5", 11, 0, 7, {5}, 5},
        ReadCase{"FXBUS3 13", 12, 0, 7, {13}, 7}, ReadCase{"FXBUS3 6", 12, 0, 7, {6}, 6},
        ReadCase{"FOOTSW 22", 13, 0, 7, {22}, 22}, ReadCase{"FOOTSW 23", 13, 0, 7, {23}, 0},
        ReadCase{"FOOTPEDAL 28", 14, 0, 7, {28}, 0},
        ReadCase{"FOOTPEDAL 27", 14, 0, 7, {27}, 27},
        ReadCase{"MFX1 135", 15, 0, 7, {135}, 1}, ReadCase{"MFX1 0", 15, 0, 7, {0}, 0},
        ReadCase{"MFX1 1", 15, 0, 7, {1}, -133}, ReadCase{"MFX2 139", 16, 0, 7, {139}, 1},
        ReadCase{"UBF16B", 22, 0, 15, {0x12, 0x34}, 0x1234},
        ReadCase{"UBF16B bits 4-11", 22, 4, 11, {0x12, 0x34}, 0x23},
        ReadCase{"SBF16B", 23, 0, 15, {0xFF, 0xFE}, -2},
        ReadCase{"UBF24B", 24, 0, 23, {0x01, 0x02, 0x03}, 0x010203},
        ReadCase{"UBF32B", 25, 0, 31, {0x01, 0x02, 0x03, 0x04}, 0x01020304},
        ReadCase{"UBF32BSF4", 26, 0, 31, {0x00, 0x00, 0x01, 0x2F}, 0x12},
        ReadCase{"SBF32B", 27, 0, 31, {0xFF, 0xFF, 0xFF, 0xFB}, -5},
        ReadCase{"BNKPGM 05 02", 28, 0, 0, {0x05, 0x02}, 261},
        ReadCase{"BNKPGM high bit of b0 ignored", 28, 0, 0, {0x85, 0x00}, 5},
        ReadCase{"UBF16L", 29, 0, 15, {0x34, 0x12}, 0x1234},
        // bits 3 to 12 across the byte boundary: 0b1_1010_1011_1xxx
        ReadCase{"UBF16L bits 3-12", 29, 3, 12, {0x5F, 0x1D}, 0x3AB},
        ReadCase{"SBF16L bits 4-9 negative", 30, 4, 9, {0x10, 0x02}, -31},
        ReadCase{"SBF16L", 30, 0, 15, {0x18, 0xFC}, -1000},
        ReadCase{"UBF24L", 31, 0, 23, {0x03, 0x02, 0x01}, 0x010203},
        ReadCase{"SBF24L", 32, 0, 23, {0xFF, 0xFF, 0xFF}, -1},
        ReadCase{"SBF24L bits 7-18", 32, 7, 18, {0x80, 0xFF, 0x07}, -1},
        ReadCase{"UBF24L BPM 12000", 31, 0, 15, {0xE0, 0x2E, 0xAA}, 12000}),
    [](const testing::TestParamInfo<ReadCase>& info) { return "case" + std::to_string(info.index); });

struct WriteCase {
  const char* what;
  int32_t type;
  uint16_t first, last;
  std::vector<uint8_t> before;
  int32_t value;
  std::vector<uint8_t> after;
  // What WriteRaw must return. It differs from value when the field cannot hold it: 9 written into
  // three bits comes back as 1.
  int32_t readBack;
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }
};

class WriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteTest, StoresOnlyTheFieldsBits) {
  const WriteCase& c = GetParam();
  std::array<uint8_t, 16> image{};
  image.fill(0xA5);
  std::memcpy(image.data() + 5, c.before.data(), c.before.size());
  // Starts as a copy of the whole image, so the comparison below also covers the bytes around the
  // field.
  std::array<uint8_t, 16> expected = image;
  std::memcpy(expected.data() + 5, c.after.data(), c.after.size());
  IAccessorI* accessor = Number(c.type, c.first, c.last);
  ASSERT_NE(accessor, nullptr);
  // WriteRaw reports the value as the field now holds it, not the one passed in.
  EXPECT_EQ(accessor->WriteRaw(image.data(), 5, c.value), c.readBack) << c.what;
  EXPECT_EQ(image, expected) << c.what;
  EXPECT_EQ(accessor->WriteRaw(nullptr, 5, c.value), 0);
}

// Bits outside the range must survive: 9 cut to three bits is 1, and bits 4 to 6 of 0xFF become
// 001, giving 0x9F. Values too wide are cut, not clamped: 40 in six signed bits is stored as
// 0x280, bytes 80 02, and reads as 40 - 64 = -24. SF2 stores value - 1 shifted left by two, so 0
// wraps to 0xFC and reads back as 64.
INSTANTIATE_TEST_SUITE_P(
    Types, WriteTest,
    testing::Values(
        WriteCase{"UBF8 9 into bits 4-6 of FF", 2, 4, 6, {0xFF}, 9, {0x9F}, 1},
        WriteCase{"SF2 1", 3, 0, 7, {0x55}, 1, {0x00}, 1},
        WriteCase{"SF2 0", 3, 0, 7, {0x55}, 0, {0xFC}, 64},
        WriteCase{"CMBSTS 2 skips code 2", 6, 0, 7, {0}, 2, {3}, 2},
        WriteCase{"CMBSTS 3", 6, 0, 7, {0}, 3, {4}, 3},
        WriteCase{"CMBSTS 1", 6, 0, 7, {0}, 1, {1}, 1},
        WriteCase{"SBF8 -1 into 0-6 keeps bit 7", 7, 0, 6, {0x80}, -1, {0xFF}, -1},
        WriteCase{"SBF8 C64 -64", 8, 0, 7, {0xFF}, -64, {0x00}, -64},
        WriteCase{"SBF8 C2 3", 9, 0, 7, {0}, 3, {5}, 3},
        WriteCase{"FXBUS1 1", 10, 0, 7, {0}, 1, {7}, 1},
        WriteCase{"FXBUS2 6", 11, 0, 7, {0}, 6, {12}, 6},
        WriteCase{"FXBUS3 7", 12, 0, 7, {0}, 7, {13}, 7},
        WriteCase{"FXBUS1 in bits 0-3 keeps 4-7", 10, 0, 3, {0xF0}, 1, {0xF7}, 1},
        WriteCase{"MFX1 0", 15, 0, 7, {0x20}, 0, {0x00}, 0},
        WriteCase{"MFX1 1", 15, 0, 7, {0}, 1, {135}, 1},
        WriteCase{"UBF16B bits 4-11", 22, 4, 11, {0xFF, 0xFF}, 0, {0xF0, 0x0F}, 0},
        WriteCase{"SBF16B -2", 23, 0, 15, {0, 0}, -2, {0xFF, 0xFE}, -2},
        WriteCase{"UBF32BSF4 low nibble cleared", 26, 0, 31, {0xFF, 0xFF, 0xFF, 0xFF}, 1,
                  {0x00, 0x00, 0x00, 0x10}, 1},
        WriteCase{"BNKPGM 16383", 28, 0, 0, {0, 0}, 16383, {0x7F, 0x7F}, 16383},
        WriteCase{"BNKPGM 16384", 28, 0, 0, {0, 0}, 16384, {0x00, 0x80}, 16384},
        WriteCase{"UBF16L bits 3-12 across bytes", 29, 3, 12, {0x07, 0xE0}, 0x3FF,
                  {0xFF, 0xFF}, 0x3FF},
        WriteCase{"SBF16L -30 into bits 4-9", 30, 4, 9, {0x0F, 0xFC}, -30, {0x2F, 0xFE}, -30},
        WriteCase{"SBF16L out of width is cut", 30, 4, 9, {0, 0}, 40, {0x80, 0x02}, -24},
        WriteCase{"UBF24L 0x0A0B0C", 31, 0, 23, {0, 0, 0}, 0x0A0B0C, {0x0C, 0x0B, 0x0A}, 0x0A0B0C},
        WriteCase{"SBF24L -2 in bits 4-19", 32, 4, 19, {0x0F, 0, 0xF0}, -2, {0xEF, 0xFF, 0xFF}, -2},
        WriteCase{"UBF8 bits 6-7 untouched byte after", 2, 6, 7, {0x00, 0x11}, 3, {0xC0, 0x11}, 3}),
    [](const testing::TestParamInfo<WriteCase>& info) { return "case" + std::to_string(info.index); });

TEST(AccessorMirror, Type4WritesTheByte264AfterAndReadsOnlyItsOwn) {
  std::vector<uint8_t> image(600, 0);
  IAccessorI* accessor = Number(4, 0, 3);
  // The copy starts with its upper four bits set, to show that the second write is masked like the
  // first: F0 becomes F9, not 09.
  image[10 + 264] = 0xF0;
  EXPECT_EQ(accessor->WriteRaw(image.data(), 10, 9), 9);
  EXPECT_EQ(image[10], 0x09);
  EXPECT_EQ(image[10 + 264], 0xF9);
  // The two bytes now disagree, and the read must still give 9 from the accessor's own byte.
  image[10 + 264] = 0x05;
  EXPECT_EQ(accessor->ReadRaw(image.data(), 10), 9);
}

TEST(AccessorMirror, Type5WritesTheByte264Before) {
  std::vector<uint8_t> image(600, 0);
  IAccessorI* accessor = Number(5, 0, 7);
  // The offset must be at least 264 for this type, because the copy lies before the field; here it
  // lands on byte 36.
  EXPECT_EQ(accessor->WriteRaw(image.data(), 300, 77), 77);
  EXPECT_EQ(image[300], 77);
  EXPECT_EQ(image[300 - 264], 77);
}

TEST(AccessorMapped, PositionInTheRulesCodes) {
  // The codes in line order are 200, 0 and 1, so their positions are 0, 1 and 2. GetValue and
  // SetValue work in positions, while ReadRaw gives the stored code.
  auto* accessor = Number(2, 0, 7, kParamEnum, "200\tA\n0\tB\n1\tC");
  ASSERT_NE(accessor, nullptr);
  uint8_t byte = 200;
  EXPECT_EQ(accessor->GetValue(&byte, 0), 0);
  byte = 5;  // not listed
  EXPECT_EQ(accessor->GetValue(&byte, 0), 0);
  byte = 1;
  EXPECT_EQ(accessor->GetValue(&byte, 0), 2);
  // Position 1 holds code 0, so the byte becomes 0 while the returned position is 1.
  EXPECT_EQ(accessor->SetValue(&byte, 0, 1), 1);
  EXPECT_EQ(byte, 0);
  byte = 99;
  // The result is 1 and not 0 because the stored code 0 stands at position 1 of this list.
  EXPECT_EQ(accessor->SetValue(&byte, 0, 7), 1);  // out of range stores the code 0
  EXPECT_EQ(byte, 0);
  EXPECT_EQ(accessor->ReadRaw(&byte, 0), 0);
}

TEST(AccessorMapped, EmptyListReadsZeroAndMappedMirrorStillWritesTwice) {
  auto* empty = Number(2, 0, 7, kParamEnum, "");
  uint8_t byte = 3;
  EXPECT_EQ(empty->GetValue(&byte, 0), 0);
  std::vector<uint8_t> image(300, 0);
  // Lines without a code field take their line number as code, so On is stored as 1 in both bytes.
  auto* mirrored = Number(4, 0, 7, kParamEnum, "Off\nOn");
  EXPECT_EQ(mirrored->SetValue(image.data(), 0, 1), 1);
  EXPECT_EQ(image[0], 1);
  EXPECT_EQ(image[264], 1);
}

TEST(AccessorFactory, SharesByContentAndKeepsTypesApart) {
  // A number's rule text plays no part in sharing; these two differ in nothing else.
  EXPECT_EQ(CreateAccessor(0, kParamNumber, 2, 0, 6, ""), CreateAccessor(0, kParamNumber, 2, 0, 6, "%.0f,v"));
  EXPECT_NE(CreateAccessor(0, kParamNumber, 2, 0, 6, ""), CreateAccessor(0, kParamNumberNarrow, 2, 0, 6, ""));
  // Enumerations are shared by their list of codes, whatever the labels say; the next check shows
  // that the order of the codes counts.
  EXPECT_EQ(CreateAccessor(0, kParamEnum, 2, 0, 7, "Off\nOn"),
            CreateAccessor(0, kParamEnum, 2, 0, 7, "0\tNo\n1\tYes"));  // same codes
  EXPECT_NE(CreateAccessor(0, kParamEnum, 2, 0, 7, "Off\nOn"),
            CreateAccessor(0, kParamEnum, 2, 0, 7, "1\tOff\n0\tOn"));
  EXPECT_NE(CreateAccessor(0, kParamNumber, 17, 0, 7, ""), CreateAccessor(0, kParamNumber, 18, 0, 7, ""));
  EXPECT_NE(CreateAccessor(0, kParamNumber, 2, 0, 7, ""), CreateAccessor(1, kParamNumber, 2, 0, 7, ""));
  // String accessors ignore the first argument, the bit range and the rule, so these quite
  // different requests meet in one object.
  EXPECT_EQ(CreateAccessor(0, kParamString, 35, 0, 0, ""), CreateAccessor(1, kParamString, 35, 3, 9, "x"));
}

TEST(AccessorFactory, RowsWithoutAccessor) {
  struct Case {
    uint32_t kind;
    int32_t type;
  };
  // Kind and type are judged as a pair: types 24 and 28 work as numbers but not as enumerations,
  // and type 2 works as a number but not as a string. A caller must expect null for such rows.
  for (Case c : {Case{kParamPlaceholder, 2}, Case{kParamFrame, 2}, Case{11, 2},
                 Case{kParamNumber, 1}, Case{kParamNumber, 33}, Case{kParamNumber, 35},
                 Case{kParamEnum, 1}, Case{kParamEnum, 24}, Case{kParamEnum, 28},
                 Case{kParamEnum, 34}, Case{kParamString, 2}, Case{kParamNumber, 0}})
    EXPECT_EQ(CreateAccessor(0, c.kind, c.type, 0, 7, "A\nB"), nullptr)
        << "kind " << c.kind << " type " << c.type;
  // Enumerations of the expansion-bank types get the plain class.
  EXPECT_NE(dynamic_cast<CAccessorUBF8*>(CreateAccessor(0, kParamEnum, 17, 0, 7, "A\nB")), nullptr);
  // A mapped accessor derived from the plain class would also satisfy the cast above, so this
  // second cast is what rules the mapping out.
  EXPECT_EQ(dynamic_cast<CAccessorMapped<CAccessorUBF8>*>(CreateAccessor(0, kParamEnum, 17, 0, 7, "A\nB")),
            nullptr);
}

TEST(AccessorFactory, EveryNumberTypeHasAClassWithTheRightWidth) {
  for (int32_t type = 2; type <= 32; ++type) {
    // Type 28 gets the range 0 to 0, as in its read and write cases.
    IAccessorI* accessor = Number(type, 0, type == 28 ? 0 : 7);
    ASSERT_NE(accessor, nullptr) << type;
    std::vector<uint8_t> image(600, 0xFF);
    // Leaves room for the copies on both sides: 280 - 264 = 16 and 280 + 264 = 544, both inside
    // the 600 bytes.
    const uint32_t offset = 280;
    accessor->WriteRaw(image.data(), offset, 0);
    const uint32_t width = AccessorWidth(type);
    for (uint32_t i = 0; i < image.size(); ++i) {
      const bool inField = i >= offset && i < offset + width;
      const bool mirror = (type == 4 && i == offset + 264) || (type == 5 && i == offset - 264);
      // Only bytes outside the field and its copy are checked, since writing 0 does not store zero
      // bytes for every type.
      if (!inField && !mirror) {
        EXPECT_EQ(image[i], 0xFF) << "type " << type << " byte " << i;
      }
    }
  }
}

}  // namespace
