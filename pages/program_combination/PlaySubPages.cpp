#include "pages/program_combination/PlaySubPages.h"

#include <algorithm>

#include "controls/XESoundSelector.h"
#include "controls/factory/XEControlCreater.h"
#include "model/SystemRTCSection.h"
#include "toolkit/BitmapRepository.h"

namespace {

constexpr int32_t kProgramEditSection = 3;
constexpr int32_t kSystemRTCSection = 11;

// Each front-panel switch with the selector of its setting beside it.
struct SwitchSelector {
  uint32_t checkBox;
  uint32_t selector;
};
constexpr SwitchSelector kSelectors[CSystemRTCTabPageLayer::kSelectorCount] = {
    {0xB0000000u, 0xB0000009u}, {0xB0000001u, 0xB000000Au}, {0xB0000002u, 0xB000000Bu},
    {0xB0000005u, 0xB000000Cu}, {0xB0000008u, 0xB000000Du},
};
constexpr int kSelectorKind = 13;
constexpr int kSelectorStyle = 16;  // "SoundSelector_Box_Tiny"
constexpr int kSelectorWidth = 86;
constexpr int kSelectorGap = 16;

}  // namespace

bool CProgPlayMixerTabPageLayer::Attach() {
  Q52730::IRemoteSynth* model = GetModel();
  auto* sound = dynamic_cast<Q52730::ISoundSection*>(model ? model->GetSoundSection(kProgramEditSection) : nullptr);
  Q52730::ISection* owner = nullptr;
  if (sound && sound->FindSectionForParam(0, &owner) && owner && owner->AddSink(this)) oscillators_ = owner;
  return CTabPageLayer::Attach();
}

bool CProgPlayMixerTabPageLayer::Detach() {
  if (oscillators_) oscillators_->RemoveSink(this);
  oscillators_ = nullptr;
  return CTabPageLayer::Detach();
}

void CAutomationTabPageLayer::WriteUserValue(const Binding& binding, int32_t value) {
  if (binding.id >= kFirstRealtimeId && binding.id <= kLastRealtimeId)
    binding.section->SetValueEx(binding.id, value, 0xFF, kHostAutomationSource);
  else
    CTabPageLayer::WriteUserValue(binding, value);
}

bool CSystemRTCTabPageLayer::Show(bool now) {
  Q52730::IRemoteSynth* model = GetModel();
  // The request waits for the instrument's answer: only as the page comes into view (not when
  // a shown page is shown again) and only while an instrument is connected.
  if (toCreate_ > 0)
    CreateSelectors();
  else if (!IsVisible() && model && model->IsConnected())
    model->RequestSystemRTC();
  if (auto* rtc = dynamic_cast<CSystemRTCSectionImpl*>(model ? model->GetSystemRTCSection() : nullptr))
    rtc->SyncOctaveSwitchValue();
  return CAutomationTabPageLayer::Show(now);
}

bool CSystemRTCTabPageLayer::Detach() {
  selectors_.fill(nullptr);  // the layer deletes its controls
  return CAutomationTabPageLayer::Detach();
}

void CSystemRTCTabPageLayer::CreateSelectors() {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  const XEControlCreater factory(repository ? repository->GetBitmap(kDefaultContainer) : nullptr, 0, 0);
  int x = 0, y = 0, height = 13;
  for (int i = 0; i < kSelectorCount; ++i) {
    if (selectors_[i]) continue;
    if (CGsvControl* box = FindControl(static_cast<int32_t>(kSelectors[i].checkBox), 0)) {
      x = box->GetRect().left + kSelectorGap;
      y = box->GetRect().top;
      height = box->GetRect().Height();
    }
    const int32_t id = static_cast<int32_t>(kSelectors[i].selector);
    XESoundSelector* selector = factory.CreateSoundSelector(x, y, kSelectorKind, kSelectorStyle, id, 0);
    if (!selector) continue;
    if (!AddControl(selector, false)) {
      selector->Destroy();
      delete selector;
      continue;
    }
    selectors_[i] = selector;
    selector->SetListener(this);
    // Its font is "FontGeneva9", the factory's default for selectors.
    selector->SizeTo(kSelectorWidth, height, true);
    selector->Show(false);
    BindControlToParam(selector, kSystemRTCSection, id);
    RefreshControl(selector, true);
    toCreate_ = std::max(toCreate_ - 1, 0);
  }
}

CTabPageLayer* MakeProgPlayMixerPage(Q52730::IRemoteSynth* model) { return new CProgPlayMixerTabPageLayer(model); }
CTabPageLayer* MakeAutomationPage(Q52730::IRemoteSynth* model) { return new CAutomationTabPageLayer(model); }
CTabPageLayer* MakeSystemRTCPage(Q52730::IRemoteSynth* model) { return new CSystemRTCTabPageLayer(model); }
