#pragma once
// The lower tab strip of an edit page with sub-pages built from the layout table.
#include <cstdint>
#include <initializer_list>

#include "editor/CTabPageLayer.h"

struct LayoutSubPage {
  int32_t layout;       // the layout code
  int32_t sectionType;  // the sub-page's section type
  CTabPageLayer* (*make)(Q52730::IRemoteSynth* model);
};

// A plain layout sub-page.
CTabPageLayer* MakePlainSubPage(Q52730::IRemoteSynth* model);

// The strip (tabImage at y 130, tabs 76 wide) and one sub-page per entry, in tab order. A layout
// the table lacks leaves its sub-page out. false, with no strip and no sub-pages, when the strip
// cannot be made.
bool BuildLayoutSubPages(EditTabPageLayerBase& page, const char* tabImage, std::initializer_list<LayoutSubPage> tabs);
