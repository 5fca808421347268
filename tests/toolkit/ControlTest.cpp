// The control base: flags and geometry, drawing and invalidation, the focus frame, the drag
// speed factor, key events through the listener, window forms and teardown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "tests/toolkit/Recorders.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using namespace toolkit_test;

// Gives a rectangle as "(left,top,right,bottom)", so a failed comparison prints readable text.
// Right and bottom are exclusive: a control created at (10,10) with size 20 x 20 reads
// "(10,10,30,30)".
std::string Str(const CGsvRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
// Joins the rectangles in list order with no separator. An empty list gives "", which the tests
// compare against to say that nothing was invalidated.
std::string Str(const std::vector<CGsvRect>& rects) {
  std::string s;
  for (const CGsvRect& r : rects) s += Str(r);
  return s;
}

// Adds one 100 x 100 layer at the window's top left corner, so a point in the window has the same
// coordinates in the layer.
class ControlTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // In list mode a test can read the invalidated rectangles back from GetDirtyList and compare
    // them exactly.
    window.SetDirtyRectMode(CGsvWindow::kDirtyList);
    layer = MakeLayer("L", 0, 0, 100, 100);
    // Whatever making the layer invalidated is dropped here, from the window's list and from the
    // view's requests, so a test sees only what it causes itself.
    window.FlushDirtyRects();
    view.TakeRequests();
  }
  void TearDown() override {
    // The reverse of SetUp: the layer goes before the base fixture takes down what it was made on.
    layer.reset();
    WindowFixture::TearDown();
  }
  std::unique_ptr<RecordingLayer> layer;
};

TEST_F(ControlTest, ACreatedControlIsReachedOnlyOnceEnabledAndShown) {
  RecordingControl c("C", journal);
  EXPECT_TRUE(c.Create(10, 10, 20, 20, 7));
  EXPECT_EQ(c.GetId(), 7);
  EXPECT_TRUE(c.IsCreated());
  EXPECT_FALSE(c.IsVisible());
  EXPECT_FALSE(c.IsEnabled());
  EXPECT_TRUE(c.IsDirty());
  layer->AddControl(&c, false);
  // The steps build on each other: the same control carries its state from one row to the next, so
  // their order matters.
  struct Step {
    const char* what;
    void (*change)(RecordingControl&);
    Journal expected;
  } steps[] = {
      {"created only", [](RecordingControl&) {}, {"L.LDown(15,15,0)"}},
      {"enabled, hidden", [](RecordingControl& x) { x.Enable(false); }, {"L.LDown(15,15,0)"}},
      {"enabled and shown", [](RecordingControl& x) { x.Show(false); }, {"C.LDown(5,5,0)", "L.LDown(15,15,0)"}},
      {"shown, disabled", [](RecordingControl& x) { x.Disable(false); }, {"L.LDown(15,15,0)"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(c);
    // Drops what the change itself logged, so the journal holds the press alone.
    TakeJournal();
    // The control starts at (10,10), so a press at (15,15) reaches it as (5,5). The layer gets the
    // same press in its own coordinates, after the control when the control is reachable.
    window.OnLButtonDown(mouse, 15, 15, 0);
    EXPECT_EQ(TakeJournal(), s.expected);
  }
}

TEST_F(ControlTest, OperationsBeforeCreateDoNothing) {
  RecordingControl c("C", journal);
  c.Enable(true);
  c.Show(true);
  c.MoveTo(5, 5, true);
  c.SizeTo(5, 5, true);
  layer->AddControl(&c, false);
  // The control is on a layer by now, so the focus is refused for want of Create and not for want
  // of a layer.
  c.SetKeyFocus(0);
  EXPECT_FALSE(c.IsEnabled());
  EXPECT_FALSE(c.IsVisible());
  EXPECT_EQ(Str(c.GetRect()), "(0,0,0,0)");
  EXPECT_FALSE(c.HasKeyFocus());
  EXPECT_FALSE(view.HoldsKeyboard());
}

TEST_F(ControlTest, FocusMarginGrowsTheAreaThatIsInvalidated) {
  RecordingControl c("C", journal);
  c.Place(*layer, 10, 10, 20, 10);
  // A negative margin is stored as 0, so the outer rectangle can't become smaller than the
  // control.
  c.SetFocusMargin(-5);
  EXPECT_EQ(c.GetFocusMargin(), 0);
  EXPECT_EQ(Str(c.GetOuterRect()), "(10,10,30,20)");
  // The first argument forces a draw even when the control is clean. With false as the second, the
  // rectangle waits in the window's dirty list; UpdateDrawsWhenDirtyAndErasesOnceAfterHide passes
  // true and finds it in the view's requests.
  c.Update(true, false);
  EXPECT_EQ(Str(window.GetDirtyList()), "(10,10,30,20)");
  window.FlushDirtyRects();

  c.SetFocusMargin(2);
  // The margin is added on each side: 10 - 2 = 8 at the left and top, 30 + 2 = 32 at the right, 20
  // + 2 = 22 at the bottom.
  EXPECT_EQ(Str(c.GetOuterRect()), "(8,8,32,22)");
  c.Update(true, false);
  EXPECT_EQ(Str(window.GetDirtyList()), "(8,8,32,22)");
  // Moving and sizing keep the margin.
  c.MoveTo(40, 40, false);
  EXPECT_EQ(Str(c.GetOuterRect()), "(38,38,62,52)");
  // Sizing keeps the top left corner, so the outer right edge is 40 + 5 + 2 = 47 and the outer
  // bottom edge 40 + 6 + 2 = 48.
  c.SizeTo(5, 6, false);
  EXPECT_EQ(Str(c.GetRect()), "(40,40,45,46)");
  EXPECT_EQ(Str(c.GetOuterRect()), "(38,38,47,48)");
  // A margin set before Create counts too.
  RecordingControl early("E", journal);
  early.SetFocusMargin(1);
  early.Create(10, 10, 5, 5, 0);
  EXPECT_EQ(Str(early.GetOuterRect()), "(9,9,16,16)");
}

TEST_F(ControlTest, UpdateDrawsWhenDirtyAndErasesOnceAfterHide) {
  RecordingControl c("C", journal);
  c.Place(*layer, 10, 10, 20, 20);
  // One control goes through the rows in order, and each row relies on the state the row before
  // left. The hidden rows show that Hide leaves a single erase behind, which a second Hide and a
  // forced Update do not bring back.
  struct Step {
    const char* what;
    void (*change)(RecordingControl&);
    bool force;
    Journal drawn;
    const char* invalidated;
  } steps[] = {
      {"dirty after Place", [](RecordingControl&) {}, false, {"C.Draw"}, "(10,10,30,30)"},
      {"clean: nothing", [](RecordingControl&) {}, false, {}, ""},
      {"clean but forced", [](RecordingControl&) {}, true, {"C.Draw"}, "(10,10,30,30)"},
      {"hidden: erased once", [](RecordingControl& x) { x.Hide(false); }, false, {"C.Erase"}, "(10,10,30,30)"},
      {"hidden again: no erase", [](RecordingControl& x) { x.Hide(true); }, true, {}, ""},
      {"shown with redraw", [](RecordingControl& x) { x.Show(true); }, false, {"C.Draw"}, "(10,10,30,30)"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(c);
    // Hide and Show with redraw may draw or invalidate on their own, so both records are emptied
    // before the Update under test.
    TakeJournal();
    view.TakeRequests();
    c.Update(s.force, true);
    EXPECT_EQ(TakeJournal(), s.drawn);
    EXPECT_EQ(Str(view.TakeRequests()), s.invalidated);
  }
  EXPECT_FALSE(c.NeedsErase());
}

TEST_F(ControlTest, NothingIsDrawnIntoALayerThatIsNotCreated) {
  // This layer never gets its Create, although the control on it is created and shown.
  RecordingLayer bare("B", journal);
  RecordingControl c("C", journal);
  c.Create(0, 0, 5, 5, 0);
  c.Show(false);
  TakeJournal();
  ASSERT_TRUE(bare.AddControl(&c, true));
  c.Update(true, true);
  c.Hide(false);
  c.Update(true, true);
  EXPECT_TRUE(TakeJournal().empty());
  // The erase could not be carried out, so it stays pending instead of being forgotten.
  EXPECT_TRUE(c.NeedsErase());
}

TEST_F(ControlTest, TheBaseDrawClearsTheRectangle) {
  CGsvControl c;
  c.Create(10, 10, 5, 5, 0);
  layer->AddControl(&c, false);
  c.Show(false);
  CGsvOffscreenContext* off = layer->GetOffscreen();
  // An opaque colour over the whole layer makes the cleared pixels stand out from the untouched
  // ones.
  off->SetFillColor(0xFF123456);
  off->FillRect(0, 0, 100, 100);
  c.Update(false, false);
  EXPECT_EQ(PixelAt(*off->GetBitmap(), 12, 12), 0u);
  // Columns 9 and 15 lie just outside the control, which covers 10 to 14, so the clearing must
  // stop exactly at its edges.
  EXPECT_EQ(Hex(PixelAt(*off->GetBitmap(), 9, 12)), "FF123456");
  EXPECT_EQ(Hex(PixelAt(*off->GetBitmap(), 15, 12)), "FF123456");
}

// Alpha is the top byte of a pixel.
uint32_t AlphaAt(CGsvOffscreenContext* off, int x, int y) { return PixelAt(*off->GetBitmap(), x, y) >> 24; }

TEST_F(ControlTest, FocusFrameFadesInwardsOverTheMargin) {
  RecordingControl c("C", journal);
  c.Place(*layer, 10, 10, 20, 10);
  CGsvOffscreenContext* off = layer->GetOffscreen();
  c.SetFocusColour(0xFF40C0E0);
  c.SetFocusMargin(3);
  c.DrawFocusFrame(off);
  // Left edges of the frames on row 15, from the inside out; nothing inside the control.
  EXPECT_EQ(AlphaAt(off, 10, 15), 0u);
  // With margin 3 there are three one-pixel frames, and alpha grows by 255 / 3 = 85 from each to
  // the next one out: 85, 170, 255.
  EXPECT_EQ(AlphaAt(off, 9, 15), 85u);
  EXPECT_EQ(AlphaAt(off, 8, 15), 170u);
  EXPECT_EQ(AlphaAt(off, 7, 15), 255u);
  EXPECT_EQ(AlphaAt(off, 6, 15), 0u);
  EXPECT_EQ(Hex(PixelAt(*off->GetBitmap(), 7, 15)), "FF40C0E0");
  // Bottom-right corner of the outermost frame: (30 + 3 - 1, 20 + 3 - 1).
  EXPECT_EQ(AlphaAt(off, 32, 22), 255u);
  // One pixel further out on the diagonal, past the margin.
  EXPECT_EQ(AlphaAt(off, 33, 23), 0u);
}

TEST_F(ControlTest, FocusFrameWithoutMarginIsFourCornerTicks) {
  RecordingControl c("C", journal);
  c.Place(*layer, 10, 10, 20, 10);
  CGsvOffscreenContext* off = layer->GetOffscreen();
  c.SetFocusColour(0xFFFFFFFF);
  c.DrawFocusFrame(off);
  // The control covers columns 10 to 29 and rows 10 to 19, so without a margin the ticks lie
  // inside its own rectangle.
  struct Probe {
    int x, y;
    bool lit;
  } probes[] = {
      {11, 10, true}, {10, 11, true}, {12, 10, true},  {20, 10, false},  // top-left tick; top middle
      {28, 10, true}, {29, 11, true}, {27, 10, true},  {29, 14, false},  // top-right tick
      {11, 19, true}, {10, 18, true}, {10, 15, false},                   // bottom-left tick; left middle
      {28, 19, true}, {29, 18, true}, {20, 19, false}, {15, 15, false},  // bottom-right; inside
  };
  // A lit probe must be fully opaque; an unlit one fails only at alpha 255.
  for (const Probe& p : probes) EXPECT_EQ(AlphaAt(off, p.x, p.y) == 255u, p.lit) << p.x << "," << p.y;
}

TEST_F(ControlTest, NoFocusFrameWithColourZeroOrWhileHidden) {
  RecordingControl c("C", journal);
  c.Place(*layer, 10, 10, 20, 10);
  CGsvOffscreenContext* off = layer->GetOffscreen();
  const std::vector<uint32_t> before = Snapshot(*off->GetBitmap());
  // Colour 0 is tried both without a margin and with one, since these draw different shapes. After
  // that a visible colour is set, so that only the hiding can hold the frame back.
  c.SetFocusColour(0);
  c.DrawFocusFrame(off);
  c.SetFocusMargin(2);
  c.DrawFocusFrame(off);
  c.SetFocusColour(0xFFFFFFFF);
  c.Hide(false);
  c.DrawFocusFrame(off);
  EXPECT_EQ(Snapshot(*off->GetBitmap()), before);
}

TEST_F(ControlTest, DragSpeedFactorFollowsTheTimeBetweenCalls) {
  RecordingControl c("C", journal);
  c.GetDragSpeedFactor();  // sets the drag time
  // Up to 100 ms between calls the factor is 1. Beyond that it is 50 / elapsed, so 400 ms gives
  // 0.125, and it goes no lower than 1/32 = 0.03125, which 1600 ms reaches and 90000 ms does not
  // pass.
  struct Step {
    int64_t advance;
    float factor;
  } steps[] = {
      {0, 1.0f},     {50, 1.0f},       {100, 1.0f},       {101, 50.0f / 101},
      {400, 0.125f}, {1600, 0.03125f}, {90000, 0.03125f}, {30, 1.0f},
  };
  for (const Step& s : steps) {
    // Each call also becomes the start of the next interval, so a row's advance is the whole time
    // measured, not a sum over the rows. The last row shows the factor back at 1 right after a
    // long pause.
    Wait(s.advance);
    EXPECT_FLOAT_EQ(c.GetDragSpeedFactor(), s.factor) << "after " << s.advance << " ms";
  }
  // A tick earlier than the last one (the 32-bit tick wrapped back) counts as a steady drag.
  clock_.Set(clock_.NowMs() - 500);
  EXPECT_FLOAT_EQ(c.GetDragSpeedFactor(), 1.0f);
}

TEST_F(ControlTest, KeysGoToTheListenerFirst) {
  struct Case {
    const char* what;
    bool withListener;
    bool listenerAnswers;
    bool controlAnswers;
    Journal expected;
    bool handled;
  } cases[] = {
      {"listener consumes", true, true, true, {"P.ControlKeyDown(97,0,1)"}, true},
      {"listener declines", true, false, true, {"P.ControlKeyDown(97,0,1)", "C.DoKeyDown(97,0,1)"}, true},
      {"neither", true, false, false, {"P.ControlKeyDown(97,0,1)", "C.DoKeyDown(97,0,1)"}, false},
      {"no listener", false, false, true, {"C.DoKeyDown(97,0,1)"}, true},
  };
  // Each row has a fresh control and listener, so no answer set for one row carries over to the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingControl control("C", journal);
    RecordingControlListener page("P", journal);
    if (c.withListener) control.SetListener(&page);
    for (const char* e : {"ControlKeyDown", "ControlKeyUp", "ControlChar"}) page.rec.Answer(e, c.listenerAnswers);
    for (const char* e : {"DoKeyDown", "DoKeyUp", "DoChar"}) control.rec.Answer(e, c.controlAnswers);
    TakeJournal();
    EXPECT_EQ(control.OnKeyDown(nullptr, 97, 0, 1), c.handled);
    EXPECT_EQ(TakeJournal(), c.expected);
    // Key up and characters take the same road.
    EXPECT_EQ(control.OnKeyUp(nullptr, 97, 0, 1), c.handled);
    EXPECT_EQ(control.OnChar(nullptr, 97), c.handled);
    Journal rest = TakeJournal();
    // Key up and character together log twice as many entries as the key down alone: 2 when the
    // listener consumes the event, 4 when it passes on to the control.
    EXPECT_EQ(rest.size(), c.expected.size() * 2);
  }
}

TEST_F(ControlTest, FocusMovesBetweenControlsAndTellsTheirListener) {
  RecordingControlListener page("P", journal);
  auto a = MakeControl("A", *layer, 0, 0, 10, 10);
  auto b = MakeControl("B", *layer, 20, 0, 10, 10);
  a->SetListener(&page);
  b->SetListener(&page);
  TakeJournal();
  a->SetKeyFocus(0);
  // The listener hears of the focus before the control's own hook runs.
  EXPECT_EQ(TakeJournal(), (Journal{"P.ControlFocusGained", "A.OnSetFocus"}));
  EXPECT_TRUE(a->HasKeyFocus());
  EXPECT_EQ(a->GetFocusPart(), 0);
  EXPECT_TRUE(view.HoldsKeyboard());

  // The old holder's loss is reported in full before the new holder's gain.
  b->SetKeyFocus(2);
  EXPECT_EQ(TakeJournal(),
            (Journal{"P.ControlRefreshRequest", "A.OnKillFocus", "P.ControlFocusGained", "B.OnSetFocus"}));
  // Part -1 means that the control has no focus; passing -1 to SetKeyFocus gives the focus up.
  EXPECT_EQ(a->GetFocusPart(), -1);
  EXPECT_EQ(b->GetFocusPart(), 2);
  EXPECT_TRUE(view.HoldsKeyboard());

  // Releasing through a control that does not hold the focus changes nothing.
  a->SetKeyFocus(-1);
  EXPECT_TRUE(b->HasKeyFocus());
  EXPECT_TRUE(TakeJournal().empty());
  b->SetKeyFocus(-1);
  EXPECT_EQ(TakeJournal(), (Journal{"P.ControlRefreshRequest", "B.OnKillFocus"}));
  EXPECT_FALSE(b->HasKeyFocus());
  EXPECT_FALSE(view.HoldsKeyboard());

  // KillKeyFocus with null releases whoever holds it.
  a->SetKeyFocus(0);
  // Called through b although a holds the focus, to show that null does not stand for the control
  // it is called on.
  b->KillKeyFocus(nullptr);
  EXPECT_FALSE(a->HasKeyFocus());
  EXPECT_EQ(b->GetFocusPart(), -1);
}

TEST_F(ControlTest, WindowFormsConvertAndRespectEnabled) {
  auto inner = MakeLayer("M", 20, 30, 100, 100);
  auto c = MakeControl("C", *inner, 10, 10, 20, 20);
  // The screen point is the sum of the window's origin, the layer's place, the control's place and
  // the point (5,6) inside the control.
  const int sx = kOriginX + 20 + 10 + 5, sy = kOriginY + 30 + 10 + 6;
  c->Disable(false);
  TakeJournal();
  EXPECT_FALSE(c->OnWindowLButtonDown(mouse, sx, sy, 0));
  EXPECT_FALSE(c->OnWindowLButtonDblClk(mouse, sx, sy, 0));
  EXPECT_FALSE(c->OnWindowButtonUp(mouse, sx, sy, 0));
  // Unlike presses, double clicks and releases, a drag is delivered even to a disabled control.
  c->OnWindowMouseDrag(mouse, sx, sy, 4);
  EXPECT_EQ(TakeJournal(), (Journal{"C.Drag(5,6,4)"}));
  c->Enable(false);
  c->OnWindowLButtonDown(mouse, sx, sy, 0);
  c->OnWindowLButtonDblClk(mouse, sx, sy, 0);
  c->OnWindowButtonUp(mouse, sx + 100, sy - 100, 0);  // outside the control: still its own point
  // The release is still converted to the control's own coordinates: 5 + 100 = 105 and 6 - 100 =
  // -94.
  EXPECT_EQ(TakeJournal(), (Journal{"C.LDown(5,6,0)", "C.LDbl(5,6,0)", "C.Up(105,-94,0)"}));
  // Without a layer there is nothing to convert through.
  inner->RemoveControl(c.get());
  EXPECT_FALSE(c->OnWindowMouseDrag(mouse, sx, sy, 0));
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(ControlTest, HitTestAndClientToScreen) {
  auto inner = MakeLayer("M", 20, 30, 100, 100);
  auto c = MakeControl("C", *inner, 10, 10, 20, 20);
  const int x0 = kOriginX + 30, y0 = kOriginY + 40;
  EXPECT_TRUE(c->HitTest(x0, y0));
  // Offset 19 is the last pixel of a control 20 wide and high; offset 20 is already outside.
  EXPECT_TRUE(c->HitTest(x0 + 19, y0 + 19));
  EXPECT_FALSE(c->HitTest(x0 + 20, y0));
  EXPECT_FALSE(c->HitTest(x0 - 1, y0));
  CGsvPoint p{1, 2};
  // The point is converted in place, so p holds screen coordinates afterwards.
  EXPECT_TRUE(c->ClientToScreen(p));
  EXPECT_EQ(p.x, x0 + 1);
  EXPECT_EQ(p.y, y0 + 2);
}

TEST_F(ControlTest, DestroyReleasesCaptureAndFocusAndLeavesTheLayer) {
  auto c = MakeControl("C", *layer, 10, 10, 20, 20);
  c->SetKeyFocus(0);
  mouse->SetCapture(c.get());
  TakeJournal();
  c->Destroy();
  // The focus goes before the capture, and the control's hooks still run for both while it is
  // being destroyed.
  EXPECT_EQ(TakeJournal(), (Journal{"C.OnKillFocus", "C.CaptureLost"}));
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  EXPECT_FALSE(window.HasKeyFocus(c.get()));
  EXPECT_EQ(layer->GetControlCount(), 0);
  EXPECT_EQ(c->GetLayer(), nullptr);
  EXPECT_FALSE(c->IsCreated());
  EXPECT_EQ(Str(c->GetRect()), "(0,0,0,0)");
}

TEST_F(ControlTest, DeletingAControlLeavesNoPointerToIt) {
  // Listed without being created, and registered with the mouse.
  auto c = std::make_unique<RecordingControl>("C", journal);
  layer->AddControl(c.get(), false);
  mouse->AddListener(c.get());
  mouse->SetCapture(c.get());
  // There was no Destroy before this, so the destructor alone has to take the control off the
  // layer, the capture and the mouse's listeners.
  c.reset();
  EXPECT_EQ(layer->GetControlCount(), 0);
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  // Nothing is compared from here on: a pointer left in the mouse or the layer would make these
  // events reach a deleted object.
  view.Move(5, 5);  // a broadcast to the listeners
  view.Click(CGsvHeadlessView::kLeftButton, 5, 5);
}

TEST_F(ControlTest, EnableAndDisableCallTheirHooks) {
  // Logs the redraw flag each hook receives, so the journal shows both that a hook ran and with
  // what argument.
  struct Hooked : RecordingControl {
    using RecordingControl::RecordingControl;
    void OnEnable(bool redraw) override { rec.Log("OnEnable", redraw ? "(1)" : "(0)"); }
    void OnDisable(bool redraw) override { rec.Log("OnDisable", redraw ? "(1)" : "(0)"); }
  } c("C", journal);
  c.Create(0, 0, 5, 5, 0);
  // Create leaves the control dirty. It is cleared here so that the checks below show whether
  // Enable and Disable mark it, which they do only when asked to redraw.
  c.SetDirty(false);
  TakeJournal();
  c.Enable(false);
  EXPECT_FALSE(c.IsDirty());
  c.Enable(true);  // already enabled: nothing
  c.Disable(true);
  EXPECT_TRUE(c.IsDirty());
  // Already disabled, so the hook doesn't run again and the journal ends with a single OnDisable.
  c.Disable(true);
  EXPECT_EQ(TakeJournal(), (Journal{"C.OnEnable(0)", "C.OnDisable(1)"}));
}

}  // namespace
