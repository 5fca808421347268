// Edits on the play page's sub-pages through the view, as a user makes them: one gesture on each
// kind of control reaches the instrument as exactly one message with the control's id and the
// new value, and changes nothing in the image beyond the parameter's own bytes; a value the
// instrument reports shows on the page after the next tick.
#include <gtest/gtest.h>
#include <X11/X.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "controls/XEDropdownList.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "link/SysExMessages.h"
#include "tests/pages/ProgPlayFixture.h"
#include "toolkit/GsvPopupMenu.h"

namespace {

using pagetest::ProgPlayPage;
using synthtest::Bytes;

enum class Gesture { kClick, kDragUp, kBarPress, kTypeNumber, kChooseNext };
enum class Wire { kProgramParameter, kController, kGlobalArray };

struct EditCase {
  const char* what;
  int tab;
  int32_t id;
  Gesture gesture;
  Wire wire;
  int32_t parameter;  // the controller number, or the global-array parameter
  int32_t reported;   // a value the instrument reports afterwards
};

const EditCase kEdits[] = {
    {"mixer: OSC1 mute (push)", 0, 0x010E, Gesture::kClick, Wire::kProgramParameter, 0x010E, 0},
    {"mixer: arp sort (checkbox)", 0, 0x0706, Gesture::kClick, Wire::kProgramParameter, 0x0706, 0},
    {"mixer: OSC1 level (knob)", 0, 0x010C, Gesture::kDragUp, Wire::kProgramParameter, 0x010C, 33},
    {"mixer: cutoff (value bar)", 0, 0x1502, Gesture::kBarPress, Wire::kProgramParameter, 0x1502, 5},
    {"mixer: arp octave (dropdown)", 0, 0x0702, Gesture::kChooseNext, Wire::kProgramParameter, 0x0702, 2},
    {"automation: line level (typed)", 1, 0x1300, Gesture::kTypeNumber, Wire::kProgramParameter, 0x1300, 21},
    {"automation: mic send 1 (value bar)", 1, 0x1401, Gesture::kBarPress, Wire::kProgramParameter, 0x1401, 99},
    {"automation: SW1 mode (dropdown)", 1, 0x010A, Gesture::kChooseNext, Wire::kProgramParameter, 0x010A, 0},
    {"automation: cutoff (automation knob)", 1, 0x8000, Gesture::kDragUp, Wire::kController, 74, 17},
    {"system: tone (checkbox)", 2, static_cast<int32_t>(0xB0000000u), Gesture::kClick, Wire::kGlobalArray, 0, 0},
    {"system: insert FX (knob)", 2, static_cast<int32_t>(0xB0000003u), Gesture::kDragUp, Wire::kGlobalArray, 3, 40},
};

// The program's byte that chooses its own audio input settings (0) or the global ones (1): the
// automation page's input controls are live only with the program's own.
constexpr size_t kAudioInputSourceByte = 619;

class ProgPlayEdits : public ProgPlayPage {
 protected:
  void SetUp() override {
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      for (size_t b = 0; b < plimb2sim::SimMemory::kProgramBanks; ++b)
        for (size_t n = 0; n < plimb2sim::SimMemory::kSounds; ++n) m.Program(b, n)[kAudioInputSourceByte] = 0;
      m.currentProgram[kAudioInputSourceByte] = 0;
    });
    ProgPlayPage::SetUp();
  }
  // A control's point in the view, from a point in its layer.
  CGsvPoint ViewPoint(CGsvWindowLayer* layer, int x, int y) {
    CGsvPoint p{x, y};
    EXPECT_TRUE(layer->ClientToScreen(p));
    EXPECT_TRUE(view.ScreenToView(p));
    return p;
  }
  CGsvPoint Centre(CGsvWindowLayer* layer, CGsvControl* control) {
    const CGsvRect& r = control->GetRect();
    return ViewPoint(layer, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Click(CGsvPoint p) {
    view.Press(CGsvHeadlessView::kLeftButton, p.x, p.y);
    view.Release(CGsvHeadlessView::kLeftButton, p.x, p.y);
  }
  // A point of a value bar's own part, in its layer: three quarters along the bar, or the middle
  // of the number box.
  static bool FindPart(CXBCtrlHorizontalValueBar* bar, bool number, int* x, int* y) {
    const CValueBarParams& q = bar->GetParams();
    const CGsvRect& r = bar->GetRect();
    const int localX = number ? q.numberX + q.digitCount * q.cellWidth / 2 : q.barX + q.barWidth * 3 / 4;
    const int localY = number ? q.numberY + q.cellHeight / 2 : q.barY + q.barHeight / 2;
    if (number ? !bar->InNumber(localX, localY) : !bar->InBar(localX, localY)) return false;
    *x = r.left + localX;
    *y = r.top + localY;
    return true;
  }
  // Makes the gesture; the value the edit should leave in the section.
  int32_t Perform(const EditCase& c, CTabPageLayer* page, CGsvControl* control, Q52730::ISection* section) {
    const int32_t before = section->GetValue(c.id);
    switch (c.gesture) {
      case Gesture::kClick:
        Click(Centre(page, control));
        return before ? 0 : 1;
      case Gesture::kDragUp: {
      const CGsvPoint p = Centre(page, control);
        view.Press(CGsvHeadlessView::kLeftButton, p.x, p.y);
        view.Move(p.x, p.y - 12, Button1Mask);
        view.Release(CGsvHeadlessView::kLeftButton, p.x, p.y - 12);
        return -1;  // more than before: checked by the caller
      }
      case Gesture::kBarPress: {
        auto* bar = dynamic_cast<CXBCtrlHorizontalValueBar*>(control);
        int x = 0, y = 0;
        if (!bar || !FindPart(bar, false, &x, &y)) {
          ADD_FAILURE() << "no bar";
          return before;
        }
        const int32_t wanted = bar->BarValueAt(x - bar->GetRect().left);
        Click(ViewPoint(page, x, y));
        return wanted;
      }
      case Gesture::kTypeNumber: {
        auto* bar = dynamic_cast<CXBCtrlHorizontalValueBar*>(control);
        int x = 0, y = 0;
        if (!bar || !FindPart(bar, true, &x, &y)) {
          ADD_FAILURE() << "no number box";
          return before;
        }
        const CGsvPoint p = ViewPoint(page, x, y);
        Click(p);
        Click(p);  // at the same time on the manual clock: a double click opens the entry
        EXPECT_TRUE(bar->IsEditing());
        const int32_t wanted = before == 77 ? 76 : 77;
        for (char ch : std::to_string(wanted)) view.Key(static_cast<unsigned long>(ch));
        view.Key(XK_Return);
        return wanted;
      }
      case Gesture::kChooseNext:
        break;  // made by the test itself, with its menu script
    }
    return before;
  }
  // A value's text as a control shows it: the short form, before its '\0'.
  static std::string Shown(Q52730::ISection* section, int32_t id) { return section->GetValueText(id).c_str(); }
  static std::string DropdownText(CGsvControl* control) {
    auto* dropdown = dynamic_cast<XEDropdownList*>(control);
    return dropdown ? dropdown->ShownText() : "(not a dropdown)";
  }
  Bytes Expected(const EditCase& c, int32_t value) {
    switch (c.wire) {
      case Wire::kProgramParameter:
        return sysex::BuildParameterChange(0, 2, static_cast<uint16_t>(c.id), static_cast<uint32_t>(value));
      case Wire::kController:
        return {0xB0, static_cast<uint8_t>(c.parameter), static_cast<uint8_t>(value)};
      case Wire::kGlobalArray:
        return sysex::BuildGlobalArrayParameter(0, static_cast<uint16_t>(c.parameter), static_cast<uint32_t>(value));
    }
    return {};
  }
  std::vector<uint8_t> Block(Q52730::ISection* section) {
    std::vector<uint8_t> out(static_cast<size_t>(section->GetDataSize()));
    section->ReadData(out.data(), 0, section->GetDataSize());
    return out;
  }
};

TEST_F(ProgPlayEdits, EachKindOfControlSendsOneMessageAndShowsWhatTheInstrumentReports) {
  for (const EditCase& c : kEdits) {
    SCOPED_TRACE(c.what);
    ShowTab(c.tab);
    CTabPageLayer* page = Sub(c.tab);
    ASSERT_NE(page, nullptr);
    CGsvControl* control = page->FindControl(c.id, 0);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->IsVisible() && control->IsEnabled());
    Q52730::ISection* section = page->FindControlBinding(control).section;
    ASSERT_NE(section, nullptr);
    CParamRow row;
    ASSERT_TRUE(section->GetParamInfo(c.id, row));
    const int32_t before = section->GetValue(c.id);
    const std::vector<uint8_t> blockBefore = Block(section);
    sim.ClearTranscript();

    gsv::PopupMenuScript script;
    int32_t wanted = -1;
    if (c.gesture == Gesture::kChooseNext) {
      const CGsvPoint p = Centre(page, control);
      script.Dismiss();
      Click(p);
      ASSERT_EQ(script.calls().size(), 1u);
      const std::vector<std::string> items = script.calls()[0].items;
      ASSERT_GE(items.size(), 2u);
      size_t shown = 0;
      while (shown < items.size() && items[shown] != Shown(section, c.id)) ++shown;
      ASSERT_LT(shown, items.size()) << Shown(section, c.id);
      const size_t next = (shown + 1) % items.size();
      Tick();
      EXPECT_TRUE(synthtest::FromEditor(sim).empty());  // a dismissed menu changes nothing
      script.Choose(static_cast<int>(next));
      Click(p);
      Tick();
      EXPECT_EQ(Shown(section, c.id), items[next]);
      wanted = section->GetValue(c.id);
      EXPECT_NE(wanted, before);
    } else {
      wanted = Perform(c, page, control, section);
      Tick();
      if (c.gesture == Gesture::kDragUp) {
        EXPECT_GT(section->GetValue(c.id), before);
        wanted = section->GetValue(c.id);
      }
      EXPECT_EQ(section->GetValue(c.id), wanted);
      EXPECT_NE(wanted, before);
    }

    EXPECT_TRUE(synthtest::Eventually([this] { return !synthtest::FromEditor(sim).empty(); }));
    loop.RunUntilIdle();
    const std::vector<Bytes> sent = synthtest::FromEditor(sim);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Expected(c, wanted));
    // Only the parameter's own bytes changed.
    const std::vector<uint8_t> blockAfter = Block(section);
    ASSERT_EQ(blockAfter.size(), blockBefore.size());
    for (size_t i = 0; i < blockAfter.size(); ++i) {
      if (blockAfter[i] == blockBefore[i]) continue;
      EXPECT_TRUE(static_cast<int32_t>(i) >= row.offset && static_cast<int32_t>(i) <= row.offset + row.lastBit / 8)
          << "byte " << i << " of the field at " << row.offset;
    }
    if (c.gesture == Gesture::kChooseNext) {
      EXPECT_EQ(DropdownText(control), Shown(section, c.id));
    } else {
      EXPECT_EQ(control->GetValue(), wanted);
    }

    // The instrument's own change shows after the next tick.
    sim.SendMessage(Expected(c, c.reported));
    EXPECT_TRUE(synthtest::Eventually([&] {
      loop.RunUntilIdle();
      return section->GetValue(c.id) == c.reported;
    }));
    Tick();
    if (c.gesture == Gesture::kChooseNext) {
      EXPECT_EQ(DropdownText(control), Shown(section, c.id));
    } else {
      EXPECT_EQ(control->GetValue(), c.reported);
    }
  }
}

}  // namespace
