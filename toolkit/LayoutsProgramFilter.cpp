// The Filter page's sub-pages of OSC1: filters (1049), keyboard track (1050) and LFO
// modulation (1051); OSC2's (1053 to 1055) are the same with every parameter id plus 0x1000.
// The filter envelopes (1052, 1056) are in the envelope family.
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub2 = "Container_Horizontal_Sub2";
constexpr const char* kSub4 = "Container_Horizontal_Sub4";
// Added to an OSC1 parameter id to get OSC2's: the frequency of filter A, 0x0806, becomes 0x1806.
constexpr int32_t kOsc2 = 0x1000;
// Lies outside the parameter ids. OSC2's graph takes the next number, so 0x12503 has to stay free.
constexpr int32_t kKeyTrackGraph = 0x12502;
constexpr int kFilterKeyTrackMode = 1;

// One filter over two bodies; filter B's block follows filter A's.
void AddFilter(Layout& l, const char* title, int x, int32_t block) {
  // The frame spans both bodies: 195 for the first, a gap of 1 and 193 for the second make 389.
  l.Add(Box{.title = title, .x = x, .y = 4, .width = 195, .frame = kSub2, .frameWidth = 389});
  l.Image(kBody, kContainer, x + 196, 24, 193, 200);
  l.Column(x, 28,
           {{"Filter"},
            {"Bypass", "checkbox", block + 0x01},
            {"Frequency", "valuebar", block + 0x06},
            {"Input Trim", "valuebar", block + 0x02}});
  l.Column(x, 118,
           {{"Resonance"},
            {"Level", "valuebar", block + 0x07},
            {"AMS Source", "paramselAMS", block + 0x08},
            {"AMS Intensity", "valuebar", block + 0x09}});
  l.Column(x + 196, 28,
           {{"Output Level"},
            {"Level", "valuebar", block + 0x03},
            {"AMS Source", "paramselAMS", block + 0x04},
            {"AMS Intensity", "valuebar", block + 0x05}});
}

// Both calls use the same offsets within a block, so the resonance level is 0x0807 for filter A
// and 0x0907 for filter B. Filter B starts at 402, which is 10 + 389 and a gap of 3.
void DeclareFilters(LayoutSet& set) {
  Layout& l = set.New(1049);
  AddFilter(l, "Filter A", 10, 0x0800);
  AddFilter(l, "Filter B", 402, 0x0900);
}

void DeclareKeyboardTrack(LayoutSet& set) {
  Layout& l = set.New(1050);
  l.Add(Box{.title = "Keyboard Track", .x = 10, .y = 4, .width = 195, .height = 73, .frame = kSub2, .frameWidth = 389});
  l.Image(kBody, kContainer, 10, 98, 195, 51).Image(kBody, kContainer, 206, 24, 193, 125);
  // The bodies are tiled with gaps of 1: the two above end at 149, and this one runs from 150 to
  // 224, where the bodies of the filter page end too.
  l.Image(kBody, kContainer, 10, 150, 389, 74);
  l.Column(10, 28,
           {{"Break Key"},
            {"Low Key", "edittext", 0x0B00, 40},
            {"Center Key", "edittext", 0x0B01, 40},
            {"High Key", "edittext", 0x0B02, 40}});
  // The step of 16 puts the rows at 101, 117 and 133, inside the body that runs from 98 to 149.
  l.Column(10, 101, {{"Intensity"}, {"Intensity to A", "valuebar", 0x080A}, {"Intensity to B", "valuebar", 0x090A}},
           {.step = 16});
  l.Column(206, 28,
           {{"Ramp"},
            {"Bottom-Low", "valuebar", 0x0B03},
            {"Low-Center", "valuebar", 0x0B04},
            {"Center-High", "valuebar", 0x0B05},
            {"High-Top", "valuebar", 0x0B06}});
  // The graph carries an id of its own so that OscillatorTwo can find it in the copied page.
  l.KeyTrackGraph(kKeyTrackGraph, 13, 154, kFilterKeyTrackMode);

  l.Add(Box{.title = "Filter EG", .x = 402, .y = 4, .frame = kSub4});
  // The AMS source in block 0x07 serves both filters; only its two intensities lie in the filters'
  // own blocks.
  l.Column(402, 28,
           {{"Velocity to A", "valuebar", 0x0810},
            {"Intensity to A", "valuebar", 0x080F},
            {"Velocity to B", "valuebar", 0x0910},
            {"Intensity to B", "valuebar", 0x090F},
            {"AMS Source", "paramselAMS", 0x0701},
            {"AMS Int to A", "valuebar", 0x0817},
            {"AMS Int to B", "valuebar", 0x0917}});

  l.Add(Box{.title = "Filter Modulation", .x = 598, .y = 4, .frame = kSub4});
  // The block picks the heading and the height as well as the ids: 0x0800 gives Filter A at 28,
  // and 0x0900 gives Filter B at 118.
  for (int32_t block : {0x0800, 0x0900})
    l.Column(598, block == 0x0800 ? 28 : 118,
             {{block == 0x0800 ? "Filter A" : "Filter B"},
              {"AMS1 Source", "paramselAMS", block + 0x0B},
              {"AMS1 Intensity", "valuebar", block + 0x0C},
              {"AMS2 Source", "paramselAMS", block + 0x0D},
              {"AMS2 Intensity", "valuebar", block + 0x0E}});
}

void DeclareLfoModulation(LayoutSet& set) {
  Layout& l = set.New(1051);
  struct Lfo {
    const char* title;
    int x;
    // The source has no counterpart for filter B: both filters share it, so 0x100 must not be
    // added to it.
    int32_t intensity, joystick, source, ams;  // filter A's ids; filter B's are 0x100 on
  };
  constexpr Lfo kLfos[] = {{"LFO1", 10, 0x0811, 0x0814, 0x0702, 0x0818},
                           {"LFO2", 206, 0x0812, 0x0815, 0x0703, 0x0819},
                           {"Common LFO", 402, 0x0813, 0x0816, 0x0704, 0x081A}};
  for (const Lfo& lfo : kLfos) {
    l.Add(Box{.title = lfo.title, .x = lfo.x, .y = 4, .frame = kSub4});
    // For LFO2 the intensity to A is 0x0812 and the intensity to B is 0x0912, while the AMS source
    // stays 0x0703 for both.
    l.Column(lfo.x, 28,
             {{"Intensity to A", "valuebar", lfo.intensity},
              {"JS-Y Int to A", "valuebar", lfo.joystick},
              {"Intensity to B", "valuebar", lfo.intensity + 0x100},
              {"JS-Y Int to B", "valuebar", lfo.joystick + 0x100},
              {"AMS Source", "paramselAMS", lfo.source},
              {"AMS Int to A", "valuebar", lfo.ams},
              {"AMS Int to B", "valuebar", lfo.ams + 0x100}});
  }
}

// Applied to the items of a copied page. The graph must be caught before the general shift, which
// is meant for parameter ids and would not give the graph's next number, 0x12503.
void OscillatorTwo(CLayoutItem& item) {
  if (item.id == kKeyTrackGraph)
    item.id = kKeyTrackGraph + 1;
  else
    ShiftIds(kOsc2)(item);
}

}  // namespace

// The OSC1 pages come first because each copy names one of them as its source. A control added to
// an OSC1 page therefore reaches OSC2 as well, and its id must also be valid with 0x1000 added.
void DeclareProgramFilterLayouts(LayoutSet& set) {
  DeclareFilters(set);
  DeclareKeyboardTrack(set);
  DeclareLfoModulation(set);
  set.Copy(1053, 1049, OscillatorTwo);
  set.Copy(1054, 1050, OscillatorTwo);
  set.Copy(1055, 1051, OscillatorTwo);
}

}  // namespace gsvlayout
