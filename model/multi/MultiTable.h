#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/ParamRow.h"

// The multi table: 384 rows over the 1,980-byte multi record (effect routing with the effects'
// MIDI channels, audio inputs, drum track, the song's step sequencer, tempo, arpeggiators A and
// B, scale and switches, sixteen texts) and the two values the section holds (current track and
// song tempo). Ids: model/multi/MultiIds.h. Built once, on first use; callable from any thread.
const ParamTableDesc& MultiTable();

// The section's own bytes: the current track (byte 0) and the song tempo (bytes 1 and 2).
inline constexpr int32_t kMultiLocalSize = 3;

// The rows that the sixteen texts share bytes with: each 24-character text overlaps the next one
// (16 bytes on) and the step data under it, which is why the texts are read-only.
std::vector<std::pair<int32_t, int32_t>> MultiTextOverlaps();
