// The AMS page's sub-pages: the two AMS mixers of OSC1 (1062) and OSC2 (1063, every parameter
// id plus 0x1000) and the two keyboard tracks (1064).
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub2 = "Container_Horizontal_Sub2";
// The type is chosen on the page above; its dropdown stands below the visible area.
constexpr int kTypeY = 290;
// The gate-control heading's id: the type's label id plus this.
constexpr int32_t kGateHeading = 0x1000000;
constexpr int kKeyTrackMode = 1;

// One mixer over two bodies. The controls of the seven types share positions; the section's
// hidden flags show those of the current type, with their labels.
void AddMixer(Layout& l, const char* title, int x, int32_t block) {
  l.Add(Box{.title = title, .x = x, .y = 4, .width = 195, .frame = kSub2, .frameWidth = 389});
  l.Image(kBody, kContainer, x + 196, 24, 193, 200);
  const int c = x + 80;
  // The heading names the mixer's type; the page renames it.
  l.Text("A + B", x + 10, 28, 120, kHeadingFont, block + kLabelIdOffset);
  const Row rows[] = {
      {.label = "AMS A Source", .kind = "paramselAMS", .id = block + 0x01, .x = c, .y = 46},
      {.label = "AMS A Amount", .kind = "valuebar", .id = block + 0x02, .x = c, .y = 64},
      {.label = "AMS Source", .kind = "paramselAMS", .id = block + 0x13, .x = c, .y = 82},
      {.label = "AMS B Source", .kind = "paramselAMS", .id = block + 0x03, .x = c, .y = 82},
      {.label = "AMS B Amount", .kind = "valuebar", .id = block + 0x04, .x = c, .y = 100},
      {.label = "AMS Source", .kind = "paramselAMS", .id = block + 0x14, .x = c, .y = 154},
      {.label = "Offset Amount", .kind = "valuebar", .id = block + 0x06, .x = c, .y = 82},
      {.label = "Offset", .kind = "valuebar", .id = block + 0x05, .x = c, .y = 100},
      {.label = "Attack", .kind = "valuebar", .id = block + 0x07, .x = c, .y = 82},
      {.label = "Decay", .kind = "valuebar", .id = block + 0x08, .x = c, .y = 100},
      {.label = "Shape", .kind = "valuebar", .id = block + 0x09, .x = c, .y = 82},
      {.label = "Mode", .kind = "popupmenu", .id = block + 0x0A, .x = c, .y = 100},
      {.label = "Steps", .kind = "valuebar", .id = block + 0x0B, .x = c, .y = 82},
      {.label = "Below Thresh.", .kind = "popupmenu", .id = block + 0x0F, .x = c, .y = 46},
      {.label = "Fixed Value", .kind = "valuebar", .id = block + 0x10, .x = c, .y = 64},
      {.label = "At&Abv Thresh.", .kind = "popupmenu", .id = block + 0x11, .x = c, .y = 118},
      {.label = "Fixed Value", .kind = "valuebar", .id = block + 0x12, .x = c, .y = 136},
  };
  for (Row row : rows) {
    row.labelX = x + 10;
    row.labelled = true;
    l.Add(row);
  }
  l.Text("Gate Control", x + 206, 28, 120, kHeadingFont, block + kLabelIdOffset + kGateHeading);
  l.Column(x + 196, 46,
           {{"Source", "paramselAMS", block + 0x0C},
            {"Control At Note-On Only", "checkbox", block + 0x0D},
            {"Threshold", "valuebar", block + 0x0E}},
           {.labelled = true});
  l.Control("popupmenu", block, c, kTypeY, 96);
}

void DeclareMixers(LayoutSet& set) {
  Layout& l = set.New(1062);
  AddMixer(l, "AMS Mixer 1", 10, 0x1000);
  AddMixer(l, "AMS Mixer 2", 402, 0x1100);
}

void AddKeyboardTrack(Layout& l, const char* title, int x, int32_t block, int32_t graph) {
  l.Add(Box{.title = title, .x = x, .y = 4, .width = 389, .height = 125, .frame = kSub2});
  l.Image(kBody, kContainer, x, 150, 389, 74);
  l.Column(x, 28,
           {{"Key"},
            {"Low Break", "edittext", block + 0x00, 40},
            {"Center", "edittext", block + 0x01, 40},
            {"High Break", "edittext", block + 0x02, 40}});
  l.Column(x + 156, 28,
           {{"Ramp"},
            {"Bottom-Low", "valuebar", block + 0x03},
            {"Low-Center", "valuebar", block + 0x04},
            {"Center-High", "valuebar", block + 0x05},
            {"High-Top", "valuebar", block + 0x06}},
           {.labelWidth = 66});
  l.KeyTrackGraph(graph, x + 3, 154, kKeyTrackMode);
}

void DeclareKeyboardTracks(LayoutSet& set) {
  Layout& l = set.New(1064);
  AddKeyboardTrack(l, "Keyboard Track1", 10, 0x1200, 0x12500);
  AddKeyboardTrack(l, "Keyboard Track2", 402, 0x2200, 0x12501);
}

}  // namespace

void DeclareProgramAmsLayouts(LayoutSet& set) {
  DeclareMixers(set);
  set.Copy(1063, 1062, ShiftIds(0x1000));
  DeclareKeyboardTracks(set);
}

}  // namespace gsvlayout
