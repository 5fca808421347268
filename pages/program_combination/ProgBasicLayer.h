#pragma once
// The program Basic page: the oscillator mode, the scale, and the key zones of OSC1, OSC2, the
// hold function, the arpeggiator and the drum track as zone bars over a keyboard, with the
// VOICE, NOTE-ON, arpeggiator and drum-track sub-pages.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "pages/program_combination/ProgEditLayer.h"

class Q87ZoneSlopeBar;

namespace progbasic {

// One key zone: its label, bottom and top parameters (section type, id) and its bar's id.
struct Zone {
  const char* label;
  int32_t sectionType;
  int32_t bottom, top;
  int32_t barId;
};
inline constexpr int kZoneCount = 5;
extern const std::array<Zone, kZoneCount> kZones;

// The row whose bottom or top is id, -1 for none; *isTop tells which edge.
int FindZone(int32_t id, bool* isTop);
// The value an edge takes so that bottom <= top stays true.
int32_t ClampZoneEdge(bool isTop, int32_t value, int32_t otherEdge);

}  // namespace progbasic

class ProgBasicLayer : public ProgEditLayer {
 public:
  static constexpr int32_t kOscModeSwitchId = 0;
  static constexpr int32_t kDrumTriggerModeId = 0x0202;

  using ProgEditLayer::ProgEditLayer;

  bool Attach() override;
  bool Detach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) override;
  void UpdateControlStates() override;

  // Writes an edge of a zone, kept inside its row's other edge; false for an id of no zone.
  bool SetZoneEdge(int32_t id, int32_t value);
  Q87ZoneSlopeBar* GetZoneBar(int row) const;

 protected:
  std::vector<int32_t> UtilityMenuEntries() override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildModeAndScale();
  void BuildKeyZones();
  void BuildLowerTabs();
  void UpdateOscillatorZones();
  void UpdateDrumTrackZone();

  std::array<Q87ZoneSlopeBar*, progbasic::kZoneCount> bars_{};  // owned by the page's control list
};
