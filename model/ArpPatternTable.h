#pragma once
#include <cstdint>

#include "model/ParamRow.h"

// The arpeggio pattern table (1,108 rows) over one 552-byte pattern record: the A/B selector,
// the name, the mode bits, length, time scale and twelve fixed notes, then 64 steps of 17 rows
// (a separator, pitch, gate, velocity, a value and twelve tone switches). Step s has ids
// s x 0x100 + p and its bytes at 40 + 8 s.
namespace arp_id {
inline constexpr int32_t kTimeScale = 0x00;
inline constexpr int32_t kPlayOrder = 0x01;
inline constexpr int32_t kDirection = 0x02;
inline constexpr int32_t kLength = 0x03;
inline constexpr int32_t kNoteMode = 0x04;    // 0 "Normal", 1 "Fixed Note"
inline constexpr int32_t kToneMode = 0x05;
inline constexpr int32_t kFixedNote = 0x06;   // + tone x 0x100
inline constexpr int32_t kPitch = 0x07;       // + step x 0x100
inline constexpr int32_t kGate = 0x08;
inline constexpr int32_t kVelocity = 0x09;
inline constexpr int32_t kStepValue = 0x0A;
inline constexpr int32_t kToneSwitch = 0x0B;  // to 0x16: tones 1 to 12
inline constexpr int32_t kLastStepParam = 0x16;
inline constexpr int32_t kSelector = 23;      // the arpeggiator the pages show: 0 A, 1 B
}  // namespace arp_id

inline constexpr int32_t kArpStepCount = 64;
inline constexpr int32_t kArpFirstStepByte = 40;
inline constexpr int32_t kArpStepSize = 8;
inline constexpr int32_t kArpFixedNoteCount = 12;

const ParamTableDesc& ArpPatternParamTable();
// The record "InitArpPattern" (552 bytes).
const uint8_t* ArpPatternInitTemplate();
// The section's own bytes that its local row addresses (the A/B selector).
inline constexpr uint32_t kArpPatternLocalSize = 1;
