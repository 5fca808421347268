// The drum kit page's sub-pages: sample setup (1114), sample parameters (1115) and voice (1117).
// The sample rows of 1114 and 1115 stand at y 46, 64, 82 and 100; the row of sample n + 1 binds
// the ids of sample 1 plus 15 n.
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr int kSampleStep = 15;
constexpr int kFirstRow = 46;
constexpr int kRowStep = 18;
constexpr int32_t kVelocityZoneId = 0x12602;

// The "Velocity Split" box at the right of 1114 and 1115: the scale and the drum zone graph.
void VelocitySplit(Layout& l) {
  l.Add(Box{.title = "Velocity Split", .x = 649, .y = 4, .width = 142, .height = 194, .frameWidth = 142});
  l.Picture("bmp", "Image_VeloZone_Scale2", kNoId, 674, 22);
  l.Picture("velozonedr", "", kVelocityZoneId, 698, 36);
}

// One column of sample controls: the heading over the rows, then one control per sample.
struct SampleColumn {
  const char* heading;
  const char* kind;
  int32_t id;  // sample 1's
  int x;
  int width;
  int samples = 4;
  int firstRow = kFirstRow;
  int headingX = -1;     // -1: x
  int headingWidth = 0;  // 0: width
};

void Columns(Layout& l, std::initializer_list<SampleColumn> columns) {
  for (const SampleColumn& c : columns)
    l.Text(c.heading, c.headingX >= 0 ? c.headingX : c.x, 28, c.headingWidth > 0 ? c.headingWidth : c.width);
  for (const SampleColumn& c : columns)
    for (int n = 0; n < c.samples; ++n)
      l.Control(c.kind, c.id + kSampleStep * n, c.x, c.firstRow + kRowStep * n, c.width);
}

void DeclareSampleSetup(LayoutSet& set) {
  Layout& l = set.New(1114);
  l.Add(Box{.title = "Drumsample Setup", .x = 10, .y = 4, .width = 274, .height = 194,
            .frame = "Container_Horizontal_Sub2", .frameWidth = 274});
  l.Add(Box{.title = "Velocity", .x = 287, .y = 4, .width = 359, .height = 194,
            .frame = "Container_Horizontal_Sub2", .frameWidth = 359});
  VelocitySplit(l);
  l.Picture("bmp", "Image_PCM_No", kNoId, 18, kFirstRow).Picture("bmp", "Image_PCM_No_Line", kNoId, 295, kFirstRow);
  Columns(l, {{"Start Offset", "popupmenu", 0x10, 34, 65},
              {"Level", "valuebar", 0x12, 106, 96},
              {"Reverse", "checkbox", 0x11, 224, 13, 4, kFirstRow, 212, 40}});  // the heading over the boxes
  // The velocity bounds lie between two samples' rows: three of them.
  Columns(l, {{"Bottom Velocity", "valuebar", 0x19, 315, 96, 3, 56},
              {"Crossfade", "valuebar", 0x1B, 420, 96, 3, 56},
              {"Curve", "popupmenu", 0x1A, 525, 96, 3, 56}});
}

void DeclareSampleParameters(LayoutSet& set) {
  Layout& l = set.New(1115);
  l.Add(Box{.title = "Drumsample Parameters", .x = 10, .y = 4, .width = 636, .height = 194,
            .frame = "Container_Horizontal_Sub", .frameWidth = 636, .titleWidth = 200, .frameClass = kContainer});
  VelocitySplit(l);
  l.Picture("bmp", "Image_PCM_No", kNoId, 18, kFirstRow);
  Columns(l, {{"Transpose", "valuebar", 0x13, 34, 96},
              {"Tune", "valuebar", 0x14, 136, 96},
              {"Cutoff", "valuebar", 0x15, 238, 96},
              {"Resonance", "valuebar", 0x16, 340, 96},
              {"Attack", "valuebar", 0x17, 442, 96},
              {"Decay", "valuebar", 0x18, 544, 96}});
}

void DeclareVoice(LayoutSet& set) {
  Layout& l = set.New(1117);
  l.Add(Box{.title = "Voice Assign Mode", .x = 10, .y = 4});
  l.Add(Box{.title = "Mixer", .x = 206, .y = 4, .titleWidth = 100});
  l.Text("Single Trigger", 40, 28, 70).Text("Exclusive Group", 20, 46, 75).Text("Instrument Type", 20, 64, 75);
  l.Text("Enable Note On Recv", 40, 82, 90).Text("Enable Note Off Recv", 40, 100, 100);
  l.Control("checkbox", 4, 20, 28, 13).Control("valuebar", 7, 100, 46, 96).Control("popupmenu", 2, 100, 64, 96);
  l.Control("checkbox", 5, 20, 82, 13).Control("checkbox", 6, 20, 100, 13);
  l.Text("Pan", 216, 28, 70).Text("Bus (IFX/Output) Select", 216, 46, 76).Text("FX Control Bus", 216, 64, 76);
  l.Text("Send1 (to MFX1)", 216, 82, 76).Text("Send2 (to MFX2)", 216, 100, 76);
  l.Control("valuebar2", 10, 296, 28, 96).Control("popupmenu", 11, 296, 46, 96).Control("popupmenu", 12, 296, 64, 96);
  l.Control("valuebar", 8, 296, 82, 96).Control("valuebar", 9, 296, 100, 96);
}

}  // namespace

void DeclareDrumKitLayouts(LayoutSet& set) {
  DeclareSampleSetup(set);
  DeclareSampleParameters(set);
  DeclareVoice(set);
}

}  // namespace gsvlayout
