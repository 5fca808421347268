// The combination and multi timbre routing layouts: each column binds its own timbre's or
// track's routing parameters, row by row, and the two layouts differ in their ids and title only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/LayoutTable.h"

namespace {

const CLayoutItem* Layout(int code) {
  for (const CLayoutItem& page : CLayoutTable::Pages())
    if (page.code == code) return &page;
  return nullptr;
}

struct RoutingRow {
  const char* label;
  const char* kind;
  int y;
  int param;
};

constexpr RoutingRow kRows[] = {
    {"Bus Select", "popupmenu", 28, 0x2B}, {"FX Ctrl Bus", "popupmenu", 46, 0x2C}, {"Send 1", "edittext", 64, 0x2D},
    {"Send 2", "edittext", 82, 0x2E},      {"IFX1", "popupmenu", 136, 0x2F},      {"IFX2", "popupmenu", 154, 0x30},
    {"IFX3", "popupmenu", 172, 0x31},      {"IFX4", "popupmenu", 190, 0x32},      {"IFX5", "popupmenu", 208, 0x33},
};

struct Variant {
  int code;
  const char* title;
  int block;
};

class RoutingLayout : public testing::TestWithParam<Variant> {};

TEST_P(RoutingLayout, EveryColumnBindsItsTimbresRoutingRowByRow) {
  const Variant v = GetParam();
  const CLayoutItem* page = Layout(v.code);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->childCount, 207);
  const CLayoutItem* c = page->children;
  EXPECT_STREQ(c[0].resource, "Container_Horizontal_Sub1");
  EXPECT_EQ(std::make_tuple(c[0].x, c[0].y), std::make_tuple(10, 4));
  EXPECT_STREQ(c[1].text, v.title);
  EXPECT_EQ(std::make_tuple(c[1].x, c[1].y, c[1].code), std::make_tuple(15, 8, 1024));

  // Each row label once, at x 20 on its row; every control in its timbre's column.
  std::vector<std::string> labels;
  std::vector<std::tuple<std::string, int, int, int, int>> controls;  // kind, id, x, y, width
  for (int i = 0; i < page->childCount; ++i) {
    if (std::strcmp(c[i].kind, "text") == 0 && c[i].code == 1025) {
      labels.push_back(c[i].text);
      EXPECT_EQ(c[i].x, 20) << c[i].text;
    } else if (c[i].id != -1) {
      controls.emplace_back(c[i].kind, c[i].id, c[i].x, c[i].y, c[i].width);
    }
  }
  std::vector<std::string> wantLabels;
  std::vector<std::tuple<std::string, int, int, int, int>> want;
  for (const RoutingRow& r : kRows) {
    wantLabels.push_back(r.label);
    for (int n = 0; n < 16; ++n) want.emplace_back(r.kind, v.block + 0x100 * n + r.param, 100 + 43 * n, r.y, 40);
  }
  EXPECT_EQ(labels, wantLabels);
  EXPECT_EQ(controls, want);

  // The drum kit's rows stand under their heading, on its bar, below the bus rows' frames.
  int heading = -1;
  for (int i = 0; i < page->childCount; ++i)
    if (std::strcmp(c[i].text, "DKit IFX Patch") == 0) heading = i;
  ASSERT_GT(heading, 0);
  EXPECT_EQ(c[heading].code, 1024);
  EXPECT_STREQ(c[heading - 1].resource, "Container_Horizontal_Sub");
  EXPECT_LT(c[heading - 1].y, c[heading].y);
  EXPECT_GT(c[heading].y, 82 + 13);
  EXPECT_LT(c[heading].y + 13, 136);
}

INSTANTIATE_TEST_SUITE_P(CombinationAndMulti, RoutingLayout,
                         testing::Values(Variant{1086, "Timbre", 0x0900}, Variant{1104, "Track", 0x0800}),
                         [](const testing::TestParamInfo<Variant>& info) { return std::to_string(info.param.code); });

}  // namespace
