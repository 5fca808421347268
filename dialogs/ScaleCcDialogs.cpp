#include "dialogs/ScaleCcDialogs.h"

#include "controls/XEDropdownList.h"
#include "link/RemoteSynth.h"

namespace {

using utility::kListStyle;

constexpr const char* kSourceNames[CopyScaleBrowser::kSources] = {
    "Equal Temperament",    "Pure Major",           "Pure Minor",           "Arabic",
    "Pythagoras",           "Werkmeister",          "Kirnberger",           "Slendro",
    "Pelog",                "Stretch",              "User Octave Scale 00", "User Octave Scale 01",
    "User Octave Scale 02", "User Octave Scale 03", "User Octave Scale 04", "User Octave Scale 05",
    "User Octave Scale 06", "User Octave Scale 07", "User Octave Scale 08", "User Octave Scale 09",
    "User Octave Scale 10", "User Octave Scale 11", "User Octave Scale 12", "User Octave Scale 13",
    "User Octave Scale 14", "User Octave Scale 15"};
constexpr const char* kDestinationNames[] = {
    "User Octave Scale 00", "User Octave Scale 01", "User Octave Scale 02", "User Octave Scale 03",
    "User Octave Scale 04", "User Octave Scale 05", "User Octave Scale 06", "User Octave Scale 07",
    "User Octave Scale 08", "User Octave Scale 09", "User Octave Scale 10", "User Octave Scale 11",
    "User Octave Scale 12", "User Octave Scale 13", "User Octave Scale 14", "User Octave Scale 15",
    "User All Notes Scale"};
constexpr const char* kKeyNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

}  // namespace

void CopyScaleBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 47, "From");
  from_ = AddList(f, 50, 45, kListStyle, kFromId, kSourceNames, kSources, 0);
  AddLabel(f, 15, 80, "Key");
  key_ = AddList(f, 50, 80, kListStyle, kKeyId, kKeyNames, 12, 0);
  AddLabel(f, 15, 202, "To");
  to_ = AddList(f, 50, 200, kListStyle, kToId, kDestinationNames, 17, 0);
}

void CopyScaleBrowser::UpdateState() {
  const int32_t from = utility::ListValue(from_);
  SetEnabled(key_, from == 1 || from == 2);
  enables_[kStretch] = utility::ListValue(to_) == kAllNotes ? 1 : 0;
  if (from_) from_->SetItemEnables(enables_, kSources);
}

void CopyScaleBrowser::OnValue(CGsvControl*, int32_t id, int) {
  if (id == kFromId || id == kToId) UpdateState();
}

bool CopyScaleBrowser::Execute(std::string* note) {
  const int32_t from = utility::ListValue(from_), to = utility::ListValue(to_);
  // The model would copy nothing and call it done: the user hears why instead.
  if (from == kStretch && to != kAllNotes) {
    *note = kStretchRefusal;
    return false;
  }
  return Command(Q52730::kCmdCopyScale, from, utility::ListValue(key_), to, 0);
}

void ResetCCAsgnBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 47, "To");
  choice_ = AddList(f, 50, 45, kListStyle, kChoiceId, {"All Off", "Default Setting"}, 0);
}

bool ResetCCAsgnBrowser::Execute(std::string*) {
  return Command(Q52730::kCmdResetControllerAssign, utility::ListValue(choice_), 0, 0, 0);
}
