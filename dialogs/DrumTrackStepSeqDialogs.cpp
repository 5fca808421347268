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

// ---- both ----

SourceSettingsDialog::SourceSettingsDialog(Q52730::IRemoteSynth* model, const std::string& title,
                                           const SourceChooser::Rules& rules, const Ids& ids,
                                           bool settingsInProgramModeOnly)
    : SourceDialogPage(model, title, rules), ids_(ids), settingsInProgramModeOnly_(settingsInProgramModeOnly) {}

void SourceSettingsDialog::DeafenOthers() { Deafen(settings_); }

void SourceSettingsDialog::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 48, "From");
  SourceChooser::Layout layout;
  layout.kindId = ids_.kind, layout.kindX = 50, layout.kindY = 45;
  layout.categoryId = ids_.category, layout.categoryX = 50, layout.categoryY = 70;
  layout.nameId = ids_.name, layout.nameX = 50, layout.nameY = 100;
  chooser_.Build(this, f, layout, InitialSourceKind(Mode()));
  if (!settingsInProgramModeOnly_ || Mode() == 2) {
    AddLabel(f, 75, 130, "Program Settings too", 200, utility::kWhiteLabelColour);
    settings_ = AddCheckBox(f, 50, 130, ids_.settings);
  }
}

void SourceSettingsDialog::AfterBuild() {
  chooser_.Refresh();
  UpdateSettingsState();
}

void SourceSettingsDialog::UpdateSettingsState() {
  SetEnabled(settings_, chooser_.GetKind() == SourceChooser::kProgram && Mode() == 2);
}

void SourceSettingsDialog::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == ids_.settings) {
    ToggleOnPress(settings_, value);
    return;
  }
  chooser_.OnValue(control, value);
  if (id == ids_.kind) UpdateSettingsState();
}

void SourceSettingsDialog::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id == ids_.name) chooser_.OnText(control, text);
}

int32_t SourceSettingsDialog::Settings() const { return settings_ ? settings_->GetValue() : 0; }

// ---- drum track ----

CopyDrumTrkBrowserLayer::CopyDrumTrkBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title)
    : SourceSettingsDialog(model, title, DrumTrackRules(), {kKindId, kCategoryId, kNameId, kSettingsId}, false) {}

bool CopyDrumTrkBrowserLayer::Execute(std::string*) {
  SourceChooser::Source source;
  if (!chooser_.Resolve(&source)) return false;
  return Command(Q52730::kCmdCopyDrumTrack, source.kind, source.bankId, source.number, Settings());
}

// ---- step sequencer ----

CopyStepSeqBrowser::CopyStepSeqBrowser(Q52730::IRemoteSynth* model, const std::string& title)
    : SourceSettingsDialog(model, title, StepSeqRules(), {kKindId, kCategoryId, kNameId, kSettingsId}, true) {}

bool CopyStepSeqBrowser::Execute(std::string* note) {
  SourceChooser::Source source;
  if (!chooser_.Resolve(&source)) return false;
  const int32_t settings = source.kind != SourceChooser::kSong ? Settings() : 0;
  LinkStatus status = 0;
  if (!Command(Q52730::kCmdCopyStepSequencer, source.kind, source.bankId, source.number, settings, &status))
    return false;
  if (status == kNoSourceTimbre) *note = "Source timbre is not available.";
  return true;
}
