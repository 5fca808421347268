// The global system page's sub-pages: MIDI settings and filters (1110), audio input, foot
// controllers and controller assignments (1109). Every id is a global parameter.
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub2 = "Container_Horizontal_Sub2";
constexpr const char* kMute = "Switch_Mute";

// A label at labelX and its control at x on row y.
Row At(const char* label, const char* kind, uint32_t id, int labelX, int x, int y, int width = 96, int labelWidth = 70) {
  return Row{.label = label, .kind = kind, .id = Id(id), .x = x, .y = y, .width = width, .labelX = labelX,
             .labelWidth = labelWidth};
}
// A check box at x with its label 20 to its right.
Layout& Check(Layout& l, const char* label, uint32_t id, int x, int y, int labelWidth = 150) {
  return l.Text(label, x + 20, y, labelWidth).Control("checkbox", Id(id), x, y, 13);
}

void DeclareMidi(LayoutSet& set) {
  Layout& l = set.New(1110);
  l.Add(Box{.title = "BASIC", .x = 10, .y = 4});
  l.Add(Box{.title = "OUT", .x = 206, .y = 4});
  l.Add(Box{.title = "FILTER", .x = 402, .y = 4});

  l.Add({At("MIDI Channel", "popupmenu", 0x80000400, 20, 106, 28, 40, 86),
         At("Note Receive", "popupmenu", 0x80000401, 20, 106, 46, 65, 86),
         At("Convert Position", "popupmenu", 0x80000106, 20, 106, 64, 80, 86)});
  Check(l, "Local Control On", 0x80000402, 20, 82);
  l.Add(At("MIDI Clock", "popupmenu", 0x80000403, 20, 106, 100, 96, 86));
  Check(l, "Receive Ext. Realtime Commands", 0x80000404, 20, 118, 160);

  l.Heading("SEQ Mode", 216, 28, 100);
  l.Add({At("Track MIDI Out", "popupmenu", 0x80000405, 216, 286, 46, 108),
         At("Param. MIDI Out", "popupmenu", 0x80000406, 216, 286, 64, 108)});
  // The drum track, step sequencer and pad sampler: a heading beside the channel, then the switch.
  struct Source {
    const char* heading;
    uint32_t channel, out;
    int y;
  };
  constexpr Source kSources[] = {{"Drum Track", 0x80000407, 0x80000408, 82},
                                 {"Step Seq", 0x80000409, 0x8000040A, 118},
                                 {"PadSampler", 0x80000413, 0x80000414, 154}};
  for (const Source& s : kSources) {
    l.Heading(s.heading, 216, s.y, 70);
    l.Add(At("Prog MIDI Ch", "popupmenu", s.channel, 286, 350, s.y, 40, 64));
    Check(l, "Prog MIDI Out", s.out, 286, s.y + 18, 80);
  }
  l.Heading("ARP Controllers", 216, 190, 120);
  l.Add(At("MIDI Out", "popupmenu", 0x8000040B, 216, 286, 208, 108));

  constexpr const char* kFilters[] = {"Program Change", "Bank Select", "Combination Change",
                                      "After Touch",    "Control Change", "Exclusive"};
  for (int n = 0; n < 6; ++n) Check(l, kFilters[n], 0x8000040D + n, 412, 28 + 18 * n, 120);
}

// An audio input's block: its parameters from the system's numbering.
struct AudioInput {
  const char* heading;
  int labelX, x;
  uint32_t mute, gain, level, pan, bus, fxBus, send1, send2;  // pan 0: none
};

void DeclareAudioInput(Layout& l, const AudioInput& in) {
  l.Heading(in.heading, in.labelX, 64, 60).Control("push", Id(in.mute), in.x, 64, 13, 13, kMute);
  l.Add({At("Gain", "valuebar", in.gain, in.labelX, in.x, 82), At("Level", "valuebar", in.level, in.labelX, in.x, 100)});
  if (in.pan) l.Add(At("Pan", "valuebar", in.pan, in.labelX, in.x, 118));
  l.Add({At("Bus Select", "popupmenu", in.bus, in.labelX, in.x, 136, 40),
         At("FX Control Bus", "popupmenu", in.fxBus, in.labelX, in.x, 154, 40),
         At("Send 1", "valuebar", in.send1, in.labelX, in.x, 172),
         At("Send 2", "valuebar", in.send2, in.labelX, in.x, 190)});
}

void DeclareAudioAndControllers(LayoutSet& set) {
  Layout& l = set.New(1109);
  l.Add(Box{.title = "AUDIO IN", .x = 10, .y = 4, .width = 389, .frame = kSub2, .titleWidth = 180});
  l.Add(At("Select", "popupmenu", 0x8000052F, 20, 90, 28, 40));
  Check(l, "Direct Send", 0x8000052E, 216, 28, 80);
  DeclareAudioInput(l, {"LINE", 20, 90, 0x80000537, 0x80000531, 0x80000532, 0, 0x80000535, 0x80000536, 0x80000533,
                        0x80000534});
  DeclareAudioInput(l, {"MIC", 216, 286, 0x8000053D, 0x80000530, 0x80000538, 0x8000053E, 0x8000053B, 0x8000053C,
                        0x80000539, 0x8000053A});

  l.Add(Box{.title = "Foot SW & Pedal / Damper", .x = 402, .y = 4, .titleWidth = 180});
  l.Heading("Assign", 412, 28, 100);
  l.Text("Foot SW", 424, 46, 100).Control("paramselLL", Id(0x8000010C), 424, 64, 154);
  l.Text("Foot Pedal ", 424, 82, 100).Control("paramselLL", Id(0x8000010D), 424, 100, 154);
  l.Heading("Polarity", 412, 136, 100);
  l.Add({At("Damper", "popupmenu", 0x80000105, 424, 462, 154, 115, 38),
         At("Foot Sw", "popupmenu", 0x80000104, 424, 462, 172, 115, 38)});

  l.Add(Box{.title = "CC", .x = 598, .y = 4, .frameWidth = 193});
  l.Heading("SW", 608, 28, 100);
  l.Add(At("ARP ON/OFF", "paramsel", 0x8000051D, 608, 678, 46, 96));
  l.Heading("ARP CONTROL", 608, 82, 120);
  l.Add({At("GATE", "paramsel", 0x8000051F, 608, 678, 100, 96), At("VELOCITY", "paramsel", 0x80000520, 608, 678, 118, 96),
         At("SWING", "paramsel", 0x80000521, 608, 678, 136, 96)});
}

}  // namespace

void DeclareGlobalSystemLayouts(LayoutSet& set) {
  DeclareMidi(set);
  DeclareAudioAndControllers(set);
}

}  // namespace gsvlayout
