#include "dialogs/ArpPatternDialogs.h"

#include <algorithm>

#include "controls/XEDropdownList.h"
#include "editor/ModeHelpers.h"
#include "link/RemoteSynth.h"
#include "model/Section.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvSwitches.h"

int32_t ArpPatternDialog::CurrentPattern() const {
  Q52730::IRemoteSynth* model = GetModel();
  auto* patterns = dynamic_cast<Q52730::IGlobalArraySection*>(model ? model->GetArpPatternSection() : nullptr);
  return patterns ? patterns->GetCurrentIndex() : -1;
}

// ---- copy pattern ----

void CopyArpPatternBrowserLayer::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 45, "From");
  pattern_ = AddField(f, 27, 100, 164, 16, 28, kPatternId, 0, kLastShown, 0);
}

void CopyArpPatternBrowserLayer::UpdatePatternField() {
  if (!pattern_) return;
  const int32_t n = std::clamp(pattern_->GetValue(), 0, kLastShown);
  SetText(pattern_, utility::Digits(n, 4) + " " + GetArpPatternName(GetModel(), n + kFirstUserPattern));
}

void CopyArpPatternBrowserLayer::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id != kPatternId || control != pattern_) return;
  pattern_->SetValue(std::clamp(value, 0, kLastShown), true);
  UpdatePatternField();
}

void CopyArpPatternBrowserLayer::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id != kPatternId || control != pattern_) return;
  pattern_->SetValue(utility::ReadTypedNumber(text, 0, kLastShown), true);
  UpdatePatternField();
}

bool CopyArpPatternBrowserLayer::Execute(std::string*) {
  if (!pattern_ || CurrentPattern() < kFirstUserPattern) return false;
  return Command(Q52730::kCmdCopyArpPattern, pattern_->GetValue() + kFirstUserPattern, 0, 0, 0);
}

// ---- initialize patterns ----

void InitUserArpPatternBrowserLayer::BuildControls(const XEControlCreater& f) {
  allUsers_ = AddCheckBox(f, 50, 45, kAllUsersId);
  AddLabel(f, 75, 45, "All Users", 200, utility::kWhiteLabelColour);
}

void InitUserArpPatternBrowserLayer::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == kAllUsersId && control == allUsers_ && utility::IsPress(value))
    allUsers_->SetValue(utility::ToggledValue(value), true);
}

bool InitUserArpPatternBrowserLayer::Execute(std::string*) {
  const bool all = allUsers_ && allUsers_->GetValue();
  const int32_t pattern = all ? -1 : CurrentPattern();
  // -1 asks for every user pattern: never for an unknown current pattern.
  if (!all && pattern < 0) return false;
  return Command(Q52730::kCmdInitializeArpPatterns, pattern, 0, 0, 0);
}

// ---- initialize steps ----

void InitializeStepsBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 48, "Initialize Type");
  type_ = AddList(f, 90, 45, utility::kSwitchStyle, kTypeId, {"Empty", "Full"}, 0);
}

bool InitializeStepsBrowser::Execute(std::string*) {
  return Command(Q52730::kCmdInitializeSteps, utility::ListValue(type_), 0, 0, 0);
}

// ---- copy steps ----

void ARPCopyStepsBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 45, "From Step");
  first_ = AddField(f, 80, 45, 40, 13, 2, kFirstId, 1, kSteps, 1);
  AddLabel(f, 137, 48, "~");
  last_ = AddField(f, 160, 45, 40, 13, 2, kLastId, 1, kSteps, 1);
  AddLabel(f, 15, 90, "To Step");
  destination_ = AddField(f, 80, 90, 40, 13, 2, kDestinationId, 1, kSteps, 1);
}

int32_t ARPCopyStepsBrowser::Value(CGsvControl* field) const {
  return field ? std::clamp(field->GetValue(), 1, kSteps) : 1;
}

void ARPCopyStepsBrowser::UpdateStepFields() {
  for (CGsvControl* field : {static_cast<CGsvControl*>(first_), static_cast<CGsvControl*>(last_),
                             static_cast<CGsvControl*>(destination_)})
    SetText(field, utility::Digits(Value(field), 2));
}

void ARPCopyStepsBrowser::OnValue(CGsvControl* control, int32_t id, int value) {
  if (!control || (control != first_ && control != last_ && control != destination_)) return;
  const int32_t v = std::clamp(value, 1, kSteps);
  if (id == kFirstId) control->SetValue(std::min(v, Value(last_)), true);
  if (id == kLastId) control->SetValue(std::max(v, Value(first_)), true);
  if (id == kDestinationId) control->SetValue(v, true);
  UpdateStepFields();
}

void ARPCopyStepsBrowser::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (!control || (control != first_ && control != last_ && control != destination_)) return;
  int32_t low = 1, high = kSteps;
  if (id == kFirstId) high = Value(last_);
  if (id == kLastId) low = Value(first_);
  control->SetValue(utility::ReadTypedNumber(text, low, high), true);
  UpdateStepFields();
}

bool ARPCopyStepsBrowser::Execute(std::string*) {
  if (CurrentPattern() < kFirstUserPattern) return false;
  return Command(Q52730::kCmdCopySteps, Value(first_) - 1, Value(last_) - 1, Value(destination_) - 1, 0);
}

// ---- rotate steps ----

void ARPRotateStepsBrowser::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 48, "Direction");
  direction_ = AddList(f, 80, 45, utility::kSwitchStyle, kDirectionId, {"Forward", "Backward"}, 0);
}

bool ARPRotateStepsBrowser::Execute(std::string*) {
  return Command(Q52730::kCmdRotateSteps, utility::ListValue(direction_), 0, 0, 0);
}
