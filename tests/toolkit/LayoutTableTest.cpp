// The page-layout table: lookups and a check of every page that has its children.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/LayoutTable.h"

namespace {

// The pages in table order, with the number of children each has when complete and the texts
// of its section headings (with columns: also the column numbers "1" to "16").
struct ExpectedPage {
  // Also the key of the page in the failure messages; it must stand at the same index as in the
  // table.
  int code;
  // Compared only for a page that has children; a page with none is accepted as not written yet.
  int children;
  // Compared as a set, so order and repeats do not matter. A heading that stands twice on a page
  // is listed once here, but one that is missing or unexpected fails.
  std::vector<std::string> headings;
  // When true, the sixteen numbers are added to the wanted headings by the check itself, so they
  // are not spelled out in each entry: a page with the single heading "Timbre" must then show 17
  // different headings.
  bool columnNumbers;
};

// Built at the first call and shared afterwards by reference. The order of the entries matters:
// entry i is held against page i of the table, so a page added to the table needs its entry at the
// same place.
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
// Five numbers differ from the table's own kind counts (check boxes 615, pictures 736,
// dropdowns 570, "paramsel" 23, "paramselML" 4): the chain pages 1087 and 1105 have a check box
// for each of their four chains, the routing pages 1086 and 1104 fill their item counts with
// frames, and the combination and multi automation pages take the program's wide switch
// function selectors.
const std::map<std::string, int> kKindTotals = {
    {"text", 1525},       {"bmp", 738},       {"checkbox", 617},   {"popupmenu", 566},    {"edittext", 567},
    {"valuebar", 440},    {"knob", 301},      {"paramselAMS", 102}, {"push", 81},         {"valuebar2", 33},
    {"catimage", 32},     {"paramselSS", 32}, {"progselectS", 30}, {"paramsel", 19},      {"paramselLLL", 10},
    {"arpptsw", 10},      {"keytrk", 6},      {"paramselM", 5},    {"paramselML", 8},     {"velozone", 2},
    {"progselectS_SS", 2}, {"arpassign", 2},  {"drmpatsel", 2},    {"velozonedr", 2},     {"paramselLL", 2},
    {"drmpatselL", 1},    {"drmsndsel", 1},
};
// The image names a "bmp" item may carry, by item class. A class that is missing here may hold no
// picture at all, because the check first looks for the class and then for the name.
const std::map<int, std::set<std::string>> kImagesOfClass = {
    {1025, {"Image_PCM_No", "Image_PCM_No_Line", "Image_VeloZone_Scale2"}},
    {1031, {"Container_SubTab_Base", "Container_Horizontal_Sub", "Container_Horizontal_Sub1", "Container_Horizontal_Sub2",
            "Container_Horizontal_Sub4"}},
    {1032, {"Container_Horizontal_Sub1", "Container_Horizontal_Sub2", "Container_Horizontal_Sub4"}},
};
// The sub-pages' background, "Background_SubTab".
constexpr int kSubPageWidth = 800;
// The lowest edge an item may reach, as y plus height, on pages that are not in kMiddlePages.
constexpr int kSubPageHeight = 230;
// Controls placed below the visible area on purpose, as (layout, id).
// (the AMS mixers' type dropdowns: the type is chosen on the page above).
const std::set<std::pair<int, int>> kBelowThePage = {{1062, 0x1000}, {1062, 0x1100}, {1063, 0x2000}, {1063, 0x2100}};
// The timbre parameter sub-pages stand on the taller "Background_SubTab_Middle".
const std::set<int> kMiddlePages = {1079, 1080, 1081, 1083, 1097, 1098, 1099, 1101};
// Replaces kSubPageHeight for the pages in kMiddlePages; the width limit is the same for both
// kinds of page.
constexpr int kMiddlePageHeight = 300;
// The fonts a "text" item may name. For such items the resource field holds a font, while for a
// "bmp" it holds an image name.
const std::set<std::string> kLabelFonts = {"FontArialB12", "FontGeneva10", "FontHelvB11", "FontGeneva9"};

// Follows one reference through its life: acquired, looked up, released. The final null check
// expects that this test held the last reference, so a test that keeps its own would make it fail.
TEST(LayoutTable, FindLayer) {
  ASSERT_TRUE(CLayoutTable::Acquire());
  const CLayoutTable* table = CLayoutTable::GetInstance();
  ASSERT_NE(table, nullptr);
  const CLayoutItem* page = table->FindLayer(1117);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->code, 1117);
  // An ASSERT, as the lines below read the first child and must not do so on an empty page.
  ASSERT_EQ(page->childCount, 26);
  EXPECT_STREQ(page->children[0].kind, "bmp");
  EXPECT_STREQ(page->children[0].resource, "Container_Horizontal_Sub4");
  EXPECT_EQ(table->FindLayer(1024), nullptr);  // a child class, not a page
  // The codes have gaps; 1035 falls between two real pages and must give null, not a neighbour.
  EXPECT_EQ(table->FindLayer(1035), nullptr);
  EXPECT_EQ(table->FindLayer(0), nullptr);
  EXPECT_EQ(table->FindLayer(-1), nullptr);
  for (const ExpectedPage& e : ExpectedPages()) EXPECT_NE(table->FindLayer(e.code), nullptr) << e.code;
  CLayoutTable::Release();
  EXPECT_EQ(CLayoutTable::GetInstance(), nullptr);
}

// Pins one small page in detail, down to single rows. The general check further down knows only
// limits and counts, so a wrong position inside the limits would show here and not there.
TEST(LayoutTable, Layout1117) {
  // Pages() is static and works without Acquire, so the tests that only read the table do not take
  // a reference.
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
    // Items are leaves: the table is two levels deep, pages and their children, and nothing is
    // nested below that.
    EXPECT_EQ(item.childCount, 0);
    EXPECT_EQ(item.children, nullptr);
  };
  // The stripe's width of 193 equals that of the body in c[2], which has the same x. Its height is
  // 0, so the row fixes only where it starts and how wide it is.
  expect(c[0], "bmp", "", "Container_Horizontal_Sub4", 1032, -1, 10, 4, 193, 0);  // as wide as its box
  expect(c[1], "text", "Voice Assign Mode", "FontArialB12", 1024, -1, 15, 8, 120, 13);
  expect(c[2], "bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 193, 200);
  expect(c[10], "text", "Enable Note Off Recv", "FontGeneva10", 1025, -1, 40, 100, 100, 13);
  expect(c[11], "checkbox", "", "", 1027, 4, 20, 28, 13, 13);
  expect(c[12], "valuebar", "", "", 1028, 7, 100, 46, 96, 13);
  expect(c[13], "popupmenu", "", "", 1026, 2, 100, 64, 96, 13);
  expect(c[17], "text", "Bus (IFX/Output) Select", "FontGeneva10", 1025, -1, 216, 46, 76, 13);
  expect(c[21], "valuebar2", "", "", 1028, 10, 296, 28, 96, 13);
  expect(c[25], "valuebar", "", "", 1028, 9, 296, 100, 96, 13);
  // A multiset, so an id that is bound twice on the page shows up as a difference, while the order
  // of the items does not matter. Frames and labels here have the id -1 and are left out.
  std::multiset<int> ids;
  for (int i = 0; i < page->childCount; ++i)
    if (c[i].id != -1) ids.insert(c[i].id);
  EXPECT_EQ(ids, (std::multiset<int>{2, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// Checks the table in two directions. Each item is held against the rules for its class and kind,
// and counts over the whole table catch what no single item shows, such as a row left out or
// written with the wrong kind.
TEST(LayoutTable, EveryPageAndChildIsWellFormed) {
  const std::vector<ExpectedPage>& expected = ExpectedPages();
  // The expectations add up to the complete table's 5,136 children, by page and by kind.
  int expectedChildren = 0, expectedKinds = 0;
  // The two sums check the expectations against each other before the table is touched. Changing a
  // page's count without the matching kind total, or the reverse, stops the test here.
  for (const ExpectedPage& e : expected) expectedChildren += e.children;
  for (const auto& [kind, n] : kKindTotals) expectedKinds += n;
  ASSERT_EQ(expectedChildren, 5136);
  ASSERT_EQ(expectedKinds, 5136);
  auto pages = CLayoutTable::Pages();
  // An ASSERT because the loop below uses one index for both lists.
  ASSERT_EQ(pages.size(), expected.size());
  ASSERT_EQ(pages.size(), 63u);
  // Counts the items by kind over all pages, for comparison with kKindTotals after the loop.
  std::map<std::string, int> kinds;
  // Counts the labels that carry an id of their own, over all pages.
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
    // The page record has the same nominal size on each page, also on the taller ones. The real
    // limits for the children are the background sizes used further down.
    EXPECT_EQ(p.width, 559);
    EXPECT_EQ(p.height, 230);
    // A page is written in full or not yet at all.
    if (p.childCount == 0) {
      EXPECT_EQ(p.children, nullptr);
      // An empty page adds nothing to the counts, which is why the totals at the end are at first
      // only upper limits.
      continue;
    }
    // Must hold before the loop, which trusts childCount as the bound of the children array.
    ASSERT_EQ(p.childCount, e.children);
    ASSERT_NE(p.children, nullptr);
    std::set<std::string> headings;
    for (int k = 0; k < p.childCount; ++k) {
      const CLayoutItem& c = p.children[k];
      SCOPED_TRACE("child " + std::to_string(k));
      // Null would break the string conversions and comparisons that follow; an item without a
      // text or resource has an empty string instead.
      ASSERT_TRUE(c.kind && c.text && c.resource);
      ++kinds[c.kind];
      EXPECT_EQ(c.childCount, 0);
      EXPECT_EQ(c.children, nullptr);
      // Stops the test on an unknown class, because at() on the next line would throw for it.
      ASSERT_TRUE(kKindsOfClass.count(c.code)) << c.code;
      EXPECT_TRUE(kKindsOfClass.at(c.code).count(c.kind)) << c.kind << " in class " << c.code;
      // Within the sub-page's background (the 559 x 230 of the page record is nominal).
      EXPECT_GE(c.x, 0);
      EXPECT_GE(c.y, 0);
      // A text's box may run past the page's edge; its characters do not.
      EXPECT_LE(std::string(c.kind) == "text" ? c.x : c.x + c.width, kSubPageWidth);
      const int height = kMiddlePages.count(e.code) ? kMiddlePageHeight : kSubPageHeight;
      // The exempt items are named by page and id together, so the same id on another page is
      // still held to the limit.
      if (!kBelowThePage.count({e.code, c.id})) EXPECT_LE(c.y + c.height, height);
      const std::string kind = c.kind;
      if (kind == "text") {
        EXPECT_TRUE(kLabelFonts.count(c.resource)) << c.resource;
        EXPECT_STRNE(c.text, "");
        // A label may have an id or -1, unlike pictures, which never have one, and controls, which
        // need one.
        if (c.id != -1) ++labelIds;
        // Class 1024 marks the section headings. Other texts are of class 1025 and are not
        // compared with the page's list.
        if (c.code == 1024) headings.insert(c.text);
      } else if (kind == "bmp") {
        EXPECT_EQ(c.id, -1);
        // Both the class and the name must fit: "Container_SubTab_Base" is accepted in class 1031
        // but not in 1032.
        EXPECT_TRUE(kImagesOfClass.count(c.code) && kImagesOfClass.at(c.code).count(c.resource)) << c.resource;
      } else {
        EXPECT_NE(c.id, -1) << kind;  // every control binds to a parameter
        EXPECT_STREQ(c.text, "");
      }
    }
    std::set<std::string> want(e.headings.begin(), e.headings.end());
    if (e.columnNumbers)
      for (int n = 1; n <= 16; ++n) want.insert(std::to_string(n));
    // Equal sets, so a misspelt heading fails twice over, as one that is wanted but absent and one
    // that is present but not wanted.
    EXPECT_EQ(headings, want);
  }
  // Over the pages written so far, no kind beyond its number in the complete table; once every
  // page is written, each kind exactly its number.
  for (const auto& [kind, n] : kinds) {
    ASSERT_TRUE(kKindTotals.count(kind)) << kind;
    // An upper limit works for a partly filled table too: too many of one kind is an error at any
    // stage, too few may just mean that a page is still empty.
    EXPECT_LE(n, kKindTotals.at(kind)) << kind;
  }
  const bool complete = std::all_of(pages.begin(), pages.end(), [](const CLayoutItem& p) { return p.childCount > 0; });
  if (complete) {
    // Comparing the whole maps also catches a kind that does not occur at all, which the loop
    // above cannot see because it visits only the kinds it found.
    EXPECT_EQ(kinds, kKindTotals);
  }
  // An upper limit here too, and it stays one when the table is complete.
  EXPECT_LE(labelIds, 115);
}


// Finds a page by its code in a linear walk, without acquiring the table. Returns null for an
// unknown code, so callers check the result before they read from it.
const CLayoutItem* Layout(int code) {
  for (const CLayoutItem& page : CLayoutTable::Pages())
    if (page.code == code) return &page;
  return nullptr;
}

// One expected item: its index among the page's children, then the values in the order in which
// ExpectRow compares them. Only the rows worth pinning are listed, so the indices may skip.
struct Row {
  int index;
  const char* kind;
  const char* text;
  const char* resource;
  // itemClass is compared with the item's code field; an id of -1 means that the item is bound to
  // nothing.
  int itemClass, id, x, y, w, h;
};

// Compares one row with the table. The ASSERT on the index leaves only this function, so a row
// beyond the end is reported and the caller goes on with its next row. The trace adds the layout
// and the item to each message.
void ExpectRow(const CLayoutItem& page, const Row& r) {
  SCOPED_TRACE("layout " + std::to_string(page.code) + " item " + std::to_string(r.index));
  ASSERT_LT(r.index, page.childCount);
  const CLayoutItem& c = page.children[r.index];
  EXPECT_STREQ(c.kind, r.kind);
  EXPECT_STREQ(c.text, r.text);
  EXPECT_STREQ(c.resource, r.resource);
  EXPECT_EQ(c.code, r.itemClass);
  EXPECT_EQ(c.id, r.id);
  EXPECT_EQ(c.x, r.x);
  EXPECT_EQ(c.y, r.y);
  EXPECT_EQ(c.width, r.w);
  EXPECT_EQ(c.height, r.h);
}

// The bound items of a layout, as (index, kind, id), in order.
using Bound = std::vector<std::tuple<int, std::string, int>>;

// Keeps the index along with kind and id, so a control that moved to another place in the list is
// noticed even if its id is still right. Labels that have an id are included, and callers that
// want controls alone must filter them out.
Bound BoundItems(const CLayoutItem& page) {
  Bound out;
  for (int i = 0; i < page.childCount; ++i)
    if (page.children[i].id != -1) out.emplace_back(i, page.children[i].kind, page.children[i].id);
  return out;
}

// The layouts declared so far (every program layout among them); each must have all its
// children.
std::set<int> Declared() {
  // Together with the two additions below this gives 63 different codes, the same number as the
  // table has pages: 27 listed here, 34 from the range and 2 more.
  std::set<int> codes = {1072, 1073, 1074, 1076, 1079, 1080, 1081, 1083, 1084, 1085, 1090, 1091, 1092, 1094,
                         1097, 1098, 1099, 1101,
                         1102, 1103, 1109, 1110, 1114, 1115, 1117,
                         1087, 1105};
  // The range from 1034 to 1070 has 37 numbers. The three left out are not pages of the table,
  // which leaves 34.
  for (int code = 1034; code <= 1070; ++code)
    if (code != 1035 && code != 1041 && code != 1069) codes.insert(code);
  for (int code : {1086, 1104}) codes.insert(code);
  return codes;
}

// Stricter than the general check, which lets a page without children pass: the pages named in
// Declared() must not be empty.
TEST(LayoutTable, DeclaredLayoutsAreComplete) {
  for (int code : Declared()) {
    const CLayoutItem* page = Layout(code);
    ASSERT_NE(page, nullptr) << code;
    EXPECT_GT(page->childCount, 0) << code;  // the counts themselves: EveryPageAndChildIsWellFormed
  }
}

// Each page is checked twice over. Chosen rows pin frames, labels and a few controls with their
// places, and the complete ordered list of bound items pins each id at its index.
TEST(LayoutTable, PlaySubPagesItemByItem) {
  const CLayoutItem* mixer = Layout(1036);
  const CLayoutItem* automation = Layout(1037);
  const CLayoutItem* rtc = Layout(1034);
  // All three are tested before any is used, since Layout gives null for a missing page.
  ASSERT_TRUE(mixer && automation && rtc);
  const Row rows[] = {
      {0, "bmp", "", "Container_Horizontal_Sub4", 1032, -1, 10, 4, 181, 0},
      {2, "bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 181, 85},
      {9, "bmp", "", "Container_Horizontal_Sub2", 1031, -1, 194, 4, 205, 0},
      {10, "text", "MIXER", "FontArialB12", 1024, -1, 199, 8, 180, 13},
      {14, "text", "Drum Track", "FontGeneva10", 1025, -1, 294, 28, 54, 13},
      {18, "push", "", "Switch_Mute", 1027, 0x0802, 304, 46, 13, 13},
      {23, "knob", "", "", 1030, 0x0901, 352, 64, 40, 13},
      {24, "bmp", "", "Container_Horizontal_Sub4", 1032, -1, 10, 112, 193, 0},
      {30, "text", "Vel Int.", "FontGeneva10", 1025, -1, 20, 190, 70, 13},
      {41, "text", "Release Time", "FontGeneva10", 1025, -1, 216, 190, 100, 13},
      {46, "bmp", "", "Container_Horizontal_Sub2", 1031, -1, 402, 4, 389, 0},
      {48, "bmp", "", "Container_SubTab_Base", 1031, -1, 402, 24, 389, 200},
      {55, "text", "Keyboard", "FontGeneva10", 1025, -1, 713, 100, 50, 13},
      {56, "paramselLLL", "", "", 1026, 0x0700, 412, 42, 115, 13},
      {63, "text", "----------- MOD -----------", "FontHelvB11", 1025, -1, 631, 28, 140, 13},
      {69, "knob", "", "", 1030, 0x0604, 733, 59, 40, 13},
      {70, "arpptsw", "", "", 1027, 0x12400, 405, 132, 0, 0},
  };
  for (const Row& r : rows) ExpectRow(*mixer, r);
  // The whole list is compared, so an item that gained or lost an id fails as well as one with a
  // wrong id. The last entry is bound although its row above has a width and height of 0.
  EXPECT_EQ(BoundItems(*mixer),
            (Bound{{5, "checkbox", 0x0108},  {6, "paramselML", 0x0106}, {7, "checkbox", 0x0109},  {8, "paramselML", 0x0107},
                   {16, "push", 0x010E},     {17, "push", 0x010F},      {18, "push", 0x0802},      {19, "push", 0x0902},
                   {20, "knob", 0x010C},     {21, "knob", 0x010D},      {22, "knob", 0x0801},      {23, "knob", 0x0901},
                   {31, "valuebar", 0x1502}, {32, "valuebar", 0x1503}, {33, "valuebar", 0x1504}, {34, "valuebar", 0x1505},
                   {42, "valuebar", 0x1506}, {43, "valuebar", 0x1507}, {44, "valuebar", 0x1508}, {45, "valuebar", 0x1509},
                   {56, "paramselLLL", 0x0700}, {57, "paramsel", 0x0701}, {58, "popupmenu", 0x0702},
                   {59, "checkbox", 0x0706}, {60, "checkbox", 0x0707}, {61, "checkbox", 0x0708}, {62, "checkbox", 0x0709},
                   {67, "knob", 0x0602},     {68, "knob", 0x0603},      {69, "knob", 0x0604},      {70, "arpptsw", 0x12400}}));

  // Items 53 and 54 are two bodies under one stripe: the first ends at 24 + 99 = 123 and the
  // second starts one pixel lower, at 124, and ends at 224.
  const Row automationRows[] = {
      {1, "text", "AUDIO IN", "FontArialB12", 1024, -1, 15, 8, 180, 13},
      {3, "text", "Use Global Audio In Setting", "FontGeneva10", 1025, -1, 40, 28, 130, 13},
      {7, "text", "LINE", "FontHelvB11", 1025, -1, 20, 64, 140, 13},
      {8, "push", "", "Switch_Mute", 1027, 0x1305, 90, 64, 13, 13},
      {13, "text", "Send 2", "FontGeneva10", 1025, -1, 20, 172, 100, 13},
      {22, "text", "Pan", "FontGeneva10", 1025, -1, 216, 100, 100, 13},
      {30, "popupmenu", "", "", 1026, 0x1404, 286, 136, 40, 13},
      {35, "bmp", "", "Container_SubTab_Base", 1031, -1, 402, 24, 193, 200},
      {39, "text", "SW2", "FontHelvB11", 1025, -1, 432, 100, 70, 13},
      {50, "popupmenu", "", "", 1026, 0x0114, 467, 190, 96, 13},
      {51, "bmp", "", "Container_Horizontal_Sub4", 1032, -1, 598, 4, 193, 0},
      {53, "bmp", "", "Container_SubTab_Base", 1031, -1, 598, 24, 193, 99},
      {54, "bmp", "", "Container_SubTab_Base", 1031, -1, 598, 124, 193, 100},
      {62, "text", "Pan", "FontGeneva10", 1025, -1, 753, 143, 30, 13},
      {66, "knob", "", "", 1030, 0x8003, 743, 64, 40, 13},
      {67, "knob", "", "", 1030, 0x8004, 608, 169, 40, 13},
  };
  for (const Row& r : automationRows) ExpectRow(*automation, r);
  EXPECT_EQ(BoundItems(*automation),
            (Bound{{4, "checkbox", 0x0110},    {6, "popupmenu", 0x0111},  {8, "push", 0x1305},       {14, "valuebar", 0x1300},
                   {15, "popupmenu", 0x1303},  {16, "popupmenu", 0x1304}, {17, "valuebar", 0x1301},  {18, "valuebar", 0x1302},
                   {20, "push", 0x1405},       {27, "valuebar", 0x1400},  {28, "valuebar", 0x1406},  {29, "popupmenu", 0x1403},
                   {30, "popupmenu", 0x1404},  {31, "valuebar", 0x1401},  {32, "valuebar", 0x1402},  {42, "checkbox", 0x0108},
                   {43, "paramselML", 0x0106}, {44, "popupmenu", 0x010A}, {45, "checkbox", 0x0109},  {46, "paramselML", 0x0107},
                   {47, "popupmenu", 0x010B},  {50, "popupmenu", 0x0114}, {63, "knob", 0x8000},      {64, "knob", 0x8001},
                   {65, "knob", 0x8002},       {66, "knob", 0x8003},      {67, "knob", 0x8004},      {68, "knob", 0x8005},
                   {69, "knob", 0x8006},       {70, "knob", 0x8007}}));

  // The bodies are stacked here too: 121 + 50 = 171 with the next at 172, which ends at 172 + 52 =
  // 224.
  const Row rtcRows[] = {
      {1, "text", "REALTIME CONTROLS", "FontArialB12", 1024, -1, 15, 8, 200, 13},
      {3, "bmp", "", "Container_SubTab_Base", 1031, -1, 10, 121, 389, 50},
      {4, "bmp", "", "Container_SubTab_Base", 1031, -1, 10, 172, 389, 52},
      {12, "text", "Attack", "FontGeneva9", 1025, -1, 225, 74, 28, 13},
      {20, "text", "MFX2/Reverb", "FontGeneva9", 1025, -1, 298, 125, 61, 13},
      {24, "text", "Gain", "FontGeneva9", 1025, -1, 230, 176, 18, 13},
      {28, "checkbox", "", "", 1027, static_cast<int>(0xB0000008u), 90, 200, 13, 13},
  };
  for (const Row& r : rtcRows) ExpectRow(*rtc, r);
  // Row and Bound keep ids as int, and these values are too large for a positive one. The cast
  // keeps the 32 bits, so 0xB0000000 becomes -1342177280. That is still not -1, so such an item
  // counts as bound.
  auto system = [](uint32_t id) { return static_cast<int>(id); };
  EXPECT_EQ(BoundItems(*rtc), (Bound{{6, "checkbox", system(0xB0000000)}, {8, "knob", 0x8000},
                                     {10, "knob", 0x8001}, {11, "checkbox", system(0xB0000001)},
                                     {13, "knob", 0x8004}, {15, "knob", 0x8003},
                                     {17, "checkbox", system(0xB0000002)}, {19, "knob", system(0xB0000003)},
                                     {21, "knob", system(0xB0000004)}, {23, "checkbox", system(0xB0000005)},
                                     {25, "knob", system(0xB0000006)}, {27, "knob", system(0xB0000007)},
                                     {28, "checkbox", system(0xB0000008)}}));
}

// The combination and multi automation pages are the program's with other ids.
TEST(LayoutTable, AutomationPagesOfCombinationAndMulti) {
  // Serves as the pattern for the other two pages, which are compared with it item by item.
  const CLayoutItem* program = Layout(1037);
  ASSERT_NE(program, nullptr);
  // item: program, combination, multi
  const std::map<int, std::array<int, 3>> kIds = {
      {4, {0x0110, 0x010C, 0x0009}},  {6, {0x0111, 0x010D, 0x000A}},  {8, {0x1305, 0x2205, 0x2105}},
      {14, {0x1300, 0x2200, 0x2100}}, {15, {0x1303, 0x2203, 0x2103}}, {16, {0x1304, 0x2204, 0x2104}},
      {17, {0x1301, 0x2201, 0x2101}}, {18, {0x1302, 0x2202, 0x2102}}, {20, {0x1405, 0x2305, 0x2205}},
      {27, {0x1400, 0x2300, 0x2200}}, {28, {0x1406, 0x2306, 0x2206}}, {29, {0x1403, 0x2303, 0x2203}},
      {30, {0x1404, 0x2304, 0x2204}}, {31, {0x1401, 0x2301, 0x2201}}, {32, {0x1402, 0x2302, 0x2202}},
      {42, {0x0108, 0x0108, 0x0005}}, {43, {0x0106, 0x0106, 0x0003}}, {44, {0x010A, 0x010A, 0x0007}},
      {45, {0x0109, 0x0109, 0x0006}}, {46, {0x0107, 0x0107, 0x0004}}, {47, {0x010B, 0x010B, 0x0008}},
      {50, {0x0114, 0x0110, 0x000D}},
  };
  // In the order of the three columns in kIds, because v picks both the page and the column.
  const int codes[] = {1037, 1073, 1091};
  // The first round compares the program page with itself. That is not idle: it holds the
  // program's own ids against the first column, so a wrong id there is caught as well.
  for (int v = 0; v < 3; ++v) {
    const CLayoutItem* page = Layout(codes[v]);
    ASSERT_NE(page, nullptr);
    // An ASSERT, because the loop runs to a fixed 71 on both pages.
    ASSERT_EQ(page->childCount, 71);
    SCOPED_TRACE("layout " + std::to_string(codes[v]));
    for (int i = 0; i < 71; ++i) {
      const CLayoutItem& a = program->children[i];
      const CLayoutItem& b = page->children[i];
      EXPECT_STREQ(b.kind, a.kind) << i;
      EXPECT_STREQ(b.text, a.text) << i;
      EXPECT_STREQ(b.resource, a.resource) << i;
      EXPECT_EQ(b.code, a.code) << i;
      EXPECT_EQ(std::make_tuple(b.x, b.y, b.width, b.height), std::make_tuple(a.x, a.y, a.width, a.height)) << i;
      // An item in the map takes the id of its column: item 50 is 0x0114, 0x0110 and 0x000D on the
      // three pages. An item that is not in the map must have the program's id, which covers the
      // unbound frames and labels and also the knobs 63 to 70.
      EXPECT_EQ(b.id, kIds.count(i) ? kIds.at(i)[v] : a.id) << i;
    }
  }
}

// The second oscillator's pages: every parameter id plus 0x1000, the graphs their own ids.
TEST(LayoutTable, OscillatorTwoPagesFollowTheFirst) {
  // Two pages to compare, with the ids that do not follow the general rule.
  struct Pair {
    int osc1, osc2;
    std::map<int, int> views;  // view or graph id of OSC1 -> of OSC2
  };
  // On the first pair the graph goes from 0x12600 to 0x12601. By the general rule it would have
  // been 0x13600, so it needs its entry; the second pair has no exceptions.
  const Pair pairs[] = {{1044, 1045, {{0x12600, 0x12601}}}, {1046, 1047, {}}};
  for (const Pair& p : pairs) {
    const CLayoutItem* a = Layout(p.osc1);
    const CLayoutItem* b = Layout(p.osc2);
    ASSERT_TRUE(a && b);
    // The loop uses the first page's count for both, so the counts have to agree before it starts.
    ASSERT_EQ(a->childCount, b->childCount);
    for (int i = 0; i < a->childCount; ++i) {
      const CLayoutItem& x = a->children[i];
      const CLayoutItem& y = b->children[i];
      SCOPED_TRACE(std::to_string(p.osc2) + " item " + std::to_string(i));
      EXPECT_STREQ(x.kind, y.kind);
      EXPECT_STREQ(x.text, y.text);
      // The boxes are compared as tuples, so a message shows all four numbers of both sides at
      // once.
      EXPECT_EQ(std::make_tuple(x.x, x.y, x.width, x.height), std::make_tuple(y.x, y.y, y.width, y.height));
      if (x.id == -1)
        EXPECT_EQ(y.id, -1);
      else if (p.views.count(x.id))
        EXPECT_EQ(y.id, p.views.at(x.id));
      else
        EXPECT_EQ(y.id, x.id + 0x1000);
    }
  }
}

// The multi's chain page is the combination's over the multi's insert effects (0x1800 for
// 0x1900): its labels carry the multi's label ids, and the effect titles name no parameter.
TEST(LayoutTable, ChainPagesOfCombinationAndMulti) {
  const CLayoutItem* combination = Layout(1087);
  const CLayoutItem* multi = Layout(1105);
  ASSERT_TRUE(combination && multi);
  // Both pages are walked with one index, so a difference in length must end the test here.
  ASSERT_EQ(combination->childCount, multi->childCount);
  for (int i = 0; i < combination->childCount; ++i) {
    const CLayoutItem& a = combination->children[i];
    const CLayoutItem& b = multi->children[i];
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_STREQ(a.kind, b.kind);
    EXPECT_STREQ(a.text, b.text);
    EXPECT_STREQ(a.resource, b.resource);
    EXPECT_EQ(std::make_tuple(a.x, a.y, a.width, a.height), std::make_tuple(b.x, b.y, b.width, b.height));
    // Holds for controls and labels alike: the switch 0x1928 becomes 0x1828, and the label 0x15D1E
    // becomes 0x15C1E. Items that are bound to nothing must stay at -1.
    EXPECT_EQ(b.id, a.id == -1 ? -1 : a.id - 0x100);
  }
  const Row rows[] = {
      {0, "bmp", "", "Container_Horizontal_Sub1", 1032, -1, 10, 4, 781, 0},
      {1, "text", "IFX1", "FontArialB12", 1024, 0x15D1E, 97, 8, 60, 13},
      {5, "text", "IFX5", "FontArialB12", 1024, 0x15D22, 657, 8, 60, 13},
      {6, "bmp", "", "Container_SubTab_Base", 1031, -1, 92, 24, 139, 200},
  };
  for (const Row& r : rows) ExpectRow(*combination, r);
  // Each "Chain" label stands right of its switch and carries the switch's label id; each effect
  // title carries the label id of its column's "FX Control Bus" list.
  for (const CLayoutItem* page : {combination, multi}) {
    // titles is a count and also the number of the column reached so far, so the five titles have
    // to stand in the list in the order of their columns.
    int chainLabels = 0, titles = 0;
    for (int i = 0; i < page->childCount; ++i) {
      const CLayoutItem& c = page->children[i];
      // Leaves the texts with an id, which on these pages must be either effect titles or chain
      // labels. Any other labelled text would run into the "Chain" comparison and fail.
      if (std::strcmp(c.kind, "text") != 0 || c.id == -1) continue;
      if (std::strncmp(c.text, "IFX", 3) == 0) {
        // The list's id for the current column. On the combination page the first is 0x1900 + 0x1E
        // = 0x191E and the fifth 0x1922; on the multi page they start at 0x181E.
        const int32_t bus = (page == combination ? 0x1900 : 0x1800) + 0x1E + titles;
        EXPECT_EQ(c.text, "IFX" + std::to_string(titles + 1));
        // 0x191E + 0x14400 = 0x15D1E, the id of the "IFX1" row above.
        EXPECT_EQ(c.id, bus + 0x14400) << page->code;
        bool busFound = false;
        // The id must also belong to a real "popupmenu" on the same page; the sum alone would
        // accept a title that points at nothing.
        for (int j = 0; j < page->childCount; ++j)
          busFound = busFound || (page->children[j].id == bus && std::strcmp(page->children[j].kind, "popupmenu") == 0);
        EXPECT_TRUE(busFound) << page->code << " " << std::hex << bus;
        ++titles;
        continue;
      }
      ++chainLabels;
      EXPECT_STREQ(c.text, "Chain");
      // The switch is read from the item just before the label, so a label may not be the first
      // item.
      ASSERT_GT(i, 0);
      const CLayoutItem& box = page->children[i - 1];
      EXPECT_STREQ(box.kind, "checkbox");
      // Ties the label to its own switch and not just to some switch of the page: the switch
      // 0x1928 gives the label 0x15D28.
      EXPECT_EQ(c.id, box.id + 0x14400) << page->code;
      EXPECT_EQ(std::make_pair(c.x, c.y), std::make_pair(box.x + 19, box.y));
    }
    // The counts are needed because the checks in the loop run only for the labels they find;
    // without any label on the page they would all pass. Five effects in a row have four links
    // between them.
    EXPECT_EQ(chainLabels, 4) << page->code;
    EXPECT_EQ(titles, 5) << page->code;
  }
  // The indices go up in steps of two, because each switch is followed directly by its label.
  const Bound chainSwitches = {{16, "checkbox", 0x1928}, {18, "checkbox", 0x1929}, {20, "checkbox", 0x192A},
                               {22, "checkbox", 0x192B}};
  Bound switches;
  for (const auto& item : BoundItems(*combination))
    if (std::get<1>(item) == "checkbox") switches.push_back(item);
  EXPECT_EQ(switches, chainSwitches);
}

// A label with an id names a control of its layout: its id is the control's plus 0x14400.
TEST(LayoutTable, LabelIdsNameAControlOfTheirLayout) {
  // Goes over the whole table, where the chain test above looks at two pages and also at where
  // their labels stand.
  for (const CLayoutItem& page : CLayoutTable::Pages()) {
    std::set<int> controls;
    // The ids of everything but texts, so that a label cannot be matched with another label or
    // with itself.
    for (int i = 0; i < page.childCount; ++i)
      if (std::strcmp(page.children[i].kind, "text") != 0) controls.insert(page.children[i].id);
    for (int i = 0; i < page.childCount; ++i) {
      const CLayoutItem& c = page.children[i];
      if (std::strcmp(c.kind, "text") != 0 || c.id == -1) continue;
      // Undoes the addition: 0x15D1E - 0x14400 = 0x191E, which must be the id of a control on this
      // page. The mask keeps the low 24 bits of the label's id.
      const int param = (c.id & 0xFFFFFF) - 0x14400;
      EXPECT_TRUE(controls.count(param)) << page.code << " label " << std::hex << c.id;
    }
  }
}

// The global system and drum kit sub-pages: the controls each binds, by kind, and the places
// of a few, against the pages' tables.
TEST(LayoutTable, GlobalSubPagesBindTheirParameters) {
  using Kinds = std::multiset<std::pair<std::string, int>>;
  // Collects kind and id of the controls without their order. As a multiset it also shows a
  // control that is listed twice. Texts are left out, since a label's id is not a binding of its
  // own.
  auto kinds = [](const CLayoutItem& page) {
    Kinds out;
    for (int i = 0; i < page.childCount; ++i)
      if (page.children[i].id != -1 && std::strcmp(page.children[i].kind, "text") != 0)
        out.emplace(page.children[i].kind, page.children[i].id);
    return out;
  };
  // The same cast as for the system ids above: from 0x80000000 on the values do not fit a positive
  // int.
  auto g = [](uint32_t id) { return static_cast<int>(id); };
  Kinds midi = {{"popupmenu", g(0x80000400)}, {"popupmenu", g(0x80000401)}, {"popupmenu", g(0x80000106)},
                {"checkbox", g(0x80000402)},  {"popupmenu", g(0x80000403)}, {"checkbox", g(0x80000404)},
                {"popupmenu", g(0x80000405)}, {"popupmenu", g(0x80000406)}, {"popupmenu", g(0x80000407)},
                {"checkbox", g(0x80000408)},  {"popupmenu", g(0x80000409)}, {"checkbox", g(0x8000040A)},
                {"popupmenu", g(0x80000413)}, {"checkbox", g(0x80000414)},  {"popupmenu", g(0x8000040B)}};
  // Six check boxes with consecutive ids, 0x8000040D to 0x80000412, which bring this page to 21
  // controls.
  for (uint32_t id = 0x8000040D; id <= 0x80000412; ++id) midi.emplace("checkbox", g(id));
  const Kinds audio = {
      {"popupmenu", g(0x8000052F)}, {"checkbox", g(0x8000052E)},   {"push", g(0x80000537)},
      {"valuebar", g(0x80000531)},  {"valuebar", g(0x80000532)},   {"popupmenu", g(0x80000535)},
      {"popupmenu", g(0x80000536)}, {"valuebar", g(0x80000533)},   {"valuebar", g(0x80000534)},
      {"push", g(0x8000053D)},      {"valuebar", g(0x80000530)},   {"valuebar", g(0x80000538)},
      {"valuebar", g(0x8000053E)},  {"popupmenu", g(0x8000053B)},  {"popupmenu", g(0x8000053C)},
      {"valuebar", g(0x80000539)},  {"valuebar", g(0x8000053A)},   {"paramselLL", g(0x8000010C)},
      {"paramselLL", g(0x8000010D)}, {"popupmenu", g(0x80000105)}, {"popupmenu", g(0x80000104)},
      {"paramsel", g(0x8000051D)},  {"paramsel", g(0x8000051F)},   {"paramsel", g(0x80000520)},
      {"paramsel", g(0x80000521)}};
  // The view 0x12602 stands on both drum kit pages; the rest of their controls is added in the
  // loops.
  Kinds setup = {{"velozonedr", 0x12602}}, parameters = {{"velozonedr", 0x12602}};
  for (int n = 0; n < 4; ++n) {
    // Each of the four rows takes 15 ids, so the dropdown 0x10 of the first row is 0x1F in the
    // second, 0x2E in the third and 0x3D in the fourth.
    setup.insert({{"popupmenu", 0x10 + 15 * n}, {"valuebar", 0x12 + 15 * n}, {"checkbox", 0x11 + 15 * n}});
    // Six value bars in each row, 0x13 to 0x18 in the first and 0x40 to 0x45 in the fourth. Both
    // pages use the same step of 15, but no id except the view's is on both.
    for (int p = 0x13; p <= 0x18; ++p) parameters.emplace("valuebar", p + 15 * n);
  }
  // One set fewer than there are rows: these ids exist for the first three rows only, so the page
  // has 1 + 12 + 9 = 22 controls.
  for (int n = 0; n < 3; ++n)
    setup.insert({{"valuebar", 0x19 + 15 * n}, {"valuebar", 0x1B + 15 * n}, {"popupmenu", 0x1A + 15 * n}});
  const std::pair<int, const Kinds*> expected[] = {{1110, &midi}, {1109, &audio}, {1114, &setup}, {1115, &parameters}};
  // The four pages are compared as a whole. The ASSERT on each also guards the rows and places
  // below, which use Layout without testing it again.
  for (const auto& [code, want] : expected) {
    const CLayoutItem* page = Layout(code);
    ASSERT_NE(page, nullptr) << code;
    EXPECT_EQ(kinds(*page), *want) << code;
  }

  const Row midiRows[] = {
      {0, "bmp", "", "Container_Horizontal_Sub4", 1032, -1, 10, 4, 193, 0},
      {1, "text", "BASIC", "FontArialB12", 1024, -1, 15, 8, 120, 13},
      {8, "bmp", "", "Container_SubTab_Base", 1031, -1, 402, 24, 193, 200},
  };
  for (const Row& r : midiRows) ExpectRow(*Layout(1110), r);
  // Pins the frames and pictures, which have no id and so do not appear in the comparison above. A
  // width and height of 0 are expected for the pictures in this list.
  const Row setupRows[] = {
      {0, "bmp", "", "Container_Horizontal_Sub2", 1032, -1, 10, 4, 274, 0},
      {2, "bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 274, 194},
      {6, "bmp", "", "Container_Horizontal_Sub4", 1032, -1, 649, 4, 142, 0},
      {9, "bmp", "", "Image_VeloZone_Scale2", 1025, -1, 674, 22, 0, 0},
      {10, "velozonedr", "", "", 1025, 0x12602, 698, 36, 0, 0},
      {11, "bmp", "", "Image_PCM_No", 1025, -1, 18, 46, 0, 0},
      {12, "bmp", "", "Image_PCM_No_Line", 1025, -1, 295, 46, 0, 0},
  };
  for (const Row& r : setupRows) ExpectRow(*Layout(1114), r);
  // Where a control of the table stands: (layout, id, x, y).
  const std::tuple<int, int, int, int> places[] = {
      {1110, g(0x80000400), 106, 28}, {1110, g(0x80000403), 106, 100}, {1110, g(0x80000405), 286, 46},
      {1110, g(0x80000407), 350, 82}, {1110, g(0x80000408), 286, 100}, {1110, g(0x80000414), 286, 172},
      {1110, g(0x8000040B), 286, 208}, {1110, g(0x80000412), 412, 118}, {1109, g(0x8000052F), 90, 28},
      {1109, g(0x8000052E), 216, 28}, {1109, g(0x80000534), 90, 190}, {1109, g(0x8000053E), 286, 118},
      {1109, g(0x8000010D), 424, 100}, {1109, g(0x80000104), 462, 172}, {1109, g(0x80000521), 678, 136},
      {1114, 0x10 + 45, 34, 100}, {1114, 0x11, 224, 46}, {1114, 0x19, 315, 56}, {1114, 0x1A + 30, 525, 92},
      {1115, 0x13, 34, 46}, {1115, 0x18 + 45, 544, 100},
  };
  // Looks each control up by its id rather than its index, so items may be reordered without
  // touching this list. The ids are written with their row offset: 0x10 + 45 is the dropdown of
  // the fourth row, and its y of 100 is the first row's 46 plus three steps of 18.
  for (const auto& [code, id, x, y] : places) {
    const CLayoutItem* page = Layout(code);
    bool found = false;
    for (int i = 0; i < page->childCount; ++i) {
      const CLayoutItem& c = page->children[i];
      // A text is passed over even if its id matches, as the places are those of controls.
      if (c.id != id || std::strcmp(c.kind, "text") == 0) continue;
      found = true;
      EXPECT_EQ(std::make_pair(c.x, c.y), std::make_pair(x, y)) << code << " " << std::hex << id;
    }
    // Needed because the comparison runs only on a match; an id that is missing from the page
    // would otherwise go unnoticed.
    EXPECT_TRUE(found) << code << " " << std::hex << id;
  }
}

}  // namespace

// A box's title stripe (the wide frame image) ends with its box: drawn at the image's own width it
// runs across the boxes beside it to the page's edge.
TEST(LayoutTable, PlaySubPageTitleStripesEndWithTheirBox) {
  // The three automation pages are all listed, although they are also compared with each other
  // above: that comparison would accept the same wrong width on each of them.
  for (int code : {1034, 1036, 1037, 1073, 1091}) {
    const CLayoutItem* page = Layout(code);
    ASSERT_NE(page, nullptr) << code;
    for (int i = 0; i < page->childCount; ++i) {
      const CLayoutItem& frame = page->children[i];
      // Compares the first 20 characters, which is the common start of the stripe images, so each
      // of their variants is taken whatever its ending.
      if (std::strcmp(frame.kind, "bmp") != 0 || std::strncmp(frame.resource, "Container_Horizontal", 20) != 0)
        continue;
      SCOPED_TRACE("layout " + std::to_string(code) + " item " + std::to_string(i));
      // The box's body: the next body image at the frame's x.
      const CLayoutItem* body = nullptr;
      // The search goes forward from the stripe and stops at the first hit, so a box with several
      // bodies below each other is measured by its first. On layout 1036 the stripe in item 0
      // finds the body in item 2, both at x 10 and 181 wide.
      for (int j = i + 1; j < page->childCount && !body; ++j)
        if (std::strcmp(page->children[j].resource, "Container_SubTab_Base") == 0 && page->children[j].x == frame.x)
          body = &page->children[j];
      // A stripe without a body fails here, before its width is read.
      ASSERT_NE(body, nullptr);
      // A width of 0, which other layouts have for some pictures, is not accepted for these
      // stripes.
      EXPECT_GT(frame.width, 0);
      // Both start at the same x, so comparing the widths is enough to compare the right edges.
      EXPECT_LE(frame.width, body->width);
    }
  }
}
