#pragma once
// The global system page: the synthesizer's basic global settings (Basic, ARP/SS/DT, Memory
// Protect, Preference) bound to the global section, the master tuning also shown as a
// frequency, and a lower strip with the MIDI sub-page (1110) and the audio input and controller
// sub-page (1109).
//
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pages/global_browsers/GlobalPageLayerBase.h"

namespace globalsystem {

// "Master Tune [f Hz]" for a tuning of cents (-50 .. +50, clamped): 440 x 2^(cents / 1200) with
// two decimals and a point, whatever the process's locale.
std::string MasterTuneLabel(int32_t cents);

// The upper groups (Basic, ARP/SS/DT, Memory Protect, Preference) from the heading image's
// width h: their left edge and width.
struct GroupBox {
  int x, width;
  friend bool operator==(const GroupBox&, const GroupBox&) = default;
};
std::array<GroupBox, 4> GroupBoxes(int h);

}  // namespace globalsystem

class GlobalSystemLayer : public GlobalPageLayerBase {
 public:
  static constexpr int32_t kMasterTuneId = static_cast<int32_t>(0x80000100u);
  static constexpr int32_t kMasterTuneLabelId = 0x100001;

  explicit GlobalSystemLayer(Q52730::IRemoteSynth* model) : GlobalPageLayerBase(model) { UseDumpSwitch(); }
  ~GlobalSystemLayer() override { Destroy(); }

  bool Attach() override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  void OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) override;

 protected:
  virtual void BuildBasicGroups();

 private:
  void CreateSubTabs();
};
