#pragma once
#include "toolkit/LayoutBuilder.h"

// The declarations of the page layouts, one function per group of pages, each adding its
// layouts to the set.
namespace gsvlayout {

void DeclarePlayLayouts(LayoutSet& set);           // 1036, 1037, 1034, 1038, 1073, 1091
void DeclareProgramBasicLayouts(LayoutSet& set);   // 1042, 1043, 1039, 1040
void DeclareProgramPitchLayouts(LayoutSet& set);   // 1044 to 1048
void DeclareDrumKitLayouts(LayoutSet& set);        // 1117

// Ids of the section's parameters as a signed control id (the system ids have bit 31 set).
constexpr int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }

}  // namespace gsvlayout
