#include "editor/BackgroundLayer.h"

void BackgroundLayer::PostRequest(const CBackgroundRequest& request) {
  CGsvLockGuard guard(requestLock_);
  requests_.push_back(request);
}

bool BackgroundLayer::TakeRequest(CBackgroundRequest* out) {
  CGsvLockGuard guard(requestLock_);
  if (requests_.empty()) return false;
  *out = requests_.front();
  requests_.erase(requests_.begin());
  return true;
}

void BackgroundLayer::OnIdle(uint32_t elapsedMs) { XESynthLayer::OnIdle(elapsedMs); }

void BackgroundLayer::OnSynthEvent0(void*, bool, bool) {}
void BackgroundLayer::OnSynthEvent3(void*, int32_t) {}
void BackgroundLayer::OnSynthEvent4(void*, const uint8_t*) {}
void BackgroundLayer::OnSynthEvent5(void*, int32_t, const uint8_t*) {}
void BackgroundLayer::OnSynthEvent6(void* model, bool active) { XESynthLayer::OnSynthEvent6(model, active); }
void BackgroundLayer::OnSynthEvent11(void*, bool) {}
void BackgroundLayer::OnSynthEvent12(void*, int32_t) {}
void BackgroundLayer::OnSynthEvent13(Q52730::ISection* section) { XESynthLayer::OnSynthEvent13(section); }
void BackgroundLayer::OnSynthEvent14(Q52730::ISection*, int32_t) {}
void BackgroundLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  XESynthLayer::OnSynthEvent15(section, id);
}
