#include "editor/BackgroundLayer.h"

void BackgroundLayer::CreateControls() {}
void BackgroundLayer::CreateSoundControls() {}
void BackgroundLayer::CreateCategoryButtons() {}
void BackgroundLayer::CreateModeSwitches() {}
void BackgroundLayer::CreateMiniSwitches() {}
void BackgroundLayer::CreateTempoControls() {}
void BackgroundLayer::CreateLogo() {}
void BackgroundLayer::CreateKeyboard() {}
void BackgroundLayer::CreateWheels() {}
void BackgroundLayer::CreateCategoryKnob() {}
void BackgroundLayer::CreateBrowserButton() {}
void BackgroundLayer::CreatePageMenuButton() {}
void BackgroundLayer::CreateGroupControls() {}
void BackgroundLayer::CreateMainTabs() {}
void BackgroundLayer::CreateProgramTab() {}
void BackgroundLayer::CreateCombinationTab() {}
void BackgroundLayer::CreateSequencerTab() {}
void BackgroundLayer::CreateGlobalTab() {}
void BackgroundLayer::CreateFavoriteTab() {}
