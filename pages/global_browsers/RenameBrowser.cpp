/*
 * Shows a text field with OK and Cancel for the record selected in a section of the synth model,
 * and writes the typed name back on OK. Attach builds the controls and fills the field from the
 * selected record; the callbacks cut typed text to length and turn the first click on a button
 * into Close or Rename. Rename looks up the section and index again rather than keeping them from
 * Attach, stores the name, then has the model transmit that record. Once pressed_ is set, further
 * clicks and text are ignored.
 */
#include "pages/global_browsers/RenameBrowser.h"

#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/CommandFailure.h"
#include "editor/ModalLayer.h"
#include "link/RemoteSynth.h"
#include "model/ProcessGlobals.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvSwitches.h"

namespace {
constexpr int32_t kNameParam = static_cast<int32_t>(0xFFFF0000u);
constexpr int kCmdTransmitDrumKit = 35, kCmdTransmitArpPattern = 42;
}  // namespace

RenameBrowser::RenameBrowser(Q52730::IRemoteSynth* model, int arg, const std::string& title)
    : CTabPageLayer(model, title), arg_(arg) {}

RenameBrowser::~RenameBrowser() { Destroy(); }

// Null without a model, or when the section is not an IGlobalArraySection; callers test for it.
// Any arg other than 1 means drum kits.
Q52730::IGlobalArraySection* RenameBrowser::Target() const {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return nullptr;
  return dynamic_cast<Q52730::IGlobalArraySection*>(arg_ == 1 ? model->GetArpPatternSection()
                                                              : model->GetDrumKitSection());
}

int32_t RenameBrowser::SelectedIndex() const {
  Q52730::IGlobalArraySection* section = Target();
  return section ? static_cast<int32_t>(section->GetSelection() & 0xFFFFFFFFu) : -1;
}

bool RenameBrowser::Attach() {
  CTabPageLayer::Attach();
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  if (XEStaticText* label =
          factory.CreateStaticTextNamedFont(15, 45, 100, 13, "New Name", "FontGeneva10", 0xFF6178C2u, 0, 0, -1)) {
    AddControl(label, false);
    label->Show(false);
  }
  name_ = factory.CreateEditTextBySize(37, 63, 164, 16, kNameId, false);
  if (name_) {
    AddControl(name_, false);
    name_->SetListener(this);
    name_->Show(false);
    Q52730::IGlobalArraySection* section = Target();
    Q52730::IBank* names = section ? section->GetBank() : nullptr;
    Q52730::ISound* record = names ? names->GetSound(SelectedIndex()) : nullptr;
    name_->SetData(record ? record->GetName().c_str() : "", false);
  }
  ok_ = factory.CreateSwitch(140, 385, "Switch_Blue_OK", 2, kOkId, 0);
  cancel_ = factory.CreateSwitch(49, 385, "Switch_Blue_Cancel", 2, kCancelId, 0);
  if (ok_) {
    AddControl(ok_, false);
    ok_->SetListener(this);
    ok_->SetValue(1, false);
    ok_->Show(false);
    ok_->Enable(false);
  }
  if (cancel_) {
    AddControl(cancel_, false);
    cancel_->SetListener(this);
    cancel_->SetValue(1, false);
    cancel_->Show(false);
    cancel_->Enable(false);
  }
  return true;
}

bool RenameBrowser::Detach() {
  // Cleared before the base detaches, so that the callbacks' comparisons no longer match a control
  // of this page.
  name_ = nullptr;
  ok_ = cancel_ = nullptr;
  return CTabPageLayer::Detach();
}

void RenameBrowser::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control || control != name_ || !data || pressed_) return;
  const std::string cut = std::string(static_cast<const char*>(data)).substr(0, kNameLength);
  name_->SetData(cut.c_str(), true);
}

bool RenameBrowser::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  if (!control || pressed_) return false;
  if (control == cancel_) {
    pressed_ = true;
    Close();
    return false;
  }
  if (control == ok_) {
    // Set before the work starts: a click delivered while Rename is still running then returns at
    // the top.
    pressed_ = true;
    Rename();
    return false;
  }
  return CTabPageLayer::OnControlClicked(control, x, y, modifiers);
}

void RenameBrowser::Rename() {
  ModalBusyScope busy(this);
  for (CGsvCtrlSwitch* button : {ok_, cancel_}) {
    if (!button) continue;
    button->Disable(true);
    button->SetListener(nullptr);
  }
  Q52730::IRemoteSynth* model = GetModel();
  Q52730::IGlobalArraySection* section = Target();
  const int32_t index = SelectedIndex();
  const std::string caption = GetProductName();
  // A built-in pattern is the instrument's own record; nothing of it is written.
  if (!model || !section || index < 0 || (arg_ == 1 && index < kPresetPatterns)) {
    // With arg 1, index 4 ends here and index 5 goes on; a drum kit at index 4 passes, since the
    // preset limit applies to patterns alone.
    TellCommandFailure("Rename Error!", caption, GetWindow());
    Close();
    return;
  }
  // Cut again here, because the field may still hold the opening name, which Attach put there
  // without cutting it.
  const std::string text = std::string(name_ ? name_->GetData() : "").substr(0, kNameLength);
  // Stored before the command runs, since the command is handed the index, not the text.
  section->SetValueText(kNameParam, text.c_str());
  const int command = arg_ == 1 ? kCmdTransmitArpPattern : kCmdTransmitDrumKit;
  if (model->ExecuteCommand(command, index, 0, 0, 0, nullptr))
    section->SelectIndex(index);
  else
    TellCommandFailure("Rename Error!", caption, GetWindow());
  Close();
}
