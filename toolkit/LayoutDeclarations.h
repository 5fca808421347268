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
void DeclareCombiPlayLayouts(LayoutSet& set);      // 1072, 1074, 1090, 1092
void DeclareCombiTimbreLayouts(LayoutSet& set);    // 1079 to 1081, 1083, 1097 to 1099, 1101
void DeclareCombiCommonLayouts(LayoutSet& set);    // 1084, 1085, 1102, 1103
void DeclareCombiDrumTrackLayouts(LayoutSet& set);  // 1076, 1094
void DeclareCombiRoutingLayouts(LayoutSet& set);    // 1086, 1104
void DeclareCombiEffectLayouts(LayoutSet& set);     // 1087, 1105

// The drum track's boxes over a block of drum-track items (program 0x0200 of the play section,
// combination 0x0500, multi 0x0400): the pattern (with the MIDI input channel when midiIn), and
// the trigger and zone.
void AddDrumPatternBox(Layout& l, int32_t block, bool midiIn);
void AddTriggerAndZoneBoxes(Layout& l, int32_t block);

// Ids of the section's parameters as a signed control id (the system ids have bit 31 set).
constexpr int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }

}  // namespace gsvlayout
