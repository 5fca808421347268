// The category name page over the model synchronised from the simulated instrument: mode and
// category choice rebind the name fields, typed names are kept at 24 characters where the
// browsers read them, and the category fields never reach the global data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "model/NamingHelpers.h"
#include "model/ValueText.h"
#include "pages/global_browsers/GlobalPages.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/LayoutTable.h"

namespace {

using synthtest::Bytes;
namespace img = Q52730::image;
namespace cn = categorynames;

constexpr int kGlobalTab = 3;
constexpr int kCategoryPage = 3;

TEST(CategoryNameRules, BasesTitlesAndFitting) {
  EXPECT_EQ(cn::CategoryBase(-1), static_cast<int32_t>(0x90000000u));
  EXPECT_EQ(cn::CategoryBase(1), static_cast<int32_t>(0x90000100u));
  EXPECT_EQ(cn::CategoryBase(5), static_cast<int32_t>(0x90000100u));
  EXPECT_EQ(cn::SubCategoryBase(0, 8), static_cast<int32_t>(0x90000060u));
  EXPECT_EQ(cn::SubCategoryBase(1, 0), static_cast<int32_t>(0x90000120u));
  EXPECT_EQ(cn::SubCategoryBase(1, 99), static_cast<int32_t>(0x90000178u));
  EXPECT_EQ(cn::SubCategoryBase(0, -3), static_cast<int32_t>(0x90000020u));
  EXPECT_EQ(cn::CategoryTitle(0), "Main Category of [Program]    ");
  EXPECT_EQ(cn::CategoryTitle(1), "Main Category of [Combination]");
  EXPECT_EQ(cn::SubCategoryTitle(8, "GUITAR                  "), "Sub Category of [08: GUITAR]");
  EXPECT_EQ(cn::SubCategoryTitle(11, "        "), "Sub Category of [11: ]");
  EXPECT_EQ(cn::Fit("Warm Pads"), "Warm Pads               ");
  EXPECT_EQ(cn::Fit("A name that is far longer than room"), "A name that is far longe");
}

class CategoryNamePage : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.settle = 0}));
    root->ShowPage(6, kCategoryPage, 0);
    Settle(2);
    page = dynamic_cast<GlobalCategoryNameLayer*>(root->GetMainTab(kGlobalTab)->GetPage(kCategoryPage)->GetPageLayer());
    ASSERT_NE(page, nullptr);
    sim.ClearTranscript();
  }
  std::vector<int32_t> SubIds() {
    std::vector<int32_t> out;
    for (int i = 0; i < cn::kSubCategoryCount; ++i) out.push_back(page->FindControlBinding(page->GetSubCategoryField(i)).id);
    return out;
  }
  static std::vector<int32_t> Ids(uint32_t first) {
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < 8; ++i) out.push_back(static_cast<int32_t>(first + i));
    return out;
  }

  GlobalCategoryNameLayer* page = nullptr;
};

TEST_F(CategoryNamePage, AClickedCategoryAndTheModeChooseTheSubCategories) {
  EXPECT_EQ(SubIds(), Ids(0x90000020u));
  EXPECT_EQ(std::string(page->GetCategoryField(8)->GetData()).rfind("GUITAR", 0), 0u);
  page->OnControlClicked(page->GetCategoryField(8), 0, 0, 0);
  EXPECT_EQ(page->GetSelectedCategory(), 8);
  EXPECT_EQ(SubIds(), Ids(0x90000060u));
  EXPECT_STREQ(page->GetSubCategoryTitleLabel()->GetData(), "Sub Category of [08: GUITAR]");

  CGsvControl* mode = page->FindControl(GlobalCategoryNameLayer::kModeId, 0);
  ASSERT_NE(mode, nullptr);
  page->OnControlValueChanged(mode, 1);
  Tick();
  EXPECT_EQ(page->GetMode(), 1);
  EXPECT_EQ(page->GetSelectedCategory(), 0);
  EXPECT_EQ(SubIds(), Ids(0x90000120u));
  EXPECT_EQ(page->FindControlBinding(page->GetCategoryField(0)).id, static_cast<int32_t>(0x90000100u));
}

// A sub-category name typed on the page is what the browsers and the status read; it is kept at
// 24 characters, blank-padded, in the global data's name area.
TEST_F(CategoryNamePage, ATypedSubCategoryNameIsStoredAt24Characters) {
  page->OnControlClicked(page->GetCategoryField(2), 0, 0, 0);
  CGsvControl* field = page->GetSubCategoryField(3);
  page->OnControlTextEntered(field, "A name that is far longer than room");
  Tick();
  EXPECT_STREQ(field->GetData(), "A name that is far longe");
  EXPECT_EQ(GetSubCategoryName(&Model(), 2, 2, 3, false), "A name that is far longe");
  page->OnControlTextEntered(field, "Warm");
  Tick();
  EXPECT_EQ(GetSubCategoryName(&Model(), 2, 2, 3, false), "Warm                    ");
  EXPECT_EQ(GetSubCategoryName(&Model(), 2, 2, 3, true), "Warm");
  const int32_t offset = img::kGlobalOffset + 334 + 24 * (8 * 2 + 3);
  const std::string stored = "Warm                    ";
  EXPECT_EQ(Slice(offset, 24), Bytes(stored.begin(), stored.end()));
}

// The category names have slots of their own: typing into a category field leaves every byte of
// the global data as it was.
TEST_F(CategoryNamePage, CategoryFieldsNeverWriteTheGlobalData) {
  const Bytes before = Slice(img::kGlobalOffset, img::kGlobalSize);
  page->OnControlTextEntered(page->GetCategoryField(0), "MY PIANOS");
  Tick();
  EXPECT_EQ(Slice(img::kGlobalOffset, img::kGlobalSize), before);
  EXPECT_EQ(std::string(ValueTextLong(Model().GetGlobalSection()->GetValueText(static_cast<int32_t>(0x90000000u)))),
            "MY PIANOS               ");
  EXPECT_TRUE(synthtest::FromEditor(sim).empty());
}

}  // namespace
