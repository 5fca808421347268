#include "dialogs/DrumKitDialogs.h"

#include <algorithm>

#include "link/RemoteSynth.h"
#include "model/Section.h"
#include "model/StringConverterEnumLists.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvSwitches.h"

int32_t CurrentDrumKit(Q52730::IRemoteSynth* model) {
  auto* kits = dynamic_cast<Q52730::IGlobalArraySection*>(model ? model->GetDrumKitSection() : nullptr);
  return kits ? kits->GetCurrentIndex() : -1;
}

CopyDKITBrowserLayer::CopyDKITBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title)
    : UtilityDialogPage(model, title), converter_(model ? model->GetDrumKitConverter() : nullptr) {}

void CopyDKITBrowserLayer::BuildControls(const XEControlCreater& f) {
  AddLabel(f, 15, 47, "From");
  kit_ = AddField(f, 45, 45, 180, 16, 34, kKitId, 0, kLastKit, std::clamp(CurrentDrumKit(GetModel()), 0, kLastKit));
}

void CopyDKITBrowserLayer::UpdateKitField() {
  if (!kit_) return;
  const int32_t kit = std::clamp(kit_->GetValue(), 0, kLastKit);
  const bool named = converter_ && kit < converter_->ItemCount();
  SetText(kit_, named ? converter_->LongText(kit) : utility::Digits(kit, 3));
}

void CopyDKITBrowserLayer::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id != kKitId || control != kit_) return;
  kit_->SetValue(std::clamp(value, 0, kLastKit), true);
  UpdateKitField();
}

void CopyDKITBrowserLayer::OnText(CGsvControl* control, int32_t id, const char* text) {
  if (id != kKitId || control != kit_) return;
  kit_->SetValue(utility::ReadTypedNumber(text, 0, kLastKit), true);
  UpdateKitField();
}

bool CopyDKITBrowserLayer::Execute(std::string*) {
  LinkStatus status = 0;
  return kit_ && Command(Q52730::kCmdCopyDrumKit, kit_->GetValue(), 0, 0, 0, &status);
}

void InitUserDKITBrowserLayer::BuildControls(const XEControlCreater& f) {
  allUsers_ = AddCheckBox(f, 50, 45, kAllUsersId);
  AddLabel(f, 75, 45, "All Users", 200, utility::kWhiteLabelColour);
}

void InitUserDKITBrowserLayer::OnValue(CGsvControl* control, int32_t id, int value) {
  if (id == kAllUsersId && control == allUsers_ && utility::IsPress(value))
    allUsers_->SetValue(utility::ToggledValue(value), true);
}

bool InitUserDKITBrowserLayer::Execute(std::string*) {
  const bool all = allUsers_ && allUsers_->GetValue();
  const int32_t kit = all ? -1 : CurrentDrumKit(GetModel());
  // -1 asks for every user kit: never for an unknown current kit.
  if (!all && kit < 0) return false;
  LinkStatus status = 0;
  return Command(Q52730::kCmdInitializeDrumKits, kit, 0, 0, 0, &status);
}
