#pragma once
// The program play page: an overview of the current program in small boxes (oscillators and
// multisamples, filters, envelopes, LFOs, AMS mixers, arpeggiator, effects), each opening the
// edit page that edits it, over a lower strip with the mixer, automation and system
// real-time-control sub-pages.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/graphs/GraphPoint.h"
#include "editor/CTabPageLayer.h"

class CXBCtrlEnvelopeGraph;
class CXBCtrlFilterGraph;
class XEControlContainer;

namespace progplay {

// The Program main tab's page and sub-tab a click on an overview box opens; page -1 for none.
struct Target {
  int page = -1;
  int subTab = 0;
  friend bool operator==(const Target&, const Target&) = default;
};
// dx, dy: the point relative to the box.
Target ClickTarget(int box, int dx, int dy);

// The drum track's pattern as its overview field shows it in room pixels (width measures a text):
// as it is when it fits, else without its trailing "[...]" note, else shortened to end in "..".
std::string FitPatternText(std::string text, int room, const std::function<int(const std::string&)>& width);

// The values an overview envelope shows for its six points.
struct EnvelopeIds {
  int32_t levels[6];  // kNone: the graph's zero level
  int32_t times[6];   // kNone: time 0; kSustainTime: the fixed sustain segment
  bool signedLevels;  // levels -99..+99 drawn from 99, else 0..99 doubled
};
inline constexpr int32_t kNone = -1;
inline constexpr int32_t kSustainTime = -2;
// The graph points of an envelope from the section's values (read gives a parameter's value;
// offset moves every id to the other oscillator). A point without a parameter gets a fixed
// value, never a reading of a missing parameter.
std::array<CGraphPoint, 6> EnvelopePoints(const EnvelopeIds& ids, int32_t offset,
                                          const std::function<int32_t(int32_t)>& read);
extern const EnvelopeIds kPitchEg, kFilterEg, kAmpEg;

}  // namespace progplay

class ProgPlayLayer : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kSectionType = 2;
  static constexpr int32_t kEditSection = 3;
  static constexpr int32_t kOscModeSwitchId = 0x500000;
  static constexpr int32_t kPitchEgId = 0x500001;
  // The second oscillator's overview graphs.
  static constexpr int32_t kFirstOsc2GraphId = 80197;
  static constexpr int32_t kLastOsc2GraphId = 80211;

  explicit ProgPlayLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, kSectionType) {}
  ~ProgPlayLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  bool Show(bool now) override;
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  // (kind, index): 0 insert effect type, 1 master effect type, 2 insert effect on, 3 master
  // effect on; -1 for another kind.
  static int32_t GetEffectParamId(int kind, int index);
  // The graphs and images from the current program.
  void UpdateOverview();

 protected:
  void OnSynthEvent4(void* model, const uint8_t* bankNumber) override;
  void OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) override;
  void OnSynthEvent6(void* model, bool active) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) override;

 private:
  void BuildOverview();
  void BuildArpOverview();
  void BuildEffectOverview();
  void BuildLowerTabs();
  XEControlContainer* AddBox(int number, const char* image, int x, int y, int w = 0, int h = 0);
  // The control added to the page and shown; bound (and refreshed) when sectionType is not -1.
  CGsvControl* Place(CGsvControl* control, int32_t sectionType = -1, int32_t id = -1);
  void Label(XEControlContainer* box, const std::string& text, int width);
  // Places filter f's two type pictures for routing r; where they stood before, the box and its
  // routing picture are drawn again.
  void PlaceFilterTypes(int f, int32_t r);
  int32_t Edit(int32_t id) { return GetParamValue(kEditSection, id); }

  std::vector<int> boxNumbers_;  // beside the page's containers, in the same order
  CGsvControl* oscMode_ = nullptr;
  CXBCtrlEnvelopeGraph* pitchEg_ = nullptr;
  std::array<CXBCtrlEnvelopeGraph*, 2> filterEgs_{}, ampEgs_{};
  std::array<std::array<CXBCtrlFilterGraph*, 2>, 2> filterGraphs_{};
  std::array<std::array<CGsvControl*, 2>, 2> filterTypes_{};
  std::array<CGsvControl*, 2> filterRoutings_{};
  std::array<XEControlContainer*, 2> filterBoxes_{};
  std::vector<CGsvControl*> osc2Graphs_;
};
