// The play pages' sub-pages: the program mixer (1036), the automation page of the three play
// pages (1037, 1073, 1091), the system real-time controls (1034) and the unused tone page (1038).
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub2 = "Container_Horizontal_Sub2";
constexpr const char* kSub4 = "Container_Horizontal_Sub4";
constexpr const char* kMute = "Switch_Mute";
constexpr const char* kGeneva9 = "FontGeneva9";

// Five boxes at absolute pixel positions: moving a box means moving its texts and controls too.
// The switches are also on 1037, the drum track's mute and level on 1040.
void DeclareProgramMixer(LayoutSet& set) {
  Layout& l = set.New(1036);
  l.Add(Box{.title = "PANEL SWITCH", .x = 10, .y = 4, .width = 181, .height = 85, .frame = kSub4, .frameWidth = 181});
  l.Text("SW1", 40, 28, 70).Text("SW2", 40, 64, 70);
  // A switch and its function lie two ids apart: SW1 is 0x0108 with 0x0106, SW2 is 0x0109 with
  // 0x0107. The 1037 row of kAutomation holds the same four ids, so keep the two in step.
  l.Control("checkbox", 0x0108, 20, 28, 13).Control("paramselML", 0x0106, 66, 28, 96);
  l.Control("checkbox", 0x0109, 20, 64, 13).Control("paramselML", 0x0107, 66, 64, 96);

  l.Add(Box{.title = "MIXER", .x = 194, .y = 4, .width = 205, .height = 85, .frame = kSub2, .frameWidth = 205,
            .titleWidth = 180, .frameClass = kContainer});
  l.Text("OSC1", 211, 28, 30).Text("OSC2", 258, 28, 30).Text("Drum Track", 294, 28, 54).Text("Step Seq", 354, 28, 40);
  // OSC1, OSC2, drum track and step sequencer: mute over level, 50 px apart.
  constexpr int32_t kMutes[] = {0x010E, 0x010F, 0x0802, 0x0902};
  // Paired with kMutes by index. The ids are written out because their distance varies: an
  // oscillator's mute is its level plus 2 (0x010C, 0x010E), the drum track's and step sequencer's
  // is the level plus 1 (0x0801, 0x0802).
  constexpr int32_t kLevels[] = {0x010C, 0x010D, 0x0801, 0x0901};
  for (int i = 0; i < 4; ++i) l.Control("push", kMutes[i], 204 + 50 * i, 46, 13, 13, kMute);
  for (int i = 0; i < 4; ++i) l.Control("knob", kLevels[i], 202 + 50 * i, 64, 40);

  constexpr const char* kTone[] = {"Cutoff", "Resonance", "EG Int", "Vel Int."};
  l.Add(Box{.title = "TONE ADJUST", .x = 10, .y = 112, .height = 92, .frame = kSub4, .frameWidth = 193});
  for (int i = 0; i < 4; ++i) l.Text(kTone[i], 20, 136 + 18 * i, 70);
  // The ids run in label order, from 0x1502 for Cutoff at y 136 to 0x1505 for Vel Int. at y 190,
  // so reordering kTone alone would mislabel parameters.
  for (int i = 0; i < 4; ++i) l.Control("valuebar", 0x1502 + i, 90, 136 + 18 * i, 96);

  constexpr const char* kEg[] = {"Attack Time", "Decay Time", "Sustain Level", "Release Time"};
  l.Add(Box{.title = "EG", .x = 206, .y = 112, .height = 92, .frame = kSub4, .frameWidth = 193});
  for (int i = 0; i < 4; ++i) l.Text(kEg[i], 216, 136 + 18 * i, 100);
  for (int i = 0; i < 4; ++i) l.Control("valuebar", 0x1506 + i, 286, 136 + 18 * i, 96);

  l.Add(Box{.title = "ARP", .x = 402, .y = 4, .width = 389, .frame = kSub2, .frameWidth = 389, .titleWidth = 130,
            .frameClass = kContainer});
  l.Text("Pattern", 412, 28, 100).Text("Resolution", 412, 64, 100).Text("Octave", 412, 82, 100);
  l.Text("Sort", 432, 100, 50).Text("Latch", 517, 100, 50).Text("Key Sync", 618, 100, 50).Text("Keyboard", 713, 100, 50);
  l.Control("paramselLLL", 0x0700, 412, 42, 115).Control("paramsel", 0x0701, 496, 64, 115);
  l.Control("popupmenu", 0x0702, 496, 82, 65);
  l.Control("checkbox", 0x0706, 412, 100, 13).Control("checkbox", 0x0707, 497, 100, 13);
  l.Control("checkbox", 0x0708, 598, 100, 13).Control("checkbox", 0x0709, 693, 100, 13);
  l.Text("----------- MOD -----------", 631, 28, 140, kHeadingFont);
  l.Text("Gate", 623, 41, 50).Text("Velocity", 673, 41, 50).Text("Swing", 738, 41, 50);
  for (int i = 0; i < 3; ++i) l.Control("knob", 0x0602 + i, 613 + 60 * i, 59, 40);
  l.Control("arpptsw", 0x12400, 405, 132, 0, 0);
}

// The automation page's ids in the play section it is built for.
struct AutomationIds {
  int32_t code;
  // The kind of the SW1/SW2 function selectors: the wide one everywhere, as "Portamento SW
  // (CC#65)" does not fit the 96 pixels of the narrow one.
  const char* assignKind;
  // Bases for the AudioIn offsets: with lineBlock 0x1300 the LINE mute is 0x1300 + 5 = 0x1305. The
  // fields below hold complete ids instead.
  int32_t lineBlock, micBlock;
  int32_t useGlobalAudioIn, audioInSelect;
  // In each table row the function is the switch's id minus 2 and the mode its id plus 2, as in
  // 0x0108, 0x0106 and 0x010A; SW2's ids are SW1's plus 1.
  int32_t sw1, sw1Assign, sw1Mode, sw2, sw2Assign, sw2Mode;
  int32_t realtimeSelect;
};

// The rows fill AutomationIds by position, and apart from assignKind the fields are int32_t, so
// two swapped ids still compile. An id has its meaning within its own section: 0x0110 is the
// global audio-in switch on 1037 but the real-time control selector on 1073.
constexpr AutomationIds kAutomation[] = {
    {1037, "paramselML", 0x1300, 0x1400, 0x0110, 0x0111, 0x0108, 0x0106, 0x010A, 0x0109, 0x0107, 0x010B, 0x0114},
    {1073, "paramselML", 0x2200, 0x2300, 0x010C, 0x010D, 0x0108, 0x0106, 0x010A, 0x0109, 0x0107, 0x010B, 0x0110},
    {1091, "paramselML", 0x2100, 0x2200, 0x0009, 0x000A, 0x0005, 0x0003, 0x0007, 0x0006, 0x0004, 0x0008, 0x000D},
};

// Parameters of an audio input block.
enum AudioIn { kLevel = 0, kSend1 = 1, kSend2 = 2, kBus = 3, kFxBus = 4, kMuteSw = 5, kPan = 6 };

// One arrangement serves the three pages, so a position changed here moves on each of them. The
// AUTOMATION knobs do not use the table: their ids are the same on every page.
void DeclareAutomation(LayoutSet& set, const AutomationIds& ids) {
  Layout& l = set.New(ids.code);
  const int32_t line = ids.lineBlock, mic = ids.micBlock;
  l.Add(Box{.title = "AUDIO IN", .x = 10, .y = 4, .width = 389, .frame = kSub2, .frameWidth = 389, .titleWidth = 180});
  l.Text("Use Global Audio In Setting", 40, 28, 130).Control("checkbox", ids.useGlobalAudioIn, 20, 28, 13);
  l.Text("Select", 216, 28, 80).Control("popupmenu", ids.audioInSelect, 286, 28, 40);

  l.Text("LINE", 20, 64, 140, kHeadingFont).Control("push", line + kMuteSw, 90, 64, 13, 13, kMute);
  constexpr const char* kLineLabels[] = {"Level", "Bus Select", "FX Control Bus", "Send 1", "Send 2"};
  // The step from 82 to 118 skips the row where MIC has Pan, which keeps the bus and send rows of
  // both halves level. The controls below repeat these y values as literals, so change both
  // together.
  constexpr int kLineRows[] = {82, 118, 136, 154, 172};
  for (int i = 0; i < 5; ++i) l.Text(kLineLabels[i], 20, kLineRows[i], 100);
  l.Control("valuebar", line + kLevel, 90, 82, 96).Control("popupmenu", line + kBus, 90, 118, 40);
  l.Control("popupmenu", line + kFxBus, 90, 136, 40).Control("valuebar", line + kSend1, 90, 154, 96);
  l.Control("valuebar", line + kSend2, 90, 172, 96);

  l.Text("MIC", 216, 64, 140, kHeadingFont).Control("push", mic + kMuteSw, 286, 64, 13, 13, kMute);
  constexpr const char* kMicLabels[] = {"Level", "Pan", "Bus Select", "FX Control Bus", "Send 1", "Send 2"};
  // Rows run from 82 to 172. The labels do not follow the AudioIn numbering (Pan is second here
  // but offset 6), so the controls below are placed one by one.
  for (int i = 0; i < 6; ++i) l.Text(kMicLabels[i], 216, 82 + 18 * i, 100);
  l.Control("valuebar", mic + kLevel, 286, 82, 96).Control("valuebar", mic + kPan, 286, 100, 96);
  l.Control("popupmenu", mic + kBus, 286, 118, 40).Control("popupmenu", mic + kFxBus, 286, 136, 40);
  l.Control("valuebar", mic + kSend1, 286, 154, 96).Control("valuebar", mic + kSend2, 286, 172, 96);

  l.Add(Box{.title = "CONTROLLERS", .x = 402, .y = 4, .frame = kSub4, .frameWidth = 193});
  l.Text("SW1", 432, 28, 70, kHeadingFont).Text("Assign", 432, 46, 70).Text("Mode", 432, 64, 70);
  l.Text("SW2", 432, 100, 70, kHeadingFont).Text("Assign", 432, 118, 70).Text("Mode", 432, 136, 70);
  l.Control("checkbox", ids.sw1, 412, 28, 13).Control(ids.assignKind, ids.sw1Assign, 467, 46, 96);
  l.Control("popupmenu", ids.sw1Mode, 467, 64, 96);
  l.Control("checkbox", ids.sw2, 412, 100, 13).Control(ids.assignKind, ids.sw2Assign, 467, 118, 96);
  l.Control("popupmenu", ids.sw2Mode, 467, 136, 96);
  l.Text("Realtime Controls", 412, 172, 120).Text("Select", 432, 190, 70);
  l.Control("popupmenu", ids.realtimeSelect, 467, 190, 96);

  l.Add(Box{.title = "AUTOMATION", .x = 598, .y = 4, .height = 99, .frame = kSub4, .frameWidth = 193, .titleWidth = 200});
  l.Image(kBody, kContainer, 598, 124, 193, 100);
  // The label order must match the knob ids: Release belongs to the upper four as 0x8003, and
  // Attack opens the lower four as 0x8004.
  l.Text("Cutoff", 612, 38, 40).Text("Resonance", 651, 38, 45).Text("EG Int", 706, 38, 40).Text("Release", 746, 38, 40);
  l.Text("Attack", 614, 143, 40).Text("Decay", 660, 143, 40).Text("Sustain", 701, 143, 40).Text("Pan", 753, 143, 30);
  // The eight real-time-control values, reported to the host as automation.
  for (int i = 0; i < 4; ++i) l.Control("knob", 0x8000 + i, 608 + 45 * i, 64, 40);
  for (int i = 0; i < 4; ++i) l.Control("knob", 0x8004 + i, 608 + 45 * i, 169, 40);
}

// Two id ranges meet here: the TONE knobs use 0x8000 values that the automation pages also show,
// while the checkboxes and the other knobs count up from 0xB0000000.
void DeclareSystemRealtimeControls(LayoutSet& set) {
  Layout& l = set.New(1034);
  l.Add(Box{.title = "REALTIME CONTROLS", .x = 10, .y = 4, .width = 389, .height = 96, .frame = kSub2, .frameWidth = 389,
            .titleWidth = 200});
  l.Image(kBody, kContainer, 10, 121, 389, 50).Image(kBody, kContainer, 10, 172, 389, 52);
  // 0xB0000000 is larger than a signed 32-bit integer can hold, so ids of this range go through
  // Id(); 0x8000 fits and is passed plain.
  l.Text("TONE", 20, 28, 50, kHeadingFont).Control("checkbox", Id(0xB0000000), 90, 28, 13);
  // The small labels are sized by hand to sit centred over their knobs: Cutoff's middle is 224 +
  // 29 / 2 = 238.5, its knob's 220 + 40 / 2 = 240. A new text or font needs a new x and width.
  l.Text("Cutoff", 224, 28, 29, kGeneva9).Control("knob", 0x8000, 220, 40, 40);
  l.Text("Resonance", 306, 28, 45, kGeneva9).Control("knob", 0x8001, 309, 40, 40);
  l.Control("checkbox", Id(0xB0000001), 90, 74, 13);
  l.Text("Attack", 225, 74, 28, kGeneva9).Control("knob", 0x8004, 220, 86, 40);
  l.Text("Release", 311, 74, 33, kGeneva9).Control("knob", 0x8003, 309, 86, 40);
  l.Text("EFFECT", 20, 125, 50, kHeadingFont).Control("checkbox", Id(0xB0000002), 90, 125, 13);
  l.Text("Insert FX", 220, 125, 39, kGeneva9).Control("knob", Id(0xB0000003), 220, 137, 40);
  l.Text("MFX2/Reverb", 298, 125, 61, kGeneva9).Control("knob", Id(0xB0000004), 309, 137, 40);
  l.Text("AUDIO IN", 20, 176, 50, kHeadingFont).Control("checkbox", Id(0xB0000005), 90, 176, 13);
  l.Text("Gain", 230, 176, 18, kGeneva9).Control("knob", Id(0xB0000006), 220, 188, 40);
  l.Text("MFX2/Reverb", 298, 176, 61, kGeneva9).Control("knob", Id(0xB0000007), 309, 188, 40);
  l.Control("checkbox", Id(0xB0000008), 90, 200, 13);
}

}  // namespace

// Fills the set with six sub-pages. The loop declares one automation page per table row, so
// another such page needs a row in kAutomation and no new function.
void DeclarePlayLayouts(LayoutSet& set) {
  DeclareProgramMixer(set);
  for (const AutomationIds& ids : kAutomation) DeclareAutomation(set, ids);
  DeclareSystemRealtimeControls(set);
  // No page shows it: the heading of its one box.
  set.New(1038).Add(Box{.title = "TONE ADJUST", .x = 10, .y = 4, .frame = kSub4});
}

}  // namespace gsvlayout
