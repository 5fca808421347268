// The walk in the real host: the built "PLIMB2 Editor" beside the simulator program under a
// private X server, clicked as a user does (XTest, one click a step) through every mode, tab and
// sub-tab of the plan read off the editor built headless, then one selector opened, an item
// chosen and OK pressed, and one drop-down's popup (a window of its own) opened and another item
// clicked; a shot of each step goes to the page-shot folder. The editor says
// nothing on standard error beyond the known sequencer line, sends no edit twice, and sends no
// edit by showing a page beyond what that page sends by design (HostWalkShowSends.h). Every
// selector, dialog and drop-down is used headless (HostWalkPagesTest.cpp, HostWalkUseTest.cpp).
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "controls/CMMPCtrlList.h"
#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "controls/XESoundSelector.h"
#include "editor/CTabPageLayer.h"
#include "editor/PageMaker.h"
#include "pages/global_browsers/BlueBrowserBase.h"
#include "pages/global_browsers/ValueListSelector.h"
#include "platform/x11/MenuWindow.h"
#include "platform/x11/XErrors.h"
#include "plugin/InstanceLock.h"
#include "resources/PngIo.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "tests/host/FakeLogind.h"
#include "tests/host/HostWalkPlan.h"
#include "tests/host/HostWalkShowSends.h"
#include "tests/host/Subprocess.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/LayoutTable.h"

// After gtest and our headers: Xlib's macros (None, Status) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include "tests/host/EditorView.h"

namespace plimb2::test {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutSeconds = 90;

// The transcript's messages, as the simulator wrote them: "<ms> in|out <size> <hex bytes>".
struct Line {
  bool fromEditor;
  size_t size;
  std::string bytes;
};
std::vector<Line> ReadTranscript(const std::string& path) {
  std::vector<Line> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    long long ms = 0;
    std::string direction;
    Line l{};
    if (!(fields >> ms >> direction >> l.size)) continue;
    l.fromEditor = direction == "in";
    std::getline(fields, l.bytes);
    out.push_back(l);
  }
  return out;
}

bool Synchronised(const std::string& transcript) {
  int dumps = 0;
  for (const Line& l : ReadTranscript(transcript)) dumps += !l.fromEditor && l.size > 1000;
  return dumps >= 3;
}

// Parameter changes (function 41h or 4Fh after the six header bytes) the editor sent that repeat
// the one before.
std::vector<std::string> RepeatedEdits(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  std::string last;
  for (const Line& l : lines) {
    if (!l.fromEditor) continue;
    std::istringstream bytes(l.bytes);
    std::string b[7];
    for (std::string& x : b) bytes >> x;
    if (b[0] != "F0" || (b[6] != "41" && b[6] != "4F")) continue;
    if (l.bytes == last) out.push_back(l.bytes);
    last = l.bytes;
  }
  return out;
}

// A parameter change (41h, 4Fh, 53h, 54h after the header), program change or bank select, from
// a transcript line's hex bytes.
bool IsEditLine(const std::string& hex) {
  std::istringstream bytes(hex);
  std::string b[7];
  for (std::string& x : b) bytes >> x;
  if (b[0] == "F0") return b[6] == "41" || b[6] == "4F" || b[6] == "53" || b[6] == "54";
  if (b[0].size() == 2 && b[0][0] == 'C') return true;
  return b[0].size() == 2 && b[0][0] == 'B' && (b[1] == "00" || b[1] == "20");
}

skin::RgbaImage Shot(Display* display, Window window, int width = kEditorWidth, int height = kEditorHeight) {
  skin::RgbaImage shot(width, height);
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return shot;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      uint8_t* out = shot.At(x, y);
      out[0] = static_cast<uint8_t>(p >> 16), out[1] = static_cast<uint8_t>(p >> 8), out[2] = static_cast<uint8_t>(p);
      out[3] = 0xFF;
    }
  XDestroyImage(image);
  return shot;
}

int ChangedPixels(const skin::RgbaImage& a, const skin::RgbaImage& b) {
  int changed = 0;
  for (int y = 0; y < kEditorHeight; ++y)
    for (int x = 0; x < kEditorWidth; ++x) changed += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
  return changed;
}

void Click(Display* display, Window view, int x, int y) {
  Window child = 0;
  int sx = 0, sy = 0;
  XTranslateCoordinates(display, view, DefaultRootWindow(display), x, y, &sx, &sy, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), sx, sy, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XSync(display, False);
}

// What the editor wrote on standard error beyond the sequencer line the host prints where the
// machine has no ALSA sequencer.
std::string UnexpectedErrorOutput(const std::string& output) {
  std::istringstream lines(output);
  std::string rest;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.find("no ALSA sequencer") == std::string::npos) rest += line + "\n";
  return rest;
}

TEST(HostWalkErrors, OnlyTheSequencerLineIsExpected) {
  EXPECT_EQ(UnexpectedErrorOutput("PLIMB2 Editor: no ALSA sequencer (/dev/snd/seq: x); no ALSA MIDI ports\n\n"), "");
  EXPECT_EQ(UnexpectedErrorOutput("a\nPLIMB2 Editor: no ALSA sequencer\nruntime error: b\n"), "a\nruntime error: b\n");
}

TEST(HostWalkEdits, ARepeatedParameterChangeIsFound) {
  const Line a{true, 9, " F0 42 30 00 01 49 41 01 F7"}, b{true, 9, " F0 42 30 00 01 49 41 02 F7"};
  const Line request{true, 8, " F0 42 30 00 01 49 12 F7"}, reply{false, 9, a.bytes};
  EXPECT_TRUE(RepeatedEdits({a, b, reply, a, request, request}).empty());
  EXPECT_EQ(RepeatedEdits({a, reply, a, b}), std::vector<std::string>{a.bytes});
}

// A selector of the first tab page used as a user does: where its press, the press on another
// item of its list and the press on OK go, in the view.
struct SelectorUse {
  int tabStep = -1;  // the plan's step that shows the page
  int selectorX = -1, selectorY = -1, itemX = -1, itemY = -1, okX = -1, okY = -1;
};

// A drop-down of a page of program mode's strip: the plan's step that shows the page, where its
// press goes in the view, the popup's items (a separator as "-") and the item to choose.
struct DropdownUse {
  int tabStep = -1;
  int x = -1, y = -1;
  std::vector<std::string> items;
  int item = -1;
};

// The row of item in the popup of items, in the popup's coordinates.
plimb2::x11::Rect PopupRow(const std::vector<std::string>& items, int item, int* width, int* height) {
  std::vector<plimb2::x11::MenuItem> rows;
  for (const std::string& text : items) rows.push_back({text, text == "-"});
  const plimb2::x11::MenuLayout layout = plimb2::x11::LayoutMenu(rows);
  *width = layout.width, *height = layout.height;
  return layout.rows.at(static_cast<size_t>(item));
}

XErrorHandler handlerBeforeFindPopup = nullptr;

// A window may go between the listing of the root's children and the question about it (the
// popup itself once a click closed it): it is passed over. Other errors go on as before.
int PassOverVanishedWindows(Display* d, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  return handlerBeforeFindPopup ? handlerBeforeFindPopup(d, e) : 0;
}

// A viewable override-redirect window of the given size on the root: the popup.
Window FindPopup(Display* display, int width, int height) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  XSync(display, False);
  handlerBeforeFindPopup = XSetErrorHandler(PassOverVanishedWindows);
  Window found = 0;
  // A window listed may be gone before it is asked about (another client's popup or progress
  // window closing): that answer is an error to catch, not the end of the test.
  plimb2::x11::ErrorTrap trap(display);
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) && a.override_redirect && a.map_state == IsViewable &&
        a.width == width && a.height == height)
      found = children[i];
  }
  XSync(display, False);
  XSetErrorHandler(handlerBeforeFindPopup);
  if (children) XFree(children);
  return found;
}

// The plan from the editor built headless over the in-process simulated instrument: the same
// pages and places as in the host.
class HostWalk : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {}  // MakePlan opens the editor headless, and closes it before the host runs
  void TearDown() override {}
  std::vector<hostwalk::WalkStep> MakePlan(SelectorUse* use, DropdownUse* dropdown) {
    std::vector<hostwalk::WalkStep> plan;
    OpenOnSimulator({.settle = 0});
    if (root) {
      plan = hostwalk::MakePlan(*root);
      FindSelectorUse(plan, use);
      FindDropdownUse(plan, dropdown);
    }
    ConnectedEditorOnSimulator::TearDown();
    return plan;
  }
  void Tick() { Settle(3, 2000); }
  // The first page of program mode's strip, its first enabled selector opened headless for its
  // list's and OK's places, and closed again.
  void FindSelectorUse(const std::vector<hostwalk::WalkStep>& plan, SelectorUse* use) {
    for (size_t i = 0; i < plan.size() && use->tabStep < 0; ++i)
      if (plan[i].mode == IPageMaker::kProgramStrip && plan[i].tab == 0 && plan[i].sub < 0) use->tabStep = static_cast<int>(i);
    if (use->tabStep < 0) return;
    hostwalk::Apply(*root, plan[static_cast<size_t>(use->tabStep)]);
    Tick();
    CTabPageLayer* page = hostwalk::PageOf(*root, plan[static_cast<size_t>(use->tabStep)]);
    for (int i = 0; page && i < page->GetControlCount() && use->selectorX < 0; ++i) {
      auto* selector = dynamic_cast<XESoundSelector*>(page->GetControl(i));
      if (!selector || !selector->IsVisible() || !selector->IsEnabled() || !page->FindControlBinding(selector).section)
        continue;
      const CGsvRect& r = selector->GetRect();
      const int x = page->GetRect().left + r.left + r.Width() / 2, y = page->GetRect().top + r.top + r.Height() / 2;
      view.Press(CGsvHeadlessView::kLeftButton, x, y);
      view.Release(CGsvHeadlessView::kLeftButton, x, y);
      Tick();
      CTabPageLayer* modal = ModalPage();
      CMMPCtrlList* list = nullptr;
      CGsvCtrlSwitch* ok = nullptr;
      if (auto* p = dynamic_cast<BlueBrowserBase*>(modal)) list = p->GetList(), ok = p->GetOkSwitch();
      if (auto* p = dynamic_cast<ValueListSelector*>(modal)) list = p->GetList(), ok = p->GetOkSwitch();
      for (int item = 0; list && ok && item < list->GetItemCount(); ++item) {
        const CGsvCtrlListItem* it = list->GetItem(item);
        if (!it->IsEnabled() || it->IsSelected() || list->GetSlotOfIndex(item) < 0) continue;
        const CGsvPoint origin = list->GetSlotOrigin(list->GetSlotOfIndex(item));
        const CGsvRect& lr = list->GetRect();
        use->itemX = modal->GetRect().left + origin.x + lr.Width() / std::max(1, list->GetItemsPerLine()) / 2;
        use->itemY = modal->GetRect().top + origin.y + lr.Height() / std::max(1, list->GetLinesPerView()) / 2;
        const CGsvRect& o = ok->GetRect();
        use->okX = modal->GetRect().left + o.left + o.Width() / 2, use->okY = modal->GetRect().top + o.top + o.Height() / 2;
        use->selectorX = x, use->selectorY = y;
        break;
      }
      root->CloseModal();
      Tick();
    }
  }
  // The first drop-down of program mode's pages whose choice goes to the instrument at once (not
  // a held global setting) and that offers another item; pressed headless for its popup's items,
  // dismissed.
  void FindDropdownUse(const std::vector<hostwalk::WalkStep>& plan, DropdownUse* use) {
    for (size_t s = 0; s < plan.size() && use->item < 0; ++s) {
      if (plan[s].mode != IPageMaker::kProgramStrip || plan[s].tab < 0 || plan[s].sub >= 0) continue;
      hostwalk::Apply(*root, plan[s]);
      Tick();
      FindDropdownOn(hostwalk::PageOf(*root, plan[s]), use);
      if (use->item >= 0) use->tabStep = static_cast<int>(s);
    }
  }
  void FindDropdownOn(CTabPageLayer* page, DropdownUse* use) {
    for (int i = 0; page && i < page->GetControlCount() && use->item < 0; ++i) {
      auto* list = dynamic_cast<XEDropdownList*>(page->GetControl(i));
      if (!list || !list->IsVisible() || !list->IsEnabled() || list->GetItemCount() < 2) continue;
      const XESynthLayer::Binding binding = page->FindControlBinding(list);
      if (!binding.section || binding.section == Model().GetGlobalSection()) continue;
      const int shown = list->GetValue() - list->GetMin();
      int other = -1;
      for (int k = 1; k < list->GetItemCount() && other < 0; ++k)
        if (list->IsItemEnabled((shown + k) % list->GetItemCount())) other = (shown + k) % list->GetItemCount();
      if (other < 0) continue;
      const CGsvRect& r = list->GetRect();
      const int x = page->GetRect().left + r.left + r.Width() / 2, y = page->GetRect().top + r.top + r.Height() / 2;
      gsv::PopupMenuScript popups;
      popups.Dismiss();
      view.Press(CGsvHeadlessView::kLeftButton, x, y);
      view.Release(CGsvHeadlessView::kLeftButton, x, y);
      Tick();
      if (popups.calls().size() != 1) continue;
      use->x = x, use->y = y, use->items = popups.calls()[0].items, use->item = other;
    }
  }
};

TEST_F(HostWalk, EveryModeTabAndSubTabClickedOnceShowsItsPage) {
  if (!fs::is_directory(PLIMB2_BUNDLE_PATH)) GTEST_SKIP() << "plug-in bundle not built: " << PLIMB2_BUNDLE_PATH;
  SelectorUse use;
  DropdownUse dropdown;
  const std::vector<hostwalk::WalkStep> plan = MakePlan(&use, &dropdown);
  ASSERT_FALSE(plan.empty());
  ASSERT_GE(use.selectorX, 0) << "no selector to use on program mode's first page";
  ASSERT_GE(dropdown.item, 0) << "no drop-down to use on program mode's pages";

  // A system bus with logind on it, so that the editor's session hooks have what they look for.
  TempDir busDir;
  BackgroundProcess bus;
  std::string busError;
  const std::string busAddress = StartPrivateBus(bus, busDir.path(), &busError);
  ASSERT_FALSE(busAddress.empty()) << busError;
  Peer logind(busAddress);
  ASSERT_TRUE(logind.OwnLogind());

  TempDir home;
  XvfbServer x;
  ASSERT_TRUE(x.Start()) << x.Error();
  fs::create_directories(home.path() + "/.vst");
  fs::copy(PLIMB2_BUNDLE_PATH, home.path() + "/.vst/PLIMB2 Plug-In Editor.vst", fs::copy_options::recursive);
  const std::string midiDir = home.path() + "/midi";
  fs::create_directories(midiDir);
  const std::string transcript = home.path() + "/transcript.txt";
  const std::vector<std::string> env = EnvironmentWith({{"DISPLAY", x.Display()},
                                                        {"HOME", home.path()},
                                                        {"XDG_CONFIG_HOME", home.path() + "/.config"},
                                                        {"XDG_RUNTIME_DIR", home.path()},
                                                        {CInstanceLock::kTestFolderVariable, home.path()},
                                                        {"PLIMB2_MIDI_DIR", midiDir},
                                                        {"LSAN_OPTIONS", "suppressions=" PLIMB2_LSAN_SUPPRESSIONS},
                                                        {"DBUS_SYSTEM_BUS_ADDRESS", busAddress},
                                                        {"XDG_SESSION_ID", ""},
                                                        {"VST_PATH", ""}});
  BackgroundProcess sim;
  ASSERT_TRUE(sim.Start({PLIMB2_SIM_PATH, "--midi-dir", midiDir, "--pattern-memory", "--transcript", transcript}, 2,
                        kTimeoutSeconds, &env)
                  .has_value())
      << sim.Log();
  BackgroundProcess editor;
  ASSERT_TRUE(editor.Start({PLIMB2_EDITOR_PATH}, 2, kTimeoutSeconds, &env).has_value()) << editor.Log();
  int busFd = -1;
  ASSERT_TRUE(dbus_connection_get_unix_fd(logind.get(), &busFd));
  bool asked = false;
  for (int round = 0; round < 10 * kTimeoutSeconds && !asked; ++round) {
    pollfd pfd{busFd, POLLIN, 0};
    poll(&pfd, 1, 100);
    asked = logind.AnswerSessionCall(true);
  }
  ASSERT_TRUE(asked) << editor.Output();
  for (int waited = 0; waited < kTimeoutSeconds * 10 && !Synchronised(transcript); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(Synchronised(transcript)) << editor.Output();
  // The connect's sync runs on under its progress window (which holds the editor's input) until
  // the link falls quiet.
  for (auto size = fs::file_size(transcript), was = size + 1; size != was; size = fs::file_size(transcript)) {
    was = size;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }

  Display* display = XOpenDisplay(x.Display().c_str());
  ASSERT_NE(display, nullptr);
  Window view = 0;
  for (int waited = 0; waited < kTimeoutSeconds * 10 && !view; ++waited) {
    view = FindEditorView(display, DefaultRootWindow(display));
    if (!view) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(view, 0u) << "no editor view shown\n" << editor.Output();

  const std::string shots = PLIMB2_PAGE_SHOT_DIR;
  fs::create_directories(shots);
  skin::RgbaImage before = Shot(display, view);
  bool first = true;
  size_t linesSeen = ReadTranscript(transcript).size();
  std::set<const hostwalk::ShowSend*> showSendsDue, showSendsSeen;
  for (const hostwalk::WalkStep& step : plan) {
    SCOPED_TRACE(step.name);
    ASSERT_GE(step.x, 0) << "no point to click";
    // A step changes the view unless it names what is already shown: program mode at the start,
    // and the first tab of a strip just shown.
    const bool changes = step.tab < 0 ? !first : step.sub < 0 ? step.tab != 0 : step.sub != 0;
    first = false;
    Click(display, view, step.x, step.y);
    skin::RgbaImage shot = Shot(display, view);
    for (int tries = 0; changes && tries < 50 && ChangedPixels(before, shot) <= 50; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shot = Shot(display, view);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the page's own drawing
    shot = Shot(display, view);
    if (changes) {
      EXPECT_GT(ChangedPixels(before, shot), 50) << "the click changed nothing";
    }
    std::string error;
    EXPECT_TRUE(skin::WritePng(shots + "/host-" + step.name + ".png", shot, &error)) << error;
    before = std::move(shot);
    // Showing it edits nothing beyond what the page in view sends by design on its show.
    const std::vector<Line> lines = ReadTranscript(transcript);
    for (size_t i = std::min(linesSeen, lines.size()); i < lines.size(); ++i) {
      if (!lines[i].fromEditor || !IsEditLine(lines[i].bytes)) continue;
      if (hostwalk::AllowedOnShow(step.showSend, hostwalk::BytesOfHex(lines[i].bytes)))
        showSendsSeen.insert(step.showSend);
      else
        ADD_FAILURE() << "showing it sent an edit:" << lines[i].bytes;
    }
    linesSeen = lines.size();
    if (step.showSend) showSendsDue.insert(step.showSend);
  }

  for (const hostwalk::ShowSend* due : showSendsDue)
    EXPECT_TRUE(showSendsSeen.count(due)) << due->page << " sent nothing when shown; it " << due->why;

  // A selector of program mode's first page opened, another item chosen and OK pressed: each
  // press changes the view, and the choice reaches the instrument once.
  {
    SCOPED_TRACE("selector");
    const hostwalk::WalkStep& mode = plan[0];
    const hostwalk::WalkStep& tab = plan[static_cast<size_t>(use.tabStep)];
    Click(display, view, mode.x, mode.y);
    Click(display, view, tab.x, tab.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t linesBefore = ReadTranscript(transcript).size();
    const auto pressChanges = [&](int x, int y, const std::string& shotName) {
      skin::RgbaImage was = Shot(display, view);
      Click(display, view, x, y);
      skin::RgbaImage shot = Shot(display, view);
      for (int tries = 0; tries < 50 && ChangedPixels(was, shot) <= 50; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shot = Shot(display, view);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      shot = Shot(display, view);
      EXPECT_GT(ChangedPixels(was, shot), 50) << shotName << ": the press changed nothing";
      std::string error;
      EXPECT_TRUE(skin::WritePng(shots + "/host-walk-" + shotName + ".png", shot, &error)) << error;
    };
    pressChanges(use.selectorX, use.selectorY, "selector-open");
    pressChanges(use.itemX, use.itemY, "selector-chosen");
    pressChanges(use.okX, use.okY, "selector-ok");
    // The link falls quiet after the choice.
    for (auto size = fs::file_size(transcript), was = size + 1; size != was; size = fs::file_size(transcript)) {
      was = size;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const std::vector<Line> lines = ReadTranscript(transcript);
    std::vector<Line> used(lines.begin() + static_cast<std::ptrdiff_t>(std::min(linesBefore, lines.size())), lines.end());
    std::map<std::string, int> edits;
    for (const Line& l : used)
      if (l.fromEditor && IsEditLine(l.bytes)) ++edits[l.bytes];
    EXPECT_FALSE(edits.empty()) << "the choice sent nothing";
    for (const auto& [bytes, count] : edits) EXPECT_EQ(count, 1) << "sent " << count << " times:" << bytes;
  }

  // A drop-down of the same page pressed: its popup, a window of its own, opens with the items
  // the page offers; a click on another item closes it, and the choice reaches the instrument
  // once.
  {
    SCOPED_TRACE("drop-down");
    const hostwalk::WalkStep& tab = plan[static_cast<size_t>(dropdown.tabStep)];
    Click(display, view, tab.x, tab.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t linesBefore = ReadTranscript(transcript).size();
    const skin::RgbaImage unchosen = Shot(display, view);
    int width = 0, height = 0;
    const plimb2::x11::Rect row = PopupRow(dropdown.items, dropdown.item, &width, &height);
    Click(display, view, dropdown.x, dropdown.y);
    Window popup = 0;
    for (int tries = 0; tries < 50 && !popup; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      popup = FindPopup(display, width, height);
    }
    ASSERT_NE(popup, 0u) << "the press opened no popup of " << width << " x " << height;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // drawn and grabbing
    std::string error;
    EXPECT_TRUE(skin::WritePng(shots + "/host-walk-dropdown-popup.png", Shot(display, popup, width, height), &error))
        << error;
    Click(display, popup, static_cast<int>(row.x + row.w / 2), static_cast<int>(row.y + row.h / 2));
    for (int tries = 0; tries < 50 && FindPopup(display, width, height); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(FindPopup(display, width, height), 0u) << "the click left the popup open";
    skin::RgbaImage shot = Shot(display, view);
    for (int tries = 0; tries < 50 && ChangedPixels(unchosen, shot) <= 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shot = Shot(display, view);
    }
    EXPECT_GT(ChangedPixels(unchosen, shot), 0) << "the choice changed nothing in the view";
    EXPECT_TRUE(skin::WritePng(shots + "/host-walk-dropdown-chosen.png", shot, &error)) << error;
    for (auto size = fs::file_size(transcript), was = size + 1; size != was; size = fs::file_size(transcript)) {
      was = size;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const std::vector<Line> lines = ReadTranscript(transcript);
    std::map<std::string, int> edits;
    for (size_t i = std::min(linesBefore, lines.size()); i < lines.size(); ++i)
      if (lines[i].fromEditor && IsEditLine(lines[i].bytes)) ++edits[lines[i].bytes];
    EXPECT_FALSE(edits.empty()) << "the choice sent nothing";
    for (const auto& [bytes, count] : edits) EXPECT_EQ(count, 1) << "sent " << count << " times:" << bytes;
  }
  XCloseDisplay(display);

  editor.Stop();
  sim.Stop();
  editor.ReadUntil("\x01 never printed", 5);  // the rest of standard error, to its end
  EXPECT_EQ(UnexpectedErrorOutput(editor.Output()), "");
  EXPECT_TRUE(RepeatedEdits(ReadTranscript(transcript)).empty()) << "an edit was sent twice";
}

}  // namespace
}  // namespace plimb2::test
