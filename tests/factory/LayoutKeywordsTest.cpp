// The 39 layout keywords: each gives its kind and builds its control with the item's fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "tests/factory/FactorySupport.h"
#include "toolkit/LayoutItem.h"

namespace {

using namespace factory_test;

CLayoutItem Item(const char* kind, int x, int y, int w, int h, const char* resource = "", const char* text = "") {
  return CLayoutItem{kind, text, resource, GsvLayoutClass::kLabel, 4242, x, y, w, h, 0, nullptr};
}

struct KeywordRow {
  const char* keyword;
  int kind;
  const std::type_info* type;  // null: no control
  int selectorKind = -1, selectorStyle = -1;
};

const KeywordRow kRows[] = {
    {"text", 0, &typeid(XEStaticText)},
    {"checkbox", 11, &typeid(CGsvCtrlSwitch)},
    {"edittext", 12, &typeid(CGsvCtrlCharEditText)},
    {"popupmenu", 13, &typeid(XEDropdownList)},
    {"valuebar", 14, &typeid(CXBCtrlHorizontalValueBar)},
    {"valuebar2", 15, &typeid(CXBCtrlHorizontalValueBar)},
    {"knob", 16, &typeid(XEKnob)},
    {"knob2", 17, &typeid(XEKnob)},
    {"push", 18, &typeid(CGsvCtrlSwitch)},
    {"keytrk", 19, &typeid(CXBCtrlKeyTrkGraph)},
    {"velozone", 20, &typeid(CXBCtrlVeloZoneGraph)},
    {"velozonedr", 21, &typeid(CXBCtrlVeloZoneGraph)},
    {"bmp", 22, &typeid(XEStaticBmp)},
    {"sndsel", 23, &typeid(XESoundSelector), 4, 4},
    {"sndselLL", 25, &typeid(XESoundSelector), 4, 10},
    {"sndselLLNUM", 26, &typeid(XESoundSelector), 4, 9},
    {"drmsndsel", 27, &typeid(XESoundSelector), 9, 10},
    {"drmpatsel", 28, &typeid(XESoundSelector), 10, 4},
    {"drmpatselL", 29, &typeid(XESoundSelector), 10, 11},
    {"drmkitsndsel", 30, &typeid(XESoundSelector), 11, 11},
    {"audriffsel", 32, nullptr},
    {"exctrlsel", 33, nullptr},
    {"paramsel", 34, &typeid(XESoundSelector), 13, 3},
    {"paramselSS", 35, &typeid(XESoundSelector), 13, 0},
    {"paramselS", 36, &typeid(XESoundSelector), 13, 1},
    {"paramselM", 37, &typeid(XESoundSelector), 13, 6},
    {"paramselML", 38, &typeid(XESoundSelector), 13, 7},
    {"paramselL", 39, &typeid(XESoundSelector), 13, 8},
    {"paramselLL", 40, &typeid(XESoundSelector), 13, 11},
    {"paramselLLL", 41, &typeid(XESoundSelector), 13, 12},
    {"paramselNL", 42, nullptr},
    {"paramselAMS", 43, &typeid(XESoundSelector), 14, 3},
    {"progselect", 44, &typeid(XESoundSelector), 5, 8},
    {"progselectS", 45, &typeid(XESoundSelector), 4, 5},
    {"progselectL", 46, &typeid(XESoundSelector), 5, 11},
    {"progselectS_SS", 47, &typeid(XESoundSelector), 6, 5},
    {"arpptsw", 48, &typeid(CXBCtrlArpPat)},
    {"arpassign", 49, &typeid(CXBCtrlArpAssign)},
    {"catimage", 50, &typeid(CXBCtrlCatImage)},
};
static_assert(std::size(kRows) == 39);

TEST_F(FactoryFixture, EveryKeywordBuildsItsControl) {
  for (const KeywordRow& row : kRows) {
    SCOPED_TRACE(row.keyword);
    const bool push = std::string(row.keyword) == "push", bmp = std::string(row.keyword) == "bmp";
    const CLayoutItem item = Item(row.keyword, 12, 34, row.kind == 13 ? 96 : row.kind == 12 ? 40 : 96,
                                  row.kind == 12 ? 13 : 0, push ? "Switch_CheckBox" : bmp ? "Image_Category" : "");
    EXPECT_EQ(XEControlCreater::LookupControlKind(&item), row.kind);
    std::unique_ptr<CGsvControl> control(factory.CreateFromLayoutItem(&item));
    if (!row.type) {
      EXPECT_EQ(control, nullptr);
      continue;
    }
    ASSERT_NE(control, nullptr);
    const auto& made = *control;
    EXPECT_EQ(typeid(made), *row.type);
    EXPECT_TRUE(control->IsCreated());
    EXPECT_EQ(control->GetId(), 4242);
    // Edit fields sit 2 pixels inside their skin.
    EXPECT_EQ(control->GetRect().left, 100 + 12 + (row.kind == 12 ? 2 : 0));
    if (row.selectorKind >= 0) {
      auto* s = static_cast<XESoundSelector*>(control.get());
      EXPECT_EQ(s->GetSelectorKind(), row.selectorKind);
      std::unique_ptr<XESoundSelector> direct(factory.CreateSoundSelector(12, 34, 0, row.selectorStyle, 1, 0));
      EXPECT_EQ(s->GetWidth(), direct->GetWidth());
      EXPECT_EQ(s->StripsPrefix(), direct->StripsPrefix());
    }
  }
}

TEST_F(FactoryFixture, KeywordArguments) {
  auto build = [&](const CLayoutItem& item) { return std::unique_ptr<CGsvControl>(factory.CreateFromLayoutItem(&item)); };
  auto bar2 = build(Item("valuebar2", 0, 0, 154, 0));
  EXPECT_TRUE(static_cast<CXBCtrlHorizontalValueBar*>(bar2.get())->GetParams().randomAtMinimum);
  EXPECT_EQ(static_cast<CXBCtrlHorizontalValueBar*>(bar2.get())->GetParams().maximum, 100);
  auto bar = build(Item("valuebar", 0, 0, 154, 0));
  EXPECT_FALSE(static_cast<CXBCtrlHorizontalValueBar*>(bar.get())->GetParams().randomAtMinimum);
  EXPECT_TRUE(static_cast<XEKnob*>(build(Item("knob2", 0, 0, 0, 0)).get())->IsOffAtMinimum());
  EXPECT_FALSE(static_cast<XEKnob*>(build(Item("knob", 0, 0, 0, 0)).get())->IsOffAtMinimum());
  EXPECT_EQ(build(Item("velozone", 0, 0, 0, 0))->GetWidth(), 102);
  EXPECT_EQ(build(Item("velozonedr", 0, 0, 0, 0))->GetWidth(), 50);
  auto field = build(Item("edittext", 0, 0, 64, 13));
  EXPECT_EQ(static_cast<CGsvCtrlCharEditText*>(field.get())->GetParams().columns, 13);
  auto bmp = build(Item("bmp", 0, 0, 0, 0, "Image_Category"));
  EXPECT_EQ(bmp->GetWidth(), Image("Image_Category")->GetWidth());
  // A text item in bold becomes a label of style 2: black, left aligned, vertically centred.
  auto label = build(Item("text", 0, 0, 80, 13, "FontHelvB11", "Filter"));
  EXPECT_EQ(static_cast<XEStaticText*>(label.get())->GetTextColor(), 0xFF000000u);
  EXPECT_STREQ(label->GetData(), "Filter");
}

TEST_F(FactoryFixture, PopupMenusPickTheirStyleByWidth) {
  struct Row {
    int width, style;
  } rows[] = {{200, 1}, {154, 1}, {153, 2}, {128, 2}, {127, 3}, {115, 3}, {114, 5}, {96, 5}, {95, 6},
              {80, 6},  {79, 7},  {65, 7},  {64, 8},  {40, 8},  {39, 10}, {31, 10}, {30, -1}, {0, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    EXPECT_EQ(XEControlCreater::DropdownStyleForWidth(r.width), r.style);
    const CLayoutItem item = Item("popupmenu", 0, 0, r.width, 13);
    std::unique_ptr<CGsvControl> list(factory.CreateFromLayoutItem(&item));
    if (r.style < 0) {
      EXPECT_EQ(list, nullptr);
      continue;
    }
    std::unique_ptr<XEDropdownList> direct(factory.CreateDropdownList(0, 0, r.style, 1));
    EXPECT_EQ(list->GetWidth(), direct->GetWidth());
  }
}

TEST_F(FactoryFixture, UnknownKeywordsAndPagesBuildNothing) {
  for (const char* kind : {"Layer", "slider", "", "Text", "knob3"}) {
    const CLayoutItem item = Item(kind, 0, 0, 10, 10);
    EXPECT_EQ(XEControlCreater::LookupControlKind(&item), -1) << kind;
    EXPECT_EQ(factory.CreateFromLayoutItem(&item), nullptr) << kind;
  }
  const CLayoutItem none = Item(nullptr, 0, 0, 0, 0);
  EXPECT_EQ(XEControlCreater::LookupControlKind(&none), -1);
  EXPECT_EQ(XEControlCreater::LookupControlKind(nullptr), -1);
}

}  // namespace
