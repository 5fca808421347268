// Effect types: compressors, limiters and gates.
#include "model/effects/EffectFamilies.h"
#include "model/effects/EffectLabelLists.h"
#include "model/effects/EffectValues.h"

namespace fx {
namespace {

// 1 Stereo Compressor
const FxRow kStereoCompressor[] = {
    Frame(),
    {.id = 0, .name = "Envelope Select", .at = W8(3, 5, 5), .as = &kEnvelopeMixOrEach},
    Frame(),
    {.id = 1, .name = "Sensitivity", .at = W16(3, 6, 12), .as = &kSensitivity, .def = 1},
    Frame(),
    {.id = 2, .name = "Attack", .at = W16(4, 5, 11), .as = &kTime, .def = 50},
    Frame(),
    Caption("Pre EQ"),
    {.id = 3, .name = "EQ Trim", .at = W16(2, 6, 12), .as = &kLevel, .def = 100},
    Frame(),
    {.id = 12, .name = "Pre LEQ Fc", .at = W8(9, 5, 5), .as = &kLowShelfFreq},
    {.id = 4, .name = "Pre LEQ Gain", .at = W16(5, 4, 9), .as = &kGainDb},
    Frame(),
    {.id = 13, .name = "Pre HEQ Fc", .at = W8(9, 6, 6), .as = &kHighShelfFreq},
    {.id = 5, .name = "Pre HEQ Gain", .at = W8(6, 2, 7), .as = &kGainDb},
    NextColumn(),
    Blank(),
    Frame(),
    Caption("Output"),
    {.id = 6, .name = "Output Level", .at = W8(7, 0, 6), .as = &kLevel, .def = 35},
    {.id = 7, .name = "Source", .at = W16(7, 7, 12), .as = &kModSource},
    {.id = 8, .name = "Amount", .at = W16(8, 5, 12), .as = &kAmount},
    Blank(),
    Frame(),
    {.id = 9, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 100},
    {.id = 10, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 11, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 2 Red Comp
const FxRow kRedComp[] = {
    Frame(),
    {.id = 0, .name = "Sensitivity", .at = W16(2, 6, 12), .as = &kSensitivity, .def = 50},
    Frame(),
    {.id = 1, .name = "Attack", .at = W16(3, 5, 11), .as = &kTime, .def = 20},
    Frame(),
    {.id = 2, .name = "Level", .at = W16(4, 4, 10), .as = &kLevel, .def = 50},
    NextColumn(),
    Blank(),
    Frame(),
    {.id = 3, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 100},
    {.id = 4, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 5, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 3 Stereo Limiter
const FxRow kStereoLimiter[] = {
    Frame(),
    Caption("Envelope"),
    {.id = 16, .name = "Envelope Source", .at = W16(11, 7, 8), .as = &kControlInput},
    Frame(),
    {.id = 17, .name = "FX Control Trim", .at = W8(12, 1, 7), .as = &kLevel, .def = 100},
    Frame(),
    {.id = 0, .name = "Envelope Select", .at = W8(2, 6, 7), .as = &kLimiterEnvelope},
    Frame(),
    {.id = 1, .name = "Ratio", .at = W16(3, 0, 8), .as = &kRatio, .def = 40},
    Frame(),
    {.id = 2, .name = "Threshold", .at = W8(4, 1, 7), .as = &kThreshold, .def = -10},
    Frame(),
    {.id = 3, .name = "Attack", .at = W8(5, 0, 6), .as = &kTime, .def = 20},
    Frame(),
    {.id = 4, .name = "Release", .at = W16(5, 7, 13), .as = &kTime, .def = 50},
    NextColumn(),
    Blank(),
    Frame(),
    Caption("Output"),
    {.id = 5, .name = "Gain Adjust", .at = W16(6, 6, 12), .as = &kGainAdjust},
    {.id = 6, .name = "Source", .at = W16(7, 5, 10), .as = &kModSource},
    {.id = 7, .name = "Amount", .at = W16(8, 3, 10), .as = &kAmount},
    Frame(),
    Caption("PEQ"),
    {.id = 8, .name = "PEQ Insert", .at = W8(0, 0, 0), .as = &kOffOn},
    Frame(),
    {.id = 9, .name = "Trigger Monitor", .at = W8(9, 3, 3), .as = &kOffOn},
    Frame(),
    {.id = 10, .name = "PEQ Cutoff", .at = W16(9, 4, 9), .as = &kFrequency, .def = 32},
    {.id = 11, .name = "Q", .at = W16(10, 2, 8), .as = &kQ, .def = 10},
    {.id = 12, .name = "Gain", .at = W8(11, 1, 6), .as = &kGainDb},
    NextColumn(),
    Blank(),
    Frame(),
    {.id = 13, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 100},
    {.id = 14, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 15, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 4 Multiband Limiter, also 121 Stereo Multiband Limiter
const FxRow kMultibandLimiter[] = {
    Frame(),
    {.id = 0, .name = "Ratio", .at = W16(2, 6, 14), .as = &kRatio, .def = 40},
    Frame(),
    {.id = 1, .name = "Threshold", .at = W16(3, 7, 13), .as = &kThreshold, .def = -10},
    Frame(),
    {.id = 2, .name = "Attack", .at = W16(4, 6, 12), .as = &kTime, .def = 20},
    Frame(),
    {.id = 3, .name = "Release", .at = W16(5, 5, 11), .as = &kTime, .def = 50},
    Frame(),
    Caption("Band Gain"),
    {.id = 4, .name = "Low", .at = W16(6, 4, 9), .as = &kGainDb},
    Frame(),
    {.id = 5, .name = "Mid", .at = W8(7, 2, 7), .as = &kGainDb},
    Frame(),
    {.id = 6, .name = "High", .at = W8(8, 0, 5), .as = &kGainDb},
    NextColumn(),
    Blank(),
    Frame(),
    Caption("Output"),
    {.id = 7, .name = "Gain Adjust", .at = W16(8, 6, 12), .as = &kGainAdjust},
    {.id = 8, .name = "Source", .at = W16(9, 5, 10), .as = &kModSource},
    {.id = 9, .name = "Amount", .at = W16(10, 3, 10), .as = &kAmount},
    Blank(),
    Frame(),
    {.id = 10, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 100},
    {.id = 11, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 12, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 5 Stereo Mastering Limiter
const FxRow kStereoMasteringLimiter[] = {
    Frame(),
    {.id = 3, .name = "Threshold", .at = W16(2, 6, 12), .as = &kThreshold, .def = -10},
    Frame(),
    {.id = 4, .name = "Out Ceiling", .at = W16(3, 5, 12), .as = &kOutCeiling},
    Frame(),
    {.id = 5, .name = "Release", .at = W16(4, 5, 11), .as = &kTime, .def = 50},
    NextColumn(),
    Blank(),
    Frame(),
    {.id = 0, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 100},
    {.id = 1, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 2, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 6 Stereo Gate
const FxRow kStereoGate[] = {
    Frame(),
    Caption("Envelope"),
    {.id = 10, .name = "Envelope Source", .at = W8(6, 3, 5), .as = &kGateEnvelopeSource},
    Frame(),
    {.id = 11, .name = "FX Control Trim", .at = W16(6, 6, 12), .as = &kLevel, .def = 100},
    Frame(),
    {.id = 0, .name = "Envelope Select", .at = W8(2, 6, 7), .as = &kGateEnvelope},
    Frame(),
    Caption("Gate"),
    {.id = 1, .name = "Source", .at = W8(3, 0, 5), .as = &kModSource},
    Frame(),
    {.id = 3, .name = "Threshold", .at = W16(3, 6, 12), .as = &kThreshold, .def = -10},
    Frame(),
    {.id = 2, .name = "Polarity", .at = W8(0, 0, 0), .as = &kPolarity},
    Frame(),
    {.id = 4, .name = "Attack", .at = W16(4, 5, 11), .as = &kTime, .def = 20},
    Frame(),
    {.id = 5, .name = "Release", .at = W16(5, 4, 10), .as = &kTime, .def = 50},
    NextColumn(),
    Blank(),
    Frame(),
    Caption("PEQ"),
    {.id = 12, .name = "PEQ Insert", .at = W8(7, 5, 5), .as = &kOffOn},
    Frame(),
    {.id = 13, .name = "Trigger Monitor", .at = W8(7, 6, 6), .as = &kOffOn},
    Frame(),
    {.id = 14, .name = "PEQ Cutoff", .at = W16(7, 7, 12), .as = &kFrequency, .def = 32},
    {.id = 15, .name = "Q", .at = W16(8, 5, 11), .as = &kQ, .def = 10},
    {.id = 16, .name = "Gain", .at = W16(9, 4, 9), .as = &kGainDb},
    Blank(),
    Frame(),
    {.id = 7, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 100},
    {.id = 8, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 9, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// Types 4 and 121 point at the same rows, so an edit to kMultibandLimiter changes both effects. In
// the rows, W8 and W16 take a byte, then a first and last bit counted from that byte's low end; a
// last bit above 7 runs into the next byte. Sensitivity of kStereoCompressor, W16(3, 6, 12), takes
// bits 6 and 7 of byte 3 and bits 0 to 4 of byte 4, and Attack follows at bit 5 of byte 4. A new
// field must not overlap such neighbours. The id belongs to the field, not to its place on the
// page: id 12 stands between 3 and 4.
const FxType kTypes[] = {
    {.type = 1, .title = "Stereo Compressor", .rows = kStereoCompressor},
    {.type = 2, .title = "Red Comp", .rows = kRedComp},
    {.type = 3, .title = "Stereo Limiter", .rows = kStereoLimiter},
    {.type = 4, .title = "Multiband Limiter", .rows = kMultibandLimiter},
    {.type = 5, .title = "Stereo Mastering Limiter", .rows = kStereoMasteringLimiter},
    {.type = 6, .title = "Stereo Gate", .rows = kStereoGate},
    {.type = 121, .title = "Stereo Multiband Limiter", .rows = kMultibandLimiter},
};

}  // namespace

// Returns a view, not a copy; kTypes has static storage, so the span stays usable after the call.
// Entries come in array order, so a new type goes in at its number to keep the list sorted.
// Wet/Dry, its Source and its Amount sit at the same bits in all six row arrays: byte 0 bits 1 to
// 7, byte 1 bits 0 to 5, then byte 1 bit 6 through byte 2 bit 5. Their ids differ, though: 9 to 11
// in the compressor, 0 to 2 in the mastering limiter, so code must not find them by a common id.
std::span<const FxType> DynamicsEffects() { return kTypes; }

}  // namespace fx
