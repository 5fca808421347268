// The drum kit page's voice sub-page (1117).
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

void DeclareDrumKitLayouts(LayoutSet& set) {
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

}  // namespace gsvlayout
