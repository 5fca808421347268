#include "editor/BackgroundLayer.h"

void BackgroundLayer::ExecuteTransferCommand(int, const std::string&) {}
