// The combination and multi drum-track pages in the opened editor over the model synchronised
// from the simulated instrument: the items' ids, zones kept in order from fields and bars, and
// the bars enabled only while the pattern waits for the keyboard.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "model/StringConverter.h"
#include "pages/program_combination/CombiMultiDrTrackLayer.h"
#include "tests/pages/CombiMultiPageFixture.h"
#include "toolkit/LayoutTable.h"

namespace {

struct Case {
  int32_t mode;
  int mainTab;
  int32_t base;
};

class DrTrackPage : public combimultitest::PageFixture<CombiMultiDrTrackLayer>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, 4, true));
  }
  // The text the parameter shows for value (a note name for the keys).
  std::string TextOf(int32_t id, int32_t value) {
    CParamRow row;
    EXPECT_TRUE(page->GetParamInfo(row, GetParam().mode, id));
    if (!row.converter) return std::to_string(value);
    const std::string dual = row.converter->ValueToText(value);
    return dual.substr(0, dual.find('\0'));
  }

};

TEST_P(DrTrackPage, EachItemIsBoundToItsParameter) {
  const bool multi = GetParam().mode == 4;
  const int32_t offsets[] = {0x06, 0x05, 0x08, 0x07, 0x00, 0x01, 0x09, multi ? 0x0C : -1, 0x0B, 0x02, 0x04, 0x03};
  for (int item = 0; item < 12; ++item) {
    const int32_t id = offsets[item] < 0 ? -1 : GetParam().base + offsets[item];
    EXPECT_EQ(page->GetParamId(item), id) << item;
    // Every item but the pattern bank has its control.
    if (id == -1 || item == 4) continue;
    CGsvControl* control = page->FindControl(id, 0);
    ASSERT_NE(control, nullptr) << item;
    EXPECT_EQ(page->FindControlBinding(control).id, id) << item;
  }
  EXPECT_EQ(page->GetParamId(12), -1);
  EXPECT_EQ(page->GetParamId(-1), -1);
}

// Typed and dragged edges stop at the other edge; a name that is no key writes nothing.
TEST_P(DrTrackPage, ZoneEdgesKeepTheirOrder) {
  const int32_t top = page->GetParamId(0), bottom = page->GetParamId(1);
  Set(top, 127);
  Set(bottom, 36);  // C2
  Set(top, 60);     // C4
  ASSERT_EQ(Value(bottom), 36);
  ASSERT_EQ(Value(top), 60);
  Q87ZoneSlopeBar* keys = page->GetBar(0);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->GetZoneBottom(), 36);
  EXPECT_EQ(keys->GetZoneTop(), 60);

  // "C5" into the bottom field writes C4, "B1" into the top field C2.
  page->OnControlTextEntered(page->FindControl(bottom, 0), TextOf(bottom, 72).c_str());
  Tick();
  EXPECT_EQ(Value(bottom), 60);
  Set(bottom, 36);
  page->OnControlTextEntered(page->FindControl(top, 0), TextOf(top, 35).c_str());
  Tick();
  EXPECT_EQ(Value(top), 36);
  Set(top, 60);
  ASSERT_TRUE(synthtest::Eventually([this] { return !SysExSent().empty(); }));
  sim.ClearTranscript();
  for (const char* text : {"12abc", "", "Q7"}) {
    page->OnControlTextEntered(page->FindControl(bottom, 0), text);
    Tick();
    EXPECT_EQ(Value(bottom), 36) << text;
  }
  EXPECT_TRUE(SysExSent().empty());

  // The velocity bar's top dragged below its bottom writes the bottom.
  const int32_t vTop = page->GetParamId(2), vBottom = page->GetParamId(3);
  Set(vTop, 127);
  Set(vBottom, 50);
  CZoneSlopeReport report{1, 20};
  page->OnControlTextEntered(page->GetBar(1), &report);
  Tick();
  EXPECT_EQ(Value(vTop), 50);
  report = {3, 10};  // a slope end writes nothing
  page->OnControlTextEntered(page->GetBar(1), &report);
  Tick();
  EXPECT_EQ(Value(vTop), 50);
  EXPECT_EQ(page->GetBar(1)->GetMin(), 1);
}

TEST_P(DrTrackPage, TheBarsWorkOnlyWhileThePatternWaitsForTheKeyboard) {
  const int32_t mode = page->GetParamId(9);
  Set(mode, 0);
  page->UpdateControlStates();
  EXPECT_FALSE(page->GetBar(0)->IsEnabled());
  EXPECT_FALSE(page->GetBar(1)->IsEnabled());
  Set(mode, 1);
  EXPECT_TRUE(page->GetBar(0)->IsEnabled());
  EXPECT_TRUE(page->GetBar(1)->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Sections, DrTrackPage, ::testing::Values(Case{0, 0, 0x0500}, Case{4, 1, 0x0400}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });


// The simulator's filled records hold bytes outside the zones' ranges at 656-659; this fixture's
// instrument holds known zones there, in the stored record and the edit buffer.
class DrTrackZonePage : public DrTrackPage {
 protected:
  static constexpr size_t kZoneBytes = 656;  // key bottom, key top, velocity bottom, velocity top
  static constexpr uint8_t kZones[4] = {36, 96, 20, 110};
  void SetUp() override {
    const bool multi = GetParam().mode == 4;
    sim.WithMemory([multi](plimb2sim::SimMemory& m) {
      synthtest::Bytes& record = multi ? m.currentMulti : m.currentCombination;
      std::span<uint8_t> stored = multi ? std::span<uint8_t>(m.multis[0].data) : m.Combination(0, 0);
      for (size_t i = 0; i < 4; ++i) record[kZoneBytes + i] = stored[kZoneBytes + i] = kZones[i];
    });
    DrTrackPage::SetUp();
  }
};

// Each zone field shows the value its byte holds: items 0-3 are the key top, key bottom, velocity
// top and velocity bottom.
TEST_P(DrTrackZonePage, TheZoneFieldsShowTheBytesOfTheRecord) {
  const struct {
    int item;
    size_t byte;
  } fields[] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}};
  for (const auto& f : fields) {
    const int32_t id = page->GetParamId(f.item);
    EXPECT_EQ(Value(id), kZones[f.byte]) << f.item;
    CGsvControl* control = page->FindControl(id, 0);
    ASSERT_NE(control, nullptr) << f.item;
    ASSERT_NE(control->GetData(), nullptr) << f.item;
    EXPECT_EQ(std::string(control->GetData()), TextOf(id, kZones[f.byte])) << f.item;
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, DrTrackZonePage, ::testing::Values(Case{0, 0, 0x0500}, Case{4, 1, 0x0400}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

}  // namespace
