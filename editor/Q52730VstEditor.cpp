#include "editor/Q52730VstEditor.h"

#include <cstring>
#include <string>

#include "editor/ProcessGlobals.h"
#include "platform/mainloop/Clock.h"
#include "toolkit/BitmapRepository.h"

Q52730VstEditor::Q52730VstEditor(AudioEffectX* effect, Q52730::IRemoteSynth* model)
    : CGsvVstEditor(effect), effectX_(effect), model_(model), createdMs_(plimb2::MonotonicClock::Now()) {
  SetEditorInstance(this);
}

Q52730VstEditor::~Q52730VstEditor() {
  delete monitor_.exchange(nullptr);
  if (GetEditorInstance() == this) SetEditorInstance(nullptr);
}

bool Q52730VstEditor::Init() {
  int width = 0, height = 0;
  if (GetContentSize(&width, &height)) SetEditorRect(CGsvRect{0, 0, width, height});
  delete monitor_.exchange(new CMidiFifo(kMonitorCapacity));
  if (model_) sinkAdded_ = model_->AddSink(this);
  if (effectX_) {
    effectX_->setEditor(this);
    char product[kVstMaxProductStrLen] = {};
    if (effectX_->getProductString(product)) SetProductName(product);
    char host[kVstMaxProductStrLen] = {};
    if (effectX_->getHostProductString(host)) SetTimerWanted(std::string(host) != GetProductName() + "RTAS");
  }
  return true;
}

void Q52730VstEditor::Release() {
  if (model_ && sinkAdded_) model_->RemoveSink(this);
  sinkAdded_ = false;
  delete monitor_.exchange(nullptr);
  if (effectX_ && effectX_->getEditor() == this) effectX_->setEditor(nullptr);
}

bool Q52730VstEditor::PostMidiEvent(uint8_t status, uint8_t data1, uint8_t data2) {
  CMidiFifo* ring = monitor_.load(std::memory_order_acquire);
  return ring && ring->Push(status, data1, data2, 0);
}

bool Q52730VstEditor::GetContentSize(int* width, int* height) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* background = repository ? repository->GetBitmap(kBackgroundImage) : nullptr;
  if (!background || !background->HasPixels()) return false;
  if (width) *width = background->GetWidth();
  if (height) *height = background->GetHeight();
  return true;
}
