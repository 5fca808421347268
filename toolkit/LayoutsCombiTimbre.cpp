// The combination and multi timbre parameter sub-pages: one column per timbre or track, one row
// per parameter of its block, in blocks of rows under their headings. Tone and envelope offsets
// (1083, 1101), mixer, MIDI and oscillator (1079, 1097), pitch, delay and scale (1080, 1098) and
// the MIDI filters (1081, 1099).
#include <string>
#include <vector>

#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub1 = "Container_Horizontal_Sub1";
constexpr const char* kHeadingBar = "Container_Horizontal_Sub";
constexpr const char* kMute = "Switch_Mute";

// Columns: timbre n at kFirstColumn + kColumnStep n, its frame kFrameInset to the left.
constexpr int kFirstColumn = 100;
constexpr int kColumnStep = 43;
constexpr int kFrameInset = 2;
constexpr int kLabelColumnX = 10;
constexpr int kLabelColumnWidth = 88;
// The right edge of the last column's frame: the title strip and the heading bars end there.
constexpr int kColumnsRight = kFirstColumn - kFrameInset + kColumnStep * 16;

struct RowDecl {
  const char* label;
  const char* kind;
  int y;
  int32_t param;  // in the timbre's block
};

struct BlockDecl {
  const char* heading;  // null: none
  bool headingBar;      // the heading stands on a bar across the page above the block
  int headingY;
  int top, bottom;      // the block's frames
  int labelDy;          // the row labels below their rows' y
  std::vector<RowDecl> rows;
};

struct PageDecl {
  int32_t combinationCode, multiCode;
  std::vector<BlockDecl> blocks;
};

// Where a control of kind stands in its column, and its size.
void PlaceInColumn(const char* kind, int column, int* x, int* w, int* h, const char** image) {
  *x = column;
  *w = 40;
  *h = 13;
  *image = "";
  const std::string k = kind;
  if (k == "checkbox") {
    *x = column + 12;
    *w = 13;
  } else if (k == "push") {
    *x = column + 4;
    *w = 13;
    *image = kMute;
  }
}

const std::vector<PageDecl>& Pages() {
  static const std::vector<PageDecl> pages = {
      {1083, 1101,
       {{"Tone Adjust", false, 27, 25, 155, 14,
         {{"Cutoff", "knob", 29, 0x34}, {"Resonance", "knob", 60, 0x35}, {"EG Intensity", "knob", 91, 0x36},
          {"Vel. Intensity", "knob", 122, 0x37}}},
        {"EG Adjust", false, 161, 159, 289, 14,
         {{"Attack", "knob", 163, 0x38}, {"Decay", "knob", 194, 0x39}, {"Sustain", "knob", 225, 0x3A},
          {"Release", "knob", 256, 0x3B}}}}},
      {1079, 1097,
       {{nullptr, false, 0, 24, 82, 0,
         {{"Volume", "edittext", 28, 0x02}, {"Pan", "edittext", 46, 0x01}, {"Play/Mute", "push", 64, 0x21}}},
        {"MIDI", true, 100, 114, 190, 0,
         {{"Status", "popupmenu", 118, 0x03}, {"MIDI Ch", "popupmenu", 136, 0x04},
          {"Bank MSB", "edittext", 154, 0x05}, {"Bank LSB", "edittext", 172, 0x06}}},
        {"OSC", true, 208, 222, 280, 0,
         {{"Force OSC Mode", "popupmenu", 226, 0x07}, {"OSC Select", "popupmenu", 244, 0x08},
          {"Portamento", "edittext", 262, 0x0A}}}}},
      {1080, 1098,
       {{"Pitch", true, 28, 42, 100, 0,
         {{"Transpose", "edittext", 46, 0x0B}, {"Detune", "edittext", 64, 0x0C}, {"Bend Range", "edittext", 82, 0x0E}}},
        {"Delay", true, 118, 132, 208, 0,
         {{"Delay Time [ms]", "edittext", 136, 0x0F}, {"Tempo Sync", "checkbox", 154, 0x11},
          {"Base Note", "paramselSS", 172, 0x10}, {"Note Times", "edittext", 190, 0x12}}},
        {"Other", true, 226, 240, 262, 0, {{"Use Prog's Scale", "checkbox", 244, 0x13}}}}},
      {1081, 1099,
       {{nullptr, false, 0, 24, 270, 0,
         {{"Program Change", "checkbox", 28, 0x14}, {"After Touch", "checkbox", 46, 0x15},
          {"Damper", "checkbox", 64, 0x16}, {"Portamento SW", "checkbox", 82, 0x17},
          {"Pitch Bend as AMS", "checkbox", 100, 0x18}, {"Mod.Wheel #01", "checkbox", 118, 0x19},
          {"JS-Y CC#02", "checkbox", 136, 0x1A}, {"Ribbon CC#16", "checkbox", 154, 0x1B},
          {"SW1", "checkbox", 172, 0x1C}, {"SW2", "checkbox", 190, 0x1D}, {"Foot Pedal", "checkbox", 208, 0x1F},
          {"Foot Switch", "checkbox", 226, 0x1E}, {"Other CC", "checkbox", 244, 0x20}}}}},
  };
  return pages;
}

void DeclarePage(LayoutSet& set, int32_t code, const char* title, int32_t firstBlock, const PageDecl& page) {
  Layout& l = set.New(code);
  l.Image(kSub1, kHeaderContainer, kLabelColumnX, 4, kColumnsRight - kLabelColumnX)
      .Text(title, 16, 8, 60, kTitleFont);
  for (int n = 0; n < 16; ++n) l.OwnText(std::to_string(n + 1), kFirstColumn + kColumnStep * n + 14, 8, 20, kTitleFont);
  for (const BlockDecl& block : page.blocks) {
    if (block.heading) {
      if (block.headingBar)
        l.Image(kHeadingBar, kContainer, kLabelColumnX, block.headingY - 4, kColumnsRight - kLabelColumnX, 20);
      l.Heading(block.heading, 16, block.headingY, 120);
    }
    const int height = block.bottom - block.top;
    l.Image(kBody, kContainer, kLabelColumnX, block.top, kLabelColumnWidth, height);
    for (int n = 0; n < 16; ++n)
      l.Image(kBody, kContainer, kFirstColumn - kFrameInset + kColumnStep * n, block.top, kColumnStep, height);
    // Under a heading the labels stand indented; without one they take the label column's room.
    const int labelX = block.heading ? 20 : 16;
    for (const RowDecl& row : block.rows) {
      l.Text(row.label, labelX, row.y + block.labelDy, kLabelColumnX + kLabelColumnWidth - labelX);
      for (int n = 0; n < 16; ++n) {
        int x = 0, w = 0, h = 0;
        const char* image = "";
        PlaceInColumn(row.kind, kFirstColumn + kColumnStep * n, &x, &w, &h, &image);
        l.Control(row.kind, firstBlock + 0x100 * n + row.param, x, row.y, w, h, image);
      }
    }
  }
}

}  // namespace

void DeclareCombiTimbreLayouts(LayoutSet& set) {
  for (const PageDecl& page : Pages()) {
    DeclarePage(set, page.combinationCode, "Timbre", 0x0900, page);
    DeclarePage(set, page.multiCode, "Track", 0x0800, page);
  }
}

}  // namespace gsvlayout
