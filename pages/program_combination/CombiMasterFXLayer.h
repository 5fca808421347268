#pragma once
// The combination and multi master effects page: master effects 1 and 2 (switch and effect
// selector each), their return knobs, the chain switch and level, the two effects' control
// channels, a picture of the path between the effects, and a lower strip with the two effect
// edit pages. It has no timbre indicators and no timbre groups.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "editor/CTabPageLayer.h"

class EffectEditLayer;

class CombiMultiMasterFXLayer : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kCombinationSection = 0;
  static constexpr int32_t kMultiSection = 4;
  static constexpr int kItems = 13;
  // Offsets from the master effects' block.
  static constexpr int32_t kType1 = 0, kType2 = 1, kOn1 = 2, kOn2 = 3, kReturn1 = 4, kReturn2 = 5, kChain = 6,
                           kChainLevel = 8, kChannel1 = 9, kChannel2 = 10;
  // The chain order: not on this page (the multi has none).
  static constexpr int32_t kChainOrder = 7;
  // The pictures of the path between the effects and where they go.
  static constexpr const char* kDoubleLine = "Image_MFX2_Line";
  static constexpr const char* kChainArrow = "Image_MFX_Routing_MFX1ToMFX2";

  CombiMultiMasterFXLayer(Q52730::IRemoteSynth* model, int32_t sectionType);
  ~CombiMultiMasterFXLayer() override;

  // The master effects' block: 0x1F00 in the combination, 0x1E00 in the multi.
  int32_t Block() const { return block_; }
  // Items 0-6 and 8-10: the parameter at that offset from the block; 11 and 12: the label ids of
  // "MFX2" and "Return 2" (their parameters' ids plus the label offset); -1 otherwise.
  int32_t GetParamId(int item) const;

  bool Attach() override;
  bool Detach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  EffectEditLayer* GetEffectPage(int k) const { return k == 0 || k == 1 ? effects_[static_cast<size_t>(k)] : nullptr; }
  // The picture the overlay draws for the current values (null for none) and where.
  const char* ChainPicture(int* x, int* y);

  // Type and chain changes redraw the page or rebuild the edit pages they touch, another sound
  // both; before the notice is queued.
  void OnParamValueChanged(Q52730::ISection* section, int32_t id) override;
  void OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) override;

 private:
  void BuildSetup();
  void BuildChain();
  void BuildLowerTabs();
  int32_t Value(int32_t offset) { return GetParamValue(GetSectionType(), block_ + offset); }

  int32_t block_;
  int quarter_ = 0;
  std::array<EffectEditLayer*, 2> effects_{};
};

class CombiMasterFXLayer : public CombiMultiMasterFXLayer {
 public:
  explicit CombiMasterFXLayer(Q52730::IRemoteSynth* model) : CombiMultiMasterFXLayer(model, kCombinationSection) {}
};
