// The key and velocity zone pages in the opened editor over the model synchronised from the
// simulated instrument: zone edits reaching timbre n, bars that follow, dragged handles that
// keep their order, typed keys, and notes learnt into the field being edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/CMMPCtrlFlash.h"
#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/CombiMultiKeyVelZoneLayer.h"
#include "tests/pages/CombiMultiPageFixture.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/LayoutTable.h"

namespace {

struct Case {
  int32_t mode;
  int mainTab;
  int32_t firstBlock;
};

class KeyVelZonePage : public combimultitest::PageFixture<CombiMultiKeyVelZoneLayer>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, 2, true));
  }
  int32_t Id(int t, int32_t number) const { return GetParam().firstBlock + 0x100 * t + number; }
  // A key zone of timbre t: opened first, since the instrument holds each end within the other.
  void SetKeyZone(int t, int32_t top, int32_t topSlope, int32_t bottomSlope, int32_t bottom) {
    SetZone(t, 0x23, 0, top, topSlope, bottomSlope, bottom);
  }
  // The zone whose top is parameter number first (key 0x23, velocity 0x27), its lowest end least.
  void SetZone(int t, int32_t first, int32_t least, int32_t top, int32_t topSlope, int32_t bottomSlope, int32_t bottom) {
    Set(Id(t, first + 1), 0);
    Set(Id(t, first + 2), 0);
    Set(Id(t, first), 127);
    Set(Id(t, first + 3), least);
    Set(Id(t, first), top);
    Set(Id(t, first + 3), bottom);
    Set(Id(t, first + 1), topSlope);
    Set(Id(t, first + 2), bottomSlope);
    ASSERT_EQ(Value(Id(t, first)), top);
    ASSERT_EQ(Value(Id(t, first + 3)), bottom);
    ASSERT_EQ(Value(Id(t, first + 1)), topSlope);
    ASSERT_EQ(Value(Id(t, first + 2)), bottomSlope);
  }
  // A press in the middle of a control, as the user makes it.
  void Press(CGsvControl& control) {
    const CGsvRect r = control.GetRect();
    control.OnLButtonDown(CGsvMouse::GetInstance(), (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
    Tick();
  }
  void Drag(bool velocity, int t, int part, int32_t value) {
    CZoneSlopeReport report{part, value};
    page->OnControlTextEntered(page->GetBar(velocity, t), &report);
    Tick();
  }

};

// Each timbre header holds the timbre's indicator, which fills the header's width with its number
// in the middle: its margins left and right differ by a pixel at most, and it stands within the
// header's height.
TEST_P(KeyVelZonePage, EachTimbreNumberStandsInTheMiddleOfItsHeader) {
  const std::vector<CMMPCtrlFlash*>& indicators = page->GetIndicators();
  ASSERT_EQ(indicators.size(), 16u);
  for (int t = 0; t < 16; ++t) {
    SCOPED_TRACE(t);
    const XEControlContainer* header = nullptr;
    for (const XEControlContainer* c : page->GetContainers()) {
      const std::vector<CGsvControl*>& controls = c->GetControls();
      if (std::find(controls.begin(), controls.end(), indicators[static_cast<size_t>(t)]) != controls.end()) header = c;
    }
    ASSERT_NE(header, nullptr);
    const CGsvRect box = header->rect, number = indicators[static_cast<size_t>(t)]->GetRect();
    EXPECT_EQ(box.left, 88 + 45 * t);
    const int left = number.left - box.left, right = box.right - number.right;
    EXPECT_GE(left, 0);
    EXPECT_GE(right, 0);
    EXPECT_LE(std::abs(left - right), 1) << left << " left, " << right << " right";
    EXPECT_GE(number.top, box.top);
    EXPECT_LE(number.bottom, box.bottom);
  }
}

// Edits of timbre n's fields reach timbre n alone, once each, and its bar follows.
TEST_P(KeyVelZonePage, ZoneEditsReachTimbreNAndItsBar) {
  for (int n : {0, 7, 15}) {
    SCOPED_TRACE(n);
    SetKeyZone(n, 100, 0, 0, 20);
    const int32_t beside = Value(Id(n == 15 ? 14 : n + 1, 0x26));
    CGsvControl* bottom = page->FindControl(Id(n, 0x26), 0);
    ASSERT_NE(bottom, nullptr);
    sim.ClearTranscript();
    page->OnControlTextEntered(bottom, "36");
    Tick();
    EXPECT_EQ(Value(Id(n, 0x26)), 36);
    EXPECT_EQ(Value(Id(n == 15 ? 14 : n + 1, 0x26)), beside);
    EXPECT_TRUE(synthtest::Eventually([this] { return !SysExSent().empty(); }));
    EXPECT_EQ(SysExSent().size(), 1u);
    Q87ZoneSlopeBar* bar = page->GetBar(false, n);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetZoneBottom(), 36);
    EXPECT_EQ(bar->GetZoneTop(), 100);

    // The top slope list: index 8 is 12 keys, the bar's slope ends there.
    CGsvControl* slope = page->FindControl(Id(n, 0x24), 0);
    ASSERT_NE(slope, nullptr);
    page->OnControlValueChanged(slope, 8);
    Tick();
    EXPECT_EQ(Value(Id(n, 0x24)), 8);
    EXPECT_EQ(bar->GetSlopeTop(), 88);
  }
  // The velocity bars start at 1, the key bars at 0.
  EXPECT_EQ(page->GetBar(false, 3)->GetMin(), 0);
  EXPECT_EQ(page->GetBar(true, 3)->GetMin(), 1);
  EXPECT_EQ(page->GetBar(true, 16), nullptr);
}

// Handles dragged past each other stop at the other end with the slopes between them.
TEST_P(KeyVelZonePage, DraggedHandlesKeepTheirOrder) {
  SetKeyZone(3, 60, 8, 5, 10);  // slopes 12 and 6 keys
  Drag(false, 3, 0, 50);        // the bottom up to 50: held at 60 - 12 - 6
  EXPECT_EQ(Value(Id(3, 0x26)), 42);
  Drag(false, 3, 1, 20);  // the top down past the bottom
  EXPECT_EQ(Value(Id(3, 0x23)), 60);
  EXPECT_GE(Value(Id(3, 0x23)), Value(Id(3, 0x26)));

  SetKeyZone(4, 64, 0, 0, 40);
  Drag(false, 4, 3, 50);  // the top slope's end to key 50: 12 keys is nearest 14
  EXPECT_EQ(Value(Id(4, 0x24)), 8);
  // The slope list asks 72 keys of a 24-key zone: the widest that fits, 24 keys.
  page->OnControlValueChanged(page->FindControl(Id(4, 0x24), 0), 15);
  Tick();
  EXPECT_EQ(Value(Id(4, 0x24)), 10);
  // A part the bar does not have, or a bar id past the sixteenth, writes nothing.
  sim.ClearTranscript();
  Drag(false, 4, 7, 0);
  Drag(false, 4, -1, 0);
  EXPECT_TRUE(SysExSent().empty());
}

// A note-on fills the field being edited with the note's name; nothing is written until the
// field is committed; a velocity of 0 fills nothing.
TEST_P(KeyVelZonePage, ANotePlayedFillsTheFieldBeingEdited) {
  SetKeyZone(3, 127, 0, 0, 0);
  auto* field = dynamic_cast<CGsvCtrlCharEditText*>(page->FindControl(Id(3, 0x26), 0));
  ASSERT_NE(field, nullptr);
  ASSERT_FALSE(field->IsEditing());
  const std::string before = std::string(field->GetData());
  page->ReceiveMIDI(0x90, 60, 100);  // no field is being edited
  EXPECT_EQ(std::string(field->GetData()), before);

  const CGsvRect r = field->GetRect();
  field->OnLButtonDblClk(CGsvMouse::GetInstance(), (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
  ASSERT_TRUE(field->IsEditing());
  sim.ClearTranscript();
  const uint8_t silent[] = {0x90, 60, 0};
  page->OnMIDIMessage(&Model(), silent, 3);
  EXPECT_EQ(std::string(field->GetData()), before);
  const uint8_t c4[] = {0x90, 60, 100};
  page->OnMIDIMessage(&Model(), c4, 3);
  EXPECT_NE(std::string(field->GetData()), before);
  EXPECT_EQ(Value(Id(3, 0x26)), 0);
  Tick();
  EXPECT_TRUE(SysExSent().empty());
  // Committed, the name is the key.
  field->CommitEdit();
  Tick();
  EXPECT_EQ(Value(Id(3, 0x26)), 60);
}

// A slope list's popup offers only the slopes its zone has room for, as the zone changes; an
// item offered is written as chosen.
TEST_P(KeyVelZonePage, ASlopeListOffersOnlyTheSlopesTheZoneHasRoomFor) {
  const auto offered = [](const XEDropdownList& list) {
    int last = -1;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      if (!list.IsItemEnabled(i)) continue;
      if (last != i - 1) return -2;  // a gap: not the slopes up to a width
      last = i;
    }
    return last;
  };
  for (const int32_t first : {0x23, 0x27}) {
    SCOPED_TRACE(first == 0x23 ? "key" : "velocity");
    const int t = 5;
    auto* top = dynamic_cast<XEDropdownList*>(page->FindControl(Id(t, first + 1), 0));
    auto* bottom = dynamic_cast<XEDropdownList*>(page->FindControl(Id(t, first + 2), 0));
    ASSERT_TRUE(top && bottom);
    ASSERT_EQ(top->GetItemCount(), 16);
    // A zone of one key or velocity: only no slope.
    SetZone(t, first, first == 0x23 ? 0 : 1, 127, 0, 0, 127);
    EXPECT_EQ(offered(*top), 0);
    EXPECT_EQ(offered(*bottom), 0);
    sim.ClearTranscript();
    {
      gsv::PopupMenuScript popups;
      popups.Choose(4);
      Press(*top);
      ASSERT_EQ(popups.calls().size(), 1u);
    }
    EXPECT_EQ(Value(Id(t, first + 1)), 0);
    EXPECT_EQ(top->GetValue(), 0);
    EXPECT_TRUE(SysExSent().empty());
    // Widened to 24 keys (3 velocity steps of 8): up to that width.
    SetZone(t, first, first == 0x23 ? 0 : 1, 64, 0, 0, 40);
    const int widest = first == 0x23 ? 10 : 3;
    EXPECT_EQ(offered(*top), widest);
    EXPECT_EQ(offered(*bottom), widest);
    // A choice from the popup is written as chosen and narrows the other slope's offer.
    {
      gsv::PopupMenuScript popups;
      popups.Choose(2);
      Press(*bottom);
    }
    EXPECT_EQ(Value(Id(t, first + 2)), 2);
    EXPECT_EQ(bottom->GetValue(), 2);
    EXPECT_EQ(offered(*top), first == 0x23 ? 9 : 1);  // 22 keys, 8 velocities left
    EXPECT_EQ(offered(*bottom), widest);
    // Another timbre's lists keep their own zone's offer.
    SetZone(t + 1, first, first == 0x23 ? 0 : 1, 127, 0, 0, first == 0x23 ? 0 : 1);
    EXPECT_EQ(offered(*top), first == 0x23 ? 9 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, KeyVelZonePage, ::testing::Values(Case{0, 0, 0x0900}, Case{4, 1, 0x0800}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

}  // namespace
