/*
 * Defines the shared number formats and value lists that effect rows point to through FxRow::as. A
 * rule line made of a stored range, a shown range and a format, parted by tabs, scales the stored
 * number linearly before it is printed; a rule with just a format prints it unscaled. Several
 * lines split the range into segments with their own step and precision. The minimum and maximum
 * are in stored units, so they must agree with the ranges in the rule.
 */
#include "model/effects/EffectValues.h"

#include "model/SharedLists.h"

// The shared vocabulary gives the rules of the balance, tempo, modulation source and note
// length rows; the others belong to the effects.
namespace fx {

// The extern declarations in the header give these constants external linkage. Without that
// include, const objects at namespace scope would be private to this translation unit and rows
// elsewhere could not link to them.
const ValueKind kWetDry{
    .kind = kParamNumber, .minimum = 0, .maximum = 100, .rule = lists::kWetDryRule};
// Has the same contents as kBipolar and kFeedback; the separate objects let one use change without
// touching the others.
const ValueKind kAmount{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -100, .maximum = 100, .rule = "%+.0f,v"};
const ValueKind kBipolar{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -100, .maximum = 100, .rule = "%+.0f,v"};
const ValueKind kFeedback{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -100, .maximum = 100, .rule = "%+.0f,v"};
const ValueKind kLevel{
    .kind = kParamNumber, .minimum = 0, .maximum = 100, .rule = "%.0f,v"};
const ValueKind kLevel50{
    .kind = kParamNumber, .minimum = 0, .maximum = 50, .rule = "%.0f,v"};
const ValueKind kPercent{
    .kind = kParamNumber, .minimum = 0, .maximum = 100, .unit = "%", .rule = "%.0f,v"};
const ValueKind kDamp{
    .kind = kParamNumber, .minimum = 0, .maximum = 100, .unit = "%", .rule = "%.0f,v"};
const ValueKind kTime{
    .kind = kParamNumber, .minimum = 1, .maximum = 100, .rule = "%.0f,v"};
const ValueKind kSensitivity{
    .kind = kParamNumber, .minimum = 1, .maximum = 100, .rule = "%.0f,v"};
const ValueKind kSpeed{
    .kind = kParamNumber, .minimum = 1, .maximum = 100, .rule = "%.0f,v"};
// The minimum sits one below 4000, the lowest real tempo of 40.00, to make room for the "follow"
// setting. A stored 12000 means 120.00 beats per minute.
const ValueKind kBpm{
    .kind = kParamNumber, .minimum = 3999, .maximum = 30000, .rule = lists::kBpmRule};
const ValueKind kTimes16{
    .kind = kParamNumber, .minimum = 1, .maximum = 16, .rule = "%.0f,v"};
const ValueKind kTimes8{
    .kind = kParamNumber, .minimum = 1, .maximum = 8, .rule = "%.0f,v"};
// Stored in half decibels: 7 shows as +3.5 and -30 as -15.0.
const ValueKind kGainDb{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -30, .maximum = 30, .unit = "dB", .rule = "-30~30\t-15~15\t%+.1f,v"};
const ValueKind kGainAdjust{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -38, .maximum = 24, .unit = "dB", .rule = "%+.0f,v"};
// Although the range has no positive part, isSigned is needed: it selects the signed accessor.
// Read as unsigned, -40 in an 8-bit field (0xD8) would come out as 216.
const ValueKind kThreshold{
    .kind = kParamNumber, .isSigned = true, .minimum = -40, .maximum = 0, .unit = "dB", .rule = "%.0f,v"};
const ValueKind kOutCeiling{
    .kind = kParamNumber, .isSigned = true, .minimum = -120, .maximum = 0, .unit = "dB", .rule = "-120~0\t-12~0\t%.1f,v"};
// Stored in tenths, so 25 shows as 2.5:1. The last position, 501, lies outside the scaled segment
// and has a fixed label.
const ValueKind kRatio{
    .kind = kParamNumber, .minimum = 10, .maximum = 501,
    .rule = "10~500\t1~50\t%.1f:1,v\n"
            "501\tInf:1"};
const ValueKind kQ{
    .kind = kParamNumber, .minimum = 5, .maximum = 100, .rule = "5~100\t0.5~10\t%.1f,v"};
// The steps widen from segment to segment: 10, 20, 50, 200 and 1000 Hz. Position 20 is one step
// into the third segment and shows 400; position 50 is three steps into the last and shows 7k,
// which the unit completes to kHz. The segments must meet without gaps, or a stored position would
// have no text.
const ValueKind kFrequency{
    .kind = kParamNumber, .minimum = 0, .maximum = 63, .unit = "Hz",
    .rule = "0~8\t20~100\t%.0f,v\n"
            "9~18\t120~300\t%.0f,v\n"
            "19~32\t350~1000\t%.0f,v\n"
            "33~46\t1.2~3.8\t%.1fk,v\n"
            "47~63\t4~20\t%.0fk,v"};
const ValueKind kLfoFrequency{
    .kind = kParamNumber, .minimum = 0, .maximum = 288, .unit = "Hz",
    .rule = "0~98\t0.02~1\t%.2f,v\n"
            "99~288\t1.1~20\t%.1f,v"};
// Stored in tenths of a kilohertz: 441 shows as 44.1k.
const ValueKind kSamplingFrequency{
    .kind = kParamNumber, .minimum = 10, .maximum = 480, .unit = "Hz", .rule = "10~480\t1~48\t%.1fk,v"};
const ValueKind kFixedFrequency{
    .kind = kParamNumber, .minimum = 0, .maximum = 1200, .unit = "Hz", .rule = "0~1200\t0~12000\t%.0f,v"};
const ValueKind kEmphasis{
    .kind = kParamNumber, .minimum = 1, .maximum = 70, .rule = "%.0f,v"};
const ValueKind kDelayLong{
    .kind = kParamNumber, .minimum = 0, .maximum = 2730, .unit = "ms", .rule = "%.0f,v"};
const ValueKind kDelay{
    .kind = kParamNumber, .minimum = 0, .maximum = 1360, .unit = "ms", .rule = "%.0f,v"};
const ValueKind kDelayShort{
    .kind = kParamNumber, .minimum = 0, .maximum = 1000, .unit = "ms", .rule = "%.0f,v"};
const ValueKind kModulationDelay{
    .kind = kParamNumber, .minimum = 0, .maximum = 500, .unit = "ms", .rule = "0~500\t0~50\t%.1f,v"};
const ValueKind kFlangerDelay{
    .kind = kParamNumber, .minimum = 0, .maximum = 150, .unit = "ms", .rule = "0~150\t0~15\t%.1f,v"};
const ValueKind kTapDelay{
    .kind = kParamNumber, .minimum = 0, .maximum = 2000, .unit = "ms", .rule = "0~2000\t0~200\t%.1f,v"};
const ValueKind kPreDelay{
    .kind = kParamNumber, .minimum = 0, .maximum = 200, .unit = "ms", .rule = "%.0f,v"};
const ValueKind kReflectionTime{
    .kind = kParamNumber, .minimum = 1, .maximum = 80, .unit = "ms", .rule = "1~80\t10~800\t%.0f,v"};
const ValueKind kReverbTime{
    .kind = kParamNumber, .minimum = 1, .maximum = 100, .unit = "sec", .rule = "1~100\t0.1~10\t%.1f,v"};
// Stored in hundredths of a second. For the auto reverse effect CFXSectionImpl lowers the maximum
// to 114 (1.14 s) while its recording mode is 1.
const ValueKind kReverseTime{
    .kind = kParamNumber, .minimum = 20, .maximum = 139, .unit = "s", .rule = "20~139\t0.2~1.39\t%.2f,v"};
// One stored step is 0.05 s, so 30 shows as 1.50.
const ValueKind kFadeDelay{
    .kind = kParamNumber, .minimum = 0, .maximum = 100, .unit = "s", .rule = "0~100\t0~5\t%.2f,v"};
const ValueKind kFadeRate{
    .kind = kParamNumber, .minimum = 1, .maximum = 20, .rule = "%.0f,v"};
const ValueKind kPhase{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -18, .maximum = 18, .unit = "deg", .rule = "-18~18\t-180~180\t%+.0f,v"};
const ValueKind kCents50{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -50, .maximum = 50, .unit = "cent", .rule = "%+.0f,v"};
const ValueKind kCents100{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -100, .maximum = 100, .unit = "cent", .rule = "%+.0f,v"};
const ValueKind kSemitones24{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -24, .maximum = 24, .unit = "1/2tone", .rule = "%+.0f,v"};
const ValueKind kSemitones48{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -48, .maximum = 48, .unit = "1/2tone", .rule = "%+.0f,v"};
const ValueKind kFormant{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -50, .maximum = 50, .rule = "%+.0f,v"};
const ValueKind kResolution{
    .kind = kParamNumber, .minimum = 4, .maximum = 24, .unit = "bit", .rule = "%.0f,v"};
// The stored number is in hundredths of a percent, the scale on which UpdateTimeOverFlags divides
// by 10000: 250 lengthens a delay by 2.5 %.
const ValueKind kDelayAdjust{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -250, .maximum = 250, .unit = "%", .rule = "-250~250\t-2.5~2.5\t%+.2f,v"};
const ValueKind kAcceleration{
    .kind = kParamNumber, .minimum = 1, .maximum = 15, .rule = "%.0f,v"};
const ValueKind kRotaryRatio{
    .kind = kParamNumber, .minimum = 50, .maximum = 200, .rule = "50~200\t0.5~2\t%.2f,v"};
const ValueKind kAmpKnob{
    .kind = kParamNumber, .minimum = 0, .maximum = 100, .rule = "0~100\t0~10\t%.1f,v"};
// The side letter replaces the sign: the left segment prints -v, so -20 reads L20 and 20 reads
// R20.
const ValueKind kPan{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -50, .maximum = 50,
    .rule = "-50~-1\t-50~-1\tL%.0f,-v\n"
            "0\tC\n"
            "1~50\tR%.0f,v"};
const ValueKind kModSource{
    .kind = kParamEnumLong, .minimum = 0, .maximum = 37, .rule = lists::ModulationSourceRule()};
// The position also indexes kBaseNoteDivisors in FXSection.cpp, so the order of the labels and of
// the divisors must stay the same.
const ValueKind kBaseNote{
    .kind = kParamEnum, .minimum = 0, .maximum = 9, .rule = lists::BaseNoteRule(lists::kBaseNoteCount)};
// The maximum is one less than the label count passed to the rule; change both together.
const ValueKind kStepBaseNote{
    .kind = kParamEnum, .minimum = 0, .maximum = 7, .rule = lists::BaseNoteRule(8)};
// The stored number is the position of a line, 0 to 20, so reordering lines would change the
// rhythm of existing data, and adding one means raising the maximum. Position 1 reads sixteenth,
// rest, sixteenth, rest. A hex escape takes in every hex digit after it, so a label with text
// behind a glyph would need a split literal.
const ValueKind kRhythm{
    .kind = kParamEnum, .minimum = 0, .maximum = 20,
    .rule = "\x1A\x1F\x1F\x1F\n"
            "\x1A\x1F\x1A\x1F\n"
            "\x1A\x1A\x1A\x1A\n"
            "\x1A\x1F\x1A\x1A\n"
            "\x1A\x1A\x1F\x1A\n"
            "\x1A\x1A\x1A\x1F\n"
            "\x1A\x1F\x1F\x1A\n"
            "\x1F\x1A\x1F\x1A\n"
            "\x1F\x1A\x1A\x1A\n"
            "\x1F\x1F\x1A\x1F\n"
            "\x1F\x1A\x1F\x1F\n"
            "\x1F\x1F\x1F\x1A\n"
            "\x1A\x1A\x1F\x1F\n"
            "\x1F\x1F\x1A\x1A\n"
            "\x1F\x1A\x1A\x1F\n"
            "\x1A\x1F\x1A\x19\n"
            "\x1A\x19\x1A\x1F\n"
            "\x19\x1F\x19\x1F\n"
            "\x1A\x1F\x1F\x19\n"
            "\x19\x1A\x19\x1A\n"
            "\x19\x19\x19\x19"};
}  // namespace fx
