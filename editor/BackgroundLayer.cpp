#include "editor/BackgroundLayer.h"

#include "platform/vst2/AudioEffectX.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"

BackgroundLayer::BackgroundLayer(AudioEffect* plugin, Q52730::IRemoteSynth* model)
    : XESynthLayer(model), plugin_(plugin) {}

BackgroundLayer::~BackgroundLayer() { Destroy(); }

bool BackgroundLayer::CreateRootLayer(CGsvWindow* window) {
  CGsvBmp* background = GetBackgroundBitmap();
  if (!background || !background->HasPixels()) return false;
  SetBackgroundBitmap(background);
  return Create(0, 0, background->GetWidth(), background->GetHeight(), window);
}

CGsvBmp* BackgroundLayer::GetBackgroundBitmap() const {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(kBackgroundImage) : nullptr;
}

std::string BackgroundLayer::GetProductName() const {
  auto* effect = dynamic_cast<AudioEffectX*>(plugin_);
  char text[kVstMaxProductStrLen] = {};
  return effect && effect->getProductString(text) ? std::string(text) : std::string();
}

std::string BackgroundLayer::GetBundleVersion() { return std::string(); }

void BackgroundLayer::RegisterMIDIReceivers(CTabPageLayer*) {}

bool BackgroundLayer::Attach() { return XESynthLayer::Attach(); }
bool BackgroundLayer::Detach() { return XESynthLayer::Detach(); }
bool BackgroundLayer::RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return XESynthLayer::RouteLButtonDown(mouse, x, y, modifiers);
}
void BackgroundLayer::Draw() { XESynthLayer::Draw(); }
