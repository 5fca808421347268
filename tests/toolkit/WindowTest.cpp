// The window: dirty rectangles, the layer stack, composition, mouse and drag dispatch over the
// layers, coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "tests/toolkit/Recorders.h"
#include "toolkit/GsvDrag.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using namespace toolkit_test;
using Rects = std::vector<CGsvRect>;

// Drives a window through its public calls and compares what comes out the other side. Rectangles
// are turned into text by Str, so a whole dirty list or request list is checked in one comparison
// that also fixes its order. Layers and focus listeners write what they receive to the fixture's
// shared journal, while the view records the redraws asked of it. TakeJournal and TakeRequests
// return what has gathered and empty it. A bare call to either therefore drops the traces of the
// setup, and must come before the step whose effect is checked.
std::string Str(const CGsvRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
// The rectangles are joined without a separator, in list order, so the same entries in another
// order give a different string. An empty list gives an empty string.
std::string Str(const Rects& rects) {
  std::string s;
  for (const CGsvRect& r : rects) s += Str(r);
  return s;
}

class WindowTest : public WindowFixture {};

TEST_F(WindowTest, ListModeKeepsReplacesAndAppends) {
  window.SetDirtyRectMode(CGsvWindow::kDirtyList);
  struct Step {
    CGsvRect add;
    // The whole list expected after the step, not just the entry it added.
    const char* list;
  } steps[] = {
      {{10, 10, 20, 20}, "(10,10,20,20)"},
      {{12, 12, 18, 18}, "(10,10,20,20)"},  // inside an entry: nothing added
      {{0, 0, 30, 30}, "(0,0,30,30)"},      // holds the entry: replaces it
      {{40, 40, 50, 50}, "(0,0,30,30)(40,40,50,50)"},
      {{45, 0, 46, 100}, "(0,0,30,30)(40,40,50,50)(45,0,46,100)"},  // overlapping is not inside
      {{0, 0, 60, 60}, "(0,0,60,60)(40,40,50,50)(45,0,46,100)"},    // replaces the first it holds only
  };
  // The steps share one window and build on each other: each expected list is the previous one
  // plus the effect of a single add. They can't be reordered or run alone.
  for (const Step& s : steps) {
    window.AddDirtyRect(&s.add);
    EXPECT_EQ(Str(window.GetDirtyList()), s.list) << "after " << Str(s.add);
  }
  view.TakeRequests();
  window.FlushDirtyRects();
  EXPECT_EQ(Str(view.TakeRequests()), "(0,0,60,60)(40,40,50,50)(45,0,46,100)");  // each, in list order
  EXPECT_TRUE(window.GetDirtyList().empty());
  // The first flush emptied the list, so a second one must ask the view for nothing.
  window.FlushDirtyRects();
  EXPECT_TRUE(view.TakeRequests().empty());

  // Null stands for the bounds; without a view the flush drops the list.
  window.AddDirtyRect(nullptr);
  EXPECT_EQ(Str(window.GetDirtyList()), "(0,0,200,150)");
  // The view goes only after the rectangle is recorded, so the flush has something to drop.
  view.Detach();
  window.FlushDirtyRects();
  EXPECT_TRUE(window.GetDirtyList().empty());
  EXPECT_TRUE(view.TakeRequests().empty());
}

TEST_F(WindowTest, UnionModeMergesAndFlushesOnce) {
  ASSERT_EQ(window.GetDirtyRectMode(), CGsvWindow::kDirtyUnion);
  const CGsvRect a{10, 10, 20, 20}, b{30, 5, 40, 15};
  window.AddDirtyRect(&a);
  window.AddDirtyRect(&b);
  // The smaller left and top and the larger right and bottom win: left min(10, 30) = 10, top
  // min(10, 5) = 5, right max(20, 40) = 40, bottom max(20, 15) = 20.
  EXPECT_EQ(Str(window.GetDirtyUnion()), "(10,5,40,20)");
  view.TakeRequests();
  window.FlushDirtyRects();
  EXPECT_EQ(Str(view.TakeRequests()), "(10,5,40,20)");
  // The flush resets the union to zeros. With left equal to right it counts as empty, so the next
  // rectangle starts a new union instead of stretching from (0, 0).
  EXPECT_EQ(Str(window.GetDirtyUnion()), "(0,0,0,0)");
  window.FlushDirtyRects();
  EXPECT_TRUE(view.TakeRequests().empty());

  // Only the horizontal extent tells an empty union: a zero-width one is replaced, and an empty
  // rectangle at (0, 0) still pulls the union's left and top to 0.
  const CGsvRect thin{5, 5, 5, 50}, c{10, 10, 20, 20}, empty{0, 0, 0, 0};
  window.AddDirtyRect(&thin);
  window.AddDirtyRect(&c);
  // Merging with the thin rectangle would have given (5,5,20,50). Its width is 0, so it is
  // replaced although it is 45 high.
  EXPECT_EQ(Str(window.GetDirtyUnion()), "(10,10,20,20)");
  window.AddDirtyRect(&empty);
  EXPECT_EQ(Str(window.GetDirtyUnion()), "(0,0,20,20)");
  // A union with no height is not handed over.
  const CGsvRect flat{10, 10, 20, 10};
  // Clears (0,0,20,20) first. Otherwise the flat rectangle would merge into a union that has a
  // height, and the flush would hand it over.
  window.FlushDirtyRects();
  view.TakeRequests();
  window.AddDirtyRect(&flat);
  window.FlushDirtyRects();
  EXPECT_TRUE(view.TakeRequests().empty());
}

TEST_F(WindowTest, OtherDirtyModesAreIgnored) {
  for (int mode : {2, -1, 99}) {
    window.SetDirtyRectMode(mode);
    EXPECT_EQ(window.GetDirtyRectMode(), CGsvWindow::kDirtyUnion);
  }
  // Repeated from list mode: starting from union mode alone, ignoring a bad value looks the same
  // as falling back to the union.
  window.SetDirtyRectMode(CGsvWindow::kDirtyList);
  window.SetDirtyRectMode(7);
  EXPECT_EQ(window.GetDirtyRectMode(), CGsvWindow::kDirtyList);
}

TEST_F(WindowTest, ImmediateRedisplayNeedsBothViews) {
  const CGsvRect r{1, 2, 3, 4};
  window.InvalidateRectNow(&r);
  window.InvalidateRectNow(nullptr);
  EXPECT_EQ(Str(view.TakeRequests()), "(1,2,3,4)(0,0,200,150)");
  // The rectangle call does not count here; only the null one reaches the view as a request for
  // the whole view.
  EXPECT_EQ(view.WholeViewRequests(), 1);
  // The content view stays attached, so what stops the requests below is the missing parent view
  // alone.
  window.SetParentView(0);
  window.InvalidateRectNow(&r);
  // With true the call takes the immediate way, and so asks for nothing once the parent view is
  // gone.
  window.InvalidateRect(&r, true);
  EXPECT_TRUE(view.TakeRequests().empty());
  // The dirty set still records.
  window.InvalidateRect(&r, false);
  EXPECT_EQ(Str(window.GetDirtyUnion()), "(1,2,3,4)");
}

TEST_F(WindowTest, LayerStackOrder) {
  RecordingLayer a("A", journal), b("B", journal), c("C", journal);
  EXPECT_FALSE(window.AddLayer(nullptr, false));
  EXPECT_TRUE(window.AddLayer(&a, false));
  // A second add of the same layer is refused, so a layer has one place in the stack.
  EXPECT_FALSE(window.AddLayer(&a, false));
  EXPECT_TRUE(window.AddLayer(&b, false));
  view.TakeRequests();
  EXPECT_TRUE(window.AddLayer(&c, true));
  EXPECT_EQ(Str(view.TakeRequests()), "(0,0,200,150)");  // with redraw: the whole view now
  EXPECT_EQ(c.GetWindow(), &window);
  ASSERT_EQ(window.GetLayerCount(), 3);

  EXPECT_TRUE(window.RemoveLayer(&b, false));
  // Removing the middle layer closes the gap: C moves from index 2 to 1, and the order of the
  // others stays.
  EXPECT_EQ(window.GetLayer(0), &a);
  EXPECT_EQ(window.GetLayer(1), &c);
  EXPECT_EQ(window.GetLayer(2), nullptr);  // GetLayer(count)
  EXPECT_EQ(window.GetLayer(-1), nullptr);
  EXPECT_EQ(b.GetWindow(), nullptr);
  EXPECT_FALSE(window.RemoveLayer(&b, false));
  // Covers both removals above, the successful and the refused one: without redraw neither asks
  // the view for anything.
  EXPECT_TRUE(view.TakeRequests().empty());

  // The layers are locals of the test, so the window must unlink them and not delete them.
  window.RemoveAllLayers(true);
  EXPECT_EQ(window.GetLayerCount(), 0);
  EXPECT_EQ(a.GetWindow(), nullptr);
  EXPECT_EQ(Str(view.TakeRequests()), "(0,0,200,150)");
}

TEST_F(WindowTest, ALayerLivesInOneStackOnly) {
  EditorLikeWindow other;
  RecordingLayer a("A", journal);
  ASSERT_TRUE(window.AddLayer(&a, false));
  // The add is refused rather than moving the layer: it has to be removed from its first window
  // before another can take it.
  EXPECT_FALSE(other.AddLayer(&a, false));
  EXPECT_EQ(a.GetWindow(), &window);
  EXPECT_EQ(other.GetLayerCount(), 0);
}

TEST_F(WindowTest, RemovingALayerReleasesTheKeyFocusWhoeverHoldsIt) {
  RecordingFocusListener holder("Holder", journal);
  auto a = MakeLayer("A", 0, 0, 10, 10);
  ASSERT_TRUE(window.SetKeyFocus(&holder));
  EXPECT_TRUE(window.HasKeyFocus(&holder));
  TakeJournal();
  // The holder has no tie to layer A, yet it loses the focus. Code that removes a layer must
  // expect this even when the focus is elsewhere.
  window.RemoveLayer(a.get(), false);
  EXPECT_EQ(TakeJournal(), (Journal{"Holder.FocusLost"}));
  EXPECT_FALSE(window.HasKeyFocus(&holder));
}

TEST_F(WindowTest, KeyFocusNeedsAView) {
  RecordingFocusListener holder("Holder", journal);
  view.Detach();
  EXPECT_FALSE(window.SetKeyFocus(&holder));
  // The refusal comes before any notice: a listener that was not given the focus hears no
  // FocusGained.
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(window.HasKeyFocus(&holder));
}

TEST_F(WindowTest, KillKeyFocusActsOnlyForTheHolderOrNull) {
  RecordingFocusListener holder("Holder", journal), other("Other", journal);
  ASSERT_TRUE(window.SetKeyFocus(&holder));
  TakeJournal();
  window.KillKeyFocus(&other);
  EXPECT_TRUE(window.HasKeyFocus(&holder));
  window.KillKeyFocus(&holder);
  EXPECT_FALSE(window.HasKeyFocus(&holder));
  ASSERT_TRUE(window.SetKeyFocus(&other));
  // Null takes the focus from whoever holds it, and the holder is still told.
  window.KillKeyFocus(nullptr);
  EXPECT_FALSE(window.HasKeyFocus(&other));
  // No entry comes from the first KillKeyFocus call: naming a listener that is not the holder
  // notifies nobody.
  EXPECT_EQ(TakeJournal(), (Journal{"Holder.FocusLost", "Other.FocusGained", "Other.FocusLost"}));
}

// A bottom layer A at (0, 0, 100, 100) and a top layer B at (50, 50, 150, 150).
TEST_F(WindowTest, PressesGoFromTheTopLayerDown) {
  struct Case {
    const char* what;
    int x, y;
    bool topAnswers;
    bool topHidden;
    Journal expected;
    // True only when a layer answers true. A layer that gets the press and declines leaves it
    // unhandled, as A does here since it is never told to answer.
    bool handled;
  } cases[] = {
      {"overlap, top takes it", 60, 60, true, false, {"B.LDown(10,10,0)"}, true},
      {"overlap, top declines", 60, 60, false, false, {"B.LDown(10,10,0)", "A.LDown(60,60,0)"}, false},
      {"overlap, top hidden", 60, 60, true, true, {"A.LDown(60,60,0)"}, false},
      {"A's right edge is outside A", 100, 60, false, false, {"B.LDown(50,10,0)"}, false},
      {"A's bottom edge is outside A", 60, 100, false, false, {"B.LDown(10,50,0)"}, false},
      {"B's right edge belongs to nobody", 150, 120, true, false, {}, false},
      {"A alone", 49, 49, true, false, {"A.LDown(49,49,0)"}, false},
      {"A's top-left corner", 0, 0, true, false, {"A.LDown(0,0,0)"}, false},
  };
  auto a = MakeLayer("A", 0, 0, 100, 100);
  // The last two numbers are width and height, so B ends at 150. Right and bottom edges are
  // exclusive: a press at x = 150 misses it.
  auto b = MakeLayer("B", 50, 50, 100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Answer and visibility stay with the layer from one case to the next, so both are set anew
    // for every case.
    b->rec.Answer("LDown", c.topAnswers);
    if (c.topHidden)
      b->Hide(false);
    else
      b->Show(false);
    TakeJournal();
    EXPECT_EQ(window.OnLButtonDown(mouse, c.x, c.y, 0), c.handled);
    EXPECT_EQ(TakeJournal(), c.expected);
  }
}

TEST_F(WindowTest, EveryMouseEventTakesTheSameRoad) {
  auto a = MakeLayer("A", 0, 0, 100, 100);
  auto b = MakeLayer("B", 50, 50, 100, 100);
  using Form = bool (CGsvWindow::*)(CGsvMouse*, int, int, uint32_t);
  struct Case {
    Form form;
    const char* event;
  } cases[] = {
      {&CGsvWindow::OnLButtonDblClk, "LDbl"}, {&CGsvWindow::OnButtonUp, "Up"},
      {&CGsvWindow::OnRButtonDown, "RDown"},  {&CGsvWindow::OnRButtonDblClk, "RDbl"},
      {&CGsvWindow::OnMButtonDown, "MDown"},  {&CGsvWindow::OnMButtonDblClk, "MDbl"},
      {&CGsvWindow::OnMouseDrag, "Drag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    TakeJournal();
    EXPECT_FALSE((window.*c.form)(mouse, 70, 80, 5));
    // Neither layer answers true, so the event passes through both. Each sees the point relative
    // to its own corner: for B 70 - 50 = 20 and 80 - 50 = 30, while the modifiers stay 5.
    EXPECT_EQ(TakeJournal(),
              (Journal{std::string("B.") + c.event + "(20,30,5)", std::string("A.") + c.event + "(70,80,5)"}));
  }
  TakeJournal();
  EXPECT_FALSE(window.OnMouseWheel(mouse, 70, 80, 0, -10, 1));
  // Only the point is converted; the three values after it reach the layers unchanged.
  EXPECT_EQ(TakeJournal(), (Journal{"B.Wheel(20,30,0,-10,1)", "A.Wheel(70,80,0,-10,1)"}));
}

TEST_F(WindowTest, WindowFormsRecordTheEventAndUseTheViewPoint) {
  auto a = MakeLayer("A", 10, 20, 100, 100);
  TakeJournal();
  EXPECT_FALSE(window.OnWindowRButtonDown(mouse, kOriginX + 15, kOriginY + 25, 8));
  // Two conversions in a row: the screen point less the view's origin is (15, 25), and less A's
  // corner (10, 20) it is (5, 5).
  EXPECT_EQ(TakeJournal(), (Journal{"A.RDown(5,5,8)"}));
  const CGsvMouse::Record& r = mouse->GetRecord();
  EXPECT_EQ(r.window, &window);
  EXPECT_EQ(r.screen.x, kOriginX + 15);
  EXPECT_EQ(r.screen.y, kOriginY + 25);
  EXPECT_EQ(r.view.x, 15);
  EXPECT_EQ(r.view.y, 25);
  EXPECT_EQ(r.modifiers, 8u);
  // The record forms take point and modifiers from the record.
  EXPECT_FALSE(window.HandleLButtonDown(mouse));
  EXPECT_FALSE(window.HandleRButtonDown(mouse));
  EXPECT_EQ(TakeJournal(), (Journal{"A.LDown(5,5,8)", "A.RDown(5,5,8)"}));
  EXPECT_FALSE(window.OnWindowMouseWheel(mouse, kOriginX + 11, kOriginY + 21, 0, 10, 0));
  EXPECT_EQ(TakeJournal(), (Journal{"A.Wheel(1,1,0,10,0)"}));
}

TEST_F(WindowTest, DragsGoFromTheBottomLayerUpWithoutHitTest) {
  // Paired with the Release at the end of the test; the instance is used only between the two.
  CGsvDropTarget::Acquire();
  CGsvDropTarget* target = CGsvDropTarget::GetInstance();
  CGsvDragInfo info;
  int operation = 0;
  auto a = MakeLayer("A", 0, 0, 10, 10);
  auto hidden = MakeLayer("Hidden", 0, 0, 200, 150);
  // This layer covers the drag point but is hidden, so it must not appear in any journal below.
  hidden->Hide(false);
  auto b = MakeLayer("B", 100, 100, 10, 10);
  TakeJournal();
  // The point lies in neither A nor B: each still gets it, converted by itself.
  EXPECT_FALSE(window.OnDragEnter(target, &info, kOriginX + 50, kOriginY + 60, 1, &operation));
  // B's corner is (100, 100), so it gets 50 - 100 = -50 and 60 - 100 = -40: a layer's drag code
  // must cope with negative points. The window's own handler comes last, when no layer has
  // answered.
  EXPECT_EQ(TakeJournal(),
            (Journal{"A.DragEnter(50,60,1)", "B.DragEnter(-50,-40,1)", "Window.UnhandledDragEnter(50,60,1)"}));
  a->rec.Answer("DragOver", true);
  EXPECT_TRUE(window.OnDragOver(target, &info, kOriginX + 50, kOriginY + 60, 0, &operation));
  // A's true ends the walk: neither B nor the window's own handler hears of the drag.
  EXPECT_EQ(TakeJournal(), (Journal{"A.DragOver(50,60,0)"}));
  EXPECT_FALSE(window.OnDragLeave(target));
  EXPECT_EQ(TakeJournal(), (Journal{"A.DragLeave", "B.DragLeave", "Window.UnhandledDragLeave"}));
  EXPECT_FALSE(window.OnDrop(target, &info, kOriginX, kOriginY, 0, &operation));
  EXPECT_EQ(TakeJournal(), (Journal{"A.Drop(0,0,0)", "B.Drop(-100,-100,0)", "Window.UnhandledDrop(0,0,0)"}));
  CGsvDropTarget::Release();
}

TEST_F(WindowTest, CoordinatesThroughTheView) {
  CGsvPoint p{kOriginX + 10, kOriginY + 20};
  // The point is converted in place, so the next call starts from the client point and must lead
  // back to the same screen point.
  ASSERT_TRUE(window.ScreenToClient(p));
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  ASSERT_TRUE(window.ClientToScreen(p));
  EXPECT_EQ(p.x, kOriginX + 10);
  EXPECT_EQ(p.y, kOriginY + 20);
  CGsvRect bounds;
  window.GetBounds(&bounds);
  EXPECT_EQ(Str(bounds), "(0,0,200,150)");
  // Null is accepted and nothing is written; the call only has to return.
  window.GetBounds(nullptr);

  view.SetNativeWindow(0x4200007);
  EXPECT_EQ(window.GetNativeWindow(), 0x4200007u);
  EXPECT_EQ(window.GetContentView(), &view);

  view.Detach();
  EXPECT_FALSE(window.ScreenToClient(p));
  EXPECT_FALSE(window.ClientToScreen(p));
  EXPECT_EQ(window.GetNativeWindow(), 0u);
  // Without a view GetBounds writes nothing and reports no failure, so a caller has to give the
  // rectangle a value beforehand.
  CGsvRect untouched{1, 2, 3, 4};
  window.GetBounds(&untouched);
  EXPECT_EQ(Str(untouched), "(1,2,3,4)");
}

// A full red bottom layer and a 40 x 40 top layer at (20, 20) whose left half is transparent
// and right half green, composed for the area (30, 30, 70, 70).
TEST_F(WindowTest, ComposesVisibleLayersBottomToTopInTheDirtyArea) {
  constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
  auto bottom = MakeLayer("Bottom", 0, 0, 200, 150);
  bottom->GetOffscreen()->SetFillColor(kRed);
  bottom->GetOffscreen()->FillRect(0, 0, 200, 150);
  auto top = MakeLayer("Top", 20, 20, 40, 40);
  top->GetOffscreen()->SetFillColor(kGreen);
  // Layer coordinates: columns 20 to 39 of the layer, which are 40 to 59 in the view. The left
  // half is never filled and stays transparent.
  top->GetOffscreen()->FillRect(20, 0, 20, 40);
  view.TakeRequests();
  // Anything still pending is drawn now; left over, it would widen the next pass and colour the
  // probes outside the area.
  view.DisplayNow();  // what showing the layers asked for so far (nothing was asked now)

  const CGsvRect area{30, 30, 70, 70};
  window.InvalidateRectNow(&area);
  view.DisplayNow();
  struct Probe {
    int x, y;
    uint32_t expected;
  } probes[] = {
      {25, 25, 0},                       // outside the area: never drawn
      {35, 35, kRed},                    // the top layer's transparent half
      {45, 45, kGreen},                  // its green half
      {59, 59, kGreen}, {60, 60, kRed},  // beyond the top layer
      {69, 69, kRed},   {70, 70, 0},
  };
  for (const Probe& p : probes) EXPECT_EQ(Hex(view.PixelAt(p.x, p.y)), Hex(p.expected)) << p.x << "," << p.y;

  // Hiding with redraw asks for the layer's rectangle (20, 20, 60, 60). That takes in (25, 25),
  // which the earlier pass left undrawn.
  top->Hide(true);
  view.DisplayNow();
  EXPECT_EQ(Hex(view.PixelAt(45, 45)), Hex(kRed));
  EXPECT_EQ(Hex(view.PixelAt(25, 25)), Hex(kRed));  // the hidden layer's whole rectangle was redrawn
}

TEST_F(WindowTest, DeletedWindowLeavesItsLayersUnlinked) {
  // Declared outside the block so that the layer outlives the window, the reverse of the usual
  // order.
  auto layer = std::make_unique<RecordingLayer>("A", journal);
  {
    EditorLikeWindow other;
    ASSERT_TRUE(layer->Create(0, 0, 10, 10, &other));
    EXPECT_EQ(layer->GetWindow(), &other);
  }
  // The window's destructor has to clear the link in the layers it still holds, since nobody
  // called RemoveLayer.
  EXPECT_EQ(layer->GetWindow(), nullptr);
  layer->Show(true);  // would use the freed window
  // The layer's own destructor must also manage without a window.
  layer.reset();
}

}  // namespace
