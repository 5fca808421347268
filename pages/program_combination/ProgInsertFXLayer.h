#pragma once
// The program's insert effects page: the five insert effects (switch and effect selector each)
// on the routing graph that draws their signal paths, the program's bus and control-bus choice,
// the sends of both oscillators to the master effects, and a lower strip with the chain, pan,
// bus and send settings and one effect edit page per insert effect.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "editor/CTabPageLayer.h"

class EffectEditLayer;

class ProgInsertFXLayer : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kSectionType = 2;
  static constexpr int32_t kEditSection = 3;
  static constexpr int32_t kEffects = 5;
  static constexpr int32_t kRoutingGraphId = 0x14830;
  static constexpr int32_t kFirstType = 0x0A00;
  static constexpr int32_t kBusSelect = 0x0103;
  static constexpr int32_t kUseDrumKitSetting = 0x0105;
  // The four send bars in the order their enabling is decided: OSC1 to MFX1, OSC1 to MFX2, OSC2
  // to MFX1, OSC2 to MFX2 (section 3).
  static constexpr std::array<int32_t, 4> kSends = {0x0F03, 0x0F04, 0x1F03, 0x1F04};

  explicit ProgInsertFXLayer(Q52730::IRemoteSynth* model);
  ~ProgInsertFXLayer() override;

  // Only the program's page has the bus, drum-kit and send controls.
  void SetProgramFlag(bool program) { program_ = program; }
  bool GetProgramFlag() const { return program_; }

  bool Attach() override;
  bool Detach() override;
  bool Show(bool now) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  // Enables each send bar by the bus, the drum-kit setting and the oscillator mode.
  void UpdateSendControls();
  EffectEditLayer* GetEffectPage(int k) const;

  // A type change asks the effect edit pages it touches to rebuild, before the notice is queued.
  void OnParamValueChanged(Q52730::ISection* section, int32_t id) override;
  void OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) override;

 protected:
  void OnSynthEvent13(Q52730::ISection* section) override;

 private:
  void BuildRouting();
  void BuildBusSend();
  void BuildLowerTabs();

  bool program_ = true;
  std::array<EffectEditLayer*, kEffects> effects_{};
};
