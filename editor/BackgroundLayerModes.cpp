#include "editor/BackgroundLayer.h"

void BackgroundLayer::SelectModeButton(int) {}
int BackgroundLayer::GetSelectedModeButton() const { return -1; }
void BackgroundLayer::RefreshAll() {}
void BackgroundLayer::ShowPage(int, int, int) {}
int BackgroundLayer::StepSoundUp() { return 255; }
int BackgroundLayer::StepSoundDown() { return 255; }
int BackgroundLayer::StepCategoryUp() { return 255; }
int BackgroundLayer::StepCategoryDown() { return 255; }
void BackgroundLayer::SelectSoundRef(const uint8_t[2]) {}
void BackgroundLayer::ShowCategoryMenu(CGsvControl*) {}
void BackgroundLayer::OnCategoryButton(int) {}
void BackgroundLayer::OnCategoryKnob(int) {}
void BackgroundLayer::OnCategoryMenuButton(CGsvControl*) {}
void BackgroundLayer::OnSoundNumberEntered(const char*) {}
void BackgroundLayer::ApplyTimbreGroup(int) {}
void BackgroundLayer::UpdateGroupSwitch() {}
