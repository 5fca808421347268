#pragma once
// Answers that depend on the model's link mode: the tempo and the first mini switch of the
// front panel, the drum track's program and the names of drum-kit key samples and arpeggio
// patterns; the clock source; the MIDI port lists of the link. None reports an error: each gives
// its placeholder (-1, false, an empty text or 24 dashes) when something is missing.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "link/RemoteSynth.h"

namespace Q52730 {
class IRemoteMIDI;
class ISection;
}  // namespace Q52730

// The name of arpeggio pattern 0..1284; empty otherwise.
std::string GetArpPatternName(Q52730::IRemoteSynth* model, int32_t pattern);

// The tempo's parameter id (tempo x 100) by link mode, with its section; -1 in other modes (the
// play section of the mode is still given).
int32_t FindTempoParam(Q52730::IRemoteSynth* model, Q52730::ISection** section);
// -1 when unavailable.
int32_t GetTempo(Q52730::IRemoteSynth* model);
// Clamped to 4000..30000.
void SetTempo(Q52730::IRemoteSynth* model, int32_t tempo);

// The first mini switch's parameter id by link mode; -1 otherwise or without its section.
int32_t GetMiniSwitch1Param(Q52730::IRemoteSynth* model, Q52730::ISection** section);
bool IsMiniSwitch1Enabled(Q52730::IRemoteSynth* model, Q52730::ISection** section);

// The drum track's program {bank, number} of a mode; false (and {255, 255}) when it has none.
bool GetDrumTrackProgramRef(uint8_t out[2], Q52730::IRemoteSynth* model, int32_t mode);
// The sample on a key (0..127) of the current drum program's kit, with the key's group and
// drum-track flag; 24 dashes when nothing is found.
std::string GetDrumKitKeySampleName(Q52730::IRemoteSynth* model, int32_t key, int32_t* group, int32_t* flag);

// True when the synthesizer runs on an external clock (clock source 1 or 2).
bool IsExternalClock(Q52730::IRemoteSynth* model);

int32_t GetMidiInputPortCount(Q52730::IRemoteMIDI* link);
int32_t GetMidiOutputPortCount(Q52730::IRemoteMIDI* link);
// Empty for n outside the list.
std::string GetMidiInputPortName(Q52730::IRemoteMIDI* link, int32_t n);
std::string GetMidiOutputPortName(Q52730::IRemoteMIDI* link, int32_t n);
