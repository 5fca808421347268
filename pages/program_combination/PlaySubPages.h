#pragma once
// The layout sub-pages of the play pages: the program mixer, the automation page whose edits of
// the eight real-time-control values the host sees as automation, and the system real-time
// controls with a value selector beside each switch.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "editor/CTabPageLayer.h"

class CProgPlayMixerTabPageLayer : public CTabPageLayer {
 public:
  explicit CProgPlayMixerTabPageLayer(Q52730::IRemoteSynth* model) : CTabPageLayer(model, std::string()) {}
  ~CProgPlayMixerTabPageLayer() override { Destroy(); }
  // Also listens to the program's oscillator sub-section, so that its events refresh the page.
  bool Attach() override;
  bool Detach() override;

 private:
  Q52730::ISection* oscillators_ = nullptr;
};

class CAutomationTabPageLayer : public CTabPageLayer {
 public:
  static constexpr int32_t kFirstRealtimeId = 0x8000;
  static constexpr int32_t kLastRealtimeId = 0x8007;
  // The source that makes the real-time-control section report to the host.
  static constexpr int32_t kHostAutomationSource = 1;

  explicit CAutomationTabPageLayer(Q52730::IRemoteSynth* model) : CTabPageLayer(model, std::string()) {}
  ~CAutomationTabPageLayer() override { Destroy(); }

 protected:
  void WriteUserValue(const Binding& binding, int32_t value) override;
};

class CSystemRTCTabPageLayer : public CAutomationTabPageLayer {
 public:
  static constexpr int32_t kSelectorCount = 5;

  explicit CSystemRTCTabPageLayer(Q52730::IRemoteSynth* model) : CAutomationTabPageLayer(model) {}
  ~CSystemRTCTabPageLayer() override { Destroy(); }
  // The first showing makes the selectors; later ones, as the page comes into view, ask the
  // synthesizer for its values while one is connected.
  bool Show(bool now) override;
  bool Detach() override;

 private:
  void CreateSelectors();

  std::array<CGsvControl*, kSelectorCount> selectors_{};
  int32_t toCreate_ = kSelectorCount;
};

CTabPageLayer* MakeProgPlayMixerPage(Q52730::IRemoteSynth* model);
CTabPageLayer* MakeAutomationPage(Q52730::IRemoteSynth* model);
CTabPageLayer* MakeSystemRTCPage(Q52730::IRemoteSynth* model);
