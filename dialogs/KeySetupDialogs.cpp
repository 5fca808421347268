#include "dialogs/KeySetupDialogs.h"

#include <algorithm>

#include "link/RemoteSynth.h"
#include "model/NamingHelpers.h"
#include "toolkit/GsvCharEditText.h"

int32_t utility::ReadTypedKey(const char* text) {
  const int32_t number = ReadTypedNumber(text, INT32_MIN, INT32_MAX);
  if (number != 0) return std::clamp(number, 0, KeySetupDialog::kLastKey);
  const int32_t note = text ? FindNoteName(text) : -1;
  return note >= 0 && note <= KeySetupDialog::kLastKey ? note : 0;
}

CGsvCtrlCharEditText* KeySetupDialog::AddKeyField(const XEControlCreater& f, int x, int y, int32_t id) {
  CGsvCtrlCharEditText* field = AddField(f, x, y, 40, 13, 4, id, 0, kLastKey, 0);
  if (field && fieldCount_ < 3) fields_[fieldCount_++] = field;
  return field;
}

int32_t KeySetupDialog::Key(int32_t id) {
  CGsvControl* field = FindControl(id, 0);
  return field ? std::clamp(field->GetValue(), 0, kLastKey) : 0;
}

void KeySetupDialog::UpdateKeyFields() {
  for (int i = 0; i < fieldCount_; ++i) SetText(fields_[i], GetNoteName(std::clamp(fields_[i]->GetValue(), 0, kLastKey)));
}

// ---- copy ----

void CopyKeySetupBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 45, "From Key");
  AddKeyField(f, 80, 45, kFirstId);
  AddLabel(f, 137, 48, "~");
  AddKeyField(f, 160, 45, kLastId);
  AddLabel(f, 15, 90, "To Key");
  AddKeyField(f, 80, 90, kDestinationId);
}

int32_t CopyKeySetupBrowser::Limited(int32_t id, int32_t key) {
  if (id == kFirstId) return std::min(key, Key(kLastId));
  if (id == kLastId) return std::max(key, Key(kFirstId));
  return key;
}

void CopyKeySetupBrowser::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id < kFirstId || id > kDestinationId) return;
  control->SetValue(Limited(id, std::clamp(value, 0, kLastKey)), true);
  UpdateKeyFields();
}

void CopyKeySetupBrowser::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id < kFirstId || id > kDestinationId) return;
  control->SetValue(Limited(id, utility::ReadTypedKey(text)), true);
  UpdateKeyFields();
}

bool CopyKeySetupBrowser::Execute(std::string*) {
  return Command(Q52730::kCmdCopyKeySetup, Key(kFirstId), Key(kLastId), Key(kDestinationId), 0);
}

// ---- swap ----

void SwapKeySetupBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 45, "Source 1");
  AddKeyField(f, 80, 45, kFirstId);
  AddLabel(f, 15, 90, "Source 2");
  AddKeyField(f, 80, 90, kSecondId);
}

void SwapKeySetupBrowser::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id != kFirstId && id != kSecondId) return;
  control->SetValue(std::clamp(value, 0, kLastKey), true);
  UpdateKeyFields();
}

void SwapKeySetupBrowser::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id != kFirstId && id != kSecondId) return;
  control->SetValue(utility::ReadTypedKey(text), true);
  UpdateKeyFields();
}

bool SwapKeySetupBrowser::Execute(std::string*) {
  return Command(Q52730::kCmdSwapKeySetup, Key(kFirstId), Key(kSecondId), 0, 0);
}
