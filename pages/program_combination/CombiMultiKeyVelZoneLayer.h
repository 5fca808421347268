#pragma once
// The combination and multi key and velocity zone pages: each timbre's or track's key zone and
// velocity zone (top, bottom and the two slopes) in fields, and all sixteen of each as stacked
// zone bars over a keyboard and a velocity scale. Zones are dragged on the bars, typed, or
// learnt from a note played while a zone field is being edited; their ends never cross.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "link/RemoteSynth.h"
#include "pages/program_combination/CombiKeyVelZoneRules.h"
#include "pages/program_combination/CombiMultiLayerBase.h"

class Q87ZoneSlopeBar;

class CombiMultiKeyVelZoneLayer : public CombiMultiLayerBase, public Q52730::IRemoteSynthMIDISink {
 public:
  static constexpr int32_t kFirstKeyBarId = 0x20000;
  static constexpr int32_t kFirstVelocityBarId = 0x30000;

  CombiMultiKeyVelZoneLayer(Q52730::IRemoteSynth* model, int32_t sectionType);
  ~CombiMultiKeyVelZoneLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  void ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) override;
  void OnMIDIMessage(Q52730::IRemoteSynth* sender, const uint8_t* bytes, int32_t length) override;

  int32_t GetTimbreParamBase(int n) const { return firstBlock_ + 0x100 * n; }
  // Writes a zone parameter kept consistent with the rest of its zone; other ids write nothing.
  void SetZoneValue(int32_t id, int32_t value, bool fromField);
  // A note-on puts its key or velocity, as text, into the zone field being edited.
  void LearnNote(uint32_t status, uint32_t note, uint32_t velocity);
  Q87ZoneSlopeBar* GetBar(bool velocity, int t) const;

 private:
  void BuildPart(bool velocity);
  combizone::Zone ReadZone(int t, bool velocity);
  // The index of a slope list's enables, -1 for another end or a timbre out of range.
  static int SlopeList(bool velocity, int t, combizone::End end);
  void UpdateSlopeEnables(int t, bool velocity);

  int32_t firstBlock_;
  std::array<Q87ZoneSlopeBar*, 16> keyBars_{};
  std::array<Q87ZoneSlopeBar*, 16> velocityBars_{};
  std::vector<CGsvControl*> fields_;  // the edit texts, in page order
  // The slope lists' item enables (by SlopeList); the lists read them at each popup.
  std::array<std::array<char, 16>, 64> slopeEnables_{};
  bool midiSink_ = false;
};

class CombiKeyVelZoneLayer : public CombiMultiKeyVelZoneLayer {
 public:
  explicit CombiKeyVelZoneLayer(Q52730::IRemoteSynth* model) : CombiMultiKeyVelZoneLayer(model, kCombinationSection) {}
};

class MultiKeyVelZoneLayer : public CombiMultiKeyVelZoneLayer {
 public:
  explicit MultiKeyVelZoneLayer(Q52730::IRemoteSynth* model) : CombiMultiKeyVelZoneLayer(model, kMultiSection) {}
};
