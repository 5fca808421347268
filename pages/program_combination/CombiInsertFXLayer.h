#pragma once
// The combination and multi insert effects page: the routing of the 16 timbres or tracks into
// the five insert effects, drawn by the routing graph, with each effect's switch and selector
// beside it; a lower strip with the timbre routing, the chain and output settings, and one
// effect edit page per insert effect.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "pages/program_combination/CombiMultiLayerBase.h"

class EffectEditLayer;

class CombiMultiInsertFXLayerBase : public CombiMultiLayerBase {
 public:
  static constexpr int32_t kEffects = 5;
  // Lower tabs: the timbre routing, the chain, then insert effect k at kFirstEffectTab + k.
  static constexpr int kRoutingTab = 0;
  static constexpr int kChainTab = 1;
  static constexpr int kFirstEffectTab = 2;

  // The mode's ids and layouts.
  struct Variant {
    int32_t effects;          // the insert effects' block: IFXk type at effects + k
    int32_t firstTimbre;      // timbre or track 0's block; each next one 0x100 on
    int32_t routingGraphId;
    int32_t routingLayout;
    int32_t chainLayout;
  };
  static const Variant& VariantOf(int32_t sectionType);

  CombiMultiInsertFXLayerBase(Q52730::IRemoteSynth* model, int32_t sectionType);
  ~CombiMultiInsertFXLayerBase() override;

  bool Attach() override;
  bool Detach() override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  EffectEditLayer* GetEffectPage(int k) const;
  const Variant& GetVariant() const { return variant_; }
  // The routing graph's id lists, in its binder's order.
  std::vector<std::vector<int32_t>> RoutingLists() const;

  // A type change asks the effect pages it touches to rebuild, another sound all five; both
  // before the notice is queued.
  void OnParamValueChanged(Q52730::ISection* section, int32_t id) override;
  void OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) override;
  void OnSectionChanged(Q52730::ISection* section) override;

 private:
  void BuildRouting();
  void BuildLowerTabs();

  const Variant& variant_;
  std::array<EffectEditLayer*, kEffects> effects_{};
};

class CombiInsertFXLayer : public CombiMultiInsertFXLayerBase {
 public:
  explicit CombiInsertFXLayer(Q52730::IRemoteSynth* model) : CombiMultiInsertFXLayerBase(model, kCombinationSection) {}
};
