#pragma once
#include "toolkit/LayoutBuilder.h"

// The declarations of the page layouts, one function per group of pages, each adding its
// layouts to the set.
namespace gsvlayout {

void DeclarePlayLayouts(LayoutSet& set);           // 1036, 1037, 1034, 1038, 1073, 1091
void DeclareProgramBasicLayouts(LayoutSet& set);   // 1042, 1043, 1039, 1040
void DeclareProgramPitchLayouts(LayoutSet& set);   // 1044 to 1048
void DeclareProgramFilterLayouts(LayoutSet& set);  // 1049 to 1051, 1053 to 1055
void DeclareProgramEnvelopeLayouts(LayoutSet& set);  // 1052, 1056, 1066, 1068
void DeclareProgramAmpLayouts(LayoutSet& set);     // 1065, 1067
void DeclareProgramLfoLayouts(LayoutSet& set);     // 1057 to 1061
void DeclareProgramAmsLayouts(LayoutSet& set);     // 1062 to 1064
void DeclareProgramEffectLayouts(LayoutSet& set);  // 1070
void DeclareDrumKitLayouts(LayoutSet& set);        // 1114, 1115, 1117
void DeclareGlobalSystemLayouts(LayoutSet& set);   // 1110, 1109

// Ids of the section's parameters as a signed control id (the system ids have bit 31 set).
constexpr int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }

}  // namespace gsvlayout
