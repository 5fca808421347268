// Shots of the program edit pages with each of their sub-pages, for the contact sheet.
#include <gtest/gtest.h>

#include <string>

#include "tests/pages/PageShot.h"
#include "tests/pages/ProgEditPageFixture.h"

namespace {

using progedittest::kEdit;

class ProgEditShots : public progedittest::ProgEditPage {};

TEST_F(ProgEditShots, EachPageAndSubPageLeavesAShot) {
  Set(kEdit, 0x0000, 1);  // double: both oscillators drawn enabled
  const struct {
    int page;
    const char* name;
    int tabs;
  } pages[] = {{1, "prog-basic", 4}, {2, "prog-pitch", 5}, {3, "prog-filter", 8},
               {4, "prog-amp", 4},   {5, "prog-lfos", 5},  {6, "prog-ams", 3}};
  std::string error;
  for (const auto& p : pages) {
    auto* page = Open<EditTabPageLayerBase>(p.page);
    ASSERT_NE(page, nullptr) << p.name;
    ASSERT_NE(lower, nullptr) << p.name;
    ASSERT_EQ(lower->GetPageCount(), p.tabs) << p.name;
    for (int t = 0; t < p.tabs; ++t) {
      const std::string name = std::string(p.name) + "-" + std::to_string(t + 1);
      SCOPED_TRACE(name);
      ShowTab(t);
      EXPECT_TRUE(pagetest::WritePageShot(view, *page, name, &error)) << error;
    }
  }
}

}  // namespace
