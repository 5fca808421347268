#pragma once
// The combination and multi common pages: which arpeggiator each timbre or track uses, whether
// each arpeggiator runs, and each arpeggiator's key and velocity scan zones on four zone bars
// over a keyboard and a velocity scale; the lower tabs hold the full setup of A and B. A zone's
// top never goes below its bottom on this page. The multi page selects tracks without following
// the current track.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "pages/program_combination/CombiMultiCommonRules.h"
#include "pages/program_combination/CombiMultiLayerBase.h"

class Q87ZoneSlopeBar;

class CombiMultiCommonLayer : public CombiMultiLayerBase {
 public:
  static constexpr int32_t kFirstBarId = 0x51000;

  CombiMultiCommonLayer(Q52730::IRemoteSynth* model, int32_t sectionType);
  ~CombiMultiCommonLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  // 0: the arpeggiator of timbre index; 1: the run switch of arpeggiator index (0 A, 1 B);
  // 31 to 38: the scan zones (see CombiMultiCommonRules.h); -1 for another item.
  int32_t GetParamId(int item, int index = 0) const;
  // Writes a zone parameter kept in order with its pair; any other id writes nothing.
  void SetScanZoneValue(int32_t id, int32_t value);
  Q87ZoneSlopeBar* GetBar(int k) const { return k >= 0 && k < combicommon::kBars ? bars_[static_cast<size_t>(k)] : nullptr; }

 private:
  void BuildAssignGroup();
  void BuildScanZoneGroup();
  void BuildLowerTabs();
  XEControlContainer* AddBox(const char* image, int x, int y, int w, int h);
  CGsvControl* Place(CGsvControl* control, XEControlContainer* box, int32_t id, bool bind = true);
  int ZoneIndex(int32_t id) const { return combicommon::ZoneIndex(zoneIds_, id); }

  int32_t firstBlock_;
  std::array<int32_t, 2> arpBlocks_;
  std::array<int32_t, combicommon::kZoneItems> zoneIds_{};
  std::array<Q87ZoneSlopeBar*, combicommon::kBars> bars_{};
};

class CombiCommonLayer : public CombiMultiCommonLayer {
 public:
  explicit CombiCommonLayer(Q52730::IRemoteSynth* model) : CombiMultiCommonLayer(model, kCombinationSection) {}
};

class MultiCommonLayer : public CombiMultiCommonLayer {
 public:
  explicit MultiCommonLayer(Q52730::IRemoteSynth* model) : CombiMultiCommonLayer(model, kMultiSection) {}
};
