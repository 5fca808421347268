// Continuous rules: ranges, labels, formats and expressions, and typed text read back.
#include <gtest/gtest.h>

#include <string>

#include "model/StringConverterCont.h"
#include "model/TableBuilder.h"
#include "model/ValueText.h"

namespace {

using namespace std::string_literals;
using rule::Line;
using rule::Lines;

// Builds continuous converters from rule texts and checks them in both directions. Each fixture
// pairs a row's raw range with a rule, and the case tables point at the fixtures, so one rule
// serves display, typed input and the round trip. A rule line gives a raw range, an optional
// display range, and either a label or a format with its expressions. Raw values are scaled
// linearly into the display range before formatting, and typed numbers take the opposite way.
struct RuleFixture {
  int32_t rowMin, rowMax;
  std::string text;
  // Takes a pointer because the round-trip suite's parameter is one; without this overload a
  // failure would show an address instead of the rule.
  friend void PrintTo(const RuleFixture* f, std::ostream* os) { *os << testing::PrintToString(f->text); }
};

const RuleFixture kChannel{0, 16, Lines({Line({"0~15", "1~16", "%.0f,v"}), Line({"16", "Global Channel"})})};
// 72 raw steps cover 360 units, so one step is 5: raw 1 shows as +005, and typing +5 gives 1.
const RuleFixture kPan{-36, 37, Lines({Line({"-36~36", "-180~180", "%+04.0f,v"}), Line({"37", "RND"})})};
const RuleFixture kWetDry{0, 100, Lines({Line({"0", "Dry"}), Line({"1~99", "%2.0f:%2.0f,v,100-v"}),
                                          Line({"100", "Wet"})})};
const RuleFixture kBpm{3999, 30000, Lines({Line({"3999", "MIDI"}), Line({"4000~30000", "40~300", "%.02f,v"})})};
// The bar splits a label into its long and short form. The last line has no raw range and serves
// the values that the two labels leave over.
const RuleFixture kCurve{0, 20, Lines({Line({"0", "0 (Linear)|0L"}), Line({"10", "10 (Exp/Log)|10E"}), "%.0f,v"})};
const RuleFixture kPattern{0, 1028, Lines({Line({"0~4", "0~4", "P%.0f,v"}),
                                           Line({"5~1028", "0~1023", "U%03.0f(INT),v"})})};

// Rules whose lines show a number between literal texts.
const RuleFixture kKnobPan{0, 127, Lines({Line({"0~63", "L%03.0f,v"}), Line({"64", "C064"}),
                                          Line({"65~127", "R%03.0f,v"})})};
// The display range may run downwards: raw 1 shows as L63 and raw 63 as L01.
const RuleFixture kPanRnd{0, 127, Lines({Line({"0", "RND"}), Line({"1~63", "63~1", "L%02.0f,v"}),
                                         Line({"64", "C"}), Line({"65~127", "1~63", "R%02.0f,v"})})};
const RuleFixture kController{0, 127, Line({"0~127", "CC#%03.0f,v"})};
const RuleFixture kOctave{0, 3, Line({"0~3", "1~4", "%.0foct,v"})};
const RuleFixture kGate{0, 101, Lines({Line({"0~100", "%03.0f%%,v"}), Line({"101", "Step"})})};
// Two lines share the prefix U, so typed text is told apart by the suffix or by the number:
// U005(USER) is below that line's 1024 and gives its first value, 1029.
const RuleFixture kArpPattern{0, 1156, Lines({Line({"0~4", "0~4", "P%.0f,v"}),
                                              Line({"5~1028", "0~1023", "U%03.0f(INT),v"}),
                                              Line({"1029~1156", "1024~1151", "U%03.0f(USER),v"})})};

CStringConverterCont Make(const RuleFixture& f) { return CStringConverterCont(f.rowMin, f.rowMax, f.text); }

struct ShowCase {
  const RuleFixture* rule;
  int32_t value;
  // Long form, null character, short form, null character. The literals need the s suffix, or the
  // string would end at the first null.
  std::string expected;  // a dual text
  friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << testing::PrintToString(c.rule->text) << " " << c.value; }
};

class ContShows : public testing::TestWithParam<ShowCase> {};

TEST_P(ContShows, ValueText) {
  const ShowCase& c = GetParam();
  EXPECT_EQ(Make(*c.rule).ValueToText(c.value), c.expected) << c.rule->text << " value " << c.value;
}

// In "1\0001\0" the escape \000 takes three octal digits, so the following 1 is text. Values that
// no line covers, such as 20 and -1 for kChannel, show as plain numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContShows,
    testing::Values(ShowCase{&kChannel, 0, "1\0001\0"s}, ShowCase{&kChannel, 15, "16\00016\0"s},
                    ShowCase{&kChannel, 16, "Global Channel\0Global Channel\0"s},
                    ShowCase{&kChannel, 20, "20\00020\0"s}, ShowCase{&kChannel, -1, "-1\0-1\0"s},
                    ShowCase{&kPan, 1, "+005\0+005\0"s}, ShowCase{&kPan, -36, "-180\0-180\0"s},
                    ShowCase{&kPan, 37, "RND\0RND\0"s}, ShowCase{&kWetDry, 30, "30:70\00030:70\0"s},
                    ShowCase{&kWetDry, 0, "Dry\0Dry\0"s}, ShowCase{&kWetDry, 100, "Wet\0Wet\0"s},
                    ShowCase{&kBpm, 12000, "120.00\000120.00\0"s},
                    ShowCase{&kBpm, 3999, "MIDI\0MIDI\0"s},
                    ShowCase{&kCurve, 0, "0 (Linear)\0" "0L\0"s}, ShowCase{&kCurve, 5, "5\0005\0"s},
                    ShowCase{&kCurve, 10, "10 (Exp/Log)\00010E\0"s},
                    ShowCase{&kPattern, 5, "U000(INT)\0U000(INT)\0"s},
                    ShowCase{&kPattern, 1028, "U1023(INT)\0U1023(INT)\0"s},
                    ShowCase{&kPattern, 2, "P2\0P2\0"s}));

TEST(ContShows, EmptyTextWithoutDisplayRangeOrExpression) {
  // The display range 5~5 has no width, so the covered values 0 to 3 give an empty text, while 4
  // lies outside the line and shows as a plain number.
  CStringConverterCont flat(0, 10, Line({"0~3", "5~5", "%.0f,v"}));
  for (int32_t v = 0; v <= 3; ++v) EXPECT_EQ(flat.ValueToText(v), "\0\0"s);
  EXPECT_EQ(flat.ValueToText(4), "4\0004\0"s);
  EXPECT_EQ(CStringConverterCont(0, 10, Line({"0~10", "%.0f"})).ValueToText(3), "\0\0"s);
  EXPECT_EQ(CStringConverterCont(0, 10, "\n").ValueToText(3), "\0\0"s);  // an empty line
}

TEST(ContShows, FailedExpressionFormatsAsZero) {
  // The space after v makes the expression fail and its value count as 0; a space before v, as in
  // the next check, does no harm.
  EXPECT_EQ(CStringConverterCont(0, 10, "%.0f,v ").ValueToText(5), "0\0000\0"s);
  EXPECT_EQ(CStringConverterCont(0, 10, "%.0f, v").ValueToText(5), "5\0005\0"s);
  // Each expression fails on its own: the first still gives 5 and only the second becomes 0.
  EXPECT_EQ(CStringConverterCont(0, 10, "%.0f:%.0f,v,v+").ValueToText(5), "5:0\0" "5:0\0"s);
}

TEST(ContShows, UnsafeFormatIsNeverPrinted) {
  // A format with conversions other than the numeric ones comes out as literal text and is not
  // passed any argument.
  EXPECT_EQ(ValueTextLong(CStringConverterCont(0, 10, "%s%n,v").ValueToText(5)), "%s%n");
  // The valid conversion is carried out and the lone percent sign after it is kept.
  EXPECT_EQ(ValueTextLong(CStringConverterCont(0, 10, "%+04.0f%,v").ValueToText(10)), "+010%");
}

TEST(ContShows, WideRangesUseTheRawValueInDoublePrecision) {
  // 16777217 has no float of its own: single precision would show 16777216.
  CStringConverterCont wide(0, 0, Line({"-20000000~20000000", "0~1", "%.0f,v"}));
  // The display range 0~1 is ignored for so wide a raw range; scaling into it would show 1 here.
  EXPECT_EQ(ValueTextLong(wide.ValueToText(16777217)), "16777217");
  EXPECT_EQ(wide.TextToValue("16777217"), 16777217);
  EXPECT_EQ(wide.TextToValue("-2.5"), -3);  // half away from zero
  EXPECT_EQ(wide.TextToValue("1e30"), 1);   // no record accepts it: strtol reads "1"
}

TEST(ContRange, WidensButNeverNarrowsTheRowsRange) {
  // The result spans the row's range and the rule's: 0 to 10 joined with -5 to 20 gives -5 to 20.
  // In the next check the rule's 0 to 10 lies inside the row's range and changes nothing.
  EXPECT_EQ(CStringConverterCont(0, 10, "-5~20\t%.0f,v").GetRange(), (CValueRange{-5, 20}));
  EXPECT_EQ(CStringConverterCont(0, 100, "0~10\t%.0f,v").GetRange(), (CValueRange{0, 100}));
  EXPECT_EQ(CStringConverterCont(3, 7, "").GetRange(), (CValueRange{3, 7}));
  // Raw fields accept hexadecimal numbers: 0x10 extends the range to 16.
  EXPECT_EQ(CStringConverterCont(0, 1, "0x10\tX").GetRange(), (CValueRange{0, 16}));
  // A raw field with no number keeps the row's range.
  EXPECT_EQ(CStringConverterCont(2, 9, "~\t0~1\t%.1f,v").Records()[0].rawLow, 2);
}

struct TypedCase {
  const RuleFixture* rule;
  const char* text;
  int32_t expected;
  friend void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.rule->text) << " \"" << c.text << '"';
  }
};

class ContReads : public testing::TestWithParam<TypedCase> {};

TEST_P(ContReads, TypedText) {
  const TypedCase& c = GetParam();
  EXPECT_EQ(Make(*c.rule).TextToValue(c.text), c.expected) << c.rule->text << " text " << c.text;
}

// Labels match by prefix and without regard to case, so "glob" finds Global Channel. Numbers are
// scaled back and rounded to the nearest raw value: 40.005 is raw 4000.5 and gives 4001, and
// -182.4 is -36.48 and gives -36. A number that no line accepts is returned unclamped, as with 25
// for kCurve, whose row ends at 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContReads,
    testing::Values(TypedCase{&kChannel, "5", 4}, TypedCase{&kChannel, "16", 15},
                    TypedCase{&kChannel, "glob", 16}, TypedCase{&kChannel, "GLOBAL CHANNEL", 16},
                    TypedCase{&kChannel, "0x20", 32},  // no record: strtol, no range check
                    TypedCase{&kPan, "rnd", 37}, TypedCase{&kPan, "+5", 1},
                    TypedCase{&kPan, "-180", -36}, TypedCase{&kPan, "-182.4", -36},
                    TypedCase{&kWetDry, "", 0}, TypedCase{&kWetDry, "30:70", 30},
                    TypedCase{&kWetDry, "wet", 100}, TypedCase{&kBpm, "120", 12000},
                    TypedCase{&kBpm, "m", 3999}, TypedCase{&kBpm, "40.005", 4001},
                    // Typed numbers win over labels that they only prefix.
                    TypedCase{&kCurve, "1", 1}, TypedCase{&kCurve, "1 ", 1},
                    TypedCase{&kCurve, "10", 10}, TypedCase{&kCurve, "0", 0},
                    TypedCase{&kCurve, "10 (e", 10}, TypedCase{&kCurve, "0 (lin", 0},
                    TypedCase{&kCurve, "0 (Linear)", 0}, TypedCase{&kCurve, "25", 25},
                    TypedCase{&kPattern, "3", 3}, TypedCase{&kPattern, "U000(INT)", 5}));

// Typed text in the form a line shows reads as that line's value; a number beyond the line's
// range gives the nearest value it shows. Plain numbers keep their reading.
INSTANTIATE_TEST_SUITE_P(
    Affixes, ContReads,
    testing::Values(TypedCase{&kKnobPan, "R100", 100}, TypedCase{&kKnobPan, "r100", 100},
                    TypedCase{&kKnobPan, "L010", 10}, TypedCase{&kKnobPan, "R010", 65},
                    TypedCase{&kKnobPan, "L100", 63}, TypedCase{&kKnobPan, "C064", 64},
                    TypedCase{&kKnobPan, "100", 100}, TypedCase{&kKnobPan, " R 100 ", 100},
                    TypedCase{&kPanRnd, "R10", 74}, TypedCase{&kPanRnd, "L63", 1},
                    TypedCase{&kPanRnd, "rnd", 0}, TypedCase{&kPanRnd, "R", 0},
                    TypedCase{&kController, "CC#012", 12}, TypedCase{&kController, "cc#12", 12},
                    TypedCase{&kController, "12", 12}, TypedCase{&kOctave, "3oct", 2},
                    TypedCase{&kOctave, "3", 2}, TypedCase{&kGate, "050%", 50},
                    TypedCase{&kArpPattern, "P3", 3}, TypedCase{&kArpPattern, "U005(INT)", 10},
                    TypedCase{&kArpPattern, "U005", 10}, TypedCase{&kArpPattern, "U1100", 1105},
                    TypedCase{&kArpPattern, "U1100(USER)", 1105},
                    TypedCase{&kArpPattern, "U005(USER)", 1029},
                    TypedCase{&kArpPattern, "005(user)", 1029}, TypedCase{&kArpPattern, "Unan", 0}));

TEST(ContReads, NullTextAndNumbersThatAreNoInt) {
  CStringConverterCont conv(0, 10, "0~10\t0~1\t%.1f,v");
  EXPECT_EQ(conv.TextToValue(nullptr), 0);
  EXPECT_EQ(conv.TextToValue("nan"), 0);
  EXPECT_EQ(conv.TextToValue("inf"), 0);
  EXPECT_EQ(conv.TextToValue("1e39"), 1);  // not accepted; strtol reads "1"
  // A missing leading zero is accepted: 0.5 of the display range 0 to 1 is raw 5.
  EXPECT_EQ(conv.TextToValue(".5"), 5);
}

class ContRoundTrip : public testing::TestWithParam<const RuleFixture*> {};

// Holds only for rules that show a different long text for each value; a format that rounds two
// neighbours to the same text cannot pass.
TEST_P(ContRoundTrip, EveryValueReadsBackFromItsText) {
  const CStringConverterCont conv = Make(*GetParam());
  // The converter's range rather than the fixture's, so values that the rule adds to the row are
  // covered as well.
  const CValueRange range = conv.GetRange();
  for (int32_t v = range.minimum; v <= range.maximum; ++v) {
    const std::string text(ValueTextLong(conv.ValueToText(v)));
    // Stops at the first mismatch; kBpm alone has 26002 values and would otherwise flood the log.
    ASSERT_EQ(conv.TextToValue(text.c_str()), v) << GetParam()->text << " text " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, ContRoundTrip,
                         testing::Values(&kChannel, &kPan, &kWetDry, &kBpm, &kCurve, &kPattern,
                                         &kKnobPan, &kPanRnd, &kController, &kOctave, &kGate,
                                         &kArpPattern));

}  // namespace
