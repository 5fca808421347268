#include "dialogs/CopyFromDialogs.h"

#include <algorithm>
#include <cstring>

#include "controls/XEDropdownList.h"
#include "link/RemoteSynth.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvSwitches.h"

namespace {

using utility::kListStyle;
using utility::kSwitchStyle;

constexpr const char* kTimbreNames[] = {"Timbre 1",  "Timbre 2",  "Timbre 3",  "Timbre 4",  "Timbre 5",  "Timbre 6",
                                        "Timbre 7",  "Timbre 8",  "Timbre 9",  "Timbre 10", "Timbre 11", "Timbre 12",
                                        "Timbre 13", "Timbre 14", "Timbre 15", "Timbre 16"};
constexpr const char* kTrackNames[] = {"Track 1",  "Track 2",  "Track 3",  "Track 4",  "Track 5",  "Track 6",
                                       "Track 7",  "Track 8",  "Track 9",  "Track 10", "Track 11", "Track 12",
                                       "Track 13", "Track 14", "Track 15", "Track 16"};
constexpr const char* kArpNames[] = {"ARP A", "ARP B"};

SourceChooser::Rules FixedLists(int32_t listKind) {
  SourceChooser::Rules rules;
  rules.hasKindList = false;
  rules.fixedListKind = listKind;
  return rules;
}

void ToggleOnPress(CGsvControl* box, int value) {
  if (box && utility::IsPress(value)) box->SetValue(utility::ToggledValue(value), true);
}

int32_t SectionValue(Q52730::IRemoteSynth* model, int32_t mode, int32_t id) {
  Q52730::ISection* section = model ? model->GetSoundSection(mode) : nullptr;
  return section ? section->GetValue(id) : 1;
}

}  // namespace

// ---- program ----

CopyFromProgramBrowser::CopyFromProgramBrowser(Q52730::IRemoteSynth* model, const std::string& title)
    : UtilityDialogPage(model, title), chooser_(FixedLists(2)) {
  const int32_t mode = Mode();
  chooser_.Construct(model, mode == 2 ? 2 : -1);
  if (mode == 4) {
    timbre15_ = SectionValue(model, 4, 0x000C);
    timbre16_ = SectionValue(model, 4, 0x000B);
  } else if (mode == 0) {
    timbre15_ = SectionValue(model, 0, 0x010F);
    timbre16_ = SectionValue(model, 0, 0x010E);
  }
}

void CopyFromProgramBrowser::ApplyTimbreFlags(char* enables) const {
  if (timbre15_ == 0) enables[14] = 0;
  if (timbre16_ == 0) enables[15] = 0;
}

void CopyFromProgramBrowser::BuildControls(const XEControlCreater& f) {
  for (int i = 0; i < kTimbres; ++i) {
    destinationEnables_[i] = i != drumDestination_ ? 1 : 0;
    drumEnables_[i] = i != destination_ ? 1 : 0;
  }
  ApplyTimbreFlags(destinationEnables_);
  ApplyTimbreFlags(drumEnables_);

  AddLabel(f, 15, 50, "Program");
  SourceChooser::Layout layout;
  layout.categoryId = kCategoryId, layout.categoryX = 50, layout.categoryY = 70;
  layout.nameId = kNameId, layout.nameX = 50, layout.nameY = 100;
  chooser_.Build(this, f, layout, SourceChooser::kProgram);
  const struct {
    int32_t id;
    int x, y;
    const char* label;
  } boxes[] = {{kIfxId, 50, 125, "IFXs"},
               {kMfxId, 50, 150, "MFXs"},
               {kStepSeqId, 120, 125, "Step Seq"},
               {kArpId, 120, 150, "ARP"},
               {kDrumTrackId, 120, 175, "Drum Track"}};
  for (const auto& box : boxes) {
    AddCheckBox(f, box.x, box.y, box.id);
    AddLabel(f, box.x + 20, box.y, box.label, 200);
  }
  const char* const* timbres = Mode() == 4 ? kTrackNames : kTimbreNames;
  AddLabel(f, 15, 230, "To");
  destinationList_ = AddList(f, 50, 225, kSwitchStyle, kDestinationId, timbres, kTimbres, destination_);
  AddLabel(f, 50, 255, "ARP");
  arpList_ = AddList(f, 110, 250, kSwitchStyle, kArpChoiceId, kArpNames, 2, 0);
  AddLabel(f, 50, 280, "Drum Track");
  drumList_ = AddList(f, 110, 275, kSwitchStyle, kDrumDestinationId, timbres, kTimbres, drumDestination_);
  if (destinationList_) destinationList_->SetItemEnables(destinationEnables_, kTimbres);
  if (drumList_) drumList_->SetItemEnables(drumEnables_, kTimbres);
}

void CopyFromProgramBrowser::AfterBuild() {
  chooser_.Refresh();
  UpdateArpState();
  UpdateDrumTrackState();
}

int32_t CopyFromProgramBrowser::BoxValue(int32_t id) {
  CGsvControl* box = FindControl(id, 0);
  return box && box->GetValue() != 0 ? 1 : 0;
}

void CopyFromProgramBrowser::UpdateArpState() { SetEnabled(arpList_, BoxValue(kArpId) != 0); }

void CopyFromProgramBrowser::UpdateDrumTrackState() {
  if (BoxValue(kDrumTrackId)) {
    if (drumDestination_ == destination_) {
      drumDestination_ = destination_ == kTimbres - 1 ? 0 : destination_ + 1;
      if (drumList_) drumList_->SetValue(drumDestination_, true);
    }
    SetEnabled(drumList_, true);
    for (int i = 0; i < kTimbres; ++i) destinationEnables_[i] = i != drumDestination_ ? 1 : 0;
  } else {
    SetEnabled(drumList_, false);
    std::memset(destinationEnables_, 1, sizeof destinationEnables_);
  }
  ApplyTimbreFlags(destinationEnables_);
  if (destinationList_) destinationList_->SetItemEnables(destinationEnables_, kTimbres);
}

void CopyFromProgramBrowser::OnValue(CGsvControl* control, int32_t id, int value) {
  switch (id) {
    case kCategoryId:
    case kNameId: chooser_.OnValue(control, value); break;
    case kIfxId:
    case kMfxId:
    case kStepSeqId: ToggleOnPress(control, value); break;
    case kArpId:
      ToggleOnPress(control, value);
      UpdateArpState();
      break;
    case kDrumTrackId:
      ToggleOnPress(control, value);
      UpdateDrumTrackState();
      break;
    case kDestinationId:
      if (destination_ >= 0 && destination_ < kTimbres) drumEnables_[destination_] = 1;
      destination_ = std::clamp(value, 0, kTimbres - 1);
      drumEnables_[destination_] = 0;
      if (drumList_) drumList_->SetItemEnables(drumEnables_, kTimbres);
      break;
    case kDrumDestinationId:
      if (drumDestination_ >= 0 && drumDestination_ < kTimbres) destinationEnables_[drumDestination_] = 1;
      drumDestination_ = std::clamp(value, 0, kTimbres - 1);
      destinationEnables_[drumDestination_] = 0;
      ApplyTimbreFlags(destinationEnables_);
      if (destinationList_) destinationList_->SetItemEnables(destinationEnables_, kTimbres);
      break;
    default: break;
  }
}

void CopyFromProgramBrowser::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id == kNameId) chooser_.OnText(control, text);
}

bool CopyFromProgramBrowser::Execute(std::string*) {
  SourceChooser::Source source;
  if (!chooser_.Resolve(&source)) return false;
  const int32_t drumTrack = BoxValue(kDrumTrackId);
  const int32_t a1 = (source.bankId & 0xFF) << 8 | (source.number & 0x7F);
  const int32_t a2 = BoxValue(kIfxId) | BoxValue(kMfxId) << 1 | drumTrack << 2 | BoxValue(kStepSeqId) << 3 |
                     drumTrack << 8;
  const int32_t a3 = (destination_ & 0xFF) | (drumDestination_ & 0xFF) << 8;
  const int32_t a4 = (utility::ListValue(arpList_) & 0x7F) | BoxValue(kArpId) << 8;
  return Command(Q52730::kCmdCopyFromProgram, a1, a2, a3, a4);
}

// ---- combination ----

CopyFromCombiBrowser::CopyFromCombiBrowser(Q52730::IRemoteSynth* model, const std::string& title)
    : UtilityDialogPage(model, title), chooser_(FixedLists(0)) {
  chooser_.Construct(model, 0);
}

void CopyFromCombiBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 50, "Combination");
  SourceChooser::Layout layout;
  layout.categoryId = kCategoryId, layout.categoryX = 50, layout.categoryY = 70, layout.categoryStyle = kListStyle;
  layout.nameId = kNameId, layout.nameX = 50, layout.nameY = 100;
  chooser_.Build(this, f, layout, SourceChooser::kCombination);
  ifx_ = AddCheckBox(f, 50, 125, kIfxId);
  AddLabel(f, 70, 125, "IFXs", 200);
  mfx_ = AddCheckBox(f, 120, 125, kMfxId);
  AddLabel(f, 140, 125, "MFXs", 200);
}

void CopyFromCombiBrowser::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == kIfxId || id == kMfxId)
    ToggleOnPress(control, value);
  else
    chooser_.OnValue(control, value);
}

void CopyFromCombiBrowser::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id == kNameId) chooser_.OnText(control, text);
}

bool CopyFromCombiBrowser::Execute(std::string*) {
  SourceChooser::Source source;
  if (!chooser_.Resolve(&source)) return false;
  const int32_t parts = (ifx_ && ifx_->GetValue() ? 1 : 0) | (mfx_ && mfx_->GetValue() ? 2 : 0);
  return Command(Q52730::kCmdCopyFromCombination, source.bankId, source.number, parts, 0);
}

// ---- song ----

void CopyFromSongBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 47, "From");
  song_ = AddNameField(f, 27, 100, kSongId, kLastSong);
}

void CopyFromSongBrowser::UpdateNameField() {
  if (!song_) return;
  const int32_t n = std::clamp(song_->GetValue(), 0, kLastSong);
  const std::string name = FormatSoundName(Library(), 4, 0, n, false, false);
  SetText(song_, utility::Digits(n, 3) + " " + name);
}

void CopyFromSongBrowser::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id != kSongId || control != song_) return;
  song_->SetValue(std::clamp(value, 0, kLastSong), true);
  UpdateNameField();
}

void CopyFromSongBrowser::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id != kSongId || control != song_) return;
  song_->SetValue(utility::ReadTypedNumber(text, 0, kLastSong), true);
  UpdateNameField();
}

bool CopyFromSongBrowser::Execute(std::string*) {
  LinkStatus status = 0;
  return Command(Q52730::kCmdCopyFromSong, song_ ? song_->GetValue() : 0, 0, 0, 0, &status);
}
