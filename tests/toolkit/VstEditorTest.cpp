// The editor base without a display: open, close and reopen in the host's window, the tick on
// the manual clock, closes that come while toolkit code runs, the rectangle, and the view's
// input as the editor has it (broadcasts, key focus, panels).
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/Recorders.h"
#include "toolkit/GsvFileDialog.h"
#include "toolkit/GsvFilePanel.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvVstEditor.h"

namespace {

using namespace toolkit_test;

constexpr GsvNativeWindow kHostWindow = 0x2a00007;
void* HostWindow(GsvNativeWindow id = kHostWindow) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }

// An editor whose hooks say what they found when they ran, and which builds one layer with
// one control as its content.
class RecordingEditor : public CGsvVstEditor {
 public:
  explicit RecordingEditor(Journal& journal) : CGsvVstEditor(nullptr), journal_(journal) {
    SetEditorRect(CGsvRect{0, 0, 200, 150});
  }
  ~RecordingEditor() override {
    if (isOpen() || IsClosePending()) Teardown();
  }

  bool WantsMouseTracking() override {
    journal_.push_back("WantsMouseTracking" + State());
    layer = std::make_unique<RecordingLayer>("L", journal_);
    layer->Create(0, 0, 200, 150, this);
    layer->Show(false);
    control = std::make_unique<RecordingControl>("C", journal_);
    control->Place(*layer, 10, 10, 50, 50);
    control->rec.Answer("LDown", true);
    return trackingAnswer;
  }
  void Close() override {
    journal_.push_back("Close" + State());
    Teardown();
    CGsvVstEditor::Close();
  }
  void OnTimer() override {
    tickTimes.push_back(plimb2::RunLoop::Main().NowMs());
    if (onTick) onTick();
  }

  // What the editor holds: view (shown or hidden), mouse users, tracking, timer, key focus.
  std::string State() const {
    const IGsvView* view = GetContentView();
    std::string s = "(view ";
    s += view ? (view->IsHidden() ? "hidden" : "shown") : "none";
    s += ", mouse " + std::to_string(CGsvMouse::UserCount());
    s += IsTracking() ? ", tracking" : "";
    s += HasIdleTimer() ? ", timer" : "";
    s += GetKeyFocus()->GetListener() ? ", focus" : "";
    return s + ")";
  }

  std::unique_ptr<RecordingLayer> layer;
  std::unique_ptr<RecordingControl> control;
  std::vector<int64_t> tickTimes;
  std::function<void()> onTick;
  bool trackingAnswer = true;

 private:
  void Teardown() {
    if (!layer) return;
    RemoveLayer(layer.get(), false);
    control.reset();
    layer.reset();
  }
  Journal& journal_;
};

class VstEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plimb2::RunLoop::SetMainForTesting(&loop_);
    GsvSetTickClockForTesting(&clock_);
    clock_.Set(50000);
    views.SetScreenOrigin(300, 200);
  }
  void TearDown() override {
    editor.reset();
    GsvSetTickClockForTesting(nullptr);
    plimb2::RunLoop::SetMainForTesting(nullptr);
  }
  Journal Take() {
    Journal out;
    out.swap(journal);
    return out;
  }
  // Runs the loop for ms of the manual clock.
  void RunFor(int64_t ms) { loop_.RunFor(ms); }

  Journal journal;
  plimb2::ManualClock clock_;
  plimb2::RunLoop loop_{&clock_};
  gsv::HeadlessContentViews views;
  std::unique_ptr<RecordingEditor> editor = std::make_unique<RecordingEditor>(journal);
};

TEST_F(VstEditorTest, OpenCloseAndReopenInTheirOrder) {
  ASSERT_TRUE(editor->open(HostWindow()));
  EXPECT_TRUE(editor->isOpen());
  // The view is in place and shown, the mouse held, before the hook; the timer after it.
  EXPECT_EQ(Take(), (Journal{"WantsMouseTracking(view shown, mouse 1)", "L.Attach"}));
  EXPECT_EQ(views.TakeJournal(),
            (std::vector<std::string>{"create(" + std::to_string(kHostWindow) + ",200x150)", "show"}));
  EXPECT_EQ(editor->State(), "(view shown, mouse 1, tracking, timer)");
  EXPECT_EQ(editor->GetParentView(), kHostWindow);
  EXPECT_TRUE(views.Current()->AcceptsDrops());

  editor->close();
  EXPECT_FALSE(editor->isOpen());
  // Tracking, drops, timer and key focus go before the layers; the view and mouse after them.
  EXPECT_EQ(Take(), (Journal{"Close(view shown, mouse 1)", "C.Deleted", "L.Detach"}));
  EXPECT_EQ(views.TakeJournal(), (std::vector<std::string>{"destroy"}));
  EXPECT_EQ(editor->State(), "(view none, mouse 0)");
  EXPECT_EQ(editor->GetParentView(), 0u);
  editor->close();  // a second close changes nothing
  EXPECT_EQ(CGsvMouse::UserCount(), 0);

  // Reopening builds everything anew in the new parent.
  ASSERT_TRUE(editor->open(HostWindow(kHostWindow + 1)));
  EXPECT_EQ(Take(), (Journal{"WantsMouseTracking(view shown, mouse 1)", "L.Attach"}));
  EXPECT_EQ(views.TakeJournal(),
            (std::vector<std::string>{"create(" + std::to_string(kHostWindow + 1) + ",200x150)", "show"}));
  EXPECT_EQ(views.LiveViews(), 1);
}

TEST_F(VstEditorTest, OpeningAnOpenEditorClosesItFirst) {
  ASSERT_TRUE(editor->open(HostWindow()));
  ASSERT_TRUE(editor->open(HostWindow(kHostWindow + 1)));
  EXPECT_EQ(Take(), (Journal{"WantsMouseTracking(view shown, mouse 1)", "L.Attach", "Close(view shown, mouse 1)",
                             "C.Deleted", "L.Detach", "WantsMouseTracking(view shown, mouse 1)", "L.Attach"}));
  EXPECT_EQ(views.LiveViews(), 1);
  EXPECT_EQ(CGsvMouse::UserCount(), 1);
  RunFor(170);
  EXPECT_EQ(editor->tickTimes.size(), 1u);  // one timer
}

TEST_F(VstEditorTest, WithoutAParentThereIsNoViewNorTimerButTheHookRuns) {
  EXPECT_TRUE(editor->open(nullptr));
  EXPECT_EQ(Take(), (Journal{"WantsMouseTracking(view none, mouse 1)", "L.Attach"}));
  EXPECT_EQ(views.TakeJournal(), (std::vector<std::string>{}));
  EXPECT_FALSE(editor->HasIdleTimer());
  editor->close();
  EXPECT_EQ(Take(), (Journal{"Close(view none, mouse 1)", "C.Deleted", "L.Detach"}));
  EXPECT_EQ(CGsvMouse::UserCount(), 0);
}

TEST_F(VstEditorTest, AViewThatCannotBeMadeFailsTheOpenAndChangesNothing) {
  views.FailCreation(true);
  EXPECT_FALSE(editor->open(HostWindow()));
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(Take(), (Journal{}));
  EXPECT_EQ(CGsvMouse::UserCount(), 0);
  EXPECT_FALSE(editor->HasIdleTimer());
  // An empty rectangle cannot be shown either.
  views.FailCreation(false);
  RecordingEditor empty(journal);
  empty.SetSize(0, 0);
  CGsvRect r;
  empty.GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 200);  // sizes below 1 are ignored
}

TEST_F(VstEditorTest, TheRectangleGoesToTheHostAsTopLeftBottomRightIn16Bits) {
  struct Case {
    CGsvRect rect;
    ERect expected;
  };
  for (const Case& c : {Case{{0, 0, 800, 600}, {0, 0, 600, 800}}, Case{{5, 7, 825, 607}, {7, 5, 607, 825}},
                        Case{{0, 0, 70000, 65536 + 600}, {0, 0, 600, 4464}}}) {
    struct Sized : RecordingEditor {
      using RecordingEditor::RecordingEditor;
      using RecordingEditor::SetEditorRect;
    } sized(journal);
    sized.SetEditorRect(c.rect);
    ERect* e = nullptr;
    ASSERT_TRUE(sized.getRect(&e));
    EXPECT_EQ(e->top, c.expected.top);
    EXPECT_EQ(e->left, c.expected.left);
    EXPECT_EQ(e->bottom, c.expected.bottom);
    EXPECT_EQ(e->right, c.expected.right);
    CGsvRect bounds;
    sized.GetBounds(&bounds);
    EXPECT_EQ(bounds.right, c.rect.right);
  }
  EXPECT_FALSE(editor->getRect(nullptr));
}

TEST_F(VstEditorTest, TheTickRunsOnTheSixtyHertzGridAfterASixthOfASecond) {
  const int64_t opened = loop_.NowMs();
  ASSERT_TRUE(editor->open(HostWindow()));
  RunFor(166);
  EXPECT_TRUE(editor->tickTimes.empty());  // 1/6 s is 166.7 ms
  RunFor(1000);
  // 60 ticks in the second that began with the first one.
  ASSERT_EQ(editor->tickTimes.size(), 60u);
  std::vector<int64_t> first;
  for (size_t i = 0; i < 6; ++i) first.push_back(editor->tickTimes[i] - opened);
  EXPECT_EQ(first, (std::vector<int64_t>{167, 184, 200, 217, 234, 250}));
  EXPECT_EQ(editor->tickTimes.back() - opened, 1150);  // (10 + 59) / 60 s
  for (size_t i = 0; i < editor->tickTimes.size(); ++i)
    EXPECT_EQ(editor->tickTimes[i] - opened, CGsvVstEditor::TickDueMs(static_cast<int64_t>(i))) << i;
}

TEST_F(VstEditorTest, ALateTickComesOnceAndTheGridHolds) {
  const int64_t opened = loop_.NowMs();
  ASSERT_TRUE(editor->open(HostWindow()));
  RunFor(170);
  ASSERT_EQ(editor->tickTimes.size(), 1u);
  // The loop is kept busy for 100 ms: one late tick, then on the grid again.
  clock_.Advance(100);
  loop_.RunUntilIdle();
  RunFor(40);
  std::vector<int64_t> after;
  for (int64_t t : editor->tickTimes) after.push_back(t - opened);
  EXPECT_EQ(after, (std::vector<int64_t>{167, 270, 284, 300}));
}

TEST_F(VstEditorTest, AHiddenViewGetsNoTickAndTheTimerGoesOn) {
  ASSERT_TRUE(editor->open(HostWindow()));
  views.Current()->SetHidden(true);
  RunFor(500);
  EXPECT_TRUE(editor->tickTimes.empty());
  EXPECT_TRUE(editor->HasIdleTimer());
  views.Current()->SetHidden(false);
  RunFor(50);
  EXPECT_EQ(editor->tickTimes.size(), 3u);
  editor->close();
  RunFor(500);
  EXPECT_EQ(editor->tickTimes.size(), 3u);
}

TEST_F(VstEditorTest, TheHostsIdleDrivesTheTickOnlyWithoutATimer) {
  ASSERT_TRUE(editor->open(HostWindow()));
  editor->idle();
  EXPECT_TRUE(editor->tickTimes.empty());
  editor->close();

  editor->SetTimerWanted(false);
  ASSERT_TRUE(editor->open(HostWindow()));
  EXPECT_FALSE(editor->HasIdleTimer());
  RunFor(500);
  EXPECT_TRUE(editor->tickTimes.empty());
  editor->idle();
  editor->idle();
  EXPECT_EQ(editor->tickTimes.size(), 2u);
}

// A task for when the view is on screen runs at once when it is (or when there is no view),
// else once from the tick (or the host's idle) that finds it there; a close drops it.
TEST_F(VstEditorTest, AWhenOnScreenTaskWaitsForTheViewToBeOnScreen) {
  int ran = 0;
  auto task = [&] { ++ran; };
  editor->WhenOnScreen(task);
  EXPECT_EQ(ran, 1) << "not open";
  ASSERT_TRUE(editor->open(HostWindow()));
  editor->WhenOnScreen(task);
  EXPECT_EQ(ran, 2) << "on screen";

  views.Current()->SetOffScreen(true);
  editor->WhenOnScreen(task);
  RunFor(500);
  EXPECT_EQ(ran, 2) << "off screen";
  views.Current()->SetOffScreen(false);
  EXPECT_EQ(ran, 2) << "before the tick";
  RunFor(20);
  EXPECT_EQ(ran, 3);
  RunFor(500);
  EXPECT_EQ(ran, 3) << "once";

  views.Current()->SetOffScreen(true);
  editor->WhenOnScreen(task);
  editor->close();
  ASSERT_TRUE(editor->open(HostWindow()));
  RunFor(500);
  EXPECT_EQ(ran, 3) << "dropped by the close";
  editor->close();

  editor->SetTimerWanted(false);
  ASSERT_TRUE(editor->open(HostWindow()));
  views.Current()->SetOffScreen(true);
  editor->WhenOnScreen(task);
  editor->idle();
  EXPECT_EQ(ran, 3) << "off screen at the host's idle";
  views.Current()->SetOffScreen(false);
  editor->idle();
  EXPECT_EQ(ran, 4) << "the host's idle";
}

TEST_F(VstEditorTest, TheHookDecidesAboutTheBroadcasts) {
  editor->trackingAnswer = false;
  ASSERT_TRUE(editor->open(HostWindow()));
  EXPECT_FALSE(editor->IsTracking());
  Take();
  views.Current()->Move(20, 20);  // no button: a broadcast nobody hears
  EXPECT_EQ(Take(), (Journal{}));
  editor->close();

  editor->trackingAnswer = true;
  ASSERT_TRUE(editor->open(HostWindow()));
  Take();
  // A move without a button reaches the control under it as a drag; the wheel goes there too.
  views.Current()->Move(20, 25);
  views.Current()->Press(CGsvHeadlessView::kWheelDown, 20, 25);
  EXPECT_EQ(Take(),
            (Journal{"C.Drag(10,15,0)", "L.Drag(20,25,0)", "C.Wheel(10,15,0,-10,0)", "L.Wheel(20,25,0,-10,0)"}));
}

TEST_F(VstEditorTest, EnteringTakesNoKeyboardAControlThatAsksDoesAndCloseGivesItBack) {
  ASSERT_TRUE(editor->open(HostWindow()));
  CGsvHeadlessView* view = views.Current();
  view->Input().Enter();
  view->Move(20, 20);
  EXPECT_FALSE(view->HoldsKeyboard());
  EXPECT_EQ(view->KeyboardTakes(), 0);
  editor->control->SetKeyFocus(0);
  EXPECT_TRUE(view->HoldsKeyboard());
  Take();
  view->Key(XK_a);
  EXPECT_EQ(Take(), (Journal{"C.DoKeyDown(97,0,0)", "C.DoChar(97)", "C.DoKeyUp(97,0,0)"}));
  // The focus ends before the layers go (the Close hook finds none), and the view is gone.
  editor->close();
  EXPECT_EQ(Take(), (Journal{"C.OnKillFocus", "Close(view shown, mouse 1)", "C.Deleted", "L.Detach"}));
  EXPECT_EQ(views.Current(), nullptr);
}

TEST_F(VstEditorTest, SleepEndsTheCapture) {
  ASSERT_TRUE(editor->open(HostWindow()));
  CGsvMouse::GetInstance()->SetCapture(editor->control.get());
  Take();
  editor->sleep();
  EXPECT_EQ(CGsvMouse::GetInstance()->GetCapture(), nullptr);
  EXPECT_EQ(Take(), (Journal{"C.CaptureLost"}));
}

TEST_F(VstEditorTest, KnobModeIsStoredProcessWide) {
  EXPECT_EQ(GsvGetKnobMode(), kGsvKnobLinear);
  EXPECT_FALSE(editor->setKnobMode(kGsvKnobCircular));
  EXPECT_EQ(GsvGetKnobMode(), kGsvKnobCircular);
  GsvSetKnobMode(kGsvKnobLinear);
}

TEST_F(VstEditorTest, PointerInsideFollowsTheView) {
  EXPECT_FALSE(editor->IsPointerInside());  // no view
  ASSERT_TRUE(editor->open(HostWindow()));
  EXPECT_FALSE(editor->IsPointerInside());  // the headless view knows no pointer
}

TEST_F(VstEditorTest, SetSizeResizesTheViewAndTheRectangle) {
  ASSERT_TRUE(editor->open(HostWindow()));
  views.TakeJournal();
  editor->SetSize(300, 100);
  EXPECT_EQ(views.TakeJournal(), (std::vector<std::string>{"resize(300x100)"}));
  EXPECT_EQ(views.Current()->GetWidth(), 300);
  ERect* r = nullptr;
  editor->getRect(&r);
  EXPECT_EQ(r->right, 300);
  EXPECT_EQ(r->bottom, 100);
}

// --- closes that come while toolkit code runs ---

// A control whose press runs a nested loop (a menu, an alert), in which the host's close runs.
TEST_F(VstEditorTest, ACloseFromANestedLoopOfAHandlerWaitsForTheHandler) {
  ASSERT_TRUE(editor->open(HostWindow()));
  RecordingControl* control = editor->control.get();
  bool handlerReturned = false;
  std::string seenInHandler;
  struct NestedLoop : CGsvMouseListener {};
  // The press handler: the host closes the editor from a loop the handler runs.
  editor->layer->rec.Answer("LDown", false);
  control->rec.Answer("LDown", false);
  struct Pressing : RecordingControl {
    using RecordingControl::RecordingControl;
    std::function<void()> onPress;
    bool OnLButtonDown(CGsvMouse* m, int x, int y, uint32_t mods) override {
      RecordingControl::OnLButtonDown(m, x, y, mods);
      if (onPress) onPress();
      return true;
    }
  };
  auto pressing = std::make_unique<Pressing>("P", journal);
  pressing->Place(*editor->layer, 100, 10, 50, 50);
  pressing->onPress = [&] {
    loop_.Post(loop_.NewTarget(), [&] { editor->close(); });
    loop_.RunUntilIdle();  // the nested loop serves the close
    seenInHandler = editor->State();
    // The layer and this control are still alive and can be used.
    EXPECT_NE(editor->layer, nullptr);
    editor->layer->Invalidate(false);
    handlerReturned = true;
  };
  Take();
  views.TakeJournal();
  views.Current()->Click(CGsvHeadlessView::kLeftButton, 110, 20);
  EXPECT_TRUE(handlerReturned);
  // Closed for the host at once: hidden, no tick, no tracking, no focus; layers still there.
  EXPECT_EQ(seenInHandler, "(view hidden, mouse 1)");
  EXPECT_FALSE(editor->isOpen());
  EXPECT_TRUE(editor->IsClosePending());
  EXPECT_EQ(views.TakeJournal(), (std::vector<std::string>{"hide"}));
  // The rest once the handler has returned, on the next pump.
  loop_.RunUntilIdle();
  EXPECT_FALSE(editor->IsClosePending());
  Journal j = Take();
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j[0], "P.LDown(10,10,0)");
  EXPECT_NE(std::find(j.begin(), j.end(), "Close(view hidden, mouse 1)"), j.end());
  EXPECT_EQ(views.TakeJournal(), (std::vector<std::string>{"destroy"}));
  EXPECT_EQ(CGsvMouse::UserCount(), 0);
  pressing.reset();  // its layer is gone; it leaves nothing behind
}

TEST_F(VstEditorTest, ReopenedWhileTheCloseWaitsTheSameViewAndLayersMoveToTheNewWindow) {
  ASSERT_TRUE(editor->open(HostWindow()));
  RecordingLayer* layer = editor->layer.get();
  bool reopened = false;
  editor->onTick = [&] {
    if (reopened) return;
    reopened = true;
    editor->close();
    EXPECT_TRUE(editor->IsClosePending());
    EXPECT_TRUE(editor->open(HostWindow(kHostWindow + 5)));
  };
  views.TakeJournal();
  RunFor(170);
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(editor->isOpen());
  EXPECT_FALSE(editor->IsClosePending());
  EXPECT_EQ(editor->layer.get(), layer);
  EXPECT_EQ(views.TakeJournal(),
            (std::vector<std::string>{"hide", "reparent(" + std::to_string(kHostWindow + 5) + ")", "show"}));
  EXPECT_EQ(editor->State(), "(view shown, mouse 1, tracking, timer)");
  loop_.RunUntilIdle();
  EXPECT_TRUE(editor->isOpen());  // nothing was left waiting
  RunFor(200);                    // the reopened editor ticks again, 1/6 s after the reopen
  EXPECT_GE(editor->tickTimes.size(), 3u);
}

// Work posted to the loop (no dispatch scope marks it) pumps the loop itself, and the host's
// close comes in there: the layers stay until that work has returned, the outermost pump takes
// them down; an open meanwhile gets them back, and the waiting close then leaves them alone.
TEST_F(VstEditorTest, ACloseFromNestedWorkWaitsForTheOutermostPump) {
  for (const bool reopen : {false, true}) {
    SCOPED_TRACE(reopen ? "reopened meanwhile" : "closed");
    ASSERT_TRUE(editor->open(HostWindow()));
    RecordingLayer* layer = editor->layer.get();
    bool workReturned = false;
    loop_.Post(loop_.NewTarget(), [&] {
      loop_.Post(loop_.NewTarget(), [&] { editor->CloseWhenOutermost(); });
      loop_.RunUntilIdle();  // the nested loop serves the close
      EXPECT_TRUE(editor->IsClosePending());
      EXPECT_EQ(editor->layer.get(), layer);
      editor->layer->Invalidate(false);  // the work goes on in its layer
      if (reopen) EXPECT_TRUE(editor->open(HostWindow(kHostWindow + 5)));
      workReturned = true;
    });
    views.TakeJournal();
    loop_.RunUntilIdle();
    ASSERT_TRUE(workReturned);
    EXPECT_FALSE(editor->IsClosePending());
    EXPECT_EQ(editor->isOpen(), reopen);
    if (reopen) {
      EXPECT_EQ(editor->layer.get(), layer);
      EXPECT_EQ(views.TakeJournal(),
                (std::vector<std::string>{"hide", "reparent(" + std::to_string(kHostWindow + 5) + ")", "show"}));
      editor->close();
      loop_.RunUntilIdle();
    } else {
      EXPECT_EQ(views.TakeJournal(), (std::vector<std::string>{"hide", "destroy"}));
    }
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(CGsvMouse::UserCount(), 0);
  }
}

TEST_F(VstEditorTest, DeletingTheEditorWhileItsCloseWaitsTakesItAllDown) {
  ASSERT_TRUE(editor->open(HostWindow()));
  {
    CGsvDispatchScope handler;  // as if a control's handler were running
    editor->close();
    ASSERT_TRUE(editor->IsClosePending());
    editor.reset();
  }
  EXPECT_EQ(views.LiveViews(), 0);
  EXPECT_EQ(CGsvMouse::UserCount(), 0);
  loop_.RunUntilIdle();  // nothing of the editor is called
}

// --- panels and input ---

class PanelListener : public CGsvFileDialogListener {
 public:
  explicit PanelListener(Journal& j) : journal(j) {}
  void OnFileDialogFinished(CGsvFileDialog*, int result, void*) override {
    journal.push_back("Finished(" + std::to_string(result) + ")");
  }
  void OnFileDialogClosed(CGsvFileDialog* dialog, void* user) override {
    journal.push_back("Closed");
    CGsvFileDialogListener::OnFileDialogClosed(dialog, user);
  }
  Journal& journal;
};

TEST_F(VstEditorTest, WhileAPanelIsUpTheViewTakesNoInput) {
  ASSERT_TRUE(editor->open(HostWindow()));
  gsv::FilePanelScript script;
  script.Hold();
  PanelListener listener(journal);
  auto* dialog = new CGsvOpenFileDialog;
  dialog->Init(editor.get(), &listener, nullptr);
  ASSERT_TRUE(dialog->Run());
  Take();
  views.Current()->Click(CGsvHeadlessView::kLeftButton, 20, 20);
  views.Current()->Key(XK_a);
  EXPECT_EQ(Take(), (Journal{}));
  ASSERT_TRUE(script.AnswerHeld({gsv::FilePanelAnswer::Kind::kCancelled, {}}));
  loop_.RunUntilIdle();
  EXPECT_EQ(Take(), (Journal{"Finished(0)", "Closed"}));
  views.Current()->Click(CGsvHeadlessView::kLeftButton, 20, 20);
  EXPECT_EQ(Take(), (Journal{"C.LDown(10,10,0)", "C.Up(10,10,0)", "L.Up(20,20,0)"}));
}

TEST_F(VstEditorTest, ClosingTheEditorEndsItsPanelsAsCancelled) {
  ASSERT_TRUE(editor->open(HostWindow()));
  gsv::FilePanelScript script;
  script.Hold();
  PanelListener listener(journal);
  auto* dialog = new CGsvSaveFileDialog;
  dialog->Init(editor.get(), &listener, nullptr);
  ASSERT_TRUE(dialog->Run());
  EXPECT_EQ(script.requests().at(0).owner, kHostWindow);  // the headless view's window
  Take();
  editor->close();
  EXPECT_EQ(Take(), (Journal{"Finished(0)", "Closed", "Close(view shown, mouse 1)", "C.Deleted", "L.Detach"}));
  EXPECT_EQ(script.held(), 0u);
}

}  // namespace
