// The page-layout table: lookups and a check of every page that has its children.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/LayoutTable.h"

namespace {

// The pages in table order, with the number of children each has when complete and the texts
// of its section headings (with columns: also the column numbers "1" to "16").
struct ExpectedPage {
  int code;
  int children;
  std::vector<std::string> headings;
  bool columnNumbers;
};

const std::vector<ExpectedPage>& ExpectedPages() {
  static const std::vector<ExpectedPage> pages = {
    {1036, 71, {"PANEL SWITCH", "MIXER", "TONE ADJUST", "EG", "ARP"}, false},
    {1037, 71, {"AUDIO IN", "CONTROLLERS", "AUTOMATION"}, false},
    {1034, 29, {"REALTIME CONTROLS"}, false},
    {1038, 3, {"TONE ADJUST"}, false},
    {1042, 25, {"VOICE"}, false},
    {1043, 27, {"NOTE-ON"}, false},
    {1039, 35, {"Arpeggiator Setup", "Scan Zone"}, false},
    {1040, 58, {"Drum Pattern", "Drum Track Program", "Trigger", "Zone", "Bus"}, false},
    {1044, 55, {"Multisample Setup", "Velocity", "Velocity Split / Zone"}, false},
    {1045, 55, {"Multisample Setup", "Velocity", "Velocity Split / Zone"}, false},
    {1046, 57, {"Pitch", "Pitch EG", "LFO1", "LFO2", "Portamento"}, false},
    {1047, 57, {"Pitch", "Pitch EG", "LFO1", "LFO2", "Portamento"}, false},
    {1048, 66, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}, false},
    {1057, 52, {"OSC1 LFO1", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}, false},
    {1058, 52, {"OSC1 LFO2", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}, false},
    {1059, 52, {"OSC2 LFO1", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}, false},
    {1060, 52, {"OSC2 LFO2", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}, false},
    {1061, 43, {"Common LFO", "Frequency Modulation", "Frequency MIDI/Tempo Sync."}, false},
    {1062, 94, {"AMS Mixer 1", "AMS Mixer 2"}, false},
    {1063, 94, {"AMS Mixer 1", "AMS Mixer 2"}, false},
    {1064, 42, {"Keyboard Track1", "Keyboard Track2"}, false},
    {1049, 50, {"Filter A", "Filter B"}, false},
    {1050, 66, {"Keyboard Track", "Filter EG", "Filter Modulation"}, false},
    {1051, 51, {"LFO1", "LFO2", "Common LFO"}, false},
    {1052, 77, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}, false},
    {1053, 50, {"Filter A", "Filter B"}, false},
    {1054, 66, {"Keyboard Track", "Filter EG", "Filter Modulation"}, false},
    {1055, 51, {"LFO1", "LFO2", "Common LFO"}, false},
    {1056, 77, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}, false},
    {1065, 47, {"Keyboard Track", "Amp Modulation"}, false},
    {1066, 75, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}, false},
    {1067, 47, {"Keyboard Track", "Amp Modulation"}, false},
    {1068, 75, {"Envelope", "Level Modulation", "Time Modulation", "EG Reset"}, false},
    {1070, 54, {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}, false},
    {1072, 128, {"Timbre Mixer", "Program", "Status", "Pan", "Volume"}, true},
    {1073, 71, {"AUDIO IN", "CONTROLLERS", "AUTOMATION"}, false},
    {1074, 54, {"Arpeggiator"}, false},
    {1076, 27, {"Drum Pattern", "Trigger", "Zone"}, false},
    {1079, 243, {"Timbre"}, true},
    {1080, 211, {"Timbre"}, true},
    {1081, 256, {"Timbre"}, true},
    {1083, 190, {"Timbre"}, true},
    {1084, 35, {"Arpeggiator-A Setup", "Scan Zone"}, false},
    {1085, 35, {"Arpeggiator-B Setup", "Scan Zone"}, false},
    {1086, 207, {"Timbre", "DKit IFX Patch"}, true},
    {1087, 60, {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}, false},
    {1090, 128, {"Track Mixer", "Program", "Status", "Pan", "Volume"}, true},
    {1091, 71, {"AUDIO IN", "CONTROLLERS", "AUTOMATION"}, false},
    {1092, 54, {"Arpeggiator"}, false},
    {1094, 29, {"Drum Pattern", "Trigger", "Zone"}, false},
    {1097, 243, {"Track"}, true},
    {1098, 211, {"Track"}, true},
    {1099, 256, {"Track"}, true},
    {1101, 190, {"Track"}, true},
    {1102, 35, {"Arpeggiator-A Setup", "Scan Zone"}, false},
    {1103, 35, {"Arpeggiator-B Setup", "Scan Zone"}, false},
    {1104, 207, {"Track", "DKit IFX Patch"}, true},
    {1105, 60, {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"}, false},
    {1114, 40, {"Drumsample Setup", "Velocity", "Velocity Split"}, false},
    {1115, 39, {"Drumsample Parameters", "Velocity Split"}, false},
    {1117, 26, {"Voice Assign Mode", "Mixer"}, false},
    {1109, 63, {"AUDIO IN", "Foot SW & Pedal / Damper", "CC"}, false},
    {1110, 56, {"BASIC", "OUT", "FILTER"}, false},
  };
  return pages;
}

// The kind keywords each item class may hold, and each kind's number over the whole table.
const std::map<int, std::set<std::string>> kKindsOfClass = {
    {1024, {"text"}},
    {1025, {"text", "bmp", "keytrk", "velozone", "velozonedr"}},
    {1026, {"popupmenu", "paramsel", "paramselAMS", "paramselLL", "paramselLLL", "paramselM", "paramselML", "paramselSS",
            "progselectS", "progselectS_SS", "drmpatsel", "drmpatselL", "drmsndsel"}},
    {1027, {"checkbox", "push", "catimage", "arpptsw", "arpassign"}},
    {1028, {"valuebar", "valuebar2", "checkbox"}},
    {1029, {"edittext"}},
    {1030, {"knob"}},
    {1031, {"bmp"}},
    {1032, {"bmp"}},
};
const std::map<std::string, int> kKindTotals = {
    {"text", 1525},       {"bmp", 736},       {"checkbox", 615},   {"popupmenu", 570},    {"edittext", 567},
    {"valuebar", 440},    {"knob", 301},      {"paramselAMS", 102}, {"push", 81},         {"valuebar2", 33},
    {"catimage", 32},     {"paramselSS", 32}, {"progselectS", 30}, {"paramsel", 23},      {"paramselLLL", 10},
    {"arpptsw", 10},      {"keytrk", 6},      {"paramselM", 5},    {"paramselML", 4},     {"velozone", 2},
    {"progselectS_SS", 2}, {"arpassign", 2},  {"drmpatsel", 2},    {"velozonedr", 2},     {"paramselLL", 2},
    {"drmpatselL", 1},    {"drmsndsel", 1},
};
const std::map<int, std::set<std::string>> kImagesOfClass = {
    {1025, {"Image_PCM_No", "Image_PCM_No_Line", "Image_VeloZone_Scale2"}},
    {1031, {"Container_SubTab_Base", "Container_Horizontal_Sub", "Container_Horizontal_Sub1", "Container_Horizontal_Sub2",
            "Container_Horizontal_Sub4"}},
    {1032, {"Container_Horizontal_Sub1", "Container_Horizontal_Sub2", "Container_Horizontal_Sub4"}},
};
const std::set<std::string> kLabelFonts = {"FontArialB12", "FontGeneva10", "FontHelvB11", "FontGeneva9"};

TEST(LayoutTable, FindLayer) {
  ASSERT_TRUE(CLayoutTable::Acquire());
  const CLayoutTable* table = CLayoutTable::GetInstance();
  ASSERT_NE(table, nullptr);
  const CLayoutItem* page = table->FindLayer(1117);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->code, 1117);
  ASSERT_EQ(page->childCount, 26);
  EXPECT_STREQ(page->children[0].kind, "bmp");
  EXPECT_STREQ(page->children[0].resource, "Container_Horizontal_Sub4");
  EXPECT_EQ(table->FindLayer(1024), nullptr);  // a child class, not a page
  EXPECT_EQ(table->FindLayer(1035), nullptr);
  EXPECT_EQ(table->FindLayer(0), nullptr);
  EXPECT_EQ(table->FindLayer(-1), nullptr);
  for (const ExpectedPage& e : ExpectedPages()) EXPECT_NE(table->FindLayer(e.code), nullptr) << e.code;
  CLayoutTable::Release();
  EXPECT_EQ(CLayoutTable::GetInstance(), nullptr);
}

TEST(LayoutTable, Layout1117) {
  const CLayoutItem* page = CLayoutTable::Pages().data();
  while (page->code != 1117) ++page;
  const CLayoutItem* c = page->children;
  // Spot rows of every kind, as kind, text, resource, class, id, x, y, width, height.
  auto expect = [](const CLayoutItem& item, const char* kind, const char* text, const char* resource, int cls, int id,
                   int x, int y, int w, int h) {
    EXPECT_STREQ(item.kind, kind);
    EXPECT_STREQ(item.text, text);
    EXPECT_STREQ(item.resource, resource);
    EXPECT_EQ(item.code, cls);
    EXPECT_EQ(item.id, id);
    EXPECT_EQ(item.x, x);
    EXPECT_EQ(item.y, y);
    EXPECT_EQ(item.width, w);
    EXPECT_EQ(item.height, h);
    EXPECT_EQ(item.childCount, 0);
    EXPECT_EQ(item.children, nullptr);
  };
  expect(c[0], "bmp", "", "Container_Horizontal_Sub4", 1032, -1, 10, 4, 0, 0);
  expect(c[1], "text", "Voice Assign Mode", "FontArialB12", 1024, -1, 15, 8, 120, 13);
  expect(c[2], "bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 193, 200);
  expect(c[10], "text", "Enable Note Off Recv", "FontGeneva10", 1025, -1, 40, 100, 100, 13);
  expect(c[11], "checkbox", "", "", 1027, 4, 20, 28, 13, 13);
  expect(c[12], "valuebar", "", "", 1028, 7, 100, 46, 96, 13);
  expect(c[13], "popupmenu", "", "", 1026, 2, 100, 64, 96, 13);
  expect(c[17], "text", "Bus (IFX/Output) Select", "FontGeneva10", 1025, -1, 216, 46, 76, 13);
  expect(c[21], "valuebar2", "", "", 1028, 10, 296, 28, 96, 13);
  expect(c[25], "valuebar", "", "", 1028, 9, 296, 100, 96, 13);
  std::multiset<int> ids;
  for (int i = 0; i < page->childCount; ++i)
    if (c[i].id != -1) ids.insert(c[i].id);
  EXPECT_EQ(ids, (std::multiset<int>{2, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(LayoutTable, EveryPageAndChildIsWellFormed) {
  const std::vector<ExpectedPage>& expected = ExpectedPages();
  // The expectations add up to the complete table's 5,136 children, by page and by kind.
  int expectedChildren = 0, expectedKinds = 0;
  for (const ExpectedPage& e : expected) expectedChildren += e.children;
  for (const auto& [kind, n] : kKindTotals) expectedKinds += n;
  ASSERT_EQ(expectedChildren, 5136);
  ASSERT_EQ(expectedKinds, 5136);
  auto pages = CLayoutTable::Pages();
  ASSERT_EQ(pages.size(), expected.size());
  ASSERT_EQ(pages.size(), 63u);
  std::map<std::string, int> kinds;
  int labelIds = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    const CLayoutItem& p = pages[i];
    const ExpectedPage& e = expected[i];
    SCOPED_TRACE("page " + std::to_string(e.code));
    EXPECT_EQ(p.code, e.code);  // table order
    EXPECT_STREQ(p.kind, "Layer");
    EXPECT_STREQ(p.text, "");
    EXPECT_STREQ(p.resource, "");
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.width, 559);
    EXPECT_EQ(p.height, 230);
    // A page is written in full or not yet at all.
    if (p.childCount == 0) {
      EXPECT_EQ(p.children, nullptr);
      continue;
    }
    ASSERT_EQ(p.childCount, e.children);
    ASSERT_NE(p.children, nullptr);
    std::set<std::string> headings;
    for (int k = 0; k < p.childCount; ++k) {
      const CLayoutItem& c = p.children[k];
      SCOPED_TRACE("child " + std::to_string(k));
      ASSERT_TRUE(c.kind && c.text && c.resource);
      ++kinds[c.kind];
      EXPECT_EQ(c.childCount, 0);
      EXPECT_EQ(c.children, nullptr);
      ASSERT_TRUE(kKindsOfClass.count(c.code)) << c.code;
      EXPECT_TRUE(kKindsOfClass.at(c.code).count(c.kind)) << c.kind << " in class " << c.code;
      EXPECT_GE(c.x, 0);
      EXPECT_GE(c.y, 0);
      EXPECT_LE(c.x + c.width, 559);
      EXPECT_LE(c.y + c.height, 230);
      const std::string kind = c.kind;
      if (kind == "text") {
        EXPECT_TRUE(kLabelFonts.count(c.resource)) << c.resource;
        EXPECT_STRNE(c.text, "");
        if (c.id != -1) ++labelIds;
        if (c.code == 1024) headings.insert(c.text);
      } else if (kind == "bmp") {
        EXPECT_EQ(c.id, -1);
        EXPECT_TRUE(kImagesOfClass.count(c.code) && kImagesOfClass.at(c.code).count(c.resource)) << c.resource;
      } else {
        EXPECT_NE(c.id, -1) << kind;  // every control binds to a parameter
        EXPECT_STREQ(c.text, "");
      }
    }
    std::set<std::string> want(e.headings.begin(), e.headings.end());
    if (e.columnNumbers)
      for (int n = 1; n <= 16; ++n) want.insert(std::to_string(n));
    EXPECT_EQ(headings, want);
  }
  // Over the pages written so far, no kind beyond its number in the complete table.
  for (const auto& [kind, n] : kinds) {
    ASSERT_TRUE(kKindTotals.count(kind)) << kind;
    EXPECT_LE(n, kKindTotals.at(kind)) << kind;
  }
  EXPECT_LE(labelIds, 115);
}

}  // namespace
