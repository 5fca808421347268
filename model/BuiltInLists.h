#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The built-in name lists of the editor (sample lists, drum patterns, preset arpeggio patterns,
// GM drum kits). Built once, on first use, and never changed; safe to read from any thread.

struct CBuiltInSample {
  std::string name;  // at most 24 characters
  int32_t value = 0;
  bool flag = true;
};

// kind 0: multisamples, 1: drum samples.
const std::vector<CBuiltInSample>& StereoSampleList(int32_t kind);  // 7 or 49 entries
const std::vector<CBuiltInSample>& MonoSampleList(int32_t kind);    // 496 or 1,014 entries

constexpr int32_t kPresetDrumPatternCount = 773;
// Each name is 24 characters, blank-padded.
const std::vector<std::string>& PresetDrumPatternNames();

// Drum kits: 8,728 bytes, the name in the first 24 bytes, then 128 key records of 68 bytes from
// byte 24 (key k: sample bank at 25 + 68k, 16-bit sample number at 26 + 68k, drum-track flag bit 0
// at 89 + 68k, drum-track group at 90 + 68k).
constexpr int32_t kDrumKitSize = 8728;
constexpr int32_t kUserDrumKitCount = 58;
constexpr int32_t kGmDrumKitCount = 9;
// The nine GM kits, one after the other.
const uint8_t* GmDrumKits();

// Arpeggio patterns: 552 bytes, the name in the first 24 bytes.
constexpr int32_t kArpPatternSize = 552;
constexpr int32_t kPresetArpPatternCount = 5;
constexpr int32_t kUserArpPatternCount = 1280;
// The five preset patterns, one after the other.
const uint8_t* PresetArpPatterns();
