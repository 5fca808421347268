// The model's operations that the editor frame calls: browser categories, play sections, the
// window, the port query and the current multi.
#include "link/synth/RemoteSynthImpl.h"
#include "toolkit/GsvWindow.h"

namespace Q52730 {
namespace {

int32_t BrowserCategoryOrNumberOrder(int32_t category) { return category >= 0 && category <= 12 ? category : 12; }

}  // namespace

void CRemoteSynthImpl::SetProgramBrowserCategory(int32_t category) {
  programBrowserCategory_.store(BrowserCategoryOrNumberOrder(category), std::memory_order_release);
}

void CRemoteSynthImpl::SetCombiBrowserCategory(int32_t category) {
  combiBrowserCategory_.store(BrowserCategoryOrNumberOrder(category), std::memory_order_release);
}

ISection* CRemoteSynthImpl::GetPlaySection(int32_t mode) {
  switch (mode) {
    case 0:
    case 1: return sections_.combiPlay->Section();
    case 2:
    case 3: return sections_.progPlay->Section();
    case 4: return sections_.multi->Section();
    default: return nullptr;
  }
}

ISection* CRemoteSynthImpl::GetRTCSection() { return sections_.rtc->Section(); }

bool CRemoteSynthImpl::GetPortNames(bool* connected) {
  const bool found = link_->GetPortNames(nullptr, nullptr, nullptr, nullptr);
  if (connected) *connected = found && IsConnected();
  return found;
}

void CRemoteSynthImpl::SetWindow(CGsvWindow* window) {
  window_.window = window;
  window_.native = window ? static_cast<ProgressOwnerWindow>(window->GetNativeWindow()) : 0;
}

void CRemoteSynthImpl::SyncCurrentMulti() {
  // A one-song file contains the current multi and its sound record {bank, song, track}: the record
  // takes the track the multi section shows now.
  StoreCurrentTrack();
}

}  // namespace Q52730
