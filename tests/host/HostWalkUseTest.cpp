// The walk's uses, headless over the simulated instrument: on the pages the root layer built,
// each kind of selector chosen and confirmed with its OK, each page-menu dialog's action done
// once, the file panels saved and loaded back, the transfer commands run, and each kind of
// drop-down of each page set to another item. Every use is made as a user makes it (presses
// and keys through the view, scripted panels, boxes and popups), and each must reach the
// instrument once: what the model's memory changed the simulator's memory holds too, and no
// edit message is sent twice.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/CMMPCtrlList.h"
#include "controls/XEDropdownList.h"
#include "controls/XESoundSelector.h"
#include "dialogs/UtilityDialogBase.h"
#include "editor/PageMaker.h"
#include "editor/PageMenuCommands.h"
#include "link/SysExMessages.h"
#include "model/ImageLayout.h"
#include "pages/program_combination/ProgBasicLayer.h"
#include "pages/program_combination/ProgPitchLayer.h"
#include "pages/global_browsers/BlueBrowserBase.h"
#include "pages/global_browsers/RenameBrowser.h"
#include "pages/global_browsers/SampleEffectSelectors.h"
#include "pages/global_browsers/ValueListSelector.h"
#include "pages/global_browsers/WriteBrowser.h"
#include "tests/host/HostWalkFixture.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvFilePanel.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvSwitches.h"

namespace {

namespace fs = std::filesystem;
using hostwalk::WalkStep;
using synthtest::Bytes;

// Edits as the instrument hears them: parameter changes (SysEx 41h, 4Fh, drum kit 53h, arpeggio
// pattern 54h), program changes and bank selects.
bool IsEdit(const Bytes& m) {
  if (m.empty()) return false;
  if (m[0] == sysex::kStart) {
    if (m.size() <= sysex::kHeaderLength) return false;
    const uint8_t fn = m[sysex::kHeaderLength - 1];
    return fn == static_cast<uint8_t>(sysex::Fn::kParameterChange) ||
           fn == static_cast<uint8_t>(sysex::Fn::kGlobalArrayParameter) ||
           fn == static_cast<uint8_t>(sysex::Fn::kDrumKitParameter) ||
           fn == static_cast<uint8_t>(sysex::Fn::kArpPatternParameter);
  }
  const uint8_t status = m[0] & 0xF0;
  return status == 0xC0 || (status == 0xB0 && m.size() >= 2 && (m[1] == 0 || m[1] == 32));
}

// The edits among sent that were sent more than once.
std::vector<Bytes> SentTwice(const std::vector<Bytes>& sent) {
  std::map<Bytes, int> count;
  std::vector<Bytes> out;
  for (const Bytes& m : sent)
    if (IsEdit(m) && ++count[m] == 2) out.push_back(m);
  return out;
}

size_t EditCount(const std::vector<Bytes>& sent) {
  return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), IsEdit));
}

// The offsets where the model's memory changed from before to after but the simulator's does not
// hold the model's byte. The global block is left out: its settings go to the instrument with the
// global data's transmission, not one by one.
std::vector<size_t> NotOnTheInstrument(const Bytes& before, const Bytes& after, const Bytes& instrument) {
  std::vector<size_t> out;
  for (size_t i = Q52730::image::kGlobalSize; i < after.size() && i < before.size() && i < instrument.size(); ++i)
    if (after[i] != before[i] && instrument[i] != after[i]) out.push_back(i);
  return out;
}

size_t ChangedBytes(const Bytes& a, const Bytes& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

std::string Offsets(const std::vector<size_t>& offsets) {
  std::string out;
  for (size_t i = 0; i < offsets.size() && i < 8; ++i) out += std::to_string(offsets[i]) + " ";
  return offsets.size() > 8 ? out + "... (" + std::to_string(offsets.size()) + ")" : out;
}

std::string Hex(const std::vector<Bytes>& messages) {
  std::string out;
  for (const Bytes& m : messages) {
    for (uint8_t b : m) {
      static const char digits[] = "0123456789ABCDEF";
      out += digits[b >> 4], out += digits[b & 15], out += ' ';
    }
    out += "| ";
  }
  return out;
}

bool Holds(const Bytes& image, const std::string& text) {
  return std::search(image.begin(), image.end(), text.begin(), text.end()) != image.end();
}

// Utility dialogs that refuse their defaults on the simulated instrument's memory, with an alert:
// the selection they act on does not allow the command.
const std::map<int, const char*> kRefusedOnDefaults = {
    {1034, "Swap IFX Error!"},            // an insert effect swapped with itself
    {1058, "Copy Arpeggio Step Error!"},  // a preset arpeggio pattern
    {1070, "Initialize DrumKit Error!"},  // a preset drum kit, not every user kit
    {1075, "Copy From Song Error!"},      // an empty song
};

// What the walk found and is not mended yet, as <use>:<check>. Each check is expected to fail
// until the fault is mended; then its entry goes.
const std::set<std::string> kKnownFindings = {};

TEST(HostWalkUseChecks, AnEditSentTwiceIsFoundWhereverTheCopyComes) {
  const Bytes a = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x41, 0x01, 0xF7};
  const Bytes b = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x41, 0x02, 0xF7};
  const Bytes request = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x12, 0xF7};
  const Bytes program = {0xC0, 0x05}, volume = {0xB0, 0x07, 0x40};
  EXPECT_TRUE(SentTwice({a, b, request, request, volume, volume, program}).empty());
  EXPECT_EQ(SentTwice({a, b, program, a, program, a}), (std::vector<Bytes>{a, program}));
  EXPECT_EQ(EditCount({a, request, program, volume, {0xB0, 0x00, 0x01}}), 3u);
}

TEST(HostWalkUseChecks, AModelChangeTheInstrumentLacksIsFound) {
  const size_t g = Q52730::image::kGlobalSize;
  Bytes before(g + 4, 0), after = before, instrument = before;
  after[1] = 7;  // the global block's
  after[g + 1] = 9, instrument[g + 1] = 9;
  after[g + 3] = 7, instrument[g] = 5;
  EXPECT_EQ(NotOnTheInstrument(before, after, instrument), std::vector<size_t>{g + 3});
  EXPECT_TRUE(NotOnTheInstrument(before, before, instrument).empty());
}

class HostWalkUse : public hostwalk::WalkOnSimulator {
 protected:
  Bytes ModelImage() { return Slice(0, Q52730::image::kImageSize); }
  Bytes SimImage() { return sim.Memory().ToImage(); }

  // The blocks the data sync holds where the model and the instrument differ: the global block,
  // favorites, user drum kits, arpeggio patterns, program and combination banks, the songs that
  // are not empty and the current sounds.
  std::vector<std::string> DifferingBlocks() {
    namespace img = Q52730::image;
    const Bytes ours = ModelImage(), theirs = SimImage();
    std::vector<std::string> out;
    const auto same = [&](const std::string& what, int32_t offset, int32_t size) {
      if (!std::equal(ours.begin() + offset, ours.begin() + offset + size, theirs.begin() + offset)) out.push_back(what);
    };
    same("global", img::kGlobalOffset, img::kGlobalSize);
    same("favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize);
    for (int32_t k = 0; k < img::kUserDrumKitCount; ++k)
      same("drum kit " + std::to_string(k), img::UserDrumKitOffset(k), img::kDrumKitSize);
    same("arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize);
    for (int32_t b = 0; b < 10; ++b) same("program bank " + std::to_string(b), img::ProgramOffset(b, 0), img::kProgramBankSize);
    for (int32_t b = 0; b < 7; ++b)
      same("combination bank " + std::to_string(b), img::CombinationOffset(b, 0), img::kCombinationBankSize);
    for (int32_t m = 0; m < img::kMultiRecordCount; ++m) {
      const int32_t at = img::MultiRecordOffset(m);
      if (ours[at + img::kMultiEmptyFlagByte] != theirs[at + img::kMultiEmptyFlagByte] ||
          theirs[at + img::kMultiEmptyFlagByte] == 0)
        same("song " + std::to_string(m), at, img::kMultiRecordSize);
    }
    same("current program", img::kCurrentProgramOffset, img::kProgramSize);
    same("current combination", img::kCurrentCombinationOffset, img::kCombinationSize);
    same("current multi", img::kCurrentMultiOffset, img::kMultiSize);
    return out;
  }

  // ok as a check of key: a known finding must still fail, anything else must hold.
  static bool Check(bool ok, const std::string& key, const std::string& message) {
    if (kKnownFindings.count(key)) {
      EXPECT_FALSE(ok) << key << " holds now: take it off the known findings";
      return ok;
    }
    EXPECT_TRUE(ok) << key << ": " << message;
    return ok;
  }

  // The OK of the modal pages that have one.
  static CGsvCtrlSwitch* OkOf(CTabPageLayer* page) {
    if (auto* p = dynamic_cast<BlueBrowserBase*>(page)) return p->GetOkSwitch();
    if (auto* p = dynamic_cast<ValueListSelector*>(page)) return p->GetOkSwitch();
    if (auto* p = dynamic_cast<WriteBrowser*>(page)) return p->GetOkSwitch();
    if (auto* p = dynamic_cast<RenameBrowser*>(page)) return p->GetOkSwitch();
    if (auto* p = dynamic_cast<UtilityDialogPage*>(page)) return p->GetOkButton();
    return nullptr;
  }
  static CMMPCtrlList* ListOf(CTabPageLayer* page) {
    if (auto* p = dynamic_cast<BlueBrowserBase*>(page)) return p->GetList();
    if (auto* p = dynamic_cast<ValueListSelector*>(page)) return p->GetList();
    return nullptr;
  }
  // An enabled item in view that is not selected, nearest the top; -1 when there is none.
  static int OtherItem(const CMMPCtrlList& list) {
    for (int i = 0; i < list.GetItemCount(); ++i) {
      const CGsvCtrlListItem* item = list.GetItem(i);
      if (item && item->IsEnabled() && !item->IsSelected() && list.GetSlotOfIndex(i) >= 0) return i;
    }
    return -1;
  }
  void PressItem(CTabPageLayer& page, const CMMPCtrlList& list, int index) {
    const CGsvPoint origin = list.GetSlotOrigin(list.GetSlotOfIndex(index));
    const CGsvRect& r = list.GetRect();
    const int w = r.Width() / std::max(1, list.GetItemsPerLine()), h = r.Height() / std::max(1, list.GetLinesPerView());
    PressAt(page, origin.x + w / 2, origin.y + h / 2);
  }
  // A double-click on a name field, the text typed over the selected name, Return.
  void TypeName(CTabPageLayer& page, CGsvCtrlCharEditText& field, const std::string& text) {
    const CGsvRect& r = field.GetRect();
    const int x = page.GetRect().left + r.left + 4, y = page.GetRect().top + r.top + r.Height() / 2;
    view.Click(CGsvHeadlessView::kLeftButton, x, y);
    view.Click(CGsvHeadlessView::kLeftButton, x, y);
    ASSERT_TRUE(field.IsEditing()) << "a double-click does not open the name for typing";
    for (char c : text) view.Key(static_cast<unsigned long>(c == ' ' ? XK_space : c));
    view.Key(XK_Return);
    Settle();
  }
  // What a use must leave on the instrument: no edit twice; each parameter change kept there (the
  // simulator records parameters, it does not apply them to its memory), and where the use sent
  // data instead, every byte the model changed.
  void ExpectReachedOnce(const Bytes& modelBefore, const std::map<uint64_t, uint32_t>& parametersBefore,
                         const std::string& what) {
    const std::vector<Bytes> sent = synthtest::FromEditor(sim);
    const std::vector<Bytes> twice = SentTwice(sent);
    Check(twice.empty(), what + ":twice", "sent twice: " + Hex(twice));
    const bool parameters = std::any_of(sent.begin(), sent.end(), [](const Bytes& m) { return IsEdit(m) && m[0] == sysex::kStart; });
    if (parameters) {
      Check(sim.Parameters() != parametersBefore, what + ":parameters", "the instrument kept no parameter sent");
      return;
    }
    const std::vector<size_t> missing = NotOnTheInstrument(modelBefore, ModelImage(), SimImage());
    Check(missing.empty(), what + ":bytes", "the instrument lacks model bytes at " + Offsets(missing));
  }
  // The selector's browser opened, another item chosen with a press, OK pressed.
  void UseSelector(CTabPageLayer& page, XESoundSelector& selector, const XESynthLayer::Binding& binding,
                   const std::string& name) {
    const int32_t before = binding.section->GetValue(binding.id);
    const Bytes modelBefore = ModelImage();
    const auto parametersBefore = sim.Parameters();
    sim.ClearTranscript();
    Press(page, selector);
    CTabPageLayer* modal = ModalPage();
    ASSERT_NE(modal, nullptr) << "the selector opened nothing";
    CMMPCtrlList* list = ListOf(modal);
    CGsvCtrlSwitch* ok = OkOf(modal);
    ASSERT_TRUE(list && ok) << "a selector without its list or OK";
    const int index = OtherItem(*list);
    ASSERT_GE(index, 0) << "nothing else to choose";
    const uint32_t chosen = list->GetItem(index)->GetData();
    PressItem(*modal, *list, index);
    EXPECT_TRUE(list->GetItem(index)->IsSelected()) << "the press did not choose the item";
    Shot(*modal, name);
    ASSERT_TRUE(ok->IsEnabled()) << "OK stays disabled after a choice";
    Press(*modal, *ok);
    EXPECT_EQ(ModalPage(), nullptr) << "OK left the selector open";
    EXPECT_NE(binding.section->GetValue(binding.id), before)
        << "the choice changed nothing: parameter " << binding.id << " of the page's section type "
        << page.GetSectionType() << " still " << before << ", the item chosen carries " << chosen
        << "; sent " << Hex(synthtest::FromEditor(sim));
    EXPECT_GE(EditCount(synthtest::FromEditor(sim)), 1u) << "the choice was not sent";
    ExpectReachedOnce(modelBefore, parametersBefore, name);
    Shot(page, name + "-after");
  }

  // The page-menu entries of an edit page whose command ids are not in done yet.
  std::vector<const CPageMenuCommand*> NewEntries(CTabPageLayer* page, std::set<int>* done) {
    std::vector<const CPageMenuCommand*> entries, out;
    if (auto* edit = dynamic_cast<EditTabPageLayerBase*>(page)) edit->GetPageMenuEntries(&entries);
    for (const CPageMenuCommand* e : entries)
      if (e && e->id != kPageMenuSeparatorId && done->insert(e->id).second) out.push_back(e);
    return out;
  }
};

TEST_F(HostWalkUse, EachSelectorKindChosenWithOkChangesItsParameterOnTheInstrumentOnce) {
  std::set<int> kinds;
  WalkPages([&](const WalkStep& step, CTabPageLayer* page) {
    for (int i = 0; i < page->GetControlCount(); ++i) {
      auto* selector = dynamic_cast<XESoundSelector*>(page->GetControl(i));
      if (!selector || !selector->IsVisible() || !selector->IsEnabled()) continue;
      const XESynthLayer::Binding binding = page->FindControlBinding(selector);
      if (!binding.section) continue;
      const int kind = CTabPageLayer::BrowserKindOf(selector->GetSelectorKind());
      if (!kinds.insert(kind).second) continue;
      SCOPED_TRACE("selector kind " + std::to_string(kind));
      UseSelector(*page, *selector, binding, step.name + "-sel-" + std::to_string(kind) + "-ok");
      if (ModalPage()) root->CloseModal(), Settle();
    }
  });
  EXPECT_GE(kinds.size(), 3u) << "the pages show fewer kinds of selector than the program pages alone";
}

// The Pitch page's multisample selectors, reached as a user reaches them: the first slot of
// OSC1 switched on where it is off (its selector is disabled then), the selector pressed, another
// multisample chosen and OK pressed; the page then shows the new name. The oscillator mode set on
// the Basic page to Drums and back to Single: each time the same selector opens the browser of
// the mode.
TEST_F(HostWalkUse, TheMultisampleSelectorChoosesOnceAndFollowsTheOscillatorMode) {
  const std::vector<WalkStep> plan = hostwalk::MakePlan(*root);
  const WalkStep* basicStep = nullptr;
  const WalkStep* pitchStep = nullptr;
  for (const WalkStep& step : plan) {
    if (step.mode != IPageMaker::kProgramStrip || step.tab < 0 || step.sub >= 0) continue;
    CTabPageLayer* page = hostwalk::PageOf(*root, step);
    if (dynamic_cast<ProgBasicLayer*>(page)) basicStep = &step;
    if (dynamic_cast<ProgPitchLayer*>(page)) pitchStep = &step;
  }
  ASSERT_TRUE(basicStep && pitchStep) << "no Basic or Pitch page in program mode's strip";
  const auto go = [&](const WalkStep& step) {
    PressAt(*root, step.x - root->GetRect().left, step.y - root->GetRect().top);
    return hostwalk::PageOf(*root, step);
  };
  // The oscillator mode chosen with a press on its band of the slide switch (Single at the top).
  const auto setMode = [&](int32_t mode) {
    CTabPageLayer* basic = go(*basicStep);
    ASSERT_NE(basic, nullptr);
    CGsvSlideSwitchBase* modes = nullptr;
    for (int i = 0; i < basic->GetControlCount() && !modes; ++i) {
      auto* c = dynamic_cast<CGsvSlideSwitchBase*>(basic->GetControl(i));
      const XESynthLayer::Binding b = c ? basic->FindControlBinding(c) : XESynthLayer::Binding{};
      if (b.section && b.id == ProgEditLayer::kOscillatorModeId) modes = c;
    }
    ASSERT_NE(modes, nullptr) << "no oscillator mode switch on the Basic page";
    const CGsvRect& r = modes->GetRect();
    int first = -1, last = -1;
    for (int y = 0; y < r.Height(); ++y)
      if (modes->GetMax() - modes->PositionAt(r.Width() / 2, y) == mode) last = y, first = first < 0 ? y : first;
    ASSERT_GE(first, 0) << "no band of the switch for mode " << mode;
    PressAt(*basic, r.left + r.Width() / 2, r.top + (first + last) / 2);
    ASSERT_EQ(static_cast<ProgEditLayer*>(basic)->GetOscillatorMode(), mode);
  };
  const auto selectorOf = [&](CTabPageLayer* pitch) {
    return dynamic_cast<XESoundSelector*>(pitch->FindControl(progpitch::SlotMultisampleId(0, 0), 0));
  };

  CTabPageLayer* pitch = go(*pitchStep);
  ASSERT_NE(pitch, nullptr);
  if (static_cast<ProgEditLayer*>(pitch)->GetOscillatorMode() == ProgEditLayer::kDrums) {
    setMode(ProgEditLayer::kSingle);
    pitch = go(*pitchStep);
  }
  XESoundSelector* selector = selectorOf(pitch);
  ASSERT_NE(selector, nullptr);
  if (!selector->IsEnabled()) {
    CGsvControl* slot = pitch->FindControl(progpitch::SlotSwitchId(0, 0), 0);
    ASSERT_NE(slot, nullptr);
    const Bytes modelBefore = ModelImage();
    const auto parametersBefore = sim.Parameters();
    sim.ClearTranscript();
    Press(*pitch, *slot);
    EXPECT_EQ(slot->GetValue(), 1) << "the press did not switch the slot on";
    ExpectReachedOnce(modelBefore, parametersBefore, pitchStep->name + "-slot");
  }
  ASSERT_TRUE(selector->IsEnabled()) << "the slot's multisample stays disabled";
  ASSERT_EQ(CTabPageLayer::BrowserKindOf(selector->GetSelectorKind()), 4);
  const XESynthLayer::Binding binding = pitch->FindControlBinding(selector);
  ASSERT_NE(binding.section, nullptr);
  const std::string shownBefore = selector->ShownText();
  UseSelector(*pitch, *selector, binding, pitchStep->name + "-sel-4-ok");
  EXPECT_NE(selector->ShownText(), shownBefore) << "the page still shows the old multisample";
  // The value's text is "<number>:<name>" (then its short form after a NUL).
  const std::string text = binding.section->GetValueText(binding.id).c_str();
  const std::string name = text.substr(text.find(':') + 1);
  EXPECT_FALSE(name.empty());
  EXPECT_NE(selector->ShownText().find(name), std::string::npos)
      << "the page shows " << selector->ShownText() << " for " << text;

  // The browser each mode opens, closed again. Crossing into or out of Drums resets the slot's
  // number (a multisample number and a drum kit number share it) and sends the reset: the
  // instrument must hold what the image holds.
  // The last value of the slot's number the editor sent, or -1 when it sent none.
  const auto sentSlot = [&] {
    int64_t value = -1;
    for (const Bytes& m : synthtest::FromEditor(sim)) {
      if (m.size() != 18 || m[0] != sysex::kStart || m[6] != static_cast<uint8_t>(sysex::Fn::kParameterChange)) continue;
      const uint32_t number = uint32_t{m[8] & 1u} << 15 | uint32_t{m[9]} << 8 | uint32_t{m[10] & 1u} << 7 | m[11];
      if (number == static_cast<uint32_t>(binding.id)) value = sysex::DecodeValue32(&m[12]);
    }
    return value;
  };
  const struct {
    int32_t mode;
    const char* shot;
    bool drumKits;
  } modes[] = {{ProgEditLayer::kDrums, "-sel-drums", true}, {ProgEditLayer::kSingle, "-sel-single", false}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.shot);
    const Bytes modelBefore = ModelImage();
    const auto parametersBefore = sim.Parameters();
    sim.ClearTranscript();
    setMode(m.mode);
    ExpectReachedOnce(modelBefore, parametersBefore, pitchStep->name + m.shot + "-mode");
    EXPECT_EQ(sentSlot(), binding.section->GetValue(binding.id))
        << "the slot's number in the image is not the instrument's; sent " << Hex(synthtest::FromEditor(sim));
    pitch = go(*pitchStep);
    ASSERT_NE(pitch, nullptr);
    selector = selectorOf(pitch);
    ASSERT_TRUE(selector && selector->IsEnabled());
    Press(*pitch, *selector);
    CTabPageLayer* modal = ModalPage();
    ASSERT_NE(modal, nullptr) << "the selector opened nothing";
    auto* multisamples = dynamic_cast<MultisampleBrowser*>(modal);
    if (m.drumKits)
      EXPECT_NE(dynamic_cast<DrumKitBrowser*>(modal), nullptr) << "a drum program's selector opens no drum kit browser";
    else
      EXPECT_TRUE(multisamples && !multisamples->IsDrums()) << "the selector opens no multisample browser";
    Shot(*modal, pitchStep->name + m.shot);
    root->CloseModal();
    Settle();
    EXPECT_EQ(ModalPage(), nullptr);
  }
}

// The write, rename and utility dialogs of the page menus, each command once: its action done
// with OK, shot before and after.
TEST_F(HostWalkUse, EachPageMenuDialogDoesItsWorkOnceWithOk) {
  std::set<int> done;
  int used = 0;
  WalkPages([&](const WalkStep& step, CTabPageLayer* page) {
    if (step.sub >= 0) return;
    for (const CPageMenuCommand* entry : NewEntries(page, &done)) {
      const bool utility = ThePageMaker().UtilityDialog(entry->id, &Model()) != nullptr;
      if (!hostwalk::OpensDialog(entry->id, utility)) continue;
      const std::string name = step.name + "-menu-" + std::to_string(entry->id);
      SCOPED_TRACE(name + " " + entry->label);
      gsv::MessageBoxScript boxes;
      const Bytes modelBefore = ModelImage();
      const auto parametersBefore = sim.Parameters();
      root->RunPageMenuCommand(entry->id, entry->label);
      Settle();
      CTabPageLayer* modal = ModalPage();
      if (!modal) {
        // Refused before a dialog opens (a preset arpeggio pattern): said in a box.
        EXPECT_FALSE(boxes.calls().empty()) << "no dialog and no reason";
        continue;
      }
      sim.ClearTranscript();
      const std::string typed = "Walk " + std::to_string(entry->id);
      const bool named = dynamic_cast<RenameBrowser*>(modal) || dynamic_cast<WriteBrowser*>(modal);
      if (auto* rename = dynamic_cast<RenameBrowser*>(modal)) {
        ASSERT_NE(rename->GetNameField(), nullptr);
        TypeName(*rename, *rename->GetNameField(), typed);
      } else if (auto* write = dynamic_cast<WriteBrowser*>(modal)) {
        ASSERT_NE(write->GetNameField(), nullptr);
        TypeName(*write, *write->GetNameField(), typed);
      }
      Shot(*modal, name + "-before");
      CGsvCtrlSwitch* ok = OkOf(modal);
      ASSERT_NE(ok, nullptr);
      boxes.Press("OK").Press("OK");
      Press(*modal, *ok);
      Settle();
      EXPECT_EQ(ModalPage(), nullptr) << "OK left the dialog open";
      std::vector<std::string> alerts;
      for (const gsv::MessageBoxCall& box : boxes.calls())
        if (box.type == 0) alerts.push_back(box.text);
      const auto refused = kRefusedOnDefaults.find(entry->id);
      if (refused != kRefusedOnDefaults.end())
        EXPECT_EQ(alerts, std::vector<std::string>{refused->second});
      else
        EXPECT_TRUE(alerts.empty()) << "an alert: " << alerts.front();
      Shot(*page, name + "-after");
      ExpectReachedOnce(modelBefore, parametersBefore, "menu-" + std::to_string(entry->id));
      ++used;
      if (!named) continue;
      EXPECT_TRUE(Holds(ModelImage(), typed)) << "the model lacks the name typed";
      EXPECT_TRUE(Holds(SimImage(), typed)) << "the instrument lacks the name typed";
    }
  });
  EXPECT_GT(used, 0);
}

// Every file type of the load and save panels and the library's export: saved into a folder of
// the test and loaded (imported) back, which leaves the model and the instrument as they were.
TEST_F(HostWalkUse, EachFileTypeSavedAndLoadedBackLeavesTheMemoryAsSaved) {
  const fs::path folder = fs::path(config.Path()) / "walk-files";
  fs::create_directories(folder);
  std::set<std::string> types;
  WalkPages([&](const WalkStep& step, CTabPageLayer* page) {
    if (step.sub >= 0) return;
    std::set<int> done;  // the types offered differ by mode and page: every page's panels are asked
    for (const CPageMenuCommand* entry : NewEntries(page, &done)) {
      if (entry->id != 1009 && entry->id != 1011) continue;
      // The type list the save offers here.
      std::vector<gsv::FileType> offered;
      {
        gsv::FilePanelScript panels;
        panels.Cancel();
        root->RunPageMenuCommand(entry->id, entry->label);
        Settle();
        ASSERT_FALSE(panels.requests().empty()) << entry->label << " opened no panel";
        offered = panels.requests()[0].types;
      }
      for (size_t t = 0; t < offered.size(); ++t) {
        if (!types.insert(offered[t].pattern).second) continue;
        const std::string name = step.name + "-file-" + offered[t].pattern.substr(2);
        SCOPED_TRACE(name);
        const fs::path path = folder / ("walk" + offered[t].pattern.substr(1));
        const Bytes saved = ModelImage(), instrumentSaved = SimImage();
        {
          gsv::FilePanelScript panels;
          gsv::MessageBoxScript boxes;
          if (offered.size() > 1) panels.ChooseType(static_cast<int>(t));
          panels.Choose(path.string());
          root->RunPageMenuCommand(entry->id, entry->label);
          Settle();
          for (const gsv::MessageBoxCall& box : boxes.calls()) ADD_FAILURE() << "a box: " << box.text;
        }
        ASSERT_TRUE(fs::is_regular_file(path)) << "nothing saved at " << path;
        EXPECT_EQ(ModelImage(), saved) << "the save changed the memory";
        if (entry->id == 1011) continue;  // the export's file is the library's: imported below
        sim.ClearTranscript();
        {
          gsv::FilePanelScript panels;
          gsv::MessageBoxScript boxes;
          boxes.Press("OK").Press("OK");
          panels.Choose(path.string());
          root->RunPageMenuCommand(1008, "Load");
          Settle();
          for (const gsv::MessageBoxCall& box : boxes.calls())
            if (box.type == 0) ADD_FAILURE() << "an alert: " << box.text;
        }
        const Bytes loaded = ModelImage();
        EXPECT_EQ(ChangedBytes(loaded, saved), 0u) << "the load changed the memory it saved";
        EXPECT_EQ(ChangedBytes(SimImage(), instrumentSaved), 0u) << "the load changed the instrument";
        EXPECT_FALSE(synthtest::FromEditor(sim).empty()) << "the load sent nothing";
        Shot(*page, name);
      }
    }
  });
  EXPECT_GE(types.size(), 2u);
  // The library file exported above, imported back.
  const fs::path library = folder / "walk.PCG";
  if (types.count("*.PCG")) {
    ASSERT_TRUE(fs::is_regular_file(library));
    const Bytes saved = ModelImage();
    gsv::FilePanelScript panels;
    gsv::MessageBoxScript boxes;
    boxes.Press("OK").Press("OK");
    panels.Choose(library.string());
    root->RunPageMenuCommand(1010, "Import");
    Settle();
    for (const gsv::MessageBoxCall& box : boxes.calls())
      if (box.type == 0) ADD_FAILURE() << "an alert: " << box.text;
    EXPECT_EQ(ChangedBytes(ModelImage(), saved), 0u) << "the import changed the memory it exported";
  }
}

// The transfer commands of the page menus, each once, confirmed with OK: a progress window, no
// alert, and the instrument and the model equal afterwards.
TEST_F(HostWalkUse, EachTransferCommandEndsWithTheInstrumentAndTheModelEqual) {
  std::set<int> done;
  int run = 0;
  WalkPages([&](const WalkStep& step, CTabPageLayer* page) {
    if (step.sub >= 0) return;
    for (const CPageMenuCommand* entry : NewEntries(page, &done)) {
      const bool utility = ThePageMaker().UtilityDialog(entry->id, &Model()) != nullptr;
      const int id = entry->id;
      if (hostwalk::OpensDialog(id, utility) || (id >= 1008 && id <= 1011) || id == 1074 || id == 1073 ||
          id == 1037 || id == 1076 || id == 1077)
        continue;
      SCOPED_TRACE(step.name + " " + entry->label);
      const std::string label = entry->label;
      const size_t windows = progress.logs.size();
      gsv::MessageBoxScript boxes;
      boxes.Press("OK").Press("OK");
      root->RunPageMenuCommand(id, entry->label);
      Settle();
      ASSERT_FALSE(boxes.calls().empty()) << "no confirmation asked";
      // A utility may refuse the sound it finds (a swap of oscillators in a single program);
      // a transfer may not fail.
      const std::string key = "xfer-" + std::to_string(id);
      if (label.rfind("Receive", 0) == 0 || label.rfind("Transmit", 0) == 0 || label.rfind("Write", 0) == 0)
        Check(boxes.calls().size() == 1, key + ":alert", "an alert: " + boxes.calls().back().text);
      // A whole bank or more goes under a progress window.
      const bool bulk = label.find(" All") != std::string::npos || label.find(" Bank") != std::string::npos;
      if (bulk) EXPECT_GT(progress.logs.size(), windows) << "no progress shown";
      const std::vector<std::string> differ = DifferingBlocks();
      Check(differ.empty(), key + ":blocks",
            "the model and the instrument differ in " + std::to_string(differ.size()) + " block(s), first " +
                (differ.empty() ? "" : differ[0]));
      Shot(*page, step.name + "-xfer-" + std::to_string(id));
      ++run;
    }
  });
  EXPECT_GT(run, 0);
}

// Each kind of drop-down of each page (its items alike), set to another item through its popup.
TEST_F(HostWalkUse, EachKindOfDropDownOfEachPageSendsTheItemChosenOnce) {
  int used = 0;
  WalkPages([&](const WalkStep& step, CTabPageLayer* page) {
    std::set<std::string> kinds;
    for (int i = 0; i < page->GetControlCount(); ++i) {
      auto* list = dynamic_cast<XEDropdownList*>(page->GetControl(i));
      if (!list || !list->IsVisible() || !list->IsEnabled() || list->GetItemCount() < 2) continue;
      const XESynthLayer::Binding binding = page->FindControlBinding(list);
      if (!binding.section) continue;
      std::string kind;
      for (int item = 0; item < list->GetItemCount(); ++item) {
        std::string text;
        list->GetItemText(&text, item);
        kind += text + "\n";
      }
      if (kinds.count(kind)) continue;
      const int shown = list->GetValue() - list->GetMin();
      int other = -1;
      for (int k = 1; k < list->GetItemCount() && other < 0; ++k) {
        const int candidate = (shown + k) % list->GetItemCount();
        if (list->IsItemEnabled(candidate)) other = candidate;
      }
      if (other < 0) continue;  // nothing else offered here: the next list of its kind is tried
      kinds.insert(kind);
      const std::string name = step.name + "-dd-" + std::to_string(list->GetId());
      SCOPED_TRACE(name);
      // The global block's settings go to the instrument with the global data's transmission,
      // not one by one; only the arpeggiator ids it carries are sent at once.
      const bool held = binding.section == Model().GetGlobalSection() && (binding.id < 0x6200 || binding.id > 0x6215);
      const int32_t before = binding.section->GetValue(binding.id);
      const Bytes modelBefore = ModelImage();
      const auto parametersBefore = sim.Parameters();
      sim.ClearTranscript();
      gsv::PopupMenuScript popups;
      popups.Choose(other);
      Press(*page, *list);
      if (!Check(popups.calls().size() == 1, name + ":popup", "no popup")) continue;
      Check(list->GetValue() - list->GetMin() == other, name + ":shown", "the drop-down does not show the item chosen");
      EXPECT_NE(binding.section->GetValue(binding.id), before) << "the choice changed nothing";
      if (held) {
        EXPECT_EQ(EditCount(synthtest::FromEditor(sim)), 0u) << "a held global setting was sent";
      } else {
        EXPECT_GE(EditCount(synthtest::FromEditor(sim)), 1u) << "the choice was not sent";
        ExpectReachedOnce(modelBefore, parametersBefore, name);
      }
      Shot(*page, name);
      ++used;
    }
  });
  EXPECT_GT(used, 0);
}

}  // namespace
