#include "dialogs/CopyBlockDialogs.h"

#include "controls/XEDropdownList.h"
#include "link/RemoteSynth.h"

namespace {

using utility::kListStyle;
using utility::kSwitchStyle;

constexpr const char* kOscNames[] = {"OSC1", "OSC2"};
constexpr const char* kLfoNames[] = {"LFO1 (OSC1)", "LFO2 (OSC1)", "LFO1 (OSC2)", "LFO2 (OSC2)", "Common LFO"};
constexpr const char* kEgNames[] = {"Pitch EG", "Filter EG (OSC1)", "Amp EG (OSC1)", "Filter EG (OSC2)",
                                    "Amp EG (OSC2)"};

constexpr CopyBlockDialog::Kind kOscillators = {Q52730::kCmdCopyOscillator, "Copy OSC Error!", kSwitchStyle,
                                                kOscNames, 2, false};
// The LFO dialog shows the oscillator dialog's failure text.
constexpr CopyBlockDialog::Kind kLfos = {Q52730::kCmdCopyLFO, "Copy OSC Error!", kListStyle, kLfoNames, 5, false};
constexpr CopyBlockDialog::Kind kEnvelopes = {Q52730::kCmdCopyEG, "Copy EG Error!", kListStyle, kEgNames, 5, true};

SourceChooser::Rules ProgramOfCurrentMode() {
  SourceChooser::Rules rules;
  rules.hasKindList = false;
  rules.fixedListKind = -1;
  return rules;
}

}  // namespace

CopyBlockDialog::CopyBlockDialog(Q52730::IRemoteSynth* model, const std::string& title, const Kind& kind)
    : KindSourceDialogPage(model, title, ProgramOfCurrentMode(), kind) {}

void CopyBlockDialog::BuildControls(const XEControlCreater& f) {
  const int32_t mode = Mode();
  const bool programMode = mode == 2 || mode == 3;
  AddLabel(f, 15, 48, "From");
  SourceChooser::Layout layout;
  layout.categoryId = kCategoryId;
  layout.nameId = kNameId;
  layout.categoryX = layout.nameX = 50;
  if (kind_.envelopes) {
    layout.categoryY = 45;
    layout.nameY = 75;
    chooser_.Build(this, f, layout, 0, programMode);
    from_ = AddList(f, 50, 100, kind_.listStyle, kFromId, kind_.blocks, kind_.blockCount, 0);
  } else {
    from_ = AddList(f, 50, 45, kind_.listStyle, kFromId, kind_.blocks, kind_.blockCount, 0);
    layout.categoryY = 70;
    layout.nameY = 100;
    chooser_.Build(this, f, layout, 0, programMode);
  }
  AddLabel(f, 15, 223, "To");
  to_ = AddList(f, 50, 220, kind_.listStyle, kToId, kind_.blocks, kind_.blockCount, 0);
}

void CopyBlockDialog::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == kCategoryId || id == kNameId) chooser_.OnValue(control, value);
}

void CopyBlockDialog::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id == kNameId) chooser_.OnText(control, text);
}

bool CopyBlockDialog::Execute(std::string*) {
  SourceChooser::Source source;
  if (kind_.envelopes && Mode() == 4) {
    source.bankId = 0;
    source.number = chooser_.GetPosition();
  } else if (!chooser_.Resolve(&source)) {
    return false;  // an empty category or no lists: no program to copy from
  }
  return Command(kind_.command, source.bankId, source.number, utility::ListValue(from_), utility::ListValue(to_));
}

CopyOSCBrowser::CopyOSCBrowser(Q52730::IRemoteSynth* model, const std::string& title)
    : CopyBlockDialog(model, title, kOscillators) {}
CopyLFOBrowser::CopyLFOBrowser(Q52730::IRemoteSynth* model, const std::string& title)
    : CopyBlockDialog(model, title, kLfos) {}
CopyEGBrowser::CopyEGBrowser(Q52730::IRemoteSynth* model, const std::string& title)
    : CopyBlockDialog(model, title, kEnvelopes) {}
