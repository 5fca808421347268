// The walk in depth, headless: the editor over the simulated instrument, every mode's strip as
// the root layer built it, every tab and sub-tab, and on each page every sound or parameter
// selector and every dialog of its page menu, opened, used once (a press in its list) and
// closed. What is walked comes from what the editor built, not from a list kept here, so pages
// added later are walked too. A shot of each step goes to the page-shot folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XESoundSelector.h"
#include "editor/CTabPageLayer.h"
#include "editor/PageMaker.h"
#include "editor/PageMenuCommands.h"
#include "link/SysExMessages.h"
#include "pages/global_browsers/GlobalDrumKitLayer.h"
#include "tests/host/HeaderStrips.h"
#include "tests/host/HostWalkFixture.h"
#include "tests/host/HostWalkShowSends.h"
#include "tests/toolkit/TextInk.h"
#include "toolkit/GsvList.h"
#include "toolkit/GsvMessageBox.h"

namespace {

using hostwalk::WalkStep;

class HostWalkPages : public hostwalk::WalkOnSimulator {
 protected:
  // A press in the middle of the first list the modal page shows: a selector's item chosen.
  void UseModal(CTabPageLayer* page) {
    for (int i = 0; i < page->GetControlCount(); ++i) {
      CGsvControl* c = page->GetControl(i);
      if (!c->IsVisible() || !dynamic_cast<CGsvCtrlList*>(c)) continue;
      const CGsvRect& r = c->GetRect();
      const int x = page->GetRect().left + r.left + r.Width() / 2, y = page->GetRect().top + r.top + 8;
      view.Press(CGsvHeadlessView::kLeftButton, x, y);
      view.Release(CGsvHeadlessView::kLeftButton, x, y);
      Settle();
      return;
    }
  }
  // The modal page that opened, its shot, one use, and its closing.
  void WalkModal(const std::string& name) {
    CTabPageLayer* page = ModalPage();
    ASSERT_NE(page, nullptr) << name << " opened nothing";
    Shot(*page, name);
    UseModal(page);
    if (ModalPage()) root->CloseModal();
    Settle();
    EXPECT_EQ(ModalPage(), nullptr) << name << " stays open";
  }
  // Each selector of a shown page once per kind and section.
  void WalkSelectors(CTabPageLayer* page, const std::string& prefix) {
    std::set<std::pair<int, int32_t>> seen;
    for (int i = 0; i < page->GetControlCount(); ++i) {
      auto* selector = dynamic_cast<XESoundSelector*>(page->GetControl(i));
      if (!selector || !selector->IsVisible() || !selector->IsEnabled()) continue;
      const XESynthLayer::Binding binding = page->FindControlBinding(selector);
      if (!binding.section) continue;
      const int kind = CTabPageLayer::BrowserKindOf(selector->GetSelectorKind());
      if (!seen.insert({kind, page->GetSectionType()}).second) continue;
      SCOPED_TRACE(prefix + " selector kind " + std::to_string(kind));
      Press(*page, *selector);
      WalkModal(prefix + "-sel-" + std::to_string(kind));
    }
  }
  // Each dialog of the page menu (the write, rename and utility dialogs) once per mode.
  void WalkPageMenu(CTabPageLayer* page, const std::string& mode, const std::string& prefix) {
    auto* edit = dynamic_cast<EditTabPageLayerBase*>(page);
    if (!edit) return;
    std::vector<const CPageMenuCommand*> entries;
    edit->GetPageMenuEntries(&entries);
    for (const CPageMenuCommand* entry : entries) {
      if (!entry || !hostwalk::OpensDialog(entry->id, ThePageMaker().UtilityDialog(entry->id, &Model()) != nullptr))
        continue;
      if (!menuSeen.insert(mode + "/" + std::to_string(entry->id)).second) continue;
      SCOPED_TRACE(prefix + " menu " + entry->label);
      gsv::MessageBoxScript boxes;  // a refusal box (preset data) is answered, not waited for
      root->RunPageMenuCommand(entry->id, entry->label);
      Settle();
      if (!boxes.calls().empty() && !ModalPage()) continue;
      WalkModal(prefix + "-menu-" + std::to_string(entry->id));
    }
  }

  std::set<std::string> menuSeen;
};

// The controls a user edits on a page (shown, enabled and bound) that do not lie wholly on it:
// no press reaches what is off the page, and what is cut by its edge is drawn cut.
std::vector<std::string> ControlsOffThePage(CTabPageLayer& page) {
  std::vector<std::string> out;
  const int w = page.GetRect().Width(), h = page.GetRect().Height();
  for (int i = 0; i < page.GetControlCount(); ++i) {
    CGsvControl* c = page.GetControl(i);
    if (!c->IsVisible() || !c->IsEnabled() || !page.FindControlBinding(c).section) continue;
    const CGsvRect& r = c->GetRect();
    if (r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h) continue;
    out.push_back(std::to_string(c->GetId()) + " at " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
                  std::to_string(r.right) + "," + std::to_string(r.bottom));
  }
  return out;
}

// The sound and parameter selectors of a page whose drawn text is wider than the room the
// selector draws it in.
std::vector<std::string> SelectorsCuttingTheirText(CTabPageLayer& page) {
  std::vector<std::string> out;
  for (int i = 0; i < page.GetControlCount(); ++i) {
    const auto* selector = dynamic_cast<const XESoundSelector*>(page.GetControl(i));
    if (!selector || !selector->IsVisible() || !selector->GetFont()) continue;
    std::string text = selector->DrawnText();
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());  // a selector skips column marks
    text.erase(text.find_last_not_of(' ') + 1);                            // spaces ink nothing
    const int ink = texttest::InkWidth(selector->GetFont(), text);
    const CGsvRect& r = selector->GetRect();
    if (ink > r.Width() - 2 * selector->GetTextInset())
      out.push_back(std::to_string(selector->GetId()) + " at " + std::to_string(r.left) + "," + std::to_string(r.top) +
                    " " + std::to_string(r.Width()) + " wide: '" + text + "' inks " + std::to_string(ink));
  }
  return out;
}

// Parameter changes the editor sent that repeat the one before, byte for byte.
std::vector<synthtest::Bytes> RepeatedEdits(const std::vector<synthtest::Bytes>& sent) {
  std::vector<synthtest::Bytes> out;
  const synthtest::Bytes* last = nullptr;
  for (const synthtest::Bytes& m : sent) {
    if (m.size() <= sysex::kHeaderLength || m[0] != sysex::kStart) continue;
    const uint8_t fn = m[sysex::kHeaderLength - 1];
    if (fn != static_cast<uint8_t>(sysex::Fn::kParameterChange) &&
        fn != static_cast<uint8_t>(sysex::Fn::kGlobalArrayParameter))
      continue;
    if (last && *last == m) out.push_back(m);
    last = &m;
  }
  return out;
}

// The edits among sent: parameter changes (41h, 4Fh, drum kit 53h, arpeggio pattern 54h),
// program changes and bank selects.
std::vector<synthtest::Bytes> Edits(const std::vector<synthtest::Bytes>& sent) {
  std::vector<synthtest::Bytes> out;
  for (const synthtest::Bytes& m : sent) {
    if (m.empty()) continue;
    if (m[0] == sysex::kStart) {
      if (m.size() <= sysex::kHeaderLength) continue;
      const uint8_t fn = m[sysex::kHeaderLength - 1];
      if (fn == static_cast<uint8_t>(sysex::Fn::kParameterChange) ||
          fn == static_cast<uint8_t>(sysex::Fn::kGlobalArrayParameter) ||
          fn == static_cast<uint8_t>(sysex::Fn::kDrumKitParameter) ||
          fn == static_cast<uint8_t>(sysex::Fn::kArpPatternParameter))
        out.push_back(m);
      continue;
    }
    const uint8_t status = m[0] & 0xF0;
    if (status == 0xC0 || (status == 0xB0 && m.size() >= 2 && (m[1] == 0 || m[1] == 32))) out.push_back(m);
  }
  return out;
}

std::string Hex(const synthtest::Bytes& m) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : m) out += std::string(out.empty() ? "" : " ") + digits[b >> 4] + digits[b & 15];
  return out;
}

std::string Decimal(const std::vector<synthtest::Bytes>& messages) {
  std::string out;
  for (const synthtest::Bytes& m : messages) {
    for (uint8_t b : m) out += " " + std::to_string(b);
    out += " |";
  }
  return out;
}

TEST(HostWalkEdits, ARepeatedParameterChangeIsFoundAndOthersAreNot) {
  const synthtest::Bytes a = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x41, 0x01, 0xF7};
  const synthtest::Bytes b = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x41, 0x02, 0xF7};
  const synthtest::Bytes request = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x12, 0xF7};
  EXPECT_TRUE(RepeatedEdits({a, b, a, request, request}).empty());
  EXPECT_EQ(RepeatedEdits({a, a, b}), std::vector<synthtest::Bytes>{a});
  const synthtest::Bytes mode = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x4E, 0x02, 0xF7};
  const synthtest::Bytes kit = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x53, 0x00, 0x01, 0xF7};
  const synthtest::Bytes program = {0xC0, 0x05}, volume = {0xB0, 0x07, 0x40}, bank = {0xB0, 0x20, 0x01};
  EXPECT_EQ(Edits({mode, request, a, kit, volume, program, bank}), (std::vector<synthtest::Bytes>{a, kit, program, bank}));
}

// Showing the drum kit page may send its key selection, and nothing else; no other page may
// send anything.
TEST(HostWalkEdits, OnlyTheDrumKitPagesKeySelectionIsAllowedOnShow) {
  GlobalDrumKitLayer drumKits(nullptr);
  CTabPageLayer other(nullptr, std::string());
  const hostwalk::ShowSend* entry = hostwalk::ShowSendOf(&drumKits);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(hostwalk::ShowSendOf(&other), nullptr);
  const struct {
    synthtest::Bytes message;
    bool allowed;
  } cases[] = {
      {sysex::BuildDrumKitParameter(0, 0, 0, 0x01, 0), true},
      {sysex::BuildDrumKitParameter(0, 40, 45, 0x01, 40), true},
      {sysex::BuildDrumKitParameter(0, 40, 3, 0x01, 41), false},  // not the key's own selection
      {sysex::BuildDrumKitParameter(0, 40, 3, 0x03, 40), false},  // an edit of the key
      {sysex::BuildDrumKitParameter(0, 0x3C, 0, 0x00, 0x7F), false},
      {{0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x41, 0x01, 0xF7}, false},
      {{0xC0, 0x01}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostwalk::AllowedOnShow(entry, c.message), c.allowed) << Decimal({c.message});
    EXPECT_FALSE(hostwalk::AllowedOnShow(nullptr, c.message));
    EXPECT_EQ(hostwalk::BytesOfHex(" " + Hex(c.message) + " "), c.message);
  }
}

// The rules on code-built title strips, on a strip over two boxes with its title.
TEST(HostWalkStrips, AStripEndsWithItsBoxesAndHoldsItsWholeTitle) {
  const auto rect = [](int l, int t, int r, int b) { return CGsvRect{l, t, r, b}; };
  const hostwalk::StripItem left{rect(9, 5, 399, 24), false}, right{rect(402, 5, 792, 24), false};
  const auto strip = [](CGsvRect r) { return hostwalk::StripItem{r, true}; };
  const hostwalk::StripTitle title{rect(14, 10, 114, 23), 60, "Pitch EG"};
  const struct {
    const char* what;
    std::vector<hostwalk::StripItem> items;
    std::vector<hostwalk::StripTitle> titles;
    size_t faults;
  } cases[] = {
      {"over its box", {strip(rect(9, 5, 399, 24)), {rect(9, 24, 399, 200), false}}, {title}, 0},
      {"over two boxes", {strip(rect(9, 5, 792, 24)), {rect(9, 24, 399, 200), false}, {rect(402, 26, 792, 200), false}}, {}, 0},
      {"stacked over a strip", {strip(rect(9, 5, 399, 24)), strip(rect(9, 24, 399, 40)), {rect(9, 40, 399, 200), false}}, {}, 0},
      {"at the image's width", {strip(rect(9, 5, 809, 24)), {rect(9, 24, 399, 200), false}}, {}, 1},
      {"over nothing", {strip(rect(9, 5, 399, 24)), left, right}, {}, 1},
      {"under a later strip", {strip(rect(9, 5, 399, 24)), strip(rect(300, 5, 500, 24)), {rect(9, 24, 500, 200), false}}, {}, 1},
      {"a title wider than its label", {strip(rect(9, 5, 399, 24)), {rect(9, 24, 399, 200), false}},
       {{rect(14, 10, 54, 23), 60, "Pitch EG"}}, 1},
      {"a title past the strip", {strip(rect(9, 5, 60, 24)), {rect(9, 24, 60, 200), false}}, {title}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hostwalk::HeaderStripFaults(c.items, c.titles).size(), c.faults) << c.what;
}

TEST_F(HostWalkPages, EveryModeTabSubTabSelectorAndDialogOpensIsDrawnAndCloses) {
  const std::vector<WalkStep> plan = hostwalk::MakePlan(*root);
  ASSERT_FALSE(plan.empty());
  std::set<int> modesShown;
  std::set<const hostwalk::ShowSend*> showSendsDue, showSendsSeen;
  int strips = 0;  // title strips built by the pages' code
  for (const WalkStep& step : plan) {
    SCOPED_TRACE(step.name);
    sim.ClearTranscript();
    if (step.x >= 0) {
      view.Press(CGsvHeadlessView::kLeftButton, step.x, step.y);
      view.Release(CGsvHeadlessView::kLeftButton, step.x, step.y);
    } else {
      hostwalk::Apply(*root, step);
    }
    Settle();
    // A mode, tab or sub-tab shown edits nothing: the mode change and requests only, and what
    // the page in view sends by design on its show.
    std::vector<synthtest::Bytes> shownEdits;
    for (const synthtest::Bytes& m : Edits(synthtest::FromEditor(sim)))
      if (hostwalk::AllowedOnShow(step.showSend, m))
        showSendsSeen.insert(step.showSend);
      else
        shownEdits.push_back(m);
    if (step.showSend) showSendsDue.insert(step.showSend);
    EXPECT_TRUE(shownEdits.empty()) << "showing it sent an edit:" << Decimal(shownEdits);
    if (step.tab < 0) {
      CTabControl* strip = root->GetMainTab(step.mode);
      ASSERT_NE(strip, nullptr);
      EXPECT_TRUE(strip->IsVisible()) << "the mode switch did not show its strip";
      continue;
    }
    CTabPageLayer* page = hostwalk::PageOf(*root, step);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsVisible());
    modesShown.insert(step.mode);
    Shot(*page, step.name);
    for (const std::string& fault : hostwalk::HeaderStripFaults(*page, &strips)) ADD_FAILURE() << fault;
    for (const std::string& cut : SelectorsCuttingTheirText(*page)) ADD_FAILURE() << "selector " << cut;
    for (const std::string& off : ControlsOffThePage(*page))
      ADD_FAILURE() << "control " << off << " on a page of " << page->GetRect().Width() << " x "
                    << page->GetRect().Height();
    // A page with a lower strip holds controls of its own beside the sub-pages', which are walked
    // on the sub-pages' steps.
    // A page's uses are checked alone: the walk itself may pick the same value again on
    // another page that shows the same parameter.
    sim.ClearTranscript();
    WalkSelectors(page, step.name);
    if (step.sub < 0) WalkPageMenu(page, hostwalk::ModeName(step.mode), step.name);
    const std::vector<synthtest::Bytes> repeated = RepeatedEdits(synthtest::FromEditor(sim));
    EXPECT_TRUE(repeated.empty()) << "an edit was sent twice:" << Decimal(repeated);
  }
  EXPECT_EQ(modesShown.size(), 5u) << "a mode's strip is missing";
  EXPECT_GT(strips, 0) << "no page showed a title strip its code built";
  RecordProperty("code-built strips", strips);
  for (const hostwalk::ShowSend* due : showSendsDue)
    EXPECT_TRUE(showSendsSeen.count(due)) << due->page << " sent nothing when shown; it " << due->why;
  std::string list;
  for (const std::string& s : shots) list += s + " ";
  RecordProperty("shots", list);
}

}  // namespace
