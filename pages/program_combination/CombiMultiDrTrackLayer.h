#pragma once
// The combination and multi drum-track pages: the drum pattern, its shift, the MIDI channels,
// the trigger mode with Sync and Latch, and the keyboard and velocity zones in which notes start
// the pattern, on two zone bars over a keyboard and a velocity scale, enabled only while the
// pattern waits for the keyboard. A zone's top never goes below its bottom on this page.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "pages/program_combination/CombiMultiLayerBase.h"

class Q87ZoneSlopeBar;

class CombiMultiDrTrackLayer : public CombiMultiLayerBase {
 public:
  static constexpr int32_t kFirstBarId = 0x52000;
  static constexpr int kItems = 12;

  CombiMultiDrTrackLayer(Q52730::IRemoteSynth* model, int32_t sectionType);
  ~CombiMultiDrTrackLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  // The zone bars are enabled while the trigger mode waits for the keyboard.
  void UpdateControlStates() override;
  // 0 keyboard top, 1 bottom, 2 velocity top, 3 bottom, 4 pattern bank, 5 pattern, 6 shift,
  // 7 MIDI input channel (multi), 8 MIDI output channel, 9 trigger mode, 10 Sync, 11 Latch.
  int32_t GetParamId(int item) const;
  // Writes a zone edge kept in order with the other edge; other ids write nothing.
  void SetZoneEdge(int32_t id, int32_t value);
  Q87ZoneSlopeBar* GetBar(int k) const { return k == 0 || k == 1 ? bars_[static_cast<size_t>(k)] : nullptr; }

 private:
  void Build();
  int ZoneIndex(int32_t id) const;

  int32_t base_;
  std::array<Q87ZoneSlopeBar*, 2> bars_{};
};

class CombiDrTrackLayer : public CombiMultiDrTrackLayer {
 public:
  explicit CombiDrTrackLayer(Q52730::IRemoteSynth* model) : CombiMultiDrTrackLayer(model, kCombinationSection) {}
};

class MultiDrTrackLayer : public CombiMultiDrTrackLayer {
 public:
  explicit MultiDrTrackLayer(Q52730::IRemoteSynth* model) : CombiMultiDrTrackLayer(model, kMultiSection) {}
};
