#pragma once
// The combination and multi timbre parameter pages: the scale settings, and four lower tabs
// with one column per timbre or track (tone and envelope offsets; mixer, MIDI and oscillator;
// pitch, delay and scale; MIDI filters), built from their layouts.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "pages/program_combination/CombiMultiLayerBase.h"

class CombiMultiTrackParamLayer : public CombiMultiLayerBase {
 public:
  // What differs between the combination and the multi page.
  struct Variant {
    int32_t sectionType;
    std::array<int32_t, 3> scaleIds;  // Type, Key, Random
    std::array<int32_t, 4> subPageLayouts;
  };
  static const Variant kCombination;
  static const Variant kMulti;

  CombiMultiTrackParamLayer(Q52730::IRemoteSynth* model, const Variant& variant);
  ~CombiMultiTrackParamLayer() override { Destroy(); }

  bool Attach() override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  // 0, 1, 2: the scale's Type, Key and Random; -1 for another item.
  int32_t GetParamId(int item) const;

 private:
  void BuildScaleGroup();
  void BuildLowerTabs();

  const Variant& variant_;
};

class CombiTimbreParamLayer : public CombiMultiTrackParamLayer {
 public:
  explicit CombiTimbreParamLayer(Q52730::IRemoteSynth* model) : CombiMultiTrackParamLayer(model, kCombination) {}
};

class MultiTimbreParamLayer : public CombiMultiTrackParamLayer {
 public:
  explicit MultiTimbreParamLayer(Q52730::IRemoteSynth* model) : CombiMultiTrackParamLayer(model, kMulti) {}
};
