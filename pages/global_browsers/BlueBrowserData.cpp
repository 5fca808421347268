#include "pages/global_browsers/BlueBrowserData.h"

#include "pages/global_browsers/SoundBrowsers.h"

BlueBrowserData::BlueBrowserData(Q52730::IRemoteSynth* model) : model_(model) {}
BlueBrowserData::~BlueBrowserData() = default;

void BlueBrowserData::ProcessEvents() {}
void BlueBrowserData::UpdateBrowsers(int, int) {}

void BlueBrowserData::SelectBank(int category) {
  category_ = category;
  if (!model_ || category < 0 || category > 11) return;
  switch (model_->GetMode()) {
    case 0: model_->SetCombiBrowserCategory(category); break;
    case 2: model_->SetProgramBrowserCategory(category); break;
    default: break;
  }
}

void BlueBrowserData::SelectCategory(int category) { categoryFilter_ = category; }
void BlueBrowserData::SetBankFilter(int bank) { bankFilter_ = bank; }
void BlueBrowserData::SetStartCategory(int category) { startCategory_ = category; }

void BlueBrowserData::AddBrowser(CTabPageLayer* browser) {
  if (!browser) return;
  browsers_.push_back(browser);
  current_ = browser;
}

void BlueBrowserData::ClearBrowsers() {
  browsers_.clear();
  current_ = nullptr;
}

CTabPageLayer* BlueBrowserData::GetCurrentBrowser() const { return current_; }

bool BlueBrowserData::IsCurrentBrowserBusy() const {
  const auto* big = dynamic_cast<const BigBlueBrowserLayer*>(current_);
  return big && big->IsBusy();
}
