// The combination and multi common pages' sub-pages: the setup and scan zone of arpeggiator A
// (1084, 1102) and B (1085, 1103).
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

struct ArpSetup {
  int32_t code;
  const char* title;
  int32_t block;
  int32_t patternView;
};

constexpr ArpSetup kSetups[] = {
    {1084, "Arpeggiator-A Setup", 0x0300, 0x12401}, {1085, "Arpeggiator-B Setup", 0x0400, 0x12402},
    {1102, "Arpeggiator-A Setup", 0x0200, 0x12403}, {1103, "Arpeggiator-B Setup", 0x0300, 0x12404},
};

void DeclareSetup(LayoutSet& set, const ArpSetup& s) {
  Layout& l = set.New(s.code);
  const int32_t x = s.block;
  l.Add(Box{.title = s.title, .x = 10, .y = 4, .width = 389, .frame = "Container_Horizontal_Sub2", .titleWidth = 180});
  l.Text("Pattern", 20, 28, 80).Control("paramselLLL", x + 0x00, 20, 42, 115);
  l.Text("Resolution", 20, 64, 80).Control("paramsel", x + 0x01, 104, 64, 115);
  l.Text("Octave", 20, 82, 80).Control("popupmenu", x + 0x02, 104, 82, 65);
  l.Text("Gate", 236, 28, 50).Control("edittext", x + 0x03, 286, 28, 40);
  l.Text("Velocity", 236, 46, 50).Control("edittext", x + 0x04, 286, 46, 40);
  l.Text("Swing", 236, 64, 50).Control("valuebar", x + 0x05, 286, 64, 96);
  constexpr const char* kSwitches[] = {"Sort", "Latch", "Key Sync", "Keyboard"};
  constexpr int kSwitchX[] = {20, 105, 206, 301};
  for (int i = 0; i < 4; ++i)
    l.Control("checkbox", x + 0x06 + i, kSwitchX[i], 100, 13).Text(kSwitches[i], kSwitchX[i] + 20, 100, 60);
  l.Control("arpptsw", s.patternView, 13, 133, 0, 0);

  l.Add(Box{.title = "Scan Zone", .x = 402, .y = 4, .frame = "Container_Horizontal_Sub4"});
  l.Text("Top Key", 412, 28, 100).Control("edittext", x + 0x0B, 522, 28, 40);
  l.Text("Bottom Key", 412, 46, 100).Control("edittext", x + 0x0C, 522, 46, 40);
  l.Text("Top Velocity", 412, 82, 100).Control("edittext", x + 0x0D, 522, 82, 40);
  l.Text("Bottom Velocity", 412, 100, 100).Control("edittext", x + 0x0E, 522, 100, 40);
}

}  // namespace

void DeclareCombiCommonLayouts(LayoutSet& set) {
  for (const ArpSetup& s : kSetups) DeclareSetup(set, s);
}

}  // namespace gsvlayout
