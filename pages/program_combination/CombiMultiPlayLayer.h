#pragma once
// The combination and multi play pages: the 16 timbres or tracks with their program, pan and
// volume, the two arpeggiators, the effect box, and a lower strip with the mixer, arpeggiator,
// automation and system real-time-control sub-pages. A click on an arpeggiator or the effect
// box opens the edit page for it; a timbre whose Status allows only programs 0-127 is held
// there.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "pages/program_combination/CombiMultiLayerBase.h"
#include "pages/program_combination/CombiMultiPlayRules.h"

class CombiMultiPlayLayer : public CombiMultiLayerBase {
 public:
  CombiMultiPlayLayer(Q52730::IRemoteSynth* model, const combiplay::Variant& variant);
  ~CombiMultiPlayLayer() override { Destroy(); }

  bool Attach() override;
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  int32_t GetParamId(int item, int n) const { return combiplay::ParamId(variant_, item, n); }
  const combiplay::Variant& GetVariant() const { return variant_; }

 protected:
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildTimbreRows();
  void BuildArpeggiatorBoxes();
  void BuildEffectBox();
  void BuildLowerTabs();
  XEControlContainer* AddBox(const char* image, int x, int y, int w, int h, int id);
  CGsvControl* Place(CGsvControl* control, int32_t id = -1, XEControlContainer* box = nullptr);

  const combiplay::Variant& variant_;
};

class CombiPlayLayer : public CombiMultiPlayLayer {
 public:
  explicit CombiPlayLayer(Q52730::IRemoteSynth* model) : CombiMultiPlayLayer(model, combiplay::kCombination) {}
};

class MultiPlayLayer : public CombiMultiPlayLayer {
 public:
  explicit MultiPlayLayer(Q52730::IRemoteSynth* model) : CombiMultiPlayLayer(model, combiplay::kMulti) {}
};
