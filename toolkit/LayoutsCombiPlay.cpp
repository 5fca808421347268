// The combination and multi play pages' own sub-pages: the timbre and track mixers (1072, 1090)
// and the arpeggiator pages (1074, 1092). Their automation pages are the program's (1073, 1091).
#include <string>

#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub1 = "Container_Horizontal_Sub1";

// The ids of one play section.
struct PlayIds {
  int32_t mixerCode, arpCode;
  const char* mixerTitle;
  int32_t firstBlock;  // timbre or track n at firstBlock + 0x100 n
  int32_t firstIcon;   // the category icon of n: firstIcon + n
  int32_t padSampler, stepSeq;
  int32_t arpBlocks[2];
  int32_t firstModKnob;  // Gate, Velocity, Swing
  int32_t arpAssign;
  int32_t patterns[2];
};

constexpr PlayIds kPlayIds[] = {
    {1072, 1074, "Timbre Mixer", 0x0900, 0x12700, 0x010F, 0x010E, {0x0300, 0x0400}, 0x0202, 0x12900,
     {0x12401, 0x12402}},
    {1090, 1092, "Track Mixer", 0x0800, 0x12710, 0x000C, 0x000B, {0x0200, 0x0300}, 0x0102, 0x12901,
     {0x12403, 0x12404}},
};

// A timbre's parameters by their place in its block.
enum Timbre { kProgram = 0x00, kPan = 0x01, kVolume = 0x02, kStatus = 0x03, kSolo = 0x22 };

void DeclareMixer(LayoutSet& set, const PlayIds& ids) {
  Layout& l = set.New(ids.mixerCode);
  l.Add(Box{.title = ids.mixerTitle, .x = 10, .y = 4, .width = 389, .height = 200, .frame = kSub1, .frameWidth = 781});
  l.Image(kBody, kContainer, 401, 24, 390, 200);
  for (int c = 0; c < 2; ++c) {
    const int d = 392 * c;
    l.Text("Program", 29 + d, 30, 100, kTitleFont).Text("Status", 153 + d, 30, 40, kTitleFont);
    l.Text("Pan", 200 + d, 30, 60, kTitleFont).Text("Volume", 299 + d, 30, 60, kTitleFont);
  }
  for (int n = 0; n < 16; ++n) {
    const int d = 392 * (n / 8), y = 46 + 20 * (n % 8);
    l.OwnText(std::to_string(n + 1), 12 + d, y, 16, kTitleFont);
  }
  for (int n = 0; n < 16; ++n) {
    const int d = 392 * (n / 8), y = 46 + 20 * (n % 8);
    const int32_t block = ids.firstBlock + 0x100 * n;
    // The last timbre's program selector also offers the step sequencer's programs.
    l.Control(n == 15 ? "progselectS_SS" : "progselectS", block + kProgram, 29 + d, y, 129);
    l.Control("catimage", ids.firstIcon + n, 136 + d, y, 14, 12);
    l.Control("popupmenu", block + kStatus, 153 + d, y, 31);
    l.Control("push", block + kSolo, 187 + d, y, 10, 13, "Switch_Solo");
    l.Control("valuebar2", block + kPan, 200 + d, y, 96);
    l.Control("valuebar", block + kVolume, 299 + d, y, 96);
  }
  l.Control("push", ids.padSampler, 608, 8, 13, 13, "Switch_CheckBox_Inv").Text("PAD SAMPLER", 628, 8, 70);
  l.Control("push", ids.stepSeq, 702, 8, 13, 13, "Switch_CheckBox_Inv").Text("STEP SEQ", 722, 8, 60);
}

void DeclareArpeggiators(LayoutSet& set, const PlayIds& ids) {
  Layout& l = set.New(ids.arpCode);
  l.Add(Box{.title = "Arpeggiator", .x = 10, .y = 4, .width = 389, .height = 60, .frame = kSub1, .frameWidth = 781});
  l.Image(kBody, kContainer, 10, 85, 195, 139).Image(kBody, kContainer, 206, 85, 193, 139);
  l.Image(kBody, kContainer, 401, 24, 390, 100).Image(kBody, kContainer, 401, 125, 390, 99);

  const int32_t a = ids.arpBlocks[0], b = ids.arpBlocks[1];
  l.Heading("Run", 20, 28, 30).Text("A", 40, 44, 20).Text("B", 40, 62, 20);
  l.Control("checkbox", a + 0x0A, 20, 44, 13).Control("checkbox", b + 0x0A, 20, 62, 13);
  l.Control("arpassign", ids.arpAssign, 48, 32, 0, 0);

  l.Heading("-------- MOD --------", 279, 25, 150);
  l.Text("Gate", 269, 36, 30).Text("Velocity", 309, 36, 40).Text("Swing", 363, 36, 30);
  for (int i = 0; i < 3; ++i) l.Control("knob", ids.firstModKnob + i, 261 + 48 * i, 48, 40);

  for (int k = 0; k < 2; ++k) {
    const int x0 = k == 0 ? 20 : 216;
    const int32_t x = ids.arpBlocks[k];
    l.Heading(k == 0 ? "Arpeggiator A" : "Arpeggiator B", x0, 87, 120);
    l.Text("Pattern", x0, 103, 100).Control("paramselLLL", x + 0x00, x0, 118, 115);
    l.Text("Resolution", x0, 141, 70).Control("paramsel", x + 0x01, x0 + 70, 141, 115);
    l.Text("Octave", x0, 159, 70).Control("popupmenu", x + 0x02, x0 + 70, 159, 65);
    l.Control("checkbox", x + 0x06, x0, 177, 13).Text("Sort", x0 + 20, 177, 60);
    l.Control("checkbox", x + 0x07, x0, 195, 13).Text("Latch", x0 + 20, 195, 60);
    l.Control("checkbox", x + 0x08, x0 + 90, 177, 13).Text("Key Sync", x0 + 110, 177, 60);
    l.Control("checkbox", x + 0x09, x0 + 90, 195, 13).Text("Keyboard", x0 + 110, 195, 60);
  }
  l.Heading("Pattern A", 410, 26, 100).Control("arpptsw", ids.patterns[0], 405, 39, 0, 0);
  l.Heading("Pattern B", 410, 127, 100).Control("arpptsw", ids.patterns[1], 405, 139, 0, 0);
}

}  // namespace

void DeclareCombiPlayLayouts(LayoutSet& set) {
  for (const PlayIds& ids : kPlayIds) {
    DeclareMixer(set, ids);
    DeclareArpeggiators(set, ids);
  }
}

}  // namespace gsvlayout
