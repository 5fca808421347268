#include "dialogs/UtilityDialogBase.h"

#include <algorithm>
#include <cstdio>

#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/BackgroundLayer.h"
#include "editor/CommandFailure.h"
#include "editor/ModalLayer.h"
#include "model/Section.h"
#include "platform/mainloop/RunLoop.h"
#include "model/SoundLibrary.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvWindow.h"

namespace utility {

uint32_t ProtectSettingId(Protect protect, int32_t mode) {
  constexpr uint32_t kProgram = 0x80000205u, kCombination = 0x80000206u, kDrumKit = 0x80000207u,
                     kArpPattern = 0x80000208u, kSong = 0x80000209u;
  switch (protect) {
    case Protect::kNone: return 0;
    case Protect::kSong: return kSong;
    case Protect::kDrumKit: return kDrumKit;
    case Protect::kArpPattern: return kArpPattern;
    case Protect::kByMode:
      if (mode == 4) return kSong;
      if (mode == 0 || mode == 1) return kCombination;
      if (mode == 2 || mode == 3) return kProgram;
      return kRefusedInMode;
  }
  return kRefusedInMode;
}

int32_t ReadTypedNumber(const char* text, int32_t first, int32_t last) {
  int64_t n = 0;
  bool negative = false;
  if (text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    for (; *p >= '0' && *p <= '9'; ++p) {
      n = n * 10 + (*p - '0');
      if (n > INT32_MAX) break;  // already past any limit
    }
  }
  if (negative) n = -n;
  return static_cast<int32_t>(std::clamp<int64_t>(n, first, std::max(first, last)));
}

std::string Digits(int32_t n, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, n);
  return text;
}

int32_t ListValue(const XEDropdownList* list, int32_t fallback) {
  if (!list) return fallback;
  const int32_t index = list->GetValue() - list->GetMin();
  return list->GetValue() != XEDropdownList::kNoSelection && index >= 0 && index < list->GetItemCount()
             ? list->GetValue()
             : fallback;
}

}  // namespace utility

using namespace utility;

UtilityDialogPage::UtilityDialogPage(Q52730::IRemoteSynth* model, const std::string& title)
    : CTabPageLayer(model, title), loopTarget_(plimb2::RunLoop::Main().NewTarget()) {}

UtilityDialogPage::~UtilityDialogPage() {
  *alive_ = false;
  plimb2::RunLoop::Main().Purge(loopTarget_);
}

bool UtilityDialogPage::Attach() {
  CTabPageLayer::Attach();
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  BuildControls(factory);
  ok_ = factory.CreateSwitch(140, 385, "Switch_Blue_OK", 2, kOkId, 0);
  cancel_ = factory.CreateSwitch(49, 385, "Switch_Blue_Cancel", 2, kCancelId, 0);
  if (!Place(ok_)) ok_ = nullptr;
  if (!Place(cancel_)) cancel_ = nullptr;
  if (ok_) {
    ok_->SetValue(1, false);
    ok_->Disable(false);
    ok_->Enable(true);
  }
  if (cancel_) {
    cancel_->SetValue(0, false);
    cancel_->Disable(false);
    cancel_->SetValue(1, true);
    cancel_->Enable(true);
  }
  AfterBuild();
  return true;
}

bool UtilityDialogPage::Detach() {
  ok_ = cancel_ = nullptr;
  return CTabPageLayer::Detach();
}

bool UtilityDialogPage::OnControlClicked(CGsvControl* control, int, int, uint32_t) {
  if (!control) return false;
  if (control->GetId() == kCancelId && control == cancel_ && !running_) Close();
  if (control->GetId() == kOkId && control == ok_) RunCommand();
  return false;
}

void UtilityDialogPage::OnControlValueChanged(CGsvControl* control, int value) {
  if (!control || running_ || control == ok_ || control == cancel_) return;
  // A list takes the item chosen (as its menu does).
  if (auto* list = dynamic_cast<XEDropdownList*>(control)) list->SetValue(value, true);
  OnValue(control, control->GetId(), value);
}

void UtilityDialogPage::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control || running_) return;
  OnText(control, control->GetId(), static_cast<const char*>(data));
}

void UtilityDialogPage::RunCommand() {
  if (running_) return;
  running_ = true;
  Deafen(ok_);
  Deafen(cancel_);
  DeafenOthers();
  plimb2::RunLoop::Main().Post(loopTarget_, [this] { FinishCommand(); });
}

void UtilityDialogPage::FinishCommand() {
  // The command's progress and the alert run nested loops: the frame keeps the dialog until they
  // end, unless the editor itself closes meanwhile.
  const ModalBusyScope busy(this);
  const std::shared_ptr<bool> alive = alive_;
  std::string text;
  bool failed = true;
  commandNote_.clear();
  const uint32_t setting = ProtectSettingId(GetProtect(), Mode());
  Q52730::IRemoteSynth* model = GetModel();
  Q52730::ISection* global = model && setting != 0 ? model->GetGlobalSection() : nullptr;
  if (setting == kRefusedInMode || (global && global->GetValue(static_cast<int32_t>(setting)) != 0)) {
    text = ProtectedText() ? ProtectedText() : FailureText();
  } else if (std::string note; !Execute(&note)) {
    if (!*alive) return;
    text = note.empty() ? FailureText() : note;
    if (!commandNote_.empty()) text += "\n" + commandNote_;
  } else {
    if (!*alive) return;
    text = note;
    failed = false;
  }
  if (!text.empty()) failed ? ShowFailure(text) : ShowAlert(text);
  if (*alive) Close();
}

bool UtilityDialogPage::Command(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4, LinkStatus* status) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model) return false;
  const std::shared_ptr<bool> alive = alive_;
  const bool done = model->ExecuteCommand(command, a1, a2, a3, a4, status);
  if (!done && *alive) {
    commandNote_ = model->GetCommandNote();
    // Why the model refused what came back (a dump it could not take): in this alert, not one of its own.
    if (const std::string told = model->TakeTold(); !told.empty())
      commandNote_ += (commandNote_.empty() ? "" : "\n") + told;
  }
  return done;
}

int32_t UtilityDialogPage::Mode() const {
  Q52730::IRemoteSynth* model = GetModel();
  return model ? model->GetLinkMode() : -1;
}

Q52730::ISoundLibrary* UtilityDialogPage::Library() const {
  return dynamic_cast<Q52730::ISoundLibrary*>(GetModel());
}

std::string UtilityDialogPage::Caption() const {
  CGsvWindow* window = GetWindow();
  for (int i = 0; window && i < window->GetLayerCount(); ++i)
    if (auto* root = dynamic_cast<BackgroundLayer*>(window->GetLayer(i))) return root->GetProductName();
  return {};
}

void UtilityDialogPage::ShowAlert(const std::string& text) {
  GsvMessageBox(text.c_str(), Caption().c_str(), GetWindow(), 0, 4);
}

void UtilityDialogPage::ShowFailure(const std::string& text) { TellCommandFailure(text, Caption(), GetWindow()); }

bool UtilityDialogPage::Place(CGsvControl* control) {
  if (!control) return false;
  if (!AddControl(control, false)) {
    control->Destroy();
    delete control;
    return false;
  }
  control->SetListener(this);
  control->Show(false);
  return true;
}

XEStaticText* UtilityDialogPage::AddLabel(const XEControlCreater& f, int x, int y, const char* text, int width,
                                          uint32_t colour) {
  XEStaticText* label = f.CreateStaticTextNamedFont(x, y, width, 13, text, "FontGeneva10", colour, 0, 0, -1);
  if (!label) return nullptr;
  if (!AddControl(label, false)) {
    label->Destroy();
    delete label;
    return nullptr;
  }
  label->Show(false);
  return label;
}

XEDropdownList* UtilityDialogPage::AddList(const XEControlCreater& f, int x, int y, int style, int32_t id,
                                           std::initializer_list<const char*> items, int value) {
  return AddList(f, x, y, style, id, items.begin(), static_cast<int>(items.size()), value);
}

XEDropdownList* UtilityDialogPage::AddList(const XEControlCreater& f, int x, int y, int style, int32_t id,
                                           const char* const* items, int count, int value) {
  XEDropdownList* list = f.CreateDropdownList(x, y, style, id);
  if (!Place(list)) return nullptr;
  for (int i = 0; i < count; ++i) list->AddItem(items[i], false);
  list->SetValue(value, false);
  return list;
}

CGsvCtrlCharEditText* UtilityDialogPage::AddField(const XEControlCreater& f, int x, int y, int w, int h, int maxChars,
                                                  int32_t id, int32_t minimum, int32_t maximum, int32_t value) {
  CGsvCtrlCharEditText* field = f.CreateEditText(x, y, w, h, maxChars, id, false, 2, 0);
  if (!Place(field)) return nullptr;
  field->SetMin(minimum);
  field->SetMax(maximum);
  field->SetValue(value, false);
  return field;
}

CGsvCtrlCharEditText* UtilityDialogPage::AddNameField(const XEControlCreater& f, int x, int y, int32_t id,
                                                      int32_t maximum) {
  return AddField(f, x, y, 164, 16, 28, id, 0, maximum, 0);
}

CGsvCtrlSwitch* UtilityDialogPage::AddCheckBox(const XEControlCreater& f, int x, int y, int32_t id) {
  CGsvCtrlSwitch* box = f.CreateCheckBox(x, y, id, 0);
  if (!Place(box)) return nullptr;
  box->SetValue(0, false);
  return box;
}

void UtilityDialogPage::Deafen(CGsvControl* control) {
  if (!control) return;
  control->Disable(true);
  control->SetListener(nullptr);
}

void UtilityDialogPage::SetEnabled(CGsvControl* control, bool enabled) {
  if (!control) return;
  if (enabled)
    control->Enable(true);
  else
    control->Disable(true);
}

void UtilityDialogPage::SetText(CGsvControl* control, const std::string& text) {
  if (control) control->SetData(text.c_str(), true);
}
