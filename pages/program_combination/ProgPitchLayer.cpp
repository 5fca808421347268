/*
 * Builds the program pitch page: two columns of multisample slots, a pitch envelope graph and a
 * strip of sub-pages. Attach creates the controls before it sets the selector kinds and refreshes
 * values, since both steps work on controls that already exist. The oscillator mode picks the
 * selectors' browser at build time and again on each state update.
 */
#include "pages/program_combination/ProgPitchLayer.h"

#include "controls/XEDropdownList.h"
#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "editor/GraphBinders.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/ProgBoxBuilder.h"
#include "toolkit/GsvSwitches.h"

using progpitch::kOsc2;

int progpitch::SelectorKindFor(int32_t oscillatorMode) {
  return oscillatorMode == ProgEditLayer::kDrums ? kDrumKitSelector : kMultisampleSelector;
}

bool ProgPitchLayer::Attach() {
  // Clears this binder group first, so that attaching again leaves no binder to an earlier graph
  // beside the new one.
  DeleteBinders(kEnvelopeBinders);
  BuildMultisamples();
  BuildLowerTabs();
  UpdateControlStates();
  RefreshAllControls(true);
  return ProgEditLayer::Attach();
}

bool ProgPitchLayer::Detach() {
  envelope_ = nullptr;
  return ProgEditLayer::Detach();
}

void ProgPitchLayer::UpdateControlStates() {
  const int kind = progpitch::SelectorKindFor(GetOscillatorMode());
  // A slot whose control is not found, or is of another class, is skipped.
  for (int o = 0; o < 2; ++o)
    for (int k = 0; k < 4; ++k)
      if (auto* selector = dynamic_cast<XESoundSelector*>(FindControl(progpitch::SlotMultisampleId(o, k), 0)))
        selector->SetSelectorKind(kind);
}

void ProgPitchLayer::BuildMultisamples() {
  progboxes::Builder b(*this);
  const int kind = progpitch::SelectorKindFor(GetOscillatorMode());
  for (int o = 0; o < 2; ++o) {
    const int x = 9 + 312 * o;
    b.Header(x, 5, 309, o == 0 ? "OSC1" : "OSC2", 80);
    XEControlContainer* box = b.Box("Container_Base", x, 25, 309, 101);
    const XEControlCreater make = b.Factory(box);
    b.Label(box, 50, 0, "Bank", 40);
    b.Label(box, 119, 0, "Multisample", 80);
    static constexpr const char* kSlots[4] = {"MS1", "MS2", "MS3", "MS4"};
    for (int k = 0; k < 4; ++k) {
      const int y = 18 + 18 * k;
      b.Label(box, 10, y, kSlots[k], 23);
      // The three controls of a slot take neighbouring ids: for o = 1, k = 2 the switch is 0x0300
      // + 12 + 0x1000 = 0x130C, the bank 0x130D and the multisample 0x130E.
      b.Place(make.CreateSwitch(33, y, "Switch_CheckBox", 2, progpitch::SlotSwitchId(o, k), 0), -1,
              progpitch::SlotSwitchId(o, k));
      b.Place(make.CreateDropdownList(50, y, 7, progpitch::SlotBankId(o, k)), -1, progpitch::SlotBankId(o, k));
      b.Place(make.CreateSoundSelector(119, y, kind, 13, progpitch::SlotMultisampleId(o, k), 0), -1,
              progpitch::SlotMultisampleId(o, k));
    }
  }
  b.Header(633, 5, 174, "Pitch EG", 80);
  XEControlContainer* box = b.Box("Container_Base", 633, 25, 174, 101);
  envelope_ = static_cast<CXBCtrlEnvelopeGraph*>(
      b.Place(b.Factory(box).CreateEnvelopeGraph(20, 19, 0, progpitch::kEnvelopeGraphId)));
  // The lists give level and time ids point by point and match progplay::kPitchEg, except that the
  // sustain segment's time is -1 here.
  if (envelope_)
    AddGraphBinder(kEnvelopeBinders, new CEnvelopeGraphBinder(this, envelope_, {0x0100, 0x0102, 0x0104, -1, -1, 0x0107},
                                                              {-1, 0x0101, 0x0103, 0x0105, -1, 0x0106}));
}

void ProgPitchLayer::BuildLowerTabs() {
  BuildLayoutSubPages(*this, "Tab_Low_Prog_Pitch",
                      {{1044, kSectionType, MakePlainSubPage},
                       {1046, kSectionType, MakePlainSubPage},
                       {1045, kSectionType, MakePlainSubPage},
                       {1047, kSectionType, MakePlainSubPage},
                       {1048, kSectionType, MakePlainSubPage}});
}
