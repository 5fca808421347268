// The Amp page's keyboard track and amp modulation sub-pages: OSC1 (1065) and OSC2 (1067,
// every parameter id plus 0x1000). The amp envelopes (1066, 1068) are in the envelope family.
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub2 = "Container_Horizontal_Sub2";
// The graph of OSC1; that of OSC2 is the next id up, so the pair does not follow the 0x1000
// spacing of the parameters.
constexpr int32_t kKeyTrackGraph = 0x12504;
// The amp's ramps are drawn in mode 2 (steeper: divisor 13, not 60).
constexpr int kAmpKeyTrackMode = 2;

void DeclareAmpModulation(LayoutSet& set) {
  Layout& l = set.New(1065);
  // The frame is 389 px wide over a 195 px body because it also spans the second body, which ends
  // at 206 + 193 = 399.
  l.Add(Box{.title = "Keyboard Track", .x = 10, .y = 4, .width = 195, .height = 125, .frame = kSub2, .frameWidth = 389});
  l.Image(kBody, kContainer, 206, 24, 193, 125).Image(kBody, kContainer, 10, 150, 389, 74);
  l.Column(10, 28,
           {{"Break Key"},
            {"Low Key", "edittext", 0x0E00, 40},
            {"Center Key", "edittext", 0x0E01, 40},
            {"High Key", "edittext", 0x0E02, 40}});
  l.Column(206, 28,
           {{"Ramp"},
            {"Bottom-Low", "valuebar", 0x0E03},
            {"Low-Center", "valuebar", 0x0E04},
            {"Center-High", "valuebar", 0x0E05},
            {"High-Top", "valuebar", 0x0E06}});
  l.KeyTrackGraph(kKeyTrackGraph, 13, 154, kAmpKeyTrackMode);

  l.Add(Box{.title = "Amp Modulation", .x = 402, .y = 4, .width = 195, .frame = kSub2, .frameWidth = 389});
  l.Image(kBody, kContainer, 598, 24, 193, 200);
  l.Column(402, 28,
           {{"Velocity"},
            {"Intensity", "valuebar", 0x0C01},
            {"AMS Source", "paramselAMS", 0x0C02},
            {"AMS Intensity", "valuebar", 0x0C03},
            {"LFO1"},
            {"Intensity", "valuebar", 0x0C04},
            {"AMS Source", "paramselAMS", 0x0C06},
            {"AMS Intensity", "valuebar", 0x0C07}});
  // The two LFO intensities are neighbours, 0x0C04 and 0x0C05. Their AMS pairs come after both:
  // 0x0C06 and 0x0C07 for LFO1, 0x0C08 and 0x0C09 for LFO2.
  l.Column(598, 28,
           {{"LFO2"},
            {"Intensity", "valuebar", 0x0C05},
            {"AMS Source", "paramselAMS", 0x0C08},
            {"AMS Intensity", "valuebar", 0x0C09}});
}

}  // namespace

// 1065 has to be declared first, as the copy is made from it.
void DeclareProgramAmpLayouts(LayoutSet& set) {
  DeclareAmpModulation(set);
  set.Copy(1067, 1065, [](CLayoutItem& item) {
    // Parameters move by 0x1000, such as 0x0E00 to 0x1E00. The graph is kept out of the shift,
    // which would turn 0x12504 into 0x13504 instead of 0x12505.
    if (item.id == kKeyTrackGraph)
      item.id = kKeyTrackGraph + 1;
    else
      ShiftIds(0x1000)(item);
  });
}

}  // namespace gsvlayout
