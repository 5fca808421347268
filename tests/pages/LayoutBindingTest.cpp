// Every control of every declared layout binds: its id names a parameter of the section its page
// builds it in, or it is a graph whose id names no parameter (its kind listed with the reason). Checked against the real model's sections.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "editor/CTabPageLayer.h"
#include "tests/synth/SynthFixture.h"
#include "toolkit/LayoutTable.h"

namespace {

// The section type each declared layout is built in.
const std::map<int, int32_t> kLayoutSections = {
    {1034, 11}, {1036, 2}, {1037, 2}, {1038, 2},                       // the play sub-pages
    {1039, 2},  {1040, 2}, {1042, 3}, {1043, 3},                       // Basic: arpeggiator and drum track in play
    {1044, 3},  {1045, 3}, {1046, 3}, {1047, 3}, {1048, 3},            // Pitch
    {1049, 3},  {1050, 3}, {1051, 3}, {1052, 3}, {1053, 3}, {1054, 3}, {1055, 3}, {1056, 3},  // Filter
    {1057, 3},  {1058, 3}, {1059, 3}, {1060, 3}, {1061, 3},            // LFOs
    {1062, 3},  {1063, 3}, {1064, 3},                                  // AMS mixers and key tracks
    {1065, 3},  {1066, 3}, {1067, 3}, {1068, 3},                       // Amp
    {1070, 2},                                                         // insert effects
    {1073, 0},  {1091, 4},                                             // combination and multi automation
    {1076, 0},  {1094, 4},                                             // combination and multi drum tracks
    {1117, 9},                                                         // drum kit
    {1114, 9},  {1115, 9},                                             // drum kit samples
    {1110, 6},  {1109, 6},                                             // global system
    {1086, 0},  {1104, 4},                                             // combination and multi timbre routing
    {1087, 0},  {1105, 4},                                             // combination and multi effect chains
};

// The kinds whose ids name no parameter, with the reason.
const std::map<std::string, const char*> kNotParameters = {
    {"arpptsw", "the arpeggio steps view: its graph binder reaches the step parameters"},
    {"keytrk", "the key-track graph: its graph binder reaches the key and intensity parameters"},
    {"velozone", "the velocity-zone graph: its graph binder reaches the zone parameters"},
    {"velozonedr", "the drum velocity-zone graph: its id (0x12602) names the view, not a parameter"},
};

bool IsLabel(const CLayoutItem& item) { return std::string(item.kind) == "text"; }

class LayoutBinding : public synthtest::SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CLayoutTable::Acquire());
    ASSERT_TRUE(Model().Connect(false, true));
  }
  void TearDown() override { CLayoutTable::Release(); }
};

TEST_F(LayoutBinding, EveryControlOfEveryDeclaredLayoutNamesAParameterOfItsSection) {
  std::set<std::string> allowedSeen;
  for (const auto& [code, sectionType] : kLayoutSections) {
    SCOPED_TRACE(code);
    const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(code);
    ASSERT_NE(layout, nullptr);
    EditTabPageLayerBase page(&Model(), sectionType);
    for (int i = 0; i < layout->childCount; ++i) {
      const CLayoutItem& item = layout->children[i];
      if (item.id == -1 || IsLabel(item)) continue;
      if (kNotParameters.count(item.kind)) {
        allowedSeen.insert(item.kind);
        continue;
      }
      Q52730::ISection* section = page.GetSection(sectionType, item.id);
      EXPECT_NE(section, nullptr) << item.kind << " 0x" << std::hex << item.id << " in section type " << std::dec
                                  << sectionType;
      CParamRow row;
      if (section) {
        EXPECT_TRUE(section->GetParamInfo(item.id, row)) << item.kind << " 0x" << std::hex << item.id;
      }
    }
  }
  // Every exception is still needed.
  for (const auto& [kind, reason] : kNotParameters) EXPECT_TRUE(allowedSeen.count(kind)) << kind << ": " << reason;
}

}  // namespace
