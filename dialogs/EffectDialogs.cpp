#include "dialogs/EffectDialogs.h"

#include "controls/XEDropdownList.h"
#include "link/RemoteSynth.h"

namespace {

using utility::kListStyle;
using utility::kSwitchStyle;

constexpr const char* kInsertSources[] = {"All IFXs", "IFX1", "IFX2", "IFX3", "IFX4", "IFX5"};
constexpr const char* kInserts[] = {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"};
constexpr const char* kMasterSources[] = {"All MFXs", "IFX1", "IFX2", "IFX3", "IFX4", "IFX5", "MFX1", "MFX2"};
constexpr const char* kMasters[] = {"MFX1", "MFX2"};

constexpr CopyEffectDialog::Kind kInsertCopy = {
    Q52730::kCmdCopyInsertEffect, "Copy IFX Error!", kSwitchStyle, kInsertSources, 6, kInserts, 5, false};
constexpr CopyEffectDialog::Kind kMasterCopy = {
    Q52730::kCmdCopyMasterEffect, "Copy MFX Error!", kListStyle, kMasterSources, 8, kMasters, 2, true};

SourceChooser::Rules EffectRules(bool userKeepsPosition) {
  SourceChooser::Rules rules;
  rules.userKeepsPosition = userKeepsPosition;
  rules.songPlaceholderAtBuild = false;
  return rules;
}

// Combination in mode 0, Song in mode 4, else Program.
int32_t InitialEffectSourceKind(int32_t mode) {
  return mode == 0 ? SourceChooser::kCombination : mode == 4 ? SourceChooser::kSong : SourceChooser::kProgram;
}

}  // namespace

CopyEffectDialog::CopyEffectDialog(Q52730::IRemoteSynth* model, const std::string& title, const Kind& kind)
    : KindSourceDialogPage(model, title, EffectRules(kind.userKeepsPosition), kind) {}

void CopyEffectDialog::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 48, "From");
  SourceChooser::Layout layout;
  layout.kindId = kKindId, layout.kindX = 50, layout.kindY = 45;
  layout.categoryId = kCategoryId, layout.categoryX = 50, layout.categoryY = 70;
  layout.nameId = kNameId, layout.nameX = 50, layout.nameY = 100;
  chooser_.Build(this, f, layout, InitialEffectSourceKind(Mode()));
  source_ = AddList(f, 50, 125, kind_.sourceStyle, kSourceId, kind_.sources, kind_.sourceCount, 0);
  AddLabel(f, 15, 223, "To");
  destination_ = AddList(f, 50, 220, kSwitchStyle, kDestinationId, kind_.destinations, kind_.destinationCount, 0);
}

void CopyEffectDialog::AfterBuild() {
  UpdateDestinationState();
  chooser_.Refresh();
}

void CopyEffectDialog::UpdateDestinationState() { SetEnabled(destination_, utility::ListValue(source_) != 0); }

void CopyEffectDialog::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == kSourceId)
    UpdateDestinationState();
  else
    chooser_.OnValue(control, value);
}

void CopyEffectDialog::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id == kNameId) chooser_.OnText(control, text);
}

bool CopyEffectDialog::Execute(std::string*) {
  SourceChooser::Source source;
  if (!chooser_.Resolve(&source)) return false;
  const int32_t selection = (utility::ListValue(source_) & 0xFF) << 8 | (utility::ListValue(destination_) & 0xFF);
  return Command(kind_.command, source.kind, source.bankId, source.number, selection);
}

CopyIFXBrowserLayer::CopyIFXBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title)
    : CopyEffectDialog(model, title, kInsertCopy) {}
CopyMFXBrowserLayer::CopyMFXBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title)
    : CopyEffectDialog(model, title, kMasterCopy) {}

void SwapIFXBrowserLayer::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 45, "From");
  first_ = AddList(f, 50, 45, kSwitchStyle, kFirstId, kInserts, 5, 0);
  AddLabel(f, 15, 120, "To");
  second_ = AddList(f, 50, 120, kSwitchStyle, kSecondId, kInserts, 5, 0);
}

bool SwapIFXBrowserLayer::Execute(std::string*) {
  return Command(Q52730::kCmdSwapInsertEffects, utility::ListValue(first_), utility::ListValue(second_), 0, 0);
}
