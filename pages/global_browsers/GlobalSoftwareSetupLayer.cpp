/*
 * Builds the software setup page from check boxes bound to the setup section and two unbound MIDI
 * port lists. Attach makes the three groups and then runs the base attach. The port lists are
 * filled from the model's ports when they are made and again on every connection change. A choice
 * in one of them travels the other way: the item's text is checked by NameToStore and written to
 * the setup section as the stored port name.
 */
#include "pages/global_browsers/GlobalSoftwareSetupLayer.h"

#include <string>

#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/SetupTable.h"
#include "model/ValueText.h"
#include "pages/global_browsers/GlobalPortLists.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvSwitches.h"

namespace {

constexpr const char* kHeading = "Container_Horizontal_1";
constexpr const char* kBase = "Container_Base";
constexpr int kHeadingStyle = 1;
constexpr int kHeadingWidth = 200;
constexpr int kPathStyle = 3;
constexpr int kPortListStyle = 0;  // "DropdownList_192X13"

// The seventeen bank names: the program banks, then the combination banks.
constexpr const char* kBankNames[] = {"A", "B", "C", "D", "E", "F", "UA", "UB", "UC", "UD",
                                      "A", "B", "C", "UA", "UB", "UC", "UD"};

constexpr int32_t kMenu[] = {1062, kPageMenuSeparatorId, 1008, 1009, kPageMenuSeparatorId, 1074,
                             kPageMenuSeparatorId, 1010, 1011, kPageMenuSeparatorId, 1012, 1013};

}  // namespace

GlobalSoftwareSetupLayer::GlobalSoftwareSetupLayer(Q52730::IRemoteSynth* model) : GlobalPageLayerBase(model) {
  // The base constructor chose the global section (6); this page's own section is 12.
  SetSectionType(kSetupSection);
}

bool GlobalSoftwareSetupLayer::Attach() {
  BuildDataSyncGroup();
  BuildMidiGroup();
  BuildLocalControlGroup();
  return GlobalPageLayerBase::Attach();
}

bool GlobalSoftwareSetupLayer::Detach() {
  // The lists are forgotten before the base detaches the page. A connection change that arrives
  // later finds null and FillPortList returns at once.
  midiIn_ = midiOut_ = nullptr;
  return GlobalPageLayerBase::Detach();
}

// The check box is bound to the parameter id; its label, 18 pixels to the right, is plain text
// with no binding.
void GlobalSoftwareSetupLayer::CheckBox(const XEControlContainer* box, int x, int y, uint32_t id, const char* label,
                                        int labelWidth) {
  Place(FactoryFor(box).CreateCheckBox(x, y, static_cast<int32_t>(id), 0), kSetupSection, static_cast<int32_t>(id));
  Label(box, x + 18, y, label, labelWidth);
}

void GlobalSoftwareSetupLayer::BuildDataSyncGroup() {
  const int h = ImageWidth(kHeading), b = ImageWidth(kBase);
  Label(AddBox(kHeading, 9, 5, h / 2 - 1), 5, 5, "Total Recall & Data Sync Settings", kHeadingWidth, kHeadingStyle);
  CheckBox(AddBox(kBase, 9, 25, b / 2 - 1, 27), 10, 7, kSetupAllSw, "ALL", 60);

  // The two groups share one loop. firstBank is the group's offset into kBankNames, so the
  // combination banks begin right after the program banks. The first box is one pixel narrower
  // than a quarter of the base image, which leaves a gap: with b = 700 it covers 9 to 183 and the
  // second begins at 184.
  const struct {
    int x, width;
    uint32_t groupId;
    const char* title;
    int titleWidth;
    int firstBank, banks, labelWidth;
  } groups[] = {{9, b / 4 - 1, kSetupProgSw, "PROG", 30, 0, kSetupProgBankCount, 60},
                {9 + b / 4, b / 4, kSetupCombiSw, "COMBI", 70, kSetupProgBankCount, kSetupCombiBankCount, 30}};
  for (const auto& g : groups) {
    XEControlContainer* box = AddBox(kBase, g.x, 53, g.width, 158);
    CheckBox(box, 10, 7, g.groupId, g.title, g.titleWidth);
    for (int n = 0; n < g.banks; ++n) {
      // A firstBank of 0 marks the program group and so decides which id function applies.
      const int32_t id = g.firstBank == 0 ? SetupProgBankId(n) : SetupCombiBankId(n);
      // Five banks to a column: bank 7 is in the second column (x 115), third row, at y = 28 + 26
      // * 2 = 80.
      const int x = n < 5 ? 30 : 115, y = 28 + 26 * (n % 5);
      Place(FactoryFor(box).CreateCheckBox(x, y, id, 0), kSetupSection, id);
      Label(box, x + 22, y, kBankNames[g.firstBank + n], g.labelWidth);
    }
  }
  CheckBox(AddBox(kBase, 9, 212, b / 2 - 1, 27), 10, 7, kSetupMultiSw, "SEQ", 30);
  CheckBox(AddBox(kBase, 9, 240, b / 2 - 1, 27), 10, 7, kSetupFavoriteSw, "Favorites", 130);
  CheckBox(AddBox(kBase, 9, 268, b / 4 - 1, 27), 10, 7, kSetupDrumkitSw, "Drum Kit", 60);
  CheckBox(AddBox(kBase, 9 + b / 4, 268, b / 4, 27), 10, 7, kSetupArpPatSw, "Arpeggio Pattern", 130);

  Label(AddBox(kHeading, 9, 298, h), 5, 5, "Auto Load File", kHeadingWidth, kHeadingStyle);
  XEControlContainer* load = AddBox(kBase, 9, 318, h, 76);
  CheckBox(load, 10, 10, kSetupAutoLoadData, "Load data file automatically at starting up", 200);
  Label(load, 28, 35, "Data file:", 68);
  // The label is bound to the file name parameter, so it shows the stored path rather than a text
  // set here.
  const int32_t path = SetupId(kSetupAutoLoadFileName);
  Place(FactoryFor(load).CreateLabel(80, 34, "", 600, 13, kPathStyle, 0, 1, path), kSetupSection, path);
}

void GlobalSoftwareSetupLayer::BuildLocalControlGroup() {
  const int h = ImageWidth(kHeading), b = ImageWidth(kBase);
  Label(AddBox(kHeading, h / 2 + 11, 5, h / 2 - 2), 5, 5, "Local Control", kHeadingWidth, kHeadingStyle);
  CheckBox(AddBox(kBase, b / 2 + 11, 25, b / 2 - 2, 27), 10, 7, kSetupAutoLocalCtrl, "Auto Local Control", 100);
}

void GlobalSoftwareSetupLayer::BuildMidiGroup() {
  const int h = ImageWidth(kHeading), b = ImageWidth(kBase);
  Label(AddBox(kHeading, h / 2 + 11, 55, h / 2 - 2), 5, 5, "MIDI Settings", kHeadingWidth, kHeadingStyle);
  XEControlContainer* box = AddBox(kBase, b / 2 + 11, 75, b / 2 - 2, 220);
  const XEControlCreater make = FactoryFor(box);
  Label(box, 10, 16, "MIDI IN Port:", 120);
  // Filled before they are shown.
  if (XEDropdownList* list = make.CreateDropdownList(109, 16, kPortListStyle, kMidiInListId)) {
    // The items go in before Place makes the page the list's listener. Place returns null for a
    // list it could not add, so the member never points to a deleted control.
    FillPortList(list, true);
    midiIn_ = static_cast<XEDropdownList*>(Place(list));
  }
  Label(box, 10, 43, "MIDI OUT Port:", 120);
  if (XEDropdownList* list = make.CreateDropdownList(109, 43, kPortListStyle, kMidiOutListId)) {
    FillPortList(list, false);
    midiOut_ = static_cast<XEDropdownList*>(Place(list));
  }
  CheckBox(box, 10, 70, kSetupPlugInMidiOut, "Send PLIMB's MIDI Out data to the host application (VST Plug-In only)",
           360);
}

// Rebuilds one list from the model's current state. Without a model there are no ports and no
// connected name.
void GlobalSoftwareSetupLayer::FillPortList(XEDropdownList* list, bool input) {
  if (!list) return;
  Q52730::IRemoteSynth* model = GetModel();
  std::vector<std::string> ports;
  std::string in, out, stored;
  if (model) {
    for (const CMidiPortRecord& r : input ? model->GetInputPortList() : model->GetOutputPortList())
      ports.push_back(r.name);
    model->GetConnectedPortNames(&in, &out);
  }
  const std::string& connected = input ? in : out;
  // The stored name matters only while this side is unconnected, so it is read only then. If the
  // setup section is not available it stays empty and the list starts with "(none)".
  if (connected.empty()) {
    const int32_t id = SetupId(input ? kSetupMidiInName : kSetupMidiOutName);
    if (Q52730::ISection* setup = GetSection(kSetupSection, id)) stored = ValueTextLong(setup->GetValueText(id));
  }
  const portlist::Fill fill = portlist::FillList(ports, connected, stored);
  list->RemoveAllItems();
  for (const std::string& item : fill.items) list->AddItem(item.c_str(), false);
  // The range is set before the value, so the selection is applied to the new list and not to the
  // limits of the old one. Three ports with nothing connected or stored give four items and a
  // range of 0 to 3.
  list->SetMin(0);
  list->SetMax(static_cast<int>(fill.items.size()) - 1);
  list->SetValue(fill.selection, true);
}

void GlobalSoftwareSetupLayer::RefreshPortLists() {
  FillPortList(midiIn_, true);
  FillPortList(midiOut_, false);
}

// The arguments are not needed: both lists are read anew from the page's model.
void GlobalSoftwareSetupLayer::OnConnectionChanged(Q52730::IRemoteSynth*, bool, bool) { RefreshPortLists(); }

void GlobalSoftwareSetupLayer::OnControlValueChanged(CGsvControl* control, int value) {
  // With a null control and lists not yet made the comparison holds, but the cast gives null and
  // the block below is skipped.
  auto* list = control == midiIn_ || control == midiOut_ ? static_cast<XEDropdownList*>(control) : nullptr;
  if (list) {
    std::vector<std::string> items(static_cast<size_t>(list->GetItemCount()));
    // The texts are read back from the list itself, so the index is matched with what the user saw
    // even if the link's ports have changed since the last fill.
    for (int i = 0; i < list->GetItemCount(); ++i) list->GetItemText(&items[static_cast<size_t>(i)], i);
    const int32_t id = SetupId(list == midiIn_ ? kSetupMidiInName : kSetupMidiOutName);
    Q52730::ISection* setup = GetSection(kSetupSection, id);
    // No name comes back for "(none)", a marked item or an index outside the list; the stored name
    // is then left as it was. The base handler gets the change in either case.
    if (const std::optional<std::string> name = portlist::NameToStore(items, value); name && setup)
      setup->SetValueText(id, name->c_str());
  }
  GlobalPageLayerBase::OnControlValueChanged(control, value);
}

void GlobalSoftwareSetupLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  if (!out) return;
  for (int32_t id : kMenu) out->push_back(FindPageMenuCommand(id));
}
