#pragma once
// The program LFOs page: the waveform graphs of the two LFOs of each oscillator and of the common
// LFO, fed from their parameters on the idle tick (a burst of changes redraws a graph once), over
// five sub-pages.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "pages/program_combination/ProgEditLayer.h"

class CGsvCtrlLFOGraph;

namespace proglfos {

inline constexpr int kGraphCount = 5;
struct GraphIds {
  int32_t waveform, shape, startPhase;
};
// OSC1 LFO1, OSC1 LFO2, OSC2 LFO1, OSC2 LFO2, Common.
inline constexpr std::array<GraphIds, kGraphCount> kGraphs = {{
    {0x0400, 0x0405, 0x0404},
    {0x0500, 0x0505, 0x0504},
    {0x1400, 0x1405, 0x1404},
    {0x1500, 0x1505, 0x1504},
    {0x0200, 0x0204, 0x0203},
}};
// The graph and field (0 waveform, 1 shape, 2 start phase) of id; -1 for none.
int GraphOfParam(int32_t id, int* field);

}  // namespace proglfos

class ProgLFOsLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

  bool Attach() override;
  bool Detach() override;
  void OnIdle(uint32_t elapsedMs) override;
  void UpdateControlStates() override;

  CGsvCtrlLFOGraph* GetGraph(int g) const;
  // How often graph g was brought up to date.
  int GetGraphUpdateCount(int g) const;

 protected:
  std::vector<int32_t> UtilityMenuEntries() override { return {1005, 1006, 1007}; }
  void OnSynthEvent6(void* model, bool active) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  struct Pending {
    bool waveform = false, shape = false, startPhase = false;
    bool dirty() const { return waveform || shape || startPhase; }
  };
  void BuildLfoBoxes();
  void BuildLowerTabs();
  void MarkAllPending();
  void ApplyPending();

  std::array<CGsvCtrlLFOGraph*, proglfos::kGraphCount> graphs_{};  // owned by the page's control list
  std::array<Pending, proglfos::kGraphCount> pending_{};
  std::array<int, proglfos::kGraphCount> updates_{};
};
