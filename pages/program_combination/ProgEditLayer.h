#pragma once
// The base of the program edit pages (Basic, Pitch, Filter, Amp, LFOs, AMS): bound to the
// program edit section, registered with the model while attached (the frame's Attach does
// that, once), with one hook,
// UpdateControlStates, that re-evaluates what is enabled or visible whenever the oscillator
// mode or the page's context may have changed.
//
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "editor/CTabPageLayer.h"

// A keyboard track's low break, centre and high break keys, kept low <= centre <= high.
struct KeyTriple {
  int32_t low, centre, high;
};
// The value v of one of the three (which: 0 low, 1 centre, 2 high) corrected against the
// others.
int32_t OrderKeyTriple(const KeyTriple& current, int which, int32_t v);

class ProgEditLayer : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kSectionType = 3;
  static constexpr int32_t kOscillatorModeId = 0x0000;
  enum OscillatorMode : int32_t { kSingle = 0, kDouble = 1, kDrums = 2 };

  explicit ProgEditLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, kSectionType) {}
  ~ProgEditLayer() override { Destroy(); }

  bool Show(bool now) override;
  // Nothing here; each page says what depends on the oscillator mode.
  virtual void UpdateControlStates() {}
  // 0 single, 1 double, 2 drums; -1 without the parameter (treated as not double).
  int32_t GetOscillatorMode() { return GetParamValue(GetSectionType(), kOscillatorModeId); }
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;

 protected:
  // The page's utility entries of the page menu, between the write entry and the file entries.
  virtual std::vector<int32_t> UtilityMenuEntries() { return {}; }
  void OnSynthEvent4(void* model, const uint8_t* bankNumber) override;
  void OnSynthEvent6(void* model, bool active) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;
};
