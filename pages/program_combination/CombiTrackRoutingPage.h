#pragma once
// The timbre routing sub-page of the combination and multi insert-effect pages: per timbre or
// track its bus, effect-control bus, master-effect sends and drum-kit insert-effect patches,
// built from its layout. A timbre's "Bus Select" offers its first choice (the drum kit's own
// routing) only while the timbre plays a drum program.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"

class CCombiTrackRoutingPageLayer : public CTabPageLayer {
 public:
  static constexpr int kTimbres = 16;
  static constexpr int32_t kBusSelect = 0x2B;

  CCombiTrackRoutingPageLayer(Q52730::IRemoteSynth* model, const std::string& name);
  ~CCombiTrackRoutingPageLayer() override { Destroy(); }

  // The first parameter of timbre n's block in the page's section type; -1 for another type.
  int32_t GetTimbreBlock(int n) const;
  // Every flag 1, then 0 for each timbre whose program is known and not a drum program.
  void UpdateDrumFlags();
  const std::array<char, kTimbres>& GetDrumFlags() const { return drumFlags_; }

  // Hands each timbre's "Bus Select" list its drum flag as the enable of its first item, once.
  void Draw() override;

 protected:
  void OnSynthEvent4(void* model, const uint8_t* bankNumber) override;
  void OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) override;
  void OnSynthEvent6(void* model, bool active) override;
  void OnSynthEvent8(void* model, int32_t value) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  // The lists keep pointers into this array: they die with the page.
  std::array<char, kTimbres> drumFlags_;
};

CTabPageLayer* MakeCombiTrackRoutingPage(Q52730::IRemoteSynth* model);
