#include "pages/program_combination/CombiTrackRoutingPage.h"

#include "controls/XEDropdownList.h"
#include "pages/program_combination/ProgBasicDrumTrack.h"

namespace {

constexpr int32_t kCombinationSection = 0;
constexpr int32_t kMultiSection = 4;
constexpr int32_t kCombinationFirstBlock = 0x0900;
constexpr int32_t kMultiFirstBlock = 0x0800;
constexpr int32_t kBlockStep = 0x100;
constexpr int32_t kProgram = 0x00;

}  // namespace

CCombiTrackRoutingPageLayer::CCombiTrackRoutingPageLayer(Q52730::IRemoteSynth* model, const std::string& name)
    : CTabPageLayer(model, name) {
  drumFlags_.fill(1);
}

CTabPageLayer* MakeCombiTrackRoutingPage(Q52730::IRemoteSynth* model) {
  return new CCombiTrackRoutingPageLayer(model, std::string());
}

int32_t CCombiTrackRoutingPageLayer::GetTimbreBlock(int n) const {
  if (n < 0 || n >= kTimbres) return -1;
  switch (GetSectionType()) {
    case kCombinationSection: return kCombinationFirstBlock + kBlockStep * n;
    case kMultiSection: return kMultiFirstBlock + kBlockStep * n;
    default: return -1;
  }
}

void CCombiTrackRoutingPageLayer::UpdateDrumFlags() {
  drumFlags_.fill(1);
  for (int n = 0; n < kTimbres; ++n) {
    const int32_t block = GetTimbreBlock(n);
    Q52730::ISection* owner = block == -1 ? nullptr : GetSection(GetSectionType(), block + kProgram);
    if (!owner) continue;
    if (!IsDrumProgramIndex(GetModel(), owner->GetValue(block + kProgram))) drumFlags_[static_cast<size_t>(n)] = 0;
  }
}

void CCombiTrackRoutingPageLayer::Draw() {
  CTabPageLayer::Draw();
  for (int n = 0; n < kTimbres; ++n) {
    const int32_t block = GetTimbreBlock(n);
    auto* list = block == -1 ? nullptr : dynamic_cast<XEDropdownList*>(FindControl(block + kBusSelect, 0));
    if (list && !list->GetEnableFlags()) list->SetItemEnables(&drumFlags_[static_cast<size_t>(n)], 1);
  }
  UpdateDrumFlags();
}

void CCombiTrackRoutingPageLayer::OnSynthEvent4(void* model, const uint8_t* bankNumber) {
  CTabPageLayer::OnSynthEvent4(model, bankNumber);
  UpdateDrumFlags();
}

void CCombiTrackRoutingPageLayer::OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) {
  CTabPageLayer::OnSynthEvent5(model, kind, code);
  UpdateDrumFlags();
}

void CCombiTrackRoutingPageLayer::OnSynthEvent6(void* model, bool active) {
  CTabPageLayer::OnSynthEvent6(model, active);
  UpdateDrumFlags();
}

void CCombiTrackRoutingPageLayer::OnSynthEvent8(void* model, int32_t value) {
  CTabPageLayer::OnSynthEvent8(model, value);
  UpdateDrumFlags();
}

void CCombiTrackRoutingPageLayer::OnSynthEvent13(Q52730::ISection* section) {
  CTabPageLayer::OnSynthEvent13(section);
  UpdateDrumFlags();
}

void CCombiTrackRoutingPageLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  CTabPageLayer::OnSynthEvent15(section, id);
  UpdateDrumFlags();
}
