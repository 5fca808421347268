#include "editor/BackgroundLayer.h"

void BackgroundLayer::OpenFilePanel(int) {}
void BackgroundLayer::BuildFileTypeList(std::vector<CFileTypeRow>* rows, Q52730::IRemoteSynth*, int) { rows->clear(); }
void BackgroundLayer::AddFileTypes(CGsvFileDialog*, const std::vector<CFileTypeRow>&) {}
void BackgroundLayer::OnFileDialogFinished(CGsvFileDialog*, int, void*) {}
void BackgroundLayer::OnFileTypeSelected(CGsvFileDialog*, int, void*) {}
bool BackgroundLayer::IsFileSelectable(CGsvFileDialog*, const char*, bool, void*) { return false; }
