#include "dialogs/DrumTrackStepSeqDialogs.h"

#include "link/RemoteSynth.h"
#include "toolkit/GsvSwitches.h"

namespace {

SourceChooser::Rules DrumTrackRules() {
  SourceChooser::Rules rules;
  rules.refillOnNewKindOnly = true;
  return rules;
}

SourceChooser::Rules StepSeqRules() {
  SourceChooser::Rules rules;
  rules.countOnlyListedCategories = true;
  rules.songPlaceholderAtBuild = false;
  return rules;
}

// A press toggles the box; its release report is ignored.
void ToggleOnPress(CGsvCtrlSwitch* box, int value) {
  if (box && utility::IsPress(value)) box->SetValue(utility::ToggledValue(value), true);
}

}  // namespace

// ---- drum track ----

void CopyDrumTrkBrowserLayer::DeafenOthers() { Deafen(settings_); }
void CopyStepSeqBrowser::DeafenOthers() { Deafen(settings_); }

CopyDrumTrkBrowserLayer::CopyDrumTrkBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title)
    : UtilityDialogPage(model, title), chooser_(DrumTrackRules()) {
  chooser_.Construct(model, Mode());
}

void CopyDrumTrkBrowserLayer::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 48, "From");
  SourceChooser::Layout layout;
  layout.kindId = kKindId, layout.kindX = 50, layout.kindY = 45;
  layout.categoryId = kCategoryId, layout.categoryX = 50, layout.categoryY = 70;
  layout.nameId = kNameId, layout.nameX = 50, layout.nameY = 100;
  chooser_.Build(this, f, layout, InitialSourceKind(Mode()));
  AddLabel(f, 75, 130, "Program Settings too", 200, utility::kWhiteLabelColour);
  settings_ = AddCheckBox(f, 50, 130, kSettingsId);
}

void CopyDrumTrkBrowserLayer::AfterBuild() {
  chooser_.Refresh();
  UpdateSettingsState();
}

void CopyDrumTrkBrowserLayer::UpdateSettingsState() {
  SetEnabled(settings_, chooser_.GetKind() == SourceChooser::kProgram && Mode() == 2);
}

void CopyDrumTrkBrowserLayer::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == kSettingsId) {
    ToggleOnPress(settings_, value);
    return;
  }
  chooser_.OnValue(control, value);
  if (id == kKindId) UpdateSettingsState();
}

void CopyDrumTrkBrowserLayer::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id == kNameId) chooser_.OnText(control, text);
}

bool CopyDrumTrkBrowserLayer::Execute(std::string*) {
  SourceChooser::Source source;
  if (!chooser_.Resolve(&source)) return false;
  const int32_t settings = settings_ ? settings_->GetValue() : 0;
  return Command(Q52730::kCmdCopyDrumTrack, source.kind, source.bankId, source.number, settings);
}

// ---- step sequencer ----

CopyStepSeqBrowser::CopyStepSeqBrowser(Q52730::IRemoteSynth* model, const std::string& title)
    : UtilityDialogPage(model, title), chooser_(StepSeqRules()) {
  chooser_.Construct(model, Mode());
}

void CopyStepSeqBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 48, "From");
  SourceChooser::Layout layout;
  layout.kindId = kKindId, layout.kindX = 50, layout.kindY = 45;
  layout.categoryId = kCategoryId, layout.categoryX = 50, layout.categoryY = 70;
  layout.nameId = kNameId, layout.nameX = 50, layout.nameY = 100;
  chooser_.Build(this, f, layout, InitialSourceKind(Mode()));
  if (Mode() == 2) {
    AddLabel(f, 75, 130, "Program Settings too", 200, utility::kWhiteLabelColour);
    settings_ = AddCheckBox(f, 50, 130, kSettingsId);
  }
}

void CopyStepSeqBrowser::AfterBuild() {
  chooser_.Refresh();
  UpdateSettingsState();
}

void CopyStepSeqBrowser::UpdateSettingsState() {
  SetEnabled(settings_, chooser_.GetKind() == SourceChooser::kProgram && Mode() == 2);
}

void CopyStepSeqBrowser::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == kSettingsId) {
    ToggleOnPress(settings_, value);
    return;
  }
  chooser_.OnValue(control, value);
  if (id == kKindId) UpdateSettingsState();
}

void CopyStepSeqBrowser::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id == kNameId) chooser_.OnText(control, text);
}

bool CopyStepSeqBrowser::Execute(std::string* note) {
  SourceChooser::Source source;
  if (!chooser_.Resolve(&source)) return false;
  const int32_t settings = settings_ && source.kind != SourceChooser::kSong ? settings_->GetValue() : 0;
  LinkStatus status = 0;
  if (!Command(Q52730::kCmdCopyStepSequencer, source.kind, source.bankId, source.number, settings, &status))
    return false;
  if (status == kNoSourceTimbre) *note = "Source timbre is not available.";
  return true;
}
