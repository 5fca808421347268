#include "editor/BackgroundLayer.h"

void BackgroundLayer::OpenSoundBrowser(int, int, int32_t) {}
void BackgroundLayer::OpenParamBrowser(int, int, int32_t) {}
void BackgroundLayer::OpenWriteDialog() {}
void BackgroundLayer::OpenRenameDialog(int) {}
bool BackgroundLayer::OpenUtilityDialog(int) { return false; }
void BackgroundLayer::OpenBigBrowser(int) {}
void BackgroundLayer::CloseModal() {}
void BackgroundLayer::OpenAbout() {}
