// The program AMS mixer and keyboard track page: the type pictures, the mixer sub-pages'
// headings by type.
#include <gtest/gtest.h>

#include <string>

#include "pages/program_combination/ProgAMSLayer.h"
#include "tests/pages/ProgEditPageFixture.h"

namespace {

using progedittest::kEdit;
using namespace progams;

class ProgAMSPage : public progedittest::ProgEditPage {
 protected:
  void SetUp() override {
    ProgEditPage::SetUp();
    if (HasFatalFailure()) return;
    Set(kEdit, 0x0000, 1);
    page = Open<ProgAMSMixKTrkLayer>(6);
    ASSERT_NE(page, nullptr);
  }
  ProgAMSMixKTrkLayer* page = nullptr;
};

TEST_F(ProgAMSPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  ExpectSubPagesBound({1062, 1063, 1064}, kEdit);
  EXPECT_NE(dynamic_cast<CProgAMSMixerTabPageLayer*>(Sub(0)), nullptr);
  EXPECT_NE(dynamic_cast<CProgAMSMixerTabPageLayer*>(Sub(1)), nullptr);
}

// Each type dropdown writes its mixer's type, and its picture shows it.
TEST_F(ProgAMSPage, EachTypePictureShowsItsMixersType) {
  for (size_t i = 0; i < kTypeIds.size(); ++i) {
    SCOPED_TRACE(i);
    const int32_t v = (Get(kEdit, kTypeIds[i]) + 1) % 7;
    Edit(page, kTypeIds[i], v);
    EXPECT_EQ(Get(kEdit, kTypeIds[i]), v);
    EXPECT_TRUE(SimHeard(kTypeIds[i], v));
    CGsvControl* picture = page->FindControl(kPictureIds[i], 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetValue(), v);
    // A change from elsewhere too.
    Set(kEdit, kTypeIds[i], (v + 3) % 7);
    EXPECT_EQ(picture->GetValue(), (v + 3) % 7);
  }
}

TEST_F(ProgAMSPage, SingleAndDrumModesDisableTheOsc2Pictures) {
  for (int32_t mode : {0, 2, 1}) {
    SCOPED_TRACE(mode);
    Set(kEdit, 0x0000, mode);
    EXPECT_EQ(page->FindControl(kPictureIds[2], 0)->IsEnabled(), mode == 1);
    EXPECT_EQ(page->FindControl(kPictureIds[3], 0)->IsEnabled(), mode == 1);
    EXPECT_TRUE(page->FindControl(kPictureIds[0], 0)->IsEnabled());
  }
}

// "Gate Output" names the heading and shows the gate heading; another type hides it. Each
// oscillator's sub-page follows its own mixers.
TEST_F(ProgAMSPage, TheMixerHeadingIsNamedByItsType) {
  const struct {
    int tab;
    int32_t type;
  } cases[] = {{0, 0x1000}, {0, 0x1100}, {1, 0x2000}, {1, 0x2100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ShowTab(c.tab);
    CTabPageLayer* sub = Sub(c.tab);
    CGsvControl* heading = sub->FindControl(c.type + XESynthLayer::kCompanionIdOffset, 0);
    CGsvControl* gate = sub->FindControl(c.type + XESynthLayer::kCompanionIdOffset + kGateHeadingOffset, 0);
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(gate, nullptr);
    Set(kEdit, c.type, kGateOutput);
    EXPECT_EQ(std::string(heading->GetData()), "Gate Output");
    EXPECT_TRUE(gate->IsVisible());
    Set(kEdit, c.type, 3);
    EXPECT_EQ(std::string(heading->GetData()), "Smoothing");
    EXPECT_FALSE(gate->IsVisible());
  }
  EXPECT_EQ(MixerTypeName(9), "Type 9");
}

// Every bound control a mixer sub-page shows lies on the sub-page, whatever the types, so a user
// can reach each one; the type dropdowns, placed below it, stay bound but hidden.
TEST_F(ProgAMSPage, AMixerSubPageShowsNoControlOffThePage) {
  const struct {
    int tab;
    int32_t types[2];
  } cases[] = {{0, {0x1000, 0x1100}}, {1, {0x2000, 0x2100}}};
  for (const auto& c : cases) {
    ShowTab(c.tab);
    CTabPageLayer* sub = Sub(c.tab);
    ASSERT_NE(sub, nullptr);
    const int w = sub->GetRect().Width(), h = sub->GetRect().Height();
    for (int32_t type = 0; type < 7; ++type) {
      SCOPED_TRACE("tab " + std::to_string(c.tab) + " type " + std::to_string(type));
      for (int32_t id : c.types) Set(kEdit, id, type);
      for (int i = 0; i < sub->GetControlCount(); ++i) {
        CGsvControl* control = sub->GetControl(i);
        if (!control->IsVisible() || !sub->FindControlBinding(control).section) continue;
        const CGsvRect& r = control->GetRect();
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h)
            << "control " << std::hex << control->GetId() << std::dec << " at " << r.left << "," << r.top << "-"
            << r.right << "," << r.bottom << " on a page of " << w << " x " << h;
      }
    }
    for (int32_t id : c.types) {
      SCOPED_TRACE(id);
      CGsvControl* dropdown = sub->FindControl(id, 0);
      ASSERT_NE(dropdown, nullptr);
      EXPECT_NE(sub->FindControlBinding(dropdown).section, nullptr);
      EXPECT_FALSE(dropdown->IsVisible());
      EXPECT_EQ(dropdown->GetValue(), 6);  // it follows the type all the same
    }
  }
}

}  // namespace
