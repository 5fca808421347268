#include "model/effects/EffectValues.h"

namespace fx {

const ValueKind kWetDry{
    .kind = kParamNumber, .minimum = 0, .maximum = 100,
    .rule = "0\tDry\n"
            "1~99\t%2.0f:%2.0f,v,100-v\n"
            "100\tWet"};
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
const ValueKind kBpm{
    .kind = kParamNumber, .minimum = 3999, .maximum = 30000,
    .rule = "3999\tMIDI\n"
            "4000~30000\t40~300\t%.02f,v"};
const ValueKind kTimes16{
    .kind = kParamNumber, .minimum = 1, .maximum = 16, .rule = "%.0f,v"};
const ValueKind kTimes8{
    .kind = kParamNumber, .minimum = 1, .maximum = 8, .rule = "%.0f,v"};
const ValueKind kGainDb{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -30, .maximum = 30, .unit = "dB", .rule = "-30~30\t-15~15\t%+.1f,v"};
const ValueKind kGainAdjust{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -38, .maximum = 24, .unit = "dB", .rule = "%+.0f,v"};
const ValueKind kThreshold{
    .kind = kParamNumber, .isSigned = true, .minimum = -40, .maximum = 0, .unit = "dB", .rule = "%.0f,v"};
const ValueKind kOutCeiling{
    .kind = kParamNumber, .isSigned = true, .minimum = -120, .maximum = 0, .unit = "dB", .rule = "-120~0\t-12~0\t%.1f,v"};
const ValueKind kRatio{
    .kind = kParamNumber, .minimum = 10, .maximum = 501,
    .rule = "10~500\t1~50\t%.1f:1,v\n"
            "501\tInf:1"};
const ValueKind kQ{
    .kind = kParamNumber, .minimum = 5, .maximum = 100, .rule = "5~100\t0.5~10\t%.1f,v"};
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
const ValueKind kReverseTime{
    .kind = kParamNumber, .minimum = 20, .maximum = 139, .unit = "s", .rule = "20~139\t0.2~1.39\t%.2f,v"};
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
const ValueKind kDelayAdjust{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -250, .maximum = 250, .unit = "%", .rule = "-250~250\t-2.5~2.5\t%+.2f,v"};
const ValueKind kAcceleration{
    .kind = kParamNumber, .minimum = 1, .maximum = 15, .rule = "%.0f,v"};
const ValueKind kRotaryRatio{
    .kind = kParamNumber, .minimum = 50, .maximum = 200, .rule = "50~200\t0.5~2\t%.2f,v"};
const ValueKind kAmpKnob{
    .kind = kParamNumber, .minimum = 0, .maximum = 100, .rule = "0~100\t0~10\t%.1f,v"};
const ValueKind kPan{
    .kind = kParamNumberNarrow, .isSigned = true, .minimum = -50, .maximum = 50,
    .rule = "-50~-1\t-50~-1\tL%.0f,-v\n"
            "0\tC\n"
            "1~50\tR%.0f,v"};
const ValueKind kModSource{
    .kind = kParamEnumLong, .minimum = 0, .maximum = 37,
    .rule = "Off                    \n"
            "Gate1                  \n"
            "Gate1+Damper           \n"
            "Gate2                  \n"
            "Gate2+Damper           \n"
            "Note Number            \n"
            "Velocity               \n"
            "Exp Velocity           \n"
            "After Touch            \n"
            "Pitch Bend             \n"
            "Mod Wheel: #01         \n"
            "JS-Y: #02              \n"
            "Pedal: #04             \n"
            "FXControl1:#12         \n"
            "FXControl2:#13         \n"
            "Ribbon: #16            \n"
            "Value Slider:#18       \n"
            "KnobM1:#17             \n"
            "KnobM2:#19             \n"
            "KnobM3:#20             \n"
            "KnobM4:#21             \n"
            "KnobM1 [+]             \n"
            "KnobM2 [+]             \n"
            "KnobM3 [+]             \n"
            "KnobM4 [+]             \n"
            "Damper:#64             \n"
            "PortamentSW:#65        \n"
            "Sostenuto:#66          \n"
            "Soft: #67              \n"
            "SW 1: #80              \n"
            "SW 2: #81              \n"
            "FootSW:#82             \n"
            "MIDI CC#83             \n"
            "MIDI CC#85             \n"
            "MIDI CC#86             \n"
            "MIDI CC#87             \n"
            "MIDI CC#88             \n"
            "Tempo                  "};
const ValueKind kBaseNote{
    .kind = kParamEnum, .minimum = 0, .maximum = 9,
    .rule = "\x19\r (1/32)\n"
            "\x1A" "3\r (1/24)\n"
            "\x1A\r (1/16)\n"
            "\x1B" "3\r (1/12)\n"
            "\x1B\r (1/8)\n"
            "\x1C" "3\r (1/6)\n"
            "\x1C\r (1/4)\n"
            "\x1D" "3\r (1/3)\n"
            "\x1D\r (1/2)\n"
            "\x1E\r (1/1)"};
const ValueKind kStepBaseNote{
    .kind = kParamEnum, .minimum = 0, .maximum = 7,
    .rule = "\x19\r (1/32)\n"
            "\x1A" "3\r (1/24)\n"
            "\x1A\r (1/16)\n"
            "\x1B" "3\r (1/12)\n"
            "\x1B\r (1/8)\n"
            "\x1C" "3\r (1/6)\n"
            "\x1C\r (1/4)\n"
            "\x1D" "3\r (1/3)"};
const ValueKind kRhythm{
    .kind = kParamEnum, .minimum = 0, .maximum = 20,
    .rule = "\x1A\x18\x18\x18\n"
            "\x1A\x18\x1A\x18\n"
            "\x1A\x1A\x1A\x1A\n"
            "\x1A\x18\x1A\x1A\n"
            "\x1A\x1A\x18\x1A\n"
            "\x1A\x1A\x1A\x18\n"
            "\x1A\x18\x18\x1A\n"
            "\x18\x1A\x18\x1A\n"
            "\x18\x1A\x1A\x1A\n"
            "\x18\x18\x1A\x18\n"
            "\x18\x1A\x18\x18\n"
            "\x18\x18\x18\x1A\n"
            "\x1A\x1A\x18\x18\n"
            "\x18\x18\x1A\x1A\n"
            "\x18\x1A\x1A\x18\n"
            "\x1A\x18\x1A\x19\n"
            "\x1A\x19\x1A\x18\n"
            "\x19\x18\x19\x18\n"
            "\x1A\x18\x18\x19\n"
            "\x19\x1A\x19\x1A\n"
            "\x19\x19\x19\x19"};
}  // namespace fx
