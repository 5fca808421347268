// The combination's (1076) and the multi's (1094) drum-track layouts, which no page builds (the
// drum-track pages place their controls themselves): the program drum track's pattern, trigger
// and zone boxes over the mode's drum-track block; the multi's pattern box adds its MIDI input
// channel.
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

void DeclareCombiDrumTrackLayouts(LayoutSet& set) {
  Layout& combination = set.New(1076);
  AddDrumPatternBox(combination, 0x0500, false);
  AddTriggerAndZoneBoxes(combination, 0x0500);

  Layout& multi = set.New(1094);
  AddDrumPatternBox(multi, 0x0400, true);
  AddTriggerAndZoneBoxes(multi, 0x0400);
}

}  // namespace gsvlayout
