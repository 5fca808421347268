#include "editor/BackgroundLayer.h"

void BackgroundLayer::ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) {
  midi_.push_back(CMidiEvent{static_cast<uint8_t>(status), static_cast<uint8_t>(data1),
                             static_cast<uint8_t>(data2), 0});
  while (midi_.size() > 64) midi_.pop_front();
}
void BackgroundLayer::OnKeyboardChanged(int) {}
void BackgroundLayer::OnWheelChanged(CGsvCtrlWheel*, int) {}
bool BackgroundLayer::OnModWheelPressed(int) { return false; }
void BackgroundLayer::ShowLogoMenu(CGsvControl*) {}
void BackgroundLayer::ReportAutomation(uint32_t) {}
void BackgroundLayer::SendPanic() {}
int BackgroundLayer::GetCurrentMidiChannel() const { return 0; }
