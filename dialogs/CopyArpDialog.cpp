#include "dialogs/CopyArpDialog.h"

#include "controls/XEDropdownList.h"
#include "link/RemoteSynth.h"

namespace {

constexpr const char* kArps[] = {"ARP A", "ARP B", "ARP A & B"};

SourceChooser::Rules ArpRules() {
  SourceChooser::Rules rules;
  rules.refillOnNewKindOnly = true;
  return rules;
}

bool IsProgramMode(int32_t mode) { return mode == 2 || mode == 3; }

}  // namespace

CopyARPBrowserLayer::CopyARPBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title)
    : SourceDialogPage(model, title, ArpRules()) {}

void CopyARPBrowserLayer::BuildControls(const XEControlCreater& f) {
  const int32_t mode = Mode();
  AddLabel(f, 15, 48, "From");
  SourceChooser::Layout layout;
  layout.kindId = kKindId, layout.kindX = 50, layout.kindY = 45;
  layout.categoryId = kCategoryId, layout.categoryX = 50, layout.categoryY = 70;
  layout.nameId = kNameId, layout.nameX = 50, layout.nameY = 100;
  chooser_.Build(this, f, layout, InitialSourceKind(mode));
  source_ = AddList(f, 50, 125, utility::kSwitchStyle, kSourceId, kArps, IsProgramMode(mode) ? 2 : 3, 0);
  AddLabel(f, 15, 223, "To");
  destination_ = AddList(f, 50, 220, utility::kSwitchStyle, kDestinationId, kArps, 2, 0);
}

void CopyARPBrowserLayer::AfterBuild() {
  UpdateSourceState();
  UpdateDestinationState();
  chooser_.Refresh();
}

void CopyARPBrowserLayer::UpdateSourceState() { SetEnabled(source_, chooser_.GetKind() != SourceChooser::kProgram); }

void CopyARPBrowserLayer::UpdateDestinationState() {
  if (IsProgramMode(Mode())) {
    SetEnabled(destination_, false);
    return;
  }
  if (chooser_.GetKind() == SourceChooser::kProgram) return;
  SetEnabled(destination_, utility::ListValue(source_) != 2);
}

void CopyARPBrowserLayer::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == kSourceId) {
    UpdateDestinationState();
    return;
  }
  chooser_.OnValue(control, value);
  if (id == kKindId) {
    UpdateSourceState();
    UpdateDestinationState();
  }
}

void CopyARPBrowserLayer::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id == kNameId) chooser_.OnText(control, text);
}

bool CopyARPBrowserLayer::Execute(std::string*) {
  SourceChooser::Source source;
  if (!chooser_.Resolve(&source)) return false;
  const int32_t selection = (utility::ListValue(source_) & 0xFF) << 8 | (utility::ListValue(destination_) & 0xFF);
  return Command(Q52730::kCmdCopyArpeggiator, source.kind, source.bankId, source.number, selection);
}
