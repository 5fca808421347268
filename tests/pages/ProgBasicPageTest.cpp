// The program Basic page: zone bars driven by their parameters and dragged within their row,
// typed keys, what the oscillator mode and the drum track enable, and the drum-track bus items.
#include <gtest/gtest.h>

#include "controls/XEDropdownList.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "model/NamingHelpers.h"
#include "pages/program_combination/ProgBasicDrumTrack.h"
#include "pages/program_combination/ProgBasicLayer.h"
#include "tests/pages/ProgEditPageFixture.h"
#include "editor/PageMenuCommands.h"

namespace {

using progedittest::kEdit;
using progedittest::kPlay;

class ProgBasicPage : public progedittest::ProgEditPage {
 protected:
  void SetUp() override {
    ProgEditPage::SetUp();
    if (HasFatalFailure()) return;
    page = Open<ProgBasicLayer>(1);
    ASSERT_NE(page, nullptr);
  }
  void Drag(int row, int part, int value) {
    const CZoneSlopeReport report{part, value};
    page->OnControlTextEntered(page->GetZoneBar(row), &report);
    Tick();
  }
  ProgBasicLayer* page = nullptr;
};

TEST_F(ProgBasicPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  ExpectSubPagesBound({1042, 1043, 1039, 1040}, -1);
  EXPECT_EQ(Sub(0)->GetSectionType(), kEdit);
  EXPECT_EQ(Sub(2)->GetSectionType(), kPlay);
  EXPECT_NE(dynamic_cast<CProgBasicDrumTrackTabPageLayer*>(Sub(3)), nullptr);
}

// A handle dragged past the other edge of its row stops there; every row writes its own
// section, and the bar follows the parameter it wrote.
TEST_F(ProgBasicPage, ADraggedZoneEdgeStopsAtTheRowsOtherEdge) {
  Set(kEdit, 0x0000, 1);  // double: the OSC2 zone takes writes
  for (int r = 0; r < progbasic::kZoneCount; ++r) {
    const progbasic::Zone& zone = progbasic::kZones[static_cast<size_t>(r)];
    SCOPED_TRACE(zone.label);
    Set(zone.sectionType, zone.bottom, 20);
    Set(zone.sectionType, zone.top, 60);
    Drag(r, 0, 100);
    EXPECT_EQ(Get(zone.sectionType, zone.bottom), 60);
    EXPECT_EQ(page->GetZoneBar(r)->GetZoneBottom(), 60);
    Drag(r, 1, 10);
    EXPECT_EQ(Get(zone.sectionType, zone.top), 60);
    Drag(r, 0, 30);
    Drag(r, 1, 90);
    EXPECT_EQ(Get(zone.sectionType, zone.bottom), 30);
    EXPECT_EQ(Get(zone.sectionType, zone.top), 90);
    EXPECT_EQ(page->GetZoneBar(r)->GetZoneBottom(), 30);
    EXPECT_EQ(page->GetZoneBar(r)->GetSlopeBottom(), 30);
    EXPECT_EQ(page->GetZoneBar(r)->GetZoneTop(), 90);
    EXPECT_EQ(page->GetZoneBar(r)->GetSlopeTop(), 90);
    // The slope handles change nothing.
    Drag(r, 2, 5);
    Drag(r, 3, 120);
    EXPECT_EQ(Get(zone.sectionType, zone.bottom), 30);
    EXPECT_EQ(Get(zone.sectionType, zone.top), 90);
  }
  EXPECT_TRUE(SimHeard(0x0012, 30));
}

// The zone bars' drivers take neither clicks nor the focus: they stay hidden through every
// refresh.
TEST_F(ProgBasicPage, TheZoneDriversStayHiddenThroughRefreshes) {
  page->RefreshAllControls(true);
  page->Show(false);
  Tick();
  for (const progbasic::Zone& zone : progbasic::kZones)
    for (int32_t id : {zone.bottom, zone.top}) {
      CGsvControl* driver = page->FindControl(id, 0);
      ASSERT_NE(driver, nullptr) << std::hex << id;
      EXPECT_TRUE(page->IsDriver(driver));
      EXPECT_FALSE(driver->IsVisible()) << std::hex << id;
    }
}

// A typed key: a whole number within the range is the key ("0" is C-1), anything else is read
// as a note name, and what reads as neither changes nothing.
TEST_F(ProgBasicPage, ATypedKeyIsAWholeNumberOrANoteName) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {{"0", 0}, {"5", 5}, {" 7 ", 7}, {"C-1", 0}, {"C4", 60}, {"12abc", 40}, {"", 40}, {"200", 40}};
  CGsvControl* bottom = page->FindControl(0x0012, 0);
  ASSERT_NE(bottom, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Set(kEdit, 0x0013, 127);
    Set(kEdit, 0x0012, 40);
    page->OnControlTextEntered(bottom, c.text);
    Tick();
    EXPECT_EQ(Get(kEdit, 0x0012), c.expected);
  }
  // Typed above the top, the bottom stops at the top.
  Set(kEdit, 0x0013, 50);
  page->OnControlTextEntered(bottom, "70");
  Tick();
  EXPECT_EQ(Get(kEdit, 0x0012), 50);
}

// The same on the NOTE-ON sub-page's key fields, through the frame's typed entry.
TEST_F(ProgBasicPage, TheNoteOnKeyFieldsTakeZeroAsAKeyAndRefuseTrailingText) {
  ShowTab(1);
  CTabPageLayer* noteOn = Sub(1);
  CGsvControl* field = noteOn->FindControl(0x0012, 0);
  ASSERT_NE(field, nullptr);
  Set(kEdit, 0x0013, 127);
  Set(kEdit, 0x0012, 40);
  noteOn->OnControlTextEntered(field, "0");
  Tick();
  EXPECT_EQ(Get(kEdit, 0x0012), 0);
  Set(kEdit, 0x0012, 40);
  noteOn->OnControlTextEntered(field, "12abc");
  Tick();
  EXPECT_NE(Get(kEdit, 0x0012), 12);
}

TEST_F(ProgBasicPage, TheOscillatorModeEnablesTheOsc2ZoneAndTheTriggerModeTheDrumTrackZone) {
  for (int32_t mode : {0, 1, 2, 1, 0}) {
    SCOPED_TRACE(mode);
    Set(kEdit, 0x0000, mode);
    EXPECT_EQ(page->GetZoneBar(1)->IsEnabled(), mode == 1);
    EXPECT_TRUE(page->GetZoneBar(0)->IsEnabled());
  }
  // The switch writes the mode and the bar follows at once.
  CGsvControl* modeSwitch = page->FindControl(ProgBasicLayer::kOscModeSwitchId, 0);
  ASSERT_NE(modeSwitch, nullptr);
  page->OnControlValueChanged(modeSwitch, modeSwitch->GetMax() - 1);
  Tick();
  EXPECT_EQ(Get(kEdit, 0x0000), 1);
  EXPECT_TRUE(page->GetZoneBar(1)->IsEnabled());
  EXPECT_TRUE(SimHeard(0x0000, 1));

  for (int32_t trigger : {0, 1, 0}) {
    Set(kPlay, ProgBasicLayer::kDrumTriggerModeId, trigger);
    EXPECT_EQ(page->GetZoneBar(4)->IsEnabled(), trigger != 0) << trigger;
  }
}

// "Bus Select" offers its first item only while the drum track plays a drum program: here the
// current program, whose oscillator mode is changed under the shown sub-page.
TEST_F(ProgBasicPage, TheFirstBusItemNeedsADrumProgram) {
  ShowTab(3);
  auto* drums = dynamic_cast<CProgBasicDrumTrackTabPageLayer*>(Sub(3));
  ASSERT_NE(drums, nullptr);
  const Q52730::SoundRef current = Model().GetCurrentBankIndex();
  Set(kPlay, CProgBasicDrumTrackTabPageLayer::kDrumProgramId, current.bank * 128 + current.number);
  ASSERT_TRUE(IsDrumProgramIndex(&Model(), Get(kPlay, CProgBasicDrumTrackTabPageLayer::kDrumProgramId)) ==
              (Get(kEdit, 0x0000) == 2));
  for (int32_t mode : {2, 0, 2, 1}) {
    SCOPED_TRACE(mode);
    Set(kEdit, 0x0000, mode);
    EXPECT_EQ(drums->GetBusItemEnables()[0], mode == 2 ? 1 : 0);
    for (int i = 1; i < CProgBasicDrumTrackTabPageLayer::kBusItems; ++i) EXPECT_EQ(drums->GetBusItemEnables()[i], 1);
  }
  auto* bus = dynamic_cast<XEDropdownList*>(drums->FindControl(CProgBasicDrumTrackTabPageLayer::kBusSelectId, 0));
  ASSERT_NE(bus, nullptr);
  EXPECT_FALSE(bus->IsItemEnabled(0));
  EXPECT_TRUE(bus->IsItemEnabled(1));
}

// An index that names no program is no drum program; the model is not asked.
TEST_F(ProgBasicPage, AnIndexOfNoProgramIsNoDrumProgram) {
  for (int32_t index : {-1, -128, 22 * 128, 1 << 30}) EXPECT_FALSE(IsDrumProgramIndex(&Model(), index)) << index;
  EXPECT_FALSE(IsDrumProgramIndex(nullptr, 0));
}

TEST_F(ProgBasicPage, ThePageMenuAddsTheArpeggiatorAndDrumTrackCopies) {
  const auto has = [this](const char* label) {
    std::vector<const CPageMenuCommand*> entries;
    page->GetPageMenuEntries(&entries);
    for (const CPageMenuCommand* e : entries)
      if (e && std::string(e->label) == label) return true;
    return false;
  };
  EXPECT_TRUE(has("Copy Oscillator..."));
  EXPECT_TRUE(has("Swap Oscillator..."));
  EXPECT_FALSE(has("Copy Arpeggiator..."));
  ShowTab(2);
  EXPECT_TRUE(has("Copy Arpeggiator..."));
  ShowTab(3);
  EXPECT_TRUE(has("Copy Drum Track..."));
  EXPECT_FALSE(has("Copy Arpeggiator..."));
}

}  // namespace
