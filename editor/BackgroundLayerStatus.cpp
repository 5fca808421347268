#include "editor/BackgroundLayer.h"

void BackgroundLayer::UpdateSoundDisplay() {}
void BackgroundLayer::UpdateSoundFields() {}
void BackgroundLayer::UpdateTempoDisplay() {}
void BackgroundLayer::ShowSequencerRunning() {}
void BackgroundLayer::UpdateMiniSwitches() {}
void BackgroundLayer::UpdateCategoryButtons() {}
void BackgroundLayer::UpdateLogo() {}
void BackgroundLayer::ShowPageMenu() {}
void BackgroundLayer::RunPageMenuCommand(int, const std::string&) {}
bool BackgroundLayer::ParseTempoText(const char*, int32_t*) { return false; }

bool BackgroundLayer::OnControlClicked(CGsvControl*, int, int, uint32_t) { return false; }
bool BackgroundLayer::OnControlButtonUp(CGsvControl*, int, int, uint32_t) { return false; }
bool BackgroundLayer::OnControlDblClk(CGsvControl*, int, int, uint32_t) { return false; }
bool BackgroundLayer::OnControlKeyDown(CGsvControl*, int, int, uint32_t) { return false; }
void BackgroundLayer::OnControlValueChanged(CGsvControl* control, int value) {
  XESynthLayer::OnControlValueChanged(control, value);
}
void BackgroundLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  XESynthLayer::OnControlTextEntered(control, data);
}
