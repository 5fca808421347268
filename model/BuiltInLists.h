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

// The nine GM kits, one after the other, laid out as the image's drum kits
// (Q52730::image::kDrumKitSize bytes each).
const uint8_t* GmDrumKits();

// The five preset arpeggio patterns (Q52730::image::kArpPatternSize bytes each, the name in the
// first 24), one after the other.
constexpr int32_t kPresetArpPatternCount = 5;
const uint8_t* PresetArpPatterns();
