#include "pages/global_browsers/BlueBrowserData.h"

BlueBrowserData::BlueBrowserData(Q52730::IRemoteSynth* model) : model_(model) {}
BlueBrowserData::~BlueBrowserData() = default;

void BlueBrowserData::ProcessEvents() {}
void BlueBrowserData::UpdateBrowsers(int, int) {}
void BlueBrowserData::SelectBank(int category) { category_ = category; }
void BlueBrowserData::SelectCategory(int category) { categoryFilter_ = category; }
void BlueBrowserData::SetBankFilter(int bank) { bankFilter_ = bank; }
void BlueBrowserData::SetStartCategory(int category) { startCategory_ = category; }
void BlueBrowserData::AddBrowser(CTabPageLayer* browser) { browsers_.push_back(browser); }
void BlueBrowserData::ClearBrowsers() { browsers_.clear(); }
CTabPageLayer* BlueBrowserData::GetCurrentBrowser() const { return browsers_.empty() ? nullptr : browsers_.back(); }
bool BlueBrowserData::IsCurrentBrowserBusy() const { return false; }
