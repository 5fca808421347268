// The four string accessors over padded fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/AccessorFactory.h"
#include "model/AccessorString.h"
#include "model/ParamRow.h"
#include "model/ValueText.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Places the text at byte 4 of a buffer that has 4 extra bytes on either side of the field, so
// reads or writes past the field show up against the fill. The text may run past the field but
// must fit in size + 4 bytes.
Bytes Field(std::string_view text, size_t size, uint8_t fill) {
  Bytes bytes(size + 8, fill);
  std::copy(text.begin(), text.end(), bytes.begin() + 4);
  return bytes;
}

TEST(StrAccessor, ReadsPrintableRunPaddedToWidth) {
  CAccessorStr<16> str;
  // The explicit length 9 keeps the NUL and the letters behind it, which would otherwise be cut
  // off when the string is made.
  Bytes image = Field(std::string("Piano\0xyz", 9), 16, 'Q');
  EXPECT_EQ(str.GetString(image.data(), 4), MakeValueText("Piano           "));
  image = Field("", 24, 0);
  CAccessorStr<24> str24;
  EXPECT_EQ(str24.GetString(image.data(), 4), MakeValueText(std::string(24, ' ')));
  // A byte outside printable ASCII ends the run just as a NUL does. The literal is split so that
  // the hex escape does not take in the c.
  image = Field("Ab\x80" "cd", 24, 'x');
  EXPECT_EQ(str24.GetString(image.data(), 4), MakeValueText("Ab" + std::string(22, ' ')));
  // 19 characters spill 3 bytes past the 16-byte field, and the read must stop at the field's end.
  image = Field("0123456789abcdefXYZ", 16, 'x');
  EXPECT_EQ(ValueTextLong(str.GetString(image.data(), 4)), "0123456789abcdef");
}

TEST(StrAccessor, WritesCutAndBlankPadded) {
  CAccessorStr<16> str;
  Bytes image(24, 0xEE);
  // SetString returns the text as stored, here cut to 16 characters, not the text it was given.
  const std::string stored = str.SetString(image.data(), 4, "A twenty char text!!");
  EXPECT_EQ(stored, MakeValueText("A twenty char te"));
  EXPECT_EQ(std::string(image.begin() + 4, image.begin() + 20), "A twenty char te");
  EXPECT_EQ(image[20], 0xEE);
  // A shorter text must blank out the rest, or the tail of the earlier one would still be read.
  str.SetString(image.data(), 4, "Hi");
  EXPECT_EQ(std::string(image.begin() + 4, image.begin() + 20), "Hi              ");
  EXPECT_EQ(image[3], 0xEE);
}

TEST(StrVZAccessor, PlainTextNulPaddedAndEmptyWritesNothing) {
  CAccessorStrVZ<32> str;
  Bytes image(40, 0x41);
  // An empty text means no write at all, so the old bytes stay.
  EXPECT_EQ(str.SetString(image.data(), 4, ""), "");
  EXPECT_EQ(image, Bytes(40, 0x41));
  EXPECT_EQ(str.SetString(image.data(), 4, "Hi"), "Hi");
  EXPECT_EQ(image[4], 'H');
  EXPECT_EQ(image[5], 'i');
  for (int i = 6; i < 36; ++i) EXPECT_EQ(image[i], 0) << i;
  EXPECT_EQ(image[36], 0x41);
  EXPECT_EQ(str.GetString(image.data(), 4), "Hi");
  image[6] = ' ';
  image[8] = 0xC3;  // any byte is part of the text
  // Padding is stripped from the end alone: the blank and the NUL inside stay because 0xC3 follows
  // them.
  EXPECT_EQ(str.GetString(image.data(), 4), std::string("Hi \0\xC3", 5));
  std::fill(image.begin() + 4, image.begin() + 36, ' ');
  EXPECT_EQ(str.GetString(image.data(), 4), "");
}

TEST(StrVAccessor, BlankPaddedDualTextAndNulEndsIt) {
  CAccessorStrV<256> str;
  Bytes image(264, 'z');
  EXPECT_EQ(str.SetString(image.data(), 4, ""), MakeValueText(""));
  EXPECT_EQ(image[4], 'z');
  EXPECT_EQ(str.SetString(image.data(), 4, "/home/u/a.p2"), MakeValueText("/home/u/a.p2"));
  // The path has 12 characters in bytes 4 to 15, so blanks run from 16 to 259, the field's last
  // byte.
  EXPECT_EQ(image[16], ' ');
  EXPECT_EQ(image[259], ' ');
  EXPECT_EQ(image[260], 'z');
  EXPECT_EQ(str.GetString(image.data(), 4), MakeValueText("/home/u/a.p2"));
  image[6] = 0;
  EXPECT_EQ(str.GetString(image.data(), 4), MakeValueText("/h"));
  const std::string longText(300, 'k');
  EXPECT_EQ(str.SetString(image.data(), 4, longText.c_str()), MakeValueText(std::string(256, 'k')));
  EXPECT_EQ(image[260], 'z');
}

// String accessors keep no state of their own, so one object per type serves rows that differ in
// offset, bits or rule.
TEST(StringAccessors, OneSharedObjectPerTypeAndNullBlocks) {
  for (int32_t type : {1, 35, 36, 37}) {
    IAccessor* a = CreateAccessor(0, kParamString, type, 0, 0, "");
    ASSERT_NE(dynamic_cast<IAccessorS*>(a), nullptr) << type;
    EXPECT_EQ(a, CreateAccessor(3, kParamString, type, 1, 2, "x")) << type;
    // With a null block there is nothing to store into, but the text still comes back. The first
    // three characters are compared because some types pad the result.
    EXPECT_EQ(ValueTextLong(dynamic_cast<IAccessorS*>(a)->SetString(nullptr, 0, "abc")).substr(0, 3), "abc");
  }
  // Reading a null block gives what a blank field would: full width for the fixed type, empty for
  // the trimmed one.
  EXPECT_EQ(CAccessorStr<16>().GetString(nullptr, 0), MakeValueText(std::string(16, ' ')));
  EXPECT_EQ(CAccessorStrV<256>().GetString(nullptr, 0), MakeValueText(""));
}

}  // namespace
