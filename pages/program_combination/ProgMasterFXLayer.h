#pragma once
// The program's master effects page: master effects 1 and 2 (switch and effect selector each),
// their return knobs, the chain switch and level, a picture of the path between the two, and a
// lower strip with the two effect edit pages.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "editor/CTabPageLayer.h"

class EffectEditLayer;

class ProgMasterFXLayer : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kSectionType = 2;
  static constexpr int32_t kMfx1Type = 0x1000;
  static constexpr int32_t kMfx2Type = 0x1001;
  static constexpr int32_t kChain = 0x1006;
  // The pictures of the path between the effects and where they go.
  static constexpr const char* kDoubleLine = "Image_MFX2_Line";
  static constexpr const char* kChainArrow = "Image_MFX_Routing_MFX1ToMFX2";

  explicit ProgMasterFXLayer(Q52730::IRemoteSynth* model);
  ~ProgMasterFXLayer() override;

  bool Attach() override;
  bool Detach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  EffectEditLayer* GetEffectPage(int k) const { return k == 0 || k == 1 ? effects_[static_cast<size_t>(k)] : nullptr; }
  // The picture the overlay draws for the current values (null for none) and where.
  const char* ChainPicture(int* x, int* y);

  // Type and chain changes redraw the page or rebuild the edit pages they touch, before the
  // notice is queued.
  void OnParamValueChanged(Q52730::ISection* section, int32_t id) override;
  void OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) override;

 private:
  void BuildPage();
  void BuildLowerTabs();

  std::array<EffectEditLayer*, 2> effects_{};
};
