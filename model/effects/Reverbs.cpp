// Effect types: reverbs and early reflections.
#include "model/effects/EffectFamilies.h"
#include "model/effects/EffectLabelLists.h"
#include "model/effects/EffectValues.h"

namespace fx {
namespace {

// 105 Reverb Hall, also 106 Reverb Plate
const FxRow kReverbHall[] = {
    Frame(),
    Caption("Pre EQ"),
    {.id = 4, .name = "Pre EQ Trim", .at = W16(5, 3, 9), .as = &kLevel, .def = 100},
    Frame(),
    {.id = 10, .name = "Pre LEQ Fc", .at = W8(0, 0, 0), .as = &kLowShelfFreq},
    {.id = 5, .name = "LEQ Gain", .at = W8(6, 2, 7), .as = &kGainDb},
    Frame(),
    {.id = 11, .name = "Pre HEQ Fc", .at = W8(7, 6, 6), .as = &kHighShelfFreq},
    {.id = 6, .name = "HEQ Gain", .at = W8(7, 0, 5), .as = &kGainDb},
    Frame(),
    Caption("Reverb"),
    {.id = 0, .name = "Reverb Time", .at = W16(2, 6, 12), .as = &kReverbTime, .def = 25},
    Frame(),
    {.id = 1, .name = "High Damp", .at = W16(3, 5, 11), .as = &kDamp, .def = 30},
    Frame(),
    {.id = 3, .name = "Delay Thru", .at = W16(4, 4, 10), .as = &kLevel, .def = 50},
    NextColumn(),
    Blank(),
    Frame(),
    {.id = 7, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 25},
    {.id = 8, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 9, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 107 Reverb Room, also 108 Reverb Bright Room
const FxRow kReverbRoom[] = {
    Frame(),
    Caption("Pre EQ"),
    {.id = 6, .name = "Pre EQ Trim", .at = W8(8, 1, 7), .as = &kLevel, .def = 100},
    Frame(),
    {.id = 12, .name = "Pre LEQ Fc", .at = W8(0, 0, 0), .as = &kLowShelfFreq},
    {.id = 7, .name = "LEQ Gain", .at = W8(9, 0, 5), .as = &kGainDb},
    Frame(),
    {.id = 13, .name = "Pre HEQ Fc", .at = W8(10, 4, 4), .as = &kHighShelfFreq},
    {.id = 8, .name = "HEQ Gain", .at = W16(9, 6, 11), .as = &kGainDb},
    NextColumn(),
    Blank(),
    Frame(),
    Caption("Reverb"),
    {.id = 0, .name = "Reverb Time", .at = W16(2, 6, 12), .as = &kReverbTime, .def = 25},
    Frame(),
    {.id = 1, .name = "High Damp", .at = W16(3, 5, 11), .as = &kDamp, .def = 30},
    Frame(),
    {.id = 2, .name = "Pre Delay", .at = W16(4, 4, 11), .as = &kPreDelay, .def = 40},
    Frame(),
    {.id = 3, .name = "Delay Thru", .at = W16(5, 4, 10), .as = &kLevel, .def = 50},
    Frame(),
    {.id = 4, .name = "ER Level", .at = W16(6, 3, 9), .as = &kLevel, .def = 50},
    Frame(),
    {.id = 5, .name = "Reverb Level", .at = W16(7, 2, 8), .as = &kLevel, .def = 50},
    Frame(),
    {.id = 9, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 25},
    {.id = 10, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 11, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 109 Reverb2 Spring, also 110 Reverb2 Hall, 111 Reverb2 Plate, 112 Reverb2 Room
const FxRow kReverb2Spring[] = {
    Frame(),
    Caption("Reverb"),
    {.id = 0, .name = "Time", .at = W16(2, 6, 12), .as = &kReverbTime, .def = 25},
    Frame(),
    {.id = 1, .name = "High Damp", .at = W16(3, 5, 11), .as = &kDamp, .def = 30},
    {.id = 2, .name = "Low Damp", .at = W16(4, 4, 10), .as = &kDamp},
    Frame(),
    {.id = 3, .name = "Pre Delay", .at = W16(5, 3, 10), .as = &kPreDelay, .def = 40},
    NextColumn(),
    Blank(),
    Frame(),
    {.id = 4, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 25},
    {.id = 5, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 6, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 113 Early Reflections
const FxRow kEarlyReflections[] = {
    Frame(),
    Caption("Pre EQ"),
    {.id = 3, .name = "Pre EQ Trim", .at = W16(4, 7, 13), .as = &kLevel, .def = 100},
    Frame(),
    {.id = 9, .name = "Pre LEQ Fc", .at = W8(0, 0, 0), .as = &kLowShelfFreq},
    {.id = 4, .name = "LEQ Gain", .at = W16(5, 6, 11), .as = &kGainDb},
    Frame(),
    {.id = 10, .name = "Pre HEQ Fc", .at = W8(7, 2, 2), .as = &kHighShelfFreq},
    {.id = 5, .name = "HEQ Gain", .at = W16(6, 4, 9), .as = &kGainDb},
    Frame(),
    Caption("Reflections"),
    {.id = 0, .name = "Type", .at = W8(2, 6, 7), .as = &kReflectionType},
    Frame(),
    {.id = 1, .name = "ER Time", .at = W8(3, 0, 6), .as = &kReflectionTime, .def = 30},
    Frame(),
    {.id = 2, .name = "Pre Delay", .at = W16(3, 7, 14), .as = &kPreDelay, .def = 40},
    NextColumn(),
    Blank(),
    Frame(),
    {.id = 6, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 25},
    {.id = 7, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 8, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// 134 Early Reflections
const FxRow kEarlyReflectionsDouble[] = {
    Frame(),
    Caption("Pre EQ"),
    {.id = 3, .name = "Pre EQ Trim", .at = W16(4, 7, 13), .as = &kLevel, .def = 100},
    Frame(),
    {.id = 9, .name = "Pre LEQ Fc", .at = W8(0, 0, 0), .as = &kLowShelfFreq},
    {.id = 4, .name = "LEQ Gain", .at = W16(5, 6, 11), .as = &kGainDb},
    Frame(),
    {.id = 10, .name = "Pre HEQ Fc", .at = W8(7, 2, 2), .as = &kHighShelfFreq},
    {.id = 5, .name = "HEQ Gain", .at = W16(6, 4, 9), .as = &kGainDb},
    Frame(),
    Caption("Reflections"),
    {.id = 0, .name = "Type", .at = W8(2, 6, 7), .as = &kReflectionType},
    Frame(),
    {.id = 1, .name = "ER Time", .at = W8(3, 0, 6), .as = &kReflectionTime, .def = 30},
    Frame(),
    {.id = 2, .name = "Pre Dly", .at = W16(3, 7, 14), .as = &kPreDelay, .def = 40},
    NextColumn(),
    Blank(),
    Frame(),
    {.id = 6, .name = "Wet/Dry", .at = W8(0, 1, 7), .as = &kWetDry, .def = 25},
    {.id = 7, .name = "Source", .at = W8(1, 0, 5), .as = &kModSource},
    {.id = 8, .name = "Amount", .at = W16(1, 6, 13), .as = &kAmount},
};

// An entry pairs a type number with a title and a row array, and several types name the same
// array: 105 and 106 use kReverbHall, 107 and 108 kReverbRoom, 109 to 112 kReverb2Spring. An edit
// to one of those arrays therefore changes each type that names it; a type that is to differ needs
// an array of its own, as 113 and 134 have. Those two differ only in the label of row id 2, "Pre
// Delay" against "Pre Dly", so other edits to one usually belong in both. The number is written
// out because position does not give it: 134 follows 113 directly.
const FxType kTypes[] = {
    {.type = 105, .title = "Reverb Hall", .rows = kReverbHall},
    {.type = 106, .title = "Reverb Plate", .rows = kReverbHall},
    {.type = 107, .title = "Reverb Room", .rows = kReverbRoom},
    {.type = 108, .title = "Reverb Bright Room", .rows = kReverbRoom},
    {.type = 109, .title = "Reverb2 Spring", .rows = kReverb2Spring},
    {.type = 110, .title = "Reverb2 Hall", .rows = kReverb2Spring},
    {.type = 111, .title = "Reverb2 Plate", .rows = kReverb2Spring},
    {.type = 112, .title = "Reverb2 Room", .rows = kReverb2Spring},
    {.type = 113, .title = "Early Reflections", .rows = kEarlyReflections},
    {.type = 134, .title = "Early Reflections", .rows = kEarlyReflectionsDouble},
};

}  // namespace

// The span views the array above without copying it. The array has static storage, so the span and
// the entries it reaches stay valid for the whole run and a caller may keep them. The length comes
// from the array's type, so a new entry in the list is included without a count to adjust here.
// The array itself is local to this source file, which makes this function the way for other code
// to reach these types.
std::span<const FxType> ReverbEffects() { return kTypes; }

}  // namespace fx
