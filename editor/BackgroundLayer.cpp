#include "editor/BackgroundLayer.h"

#include "platform/vst2/AudioEffectX.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"

BackgroundLayer::BackgroundLayer(AudioEffect* plugin, Q52730::IRemoteSynth* model)
    : XESynthLayer(model), plugin_(plugin) {}

BackgroundLayer::~BackgroundLayer() { Destroy(); }

bool BackgroundLayer::CreateRootLayer(CGsvWindow* window) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* background = repository ? repository->GetBitmap(kBackgroundImage) : nullptr;
  if (!background || !background->HasPixels()) return false;
  SetBackgroundBitmap(background);
  return Create(0, 0, background->GetWidth(), background->GetHeight(), window);
}

std::string BackgroundLayer::GetProductName() const {
  auto* effect = dynamic_cast<AudioEffectX*>(plugin_);
  char text[kVstMaxProductStrLen] = {};
  return effect && effect->getProductString(text) ? std::string(text) : std::string();
}

void BackgroundLayer::ReceiveMIDI(uint8_t status, uint8_t data1, uint8_t data2) {
  midi_.push_back(CMidiEvent{status, data1, data2, 0});
  while (midi_.size() > kMidiMemory) midi_.pop_front();
}

void BackgroundLayer::PostRequest(const CBackgroundRequest& request) {
  CGsvLockGuard guard(requestLock_);
  requests_.push_back(request);
}

std::vector<CBackgroundRequest> BackgroundLayer::TakeRequests() {
  CGsvLockGuard guard(requestLock_);
  std::vector<CBackgroundRequest> taken;
  taken.swap(requests_);
  return taken;
}
