// The Basic page's sub-pages: voice (1042), note-on (1043), arpeggiator (1039) and drum track
// (1040). Voice and note-on edit the program edit section, the other two the play section. The
// drum track's pattern, trigger and zone boxes serve the combination and multi drum tracks too.
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub2 = "Container_Horizontal_Sub2";
constexpr const char* kSub4 = "Container_Horizontal_Sub4";
// Base for the offsets in AddDrumPatternBox and AddTriggerAndZoneBoxes. The former also compares
// its block with this value to recognise the program, so changing it in one place keeps both uses
// in step.
constexpr int32_t kProgramDrumTrack = 0x0200;  // the play section's drum track block

// One box in two halves: the poly settings start at x 20, the mono settings at x 176, and the
// voice mode stands above them.
void DeclareVoice(LayoutSet& set) {
  Layout& l = set.New(1042);
  l.Add(Box{.title = "VOICE", .x = 10, .y = 4, .width = 389, .frame = kSub2});
  l.Add(Row{.label = "Mode", .kind = "popupmenu", .id = 0x0002, .x = 70, .y = 28, .width = 65, .labelWidth = 48});
  l.Heading("Poly", 20, 46, 60);
  l.Add({
      {.label = "Poly Legato", .kind = "checkbox", .id = 0x0004, .x = 30, .y = 64, .width = 13, .labelX = 50, .labelWidth = 90},
      {.label = "Single Trigger", .kind = "checkbox", .id = 0x0003, .x = 30, .y = 82, .width = 13, .labelX = 50, .labelWidth = 90},
  });
  l.Heading("Mono", 176, 46, 60);
  // The rows do not follow the id order: 0x0006, 0x0007, 0x0005, 0x0009, 0x0008, then 0x000A and
  // 0x000B. Each row names its own id, so moving one on screen means changing its y and not its
  // id. Checkbox labels stand to the right of the control, the others to the left.
  l.Add({
      {.label = "Mono Legato", .kind = "checkbox", .id = 0x0006, .x = 186, .y = 64, .width = 13, .labelX = 206, .labelWidth = 90},
      {.label = "Mono Mode", .kind = "popupmenu", .id = 0x0007, .x = 266, .y = 82, .labelX = 196, .labelWidth = 68},
      {.label = "Priority", .kind = "popupmenu", .id = 0x0005, .x = 266, .y = 100, .width = 65, .labelX = 196, .labelWidth = 68},
      {.label = "Unison", .kind = "checkbox", .id = 0x0009, .x = 186, .y = 118, .width = 13, .labelX = 206, .labelWidth = 90},
      {.label = "Voices", .kind = "popupmenu", .id = 0x0008, .x = 266, .y = 136, .width = 40, .labelX = 196, .labelWidth = 68},
      {.label = "Detune [cents]", .kind = "valuebar", .id = 0x000A, .x = 266, .y = 154, .labelX = 196, .labelWidth = 68},
      {.label = "Thickness", .kind = "popupmenu", .id = 0x000B, .x = 266, .y = 172, .width = 40, .labelX = 196, .labelWidth = 68},
  });
}

void DeclareNoteOn(LayoutSet& set) {
  Layout& l = set.New(1043);
  l.Add(Box{.title = "NOTE-ON", .x = 10, .y = 4, .width = 389, .frame = kSub2});
  l.Heading("Key Zone", 20, 28, 100);
  l.Text("Bottom", 80, 46, 40).Text("Top", 145, 46, 40);
  // OSC1 and OSC2 label both the key zone and the note-on control of their row.
  l.Text("OSC1", 20, 64, 50).Control("edittext", 0x0012, 80, 64, 40).Control("edittext", 0x0013, 145, 64, 40);
  l.Text("OSC2", 20, 82, 50).Control("edittext", 0x0014, 80, 82, 40).Control("edittext", 0x0015, 145, 82, 40);
  // Column titles again, for the Hold zone on the next row, whose bottom and top are 0x000D and
  // 0x000E.
  l.Text("Bottom", 80, 118, 40).Text("Top", 145, 118, 40);
  l.Control("checkbox", 0x0001, 20, 136, 13).Text("Hold", 36, 136, 40);
  l.Control("edittext", 0x000D, 80, 136, 40).Control("edittext", 0x000E, 145, 136, 40);
  l.Heading("Note-On Control", 216, 28, 120);
  l.Text("Delay [ms]", 216, 46, 60).Text("Mode", 286, 46, 60);
  l.Control("edittext", 0x0321, 216, 64, 40).Control("popupmenu", 0x0322, 286, 64, 96);
  // The oscillators' note-on parameters lie 0x1000 apart (0x0321, 0x1321), while their key zones
  // are neighbours in one block (0x0012, 0x0014), so the two halves of a row step differently.
  l.Control("edittext", 0x1321, 216, 82, 40).Control("popupmenu", 0x1322, 286, 82, 96);
  l.Add(Row{.label = "Enable Half-Damper", .kind = "checkbox", .id = 0x000C, .x = 216, .y = 136, .width = 13, .labelX = 236,
            .labelWidth = 120});
}

// Spreads ids from 0x0700 to 0x070E over two boxes, with 0x070A not placed. The pattern,
// resolution, octave and checkbox ids are also on the mixer sub-page 1036, which shows the same
// parameters.
void DeclareArpeggiator(LayoutSet& set) {
  Layout& l = set.New(1039);
  l.Add(Box{.title = "Arpeggiator Setup", .x = 10, .y = 4, .width = 389, .frame = kSub2});
  l.Add(Box{.title = "Scan Zone", .x = 402, .y = 4, .frame = kSub4});
  // The pattern's label stands above its selector.
  l.Text("Pattern", 20, 28, 70).Control("paramselLLL", 0x0700, 20, 42, 115);
  l.Add({
      {.label = "Resolution", .kind = "paramsel", .id = 0x0701, .x = 104, .y = 64, .width = 115, .labelWidth = 80},
      {.label = "Octave", .kind = "popupmenu", .id = 0x0702, .x = 104, .y = 82, .width = 65, .labelWidth = 80},
      {.label = "Gate", .kind = "edittext", .id = 0x0703, .x = 286, .y = 28, .width = 40, .labelX = 216},
      {.label = "Velocity", .kind = "edittext", .id = 0x0704, .x = 286, .y = 46, .width = 40, .labelX = 216},
      {.label = "Swing", .kind = "valuebar", .id = 0x0705, .x = 286, .y = 64, .labelX = 216},
      {.label = "Sort", .kind = "checkbox", .id = 0x0706, .x = 20, .y = 100, .width = 13, .labelX = 40, .labelWidth = 50},
      {.label = "Latch", .kind = "checkbox", .id = 0x0707, .x = 105, .y = 100, .width = 13, .labelX = 125, .labelWidth = 50},
      {.label = "Key Sync", .kind = "checkbox", .id = 0x0708, .x = 206, .y = 100, .width = 13, .labelX = 226, .labelWidth = 60},
      {.label = "Keyboard", .kind = "checkbox", .id = 0x0709, .x = 301, .y = 100, .width = 13, .labelX = 321, .labelWidth = 60},
  });
  l.Control("arpptsw", 0x12400, 13, 132, 0, 0);
  // Top has the lower id here: 0x070B is Top Key, 0x070C Bottom Key. The note-on key zones and the
  // drum track's zone number the bottom first, so ids cannot be carried over row by row.
  l.Add({
      {.label = "Top Key", .kind = "edittext", .id = 0x070B, .x = 522, .y = 28, .width = 40, .labelX = 412, .labelWidth = 100},
      {.label = "Bottom Key", .kind = "edittext", .id = 0x070C, .x = 522, .y = 46, .width = 40, .labelX = 412, .labelWidth = 100},
      {.label = "Top Velocity", .kind = "edittext", .id = 0x070D, .x = 522, .y = 82, .width = 40, .labelX = 412, .labelWidth = 100},
      {.label = "Bottom Velocity", .kind = "edittext", .id = 0x070E, .x = 522, .y = 100, .width = 40, .labelX = 412,
       .labelWidth = 100},
  });
}

// Draws on two blocks: the pattern, trigger and zone boxes take offsets from 0x0200, while the
// program and bus boxes use fixed ids from 0x0800 up.
void DeclareDrumTrack(LayoutSet& set) {
  Layout& l = set.New(1040);
  // Defined further down, outside the unnamed namespace, so that other layout sources can call it
  // too. Passing false leaves out the MIDI channel row.
  AddDrumPatternBox(l, kProgramDrumTrack, false);

  l.Add(Box{.title = "Drum Track Program", .x = 206, .y = 4, .height = 85, .frame = kSub4});
  // This mute and the volume's 0x0801 below are the ids that the mixer sub-page 1036 uses for the
  // drum track.
  l.Control("push", 0x0802, 216, 28, 13, 13, "Switch_Mute");
  // Prog has a label of 28 px so that its wide selector can start right behind it, at 216 + 28 =
  // 244, and end at 244 + 154 = 398, before the Bus box at 402.
  l.Add({
      {.label = "Prog", .kind = "drmsndsel", .id = 0x0800, .x = 244, .y = 46, .width = 154, .labelX = 216, .labelWidth = 28},
      {.label = "Volume", .kind = "valuebar", .id = 0x0801, .x = 286, .y = 64, .labelX = 216},
      {.label = "Detune", .kind = "valuebar", .id = 0x0803, .x = 286, .y = 82, .width = 88, .labelX = 216},
  });

  AddTriggerAndZoneBoxes(l, kProgramDrumTrack);

  l.Add(Box{.title = "Bus", .x = 402, .y = 4, .frame = kSub4});
  l.Add({
      {.label = "Bus Select", .kind = "popupmenu", .id = 0x0804, .x = 482, .y = 28, .width = 40, .labelX = 412},
      {.label = "FX Control Bus", .kind = "popupmenu", .id = 0x0805, .x = 482, .y = 46, .width = 40, .labelX = 412},
      {.label = "MFX Send 1", .kind = "valuebar", .id = 0x0806, .x = 482, .y = 64, .labelX = 412},
      {.label = "MFX Send 2", .kind = "valuebar", .id = 0x0807, .x = 482, .y = 82, .labelX = 412},
  });
  constexpr const char* kPatch[] = {"IFX Patch IFX1", "IFX Patch IFX2", "IFX Patch IFX3", "IFX Patch IFX4",
                                    "IFX Patch IFX5"};
  // Continues the list above at the same 18 px spacing: IFX1 is 0x0808 at y 100, IFX5 is 0x080C at
  // y 172. kPatch must keep that order.
  for (int i = 0; i < 5; ++i)
    l.Add(Row{.label = kPatch[i], .kind = "popupmenu", .id = 0x0808 + i, .x = 482, .y = 100 + 18 * i, .width = 40,
              .labelX = 412});
}

}  // namespace

// The drum track's pattern box; the multi's adds its MIDI input channel (block + 0x0C). The
// program's pattern selector is the long one.
void AddDrumPatternBox(Layout& l, int32_t block, bool midiIn) {
  // The block decides this, not midiIn: 0x0200 gives drmpatselL, any other value drmpatsel.
  const char* selector = block == kProgramDrumTrack ? "drmpatselL" : "drmpatsel";
  l.Add(Box{.title = "Drum Pattern", .x = 10, .y = 4, .height = 85, .frame = kSub4});
  // The selector starts where the labels do: its label stands on the row above it.
  l.Text("Pattern No", 20, 28, 100).Control(selector, block + 0x01, 28, 46, 96);
  l.Add(Row{.label = "Shift", .kind = "valuebar", .id = block + 0x09, .x = 85, .y = 64, .labelWidth = 60});
  // Without the channel the row at y 82 stays empty; the box has the same height either way.
  if (midiIn)
    l.Add(Row{.label = "MIDI In Ch.", .kind = "popupmenu", .id = block + 0x0C, .x = 85, .y = 82, .labelWidth = 60});
}

// The drum track's trigger and zone boxes, with the block's item offsets.
void AddTriggerAndZoneBoxes(Layout& l, int32_t block) {
  l.Add(Box{.title = "Trigger", .x = 10, .y = 112, .height = 92, .frame = kSub4});
  // Sync is offset 4 and Latch offset 3, the reverse of their order on screen.
  l.Add({
      {.label = "Trigger Mode", .kind = "popupmenu", .id = block + 0x02, .x = 85, .y = 136, .labelWidth = 65},
      {.label = "Sync", .kind = "checkbox", .id = block + 0x04, .x = 20, .y = 154, .width = 13, .labelX = 40},
      {.label = "Latch", .kind = "checkbox", .id = block + 0x03, .x = 20, .y = 172, .width = 13, .labelX = 40},
  });

  l.Add(Box{.title = "Zone", .x = 206, .y = 112, .height = 92, .frame = kSub4});
  // Top stands above bottom, but bottom has the lower offset: for the program, Keyboard Top is
  // 0x0206 at y 136 and Keyboard Bottom 0x0205 at y 154.
  l.Add({
      {.label = "Keyboard Top", .kind = "edittext", .id = block + 0x06, .x = 342, .y = 136, .width = 40, .labelX = 216,
       .labelWidth = 120},
      {.label = "Keyboard Bottom", .kind = "edittext", .id = block + 0x05, .x = 342, .y = 154, .width = 40, .labelX = 216,
       .labelWidth = 120},
      {.label = "Velocity Top", .kind = "edittext", .id = block + 0x08, .x = 342, .y = 172, .width = 40, .labelX = 216,
       .labelWidth = 120},
      {.label = "Velocity Bottom", .kind = "edittext", .id = block + 0x07, .x = 342, .y = 190, .width = 40, .labelX = 216,
       .labelWidth = 120},
  });
}

// None of the four sub-pages is copied from another, so no call here needs a layout that an
// earlier one declared.
void DeclareProgramBasicLayouts(LayoutSet& set) {
  DeclareVoice(set);
  DeclareNoteOn(set);
  DeclareArpeggiator(set);
  DeclareDrumTrack(set);
}

}  // namespace gsvlayout
