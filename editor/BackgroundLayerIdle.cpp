#include <vector>

#include "controls/TempoLedTimer.h"
#include "editor/BackgroundLayer.h"
#include "editor/IBrowserData.h"
#include "editor/ModalLayer.h"
#include "editor/ModeHelpers.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvWindow.h"

namespace {

// How long the category-menu button stays lit after its press.
constexpr uint32_t kCategoryMenuReleaseMs = 100;
// The event value of an automation change holds 0x8000 + the parameter's index in its high half.
constexpr uint32_t kAutomationEventBase = 0x8000;
constexpr uint32_t kAutomationIdBase = 0xA0000000u;

// Parameters of the play sections whose change shows a new tempo.
bool IsTempoParam(int32_t id) { return id == 11 || id == 512 || id == 1536 || id == 8961; }

}  // namespace

void BackgroundLayer::PostRequest(const CBackgroundRequest& request) {
  CGsvLockGuard guard(requestLock_);
  requests_.push_back(request);
}

bool BackgroundLayer::TakeRequest(CBackgroundRequest* out) {
  CGsvLockGuard guard(requestLock_);
  if (requests_.empty()) return false;
  if (out) *out = requests_.front();
  requests_.erase(requests_.begin());
  return true;
}

void BackgroundLayer::RunPendingRefresh() {
  if (!refreshPending_) return;
  refreshPending_ = false;
  RefreshAll();
}

void BackgroundLayer::OnIdle(uint32_t elapsedMs) {
  XESynthLayer::OnIdle(elapsedMs);

  // One request per tick: each opener builds at most one modal layer.
  CBackgroundRequest request;
  if (TakeRequest(&request)) {
    switch (request.type) {
      case 0: OpenAbout(); break;
      case 1: OpenSoundBrowser(request.a, request.b, request.c); break;
      case 2: OpenWriteDialog(); break;
      case 3: OpenParamBrowser(request.a, request.b, request.c); break;
      case 4: OpenBigBrowser(request.a); break;
      default: break;
    }
  }

  RunPendingRefresh();

  if (blueBrowserData_) {
    blueBrowserData_->ProcessEvents();
    if (updateBlueBrowsers_) {
      blueBrowserData_->UpdateBrowsers(false);
      updateBlueBrowsers_ = false;
    }
  }

  if (aboutLayer_ && aboutLayer_->IsFinished()) {
    AboutLayer* about = aboutLayer_;
    aboutLayer_ = nullptr;
    if (CGsvWindow* window = about->GetWindow()) window->RemoveLayer(about, false);
    about->Destroy();
    delete about;
    SetRedraw(true);
  }

  if (modalLayer_ && modalLayer_->IsFinished()) {
    // A page in the middle of its work keeps the stack open until it is done.
    if (modalLayer_->IsBusy()) return;
    if (blueBrowserData_ && blueBrowserData_->GetCurrentBrowser() && blueBrowserData_->IsCurrentBrowserBusy()) return;
    CloseModal();
    bigBrowserOpen_ = false;
  }

  // The LED takes the state its timer thread left; its switch draws with the other controls.
  if (tempoLedTimer_) tempoLedTimer_->Apply();
  for (int i = 0, n = GetControlCount(); i < n; ++i)
    if (CGsvControl* control = GetControl(i)) control->OnIdle();

  // The category-menu button is released 100 ms after its press. -1 means not pressed; the
  // unsigned difference stays right across the wrap of the 32-bit tick.
  if (catMenuPressTime_ != -1) {
    const uint32_t since = GsvGetTickCount() - static_cast<uint32_t>(catMenuPressTime_);
    if (since > kCategoryMenuReleaseMs) {
      if (categoryMenuButton_) categoryMenuButton_->SetValue(0, true);
      catMenuPressTime_ = -1;
      updateBlueBrowsers_ = true;
    }
  }
}

void BackgroundLayer::OnSynthEvent0(void*, bool, bool) {
  RefreshAll();
  UpdateLogo();
}

void BackgroundLayer::OnSynthEvent3(void*, int32_t) { RefreshAll(); }

void BackgroundLayer::OnSynthEvent4(void*, const uint8_t*) {
  UpdateSoundDisplay();
  UpdateCategoryButtons();
  UpdateMiniSwitches();
  SetRedraw(true);
}

void BackgroundLayer::OnSynthEvent5(void*, int32_t, const uint8_t*) {
  UpdateSoundDisplay();
  UpdateCategoryButtons();
  UpdateMiniSwitches();
}

void BackgroundLayer::OnSynthEvent6(void* model, bool active) {
  XESynthLayer::OnSynthEvent6(model, active);
  if (!active) UpdateMiniSwitches();
}

void BackgroundLayer::OnSynthEvent11(void*, bool) {
  UpdateSoundDisplay();
  UpdateCategoryButtons();
}

void BackgroundLayer::OnSynthEvent12(void*, int32_t value) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || !model->GetAutomationSection()) return;
  // Unsigned: the high half is 0x8000 + index, which a signed shift would extend with ones.
  const uint32_t high = static_cast<uint32_t>(value) >> 16;
  ReportAutomation(kAutomationIdBase + high - kAutomationEventBase);
}

void BackgroundLayer::OnSynthEvent13(Q52730::ISection* section) {
  UpdateSoundDisplay();
  UpdateCategoryButtons();
  UpdateMiniSwitches();
  XESynthLayer::OnSynthEvent13(section);
}

void BackgroundLayer::OnSynthEvent14(Q52730::ISection*, int32_t id) {
  if (IsTempoParam(id)) UpdateTempoDisplay();
}

void BackgroundLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  UpdateMiniSwitches();
  Q52730::ISection* tempoSection = nullptr;
  const int32_t tempoId = FindTempoParam(GetModel(), &tempoSection);
  if (tempoId >= 0 && id == tempoId) UpdateTempoDisplay();
  XESynthLayer::OnSynthEvent15(section, id);
}
