#pragma once
// The program Filter page: for each oscillator the filter routing with its picture, the filter
// envelope graph and the response graphs of filters A and B (dragged to set frequency and
// resonance), over eight sub-pages, four per oscillator.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "controls/graphs/GraphPoint.h"
#include "pages/program_combination/ProgEditLayer.h"

class CXBCtrlEnvelopeGraph;
class CXBCtrlFilterGraph;

namespace progfilter {

inline constexpr int32_t kOsc2 = 0x1000;
inline constexpr int32_t kFilterB = 0x0100;
inline constexpr int32_t kRoutingId = 0x0700;
inline constexpr int32_t kTypeId = 0x0800, kBypassId = 0x0801, kFrequencyId = 0x0806, kResonanceId = 0x0807;
inline constexpr int32_t kEnvelopeGraphId = 0x19500;   // + o
inline constexpr int32_t kResponseGraphId = 0x19502;   // + 2 o + f
inline constexpr int kBypassedType = 4;
inline constexpr int kRoutingFrames = 4;
// Curve colours (0xAARRGGBB): filter A red, filter B green.
inline constexpr uint32_t kCurveColours[2] = {0xFFFF0000u, 0xFF207F30u};

// The parameter offset of graph g (0..3: 2 o + f).
inline int32_t GraphOffset(int g) { return kOsc2 * (g / 2) + kFilterB * (g % 2); }
// The graph (0..3) a type, bypass, frequency or resonance id belongs to, -1 for none.
int GraphOfParam(int32_t id);
// The point a graph shows for a frequency and resonance, and the values a dragged point writes
// (the resonance never below 0).
CGraphPoint ResponsePoint(int32_t frequency, int32_t resonance);
void ValuesOfPoint(const CGraphPoint& point, int32_t* frequency, int32_t* resonance);
// The type a graph draws: the bypassed shape whatever the type while bypassed.
int GraphType(int32_t type, int32_t bypass);
// Filter B takes part in routings 1 (serial) and 2 (parallel), and OSC2's only in double mode.
bool FilterBActive(int oscillator, int32_t routing, int32_t oscillatorMode);
// A routing picture frame: an unknown routing draws the first.
int RoutingFrame(int32_t routing);

}  // namespace progfilter

class ProgFilterLayer : public ProgEditLayer {
 public:
  static constexpr int kRoutingImageX[2] = {166, 566};
  static constexpr int kRoutingImageY = 5;
  static constexpr float kDisabledRoutingOpacity = 0.3f;

  using ProgEditLayer::ProgEditLayer;

  bool Attach() override;
  bool Detach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) override;
  void UpdateControlStates() override;
  // Section sink: the graphs follow before the change is queued.
  void OnSectionChanged(Q52730::ISection* section) override;
  void OnParamValueChanged(Q52730::ISection* section, int32_t id) override;

  // -1: everything; else what depends on parameter p.
  void UpdateFilterGraphs(int32_t p);
  CXBCtrlFilterGraph* GetResponseGraph(int g) const;
  // How often the graphs were brought up to date as a whole.
  int GetFullUpdateCount() const { return fullUpdates_; }

 protected:
  std::vector<int32_t> UtilityMenuEntries() override { return {1002, 1003, 1004}; }
  // The keyboard track's break keys kept in order.
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildFilterBoxes(int o);
  void BuildLowerTabs();
  void UpdateRouting(int o);
  void DrawRoutingImage(CGsvOffscreenContext* offscreen, int o);
  void UpdateFilterGraphType(int g);
  void UpdateFilterGraphPoint(int g);
  int32_t Value(int32_t id) { return GetParamValue(kSectionType, id); }

  int lastOscillatorBuilt_ = -1;
  std::array<CXBCtrlFilterGraph*, 4> graphs_{};  // owned by the page's control list
  int fullUpdates_ = 0;
};
