#include "pages/program_combination/ProgBasicDrumTrack.h"

#include "controls/XEDropdownList.h"
#include "controls/factory/XEControlCreater.h"
#include "model/NamingHelpers.h"
#include "pages/program_combination/ProgBoxBuilder.h"
#include "toolkit/GsvCharEditText.h"

namespace {

constexpr int32_t kEditSection = 3;
constexpr int32_t kOscModeId = 0x0000;
constexpr int32_t kDrumsMode = 2;

}  // namespace

CProgBasicDrumTrackTabPageLayer::CProgBasicDrumTrackTabPageLayer(Q52730::IRemoteSynth* model,
                                                                 const std::string& name)
    : CTabPageLayer(model, name) {
  enables_.fill(1);
}

bool IsDrumProgramIndex(Q52730::IRemoteSynth* model, int32_t index) {
  Q52730::ProgramBankId bank;
  int32_t number = -1;
  if (!model || !SplitProgramIndex(index, &bank, &number)) return false;
  return model->GetProgramOscMode(bank.value, number) == kDrumsMode;
}

CTabPageLayer* MakeProgBasicDrumTrackPage(Q52730::IRemoteSynth* model) {
  return new CProgBasicDrumTrackTabPageLayer(model, std::string());
}

bool CProgBasicDrumTrackTabPageLayer::Attach() {
  // The page hears of the program's oscillator mode through a driver of it; the drum track
  // program is bound by the layout.
  progboxes::Builder(*this).Driver(XEControlCreater().CreateEditTextBySize(0, 0, 40, 13, kOscModeId, true),
                                   kEditSection, kOscModeId);
  return CTabPageLayer::Attach();
}

bool CProgBasicDrumTrackTabPageLayer::Detach() {
  handedTo_ = nullptr;
  return CTabPageLayer::Detach();
}

void CProgBasicDrumTrackTabPageLayer::HandEnablesToDropdown() {
  auto* dropdown = dynamic_cast<XEDropdownList*>(FindControl(kBusSelectId, 0));
  if (!dropdown || dropdown == handedTo_) return;
  dropdown->SetItemEnables(enables_.data(), kBusItems);
  handedTo_ = dropdown;
}

void CProgBasicDrumTrackTabPageLayer::UpdateBusSelectItems() {
  enables_.fill(1);
  if (!IsDrumProgramIndex(GetModel(), GetParamValue(GetSectionType(), kDrumProgramId))) enables_[0] = 0;
  HandEnablesToDropdown();
}

void CProgBasicDrumTrackTabPageLayer::Draw() {
  CTabPageLayer::Draw();
  UpdateBusSelectItems();
}

void CProgBasicDrumTrackTabPageLayer::OnSynthEvent4(void* model, const uint8_t* bankNumber) {
  CTabPageLayer::OnSynthEvent4(model, bankNumber);
  UpdateBusSelectItems();
}

void CProgBasicDrumTrackTabPageLayer::OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) {
  CTabPageLayer::OnSynthEvent5(model, kind, code);
  UpdateBusSelectItems();
}

void CProgBasicDrumTrackTabPageLayer::OnSynthEvent6(void* model, bool active) {
  CTabPageLayer::OnSynthEvent6(model, active);
  UpdateBusSelectItems();
}

void CProgBasicDrumTrackTabPageLayer::OnSynthEvent13(Q52730::ISection* section) {
  CTabPageLayer::OnSynthEvent13(section);
  UpdateBusSelectItems();
}

void CProgBasicDrumTrackTabPageLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  CTabPageLayer::OnSynthEvent15(section, id);
  UpdateBusSelectItems();
}
