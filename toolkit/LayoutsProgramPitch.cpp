// The Pitch page's sub-pages: multisample setup (1044) and pitch (1046) of OSC1, the same of
// OSC2 (1045, 1047: every parameter id plus 0x1000) and the pitch envelope (1048).
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub = "Container_Horizontal_Sub";
constexpr const char* kSub2 = "Container_Horizontal_Sub2";
constexpr const char* kSub4 = "Container_Horizontal_Sub4";
constexpr int32_t kOsc2 = 0x1000;
// The velocity zone picture of OSC1. It is no parameter id; OSC2's picture uses the next number,
// 0x12601.
constexpr int32_t kVeloZoneGraph = 0x12600;

void DeclareMultisampleSetup(LayoutSet& set) {
  Layout& l = set.New(1044);
  l.Add(Box{.title = "Multisample Setup", .x = 10, .y = 4, .width = 238, .height = 159, .frame = kSub2, .frameWidth = 238});
  // The frame is wider than the body because it also covers the Zone body: 251 + 399 = 650, which
  // is where 557 + 93 ends.
  l.Add(Box{.title = "Velocity", .x = 251, .y = 4, .width = 305, .height = 159, .frame = kSub, .frameWidth = 399,
            .frameClass = kContainer});
  l.Image(kBody, kContainer, 557, 24, 93, 159).Heading("Zone", 567, 28, 60);
  // The strip for the tuning controls runs under both boxes, from 10 to 650, and ends at 186 + 38
  // = 224.
  l.Image(kBody, kContainer, 10, 186, 640, 38);
  l.Add(Box{.title = "Velocity Split / Zone", .x = 653, .y = 4, .width = 138, .frame = kSub4, .frameWidth = 138,
            .titleWidth = 128});
  l.Picture("bmp", "Image_PCM_No", kNoId, 18, 46).Picture("bmp", "Image_PCM_No_Line", kNoId, 259, 46);

  // Four multisample slots, one row each.
  l.Text("Start Offset", 34, 28, 65).Text("Level", 106, 28, 96).Text("Reverse", 205, 28, 40);
  // Each slot owns six ids, of which this page shows three. Slot 0 has level 0x0303, start offset
  // 0x0304 and reverse 0x0305; slot 3 has 0x0315 to 0x0317, just before the first split at 0x0318.
  for (int k = 0; k < 4; ++k) {
    const int y = 46 + 18 * k;
    l.Control("popupmenu", 0x0304 + 6 * k, 34, y, 65).Control("valuebar", 0x0303 + 6 * k, 106, y, 96);
    l.Control("checkbox", 0x0305 + 6 * k, 219, y, 13);
  }
  // Three velocity splits between the slots.
  l.Text("Bottom Velocity", 279, 28, 96).Text("Crossfade", 380, 28, 96).Text("Curve", 481, 28, 65);
  for (int j = 0; j < 3; ++j) {
    // Slots stand at 46, 64, 82 and 100, so starting 10 lower puts the splits at 56, 74 and 92,
    // each between the two slots it divides.
    const int y = 56 + 18 * j;
    // A split has three ids in a row: bottom velocity, crossfade and curve. The last split uses
    // 0x031E to 0x0320.
    l.Control("valuebar", 0x0318 + 3 * j, 279, y, 96).Control("valuebar", 0x0319 + 3 * j, 380, y, 96);
    l.Control("popupmenu", 0x031A + 3 * j, 481, y, 65);
  }
  // These rows give their own positions because they do not form one column: Top and Bottom sit in
  // the Zone body, and the others share one line at 198 in the strip below. Top has the higher id
  // though it stands first.
  l.Add({
      {.label = "Top", .kind = "edittext", .id = 0x0324, .x = 602, .y = 46, .width = 40, .labelX = 567, .labelWidth = 33},
      {.label = "Bottom", .kind = "edittext", .id = 0x0323, .x = 602, .y = 64, .width = 40, .labelX = 567, .labelWidth = 33},
      {.label = "Octave", .kind = "popupmenu", .id = 0x0600, .x = 60, .y = 198, .width = 65, .labelWidth = 40},
      {.label = "Transpose", .kind = "valuebar", .id = 0x0601, .x = 206, .y = 198, .labelX = 136, .labelWidth = 68},
      {.label = "Fine Tune", .kind = "valuebar", .id = 0x0602, .x = 362, .y = 198, .width = 88, .labelX = 306,
       .labelWidth = 54},
      {.label = "Freq Ofs [Hz]", .kind = "valuebar", .id = 0x0612, .x = 546, .y = 198, .labelX = 466, .labelWidth = 78},
  });
  // The scale is a plain picture without an id, while the zone graph has one that OscillatorTwo
  // must recognise.
  l.Picture("bmp", "Image_VeloZone_Scale2", kNoId, 672, 22).Picture("velozone", "", kVeloZoneGraph, 696, 36);
}

void DeclarePitch(LayoutSet& set) {
  Layout& l = set.New(1046);
  l.Add(Box{.title = "Pitch", .x = 10, .y = 4, .frame = kSub4});
  l.Column(10, 28,
          {{"Pitch Slope", "valuebar", 0x0605},
           {"Ribbon(CC#16)", "valuebar", 0x0611},
           {"Bend(+)", "valuebar", 0x060F},
           {"Bend(-)", "valuebar", 0x0610},
           {"AMS", "paramselAMS", 0x0603},
           {"AMS Intensity", "valuebar", 0x0604, 88}});
  l.Add(Box{.title = "Pitch EG", .x = 206, .y = 4, .frame = kSub4});
  l.Column(206, 28,
          {{"Intensity", "valuebar", 0x0606, 88}, {"AMS", "paramselAMS", 0x0607}, {"AMS Intensity", "valuebar", 0x0608, 88}});
  l.Add(Box{.title = "LFO1", .x = 402, .y = 4, .height = 85, .frame = kSub4});
  l.Column(402, 28,
          {{"LFO1 Intensity", "valuebar", 0x0609, 88},
           {"Mod.Wheel Int.", "valuebar", 0x0613, 88},
           {"AMS", "paramselAMS", 0x0615},
           {"AMS Intensity", "valuebar", 0x0616, 88}});
  // The second box begins at 112 and its rows at 136, the same 24 below the top as in the boxes
  // that start at 4.
  l.Add(Box{.title = "LFO2", .x = 402, .y = 112, .height = 92, .frame = kSub4});
  l.Column(402, 136,
          {{"LFO2 Intensity", "valuebar", 0x060A, 88},
           {"Mod.Wheel Int.", "valuebar", 0x0614, 88},
           {"AMS", "paramselAMS", 0x0617},
           {"AMS Intensity", "valuebar", 0x0618, 88}});
  l.Add(Box{.title = "Portamento", .x = 598, .y = 4, .frame = kSub4});
  // The two switches have the box on the left and the label to its right, at 628, so they are
  // placed by hand. The column after them goes on at 64, one step of 18 below Fingered.
  l.Add({
      {.label = "Enable", .kind = "checkbox", .id = 0x060B, .x = 608, .y = 28, .width = 13, .labelX = 628},
      {.label = "Fingered", .kind = "checkbox", .id = 0x060C, .x = 608, .y = 46, .width = 13, .labelX = 628},
  });
  l.Column(598, 64, {{"Mode", "popupmenu", 0x060D, 65}, {"Time", "valuebar", 0x060E}});
}

// This page has no OSC2 copy, so its ids in block 0x01 are used as they stand.
void DeclarePitchEnvelope(LayoutSet& set) {
  Layout& l = set.New(1048);
  l.Add(Box{.title = "Envelope", .x = 10, .y = 4, .width = 269, .frame = kSub2, .frameWidth = 269});
  l.Add(Box{.title = "Level Modulation", .x = 282, .y = 4, .width = 313, .height = 67, .frame = kSub2, .frameWidth = 313});
  l.Add(Box{.title = "Time Modulation", .x = 282, .y = 94, .width = 313, .height = 110, .frame = kSub2, .frameWidth = 313});
  l.Add(Box{.title = "EG Reset", .x = 598, .y = 4, .frame = kSub4});

  constexpr const char* kTimes[] = {"Attack", "Decay", "Slope", "Release"};
  // Times and levels are interleaved in the block, from 0x0100 to 0x0107, and the order turns at
  // the end: the release time 0x0106 comes before the release level 0x0107. Hence two tables and
  // no formula. Each entry must stay in step with its label.
  constexpr int32_t kTimeIds[] = {0x0101, 0x0103, 0x0105, 0x0106};
  constexpr const char* kLevels[] = {"Start", "Attack", "Break", "Release"};
  constexpr int32_t kLevelIds[] = {0x0100, 0x0102, 0x0104, 0x0107};
  l.Heading("Time", 20, 28, 50);
  for (int i = 0; i < 4; ++i)
    l.Add(Row{.label = kTimes[i], .kind = "edittext", .id = kTimeIds[i], .x = 70, .y = 46 + 18 * i, .width = 40,
              .labelX = 30, .labelWidth = 40});
  l.Heading("Curve", 130, 28, 50);
  // The curves do have ids in sequence, 0x0114 to 0x0117, in the order of the time labels, and
  // each stands in the same row as its time.
  for (int i = 0; i < 4; ++i)
    l.Add(Row{.label = kTimes[i], .kind = "popupmenu", .id = 0x0114 + i, .x = 186, .y = 46 + 18 * i, .width = 40,
              .labelX = 130, .labelWidth = 54});
  l.Heading("Level", 20, 123, 50);
  for (int i = 0; i < 4; ++i)
    l.Add(Row{.label = kLevels[i], .kind = "edittext", .id = kLevelIds[i], .x = 70, .y = 141 + 18 * i, .width = 40,
              .labelX = 30, .labelWidth = 40});

  // Modulation rows: a source selector and three edit texts under their column titles.
  auto modulation = [&l](int titleY, std::initializer_list<const char*> columns,
                         std::initializer_list<std::pair<const char*, int32_t>> rows) {
    // The titles and the controls share these positions, so they stay aligned. There are four, so
    // a call may pass at most four column titles.
    constexpr int kColumnX[] = {332, 438, 490, 542};
    int c = 0;
    for (const char* column : columns) {
      l.Text(column, kColumnX[c], titleY, c == 0 ? 96 : 50);
      ++c;
    }
    int y = titleY + 18;
    for (const auto& [label, first] : rows) {
      l.Text(label, 292, y, 40).Control("paramselAMS", first, 332, y, 96);
      // The source takes the row's first id and the three values the next ones: AMS1 uses 0x0108
      // to 0x010B, AMS2 0x010C to 0x010F and AMS 0x0110 to 0x0113, right before the curves.
      for (int k = 1; k < 4; ++k) l.Control("edittext", first + k, kColumnX[k], y, 40);
      y += 18;
    }
  };
  // The rows begin 18 below the titles, so these two stand at 46 and 64, and the single row of the
  // next call at 136.
  modulation(28, {"Source", "Start", "Attack", "Break"}, {{"AMS1", 0x0108}, {"AMS2", 0x010C}});
  modulation(118, {"Source", "Attack", "Decay", "Slope"}, {{"AMS", 0x0110}});

  l.Column(598, 28, {{"AMS Source", "paramselAMS", 0x0118}, {"Threshold", "valuebar", 0x0119}});
}

// OSC2's copy of an OSC1 page: parameters and their labels move to OSC2's blocks.
void OscillatorTwo(CLayoutItem& item) {
  // The graph's id has to be tested first: it moves by 1, whereas a parameter such as 0x0605 moves
  // by 0x1000 to 0x1605.
  if (item.id == kVeloZoneGraph)
    item.id = kVeloZoneGraph + 1;
  else
    ShiftIds(kOsc2)(item);
}

}  // namespace

// Each OSC1 page is declared before the copy that names it as its source.
void DeclareProgramPitchLayouts(LayoutSet& set) {
  DeclareMultisampleSetup(set);
  set.Copy(1045, 1044, OscillatorTwo);
  DeclarePitch(set);
  set.Copy(1047, 1046, OscillatorTwo);
  DeclarePitchEnvelope(set);
}

}  // namespace gsvlayout
