// Window layers: routing to controls, capture, drag hover, geometry and redisplay, and the
// lifecycle with its failures (Attach failing, Detach vetoing, destruction in any order).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/Recorders.h"
#include "toolkit/GsvDrag.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using namespace toolkit_test;

// Writes the four edges, not a width and height: a layer 100 wide and 50 high at (10, 0) reads
// "(10,0,110,50)", so a failed comparison shows the whole rectangle.
std::string Str(const CGsvRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
// Joins the rectangles in their order with nothing between them, so one comparison checks number,
// order and edges. An empty list gives an empty string.
std::string Str(const std::vector<CGsvRect>& rects) {
  std::string s;
  for (const CGsvRect& r : rects) s += Str(r);
  return s;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own over the shared
// window, view, mouse and journal.
class LayerTest : public WindowFixture {};

// In a layer at (10, 10): control P at (0, 0, 40, 40), Q at (20, 20, 60, 60) added after it.
TEST_F(LayerTest, ControlsInListOrderThenTheLayer) {
  // Each case sets how P answers and whether it is enabled and visible, then lists every call
  // expected from one button press. Q and the layer keep their default answer, which lets routing
  // go on.
  struct Case {
    const char* what;
    int x, y;  // layer point
    bool firstAnswers;
    bool firstEnabled;
    bool firstVisible;
    Journal expected;
  } cases[] = {
      {"overlap: the first added takes it", 30, 30, true, true, true, {"P.LDown(30,30,0)"}},
      {"overlap: the first declines",
       30,
       30,
       false,
       true,
       true,
       {"P.LDown(30,30,0)", "Q.LDown(10,10,0)", "L.LDown(30,30,0)"}},
      {"a disabled control is skipped", 30, 30, true, false, true, {"Q.LDown(10,10,0)", "L.LDown(30,30,0)"}},
      {"a hidden control is skipped", 30, 30, true, true, false, {"Q.LDown(10,10,0)", "L.LDown(30,30,0)"}},
      {"a control's right edge is outside it", 40, 5, true, true, true, {"L.LDown(40,5,0)"}},
      {"no control under the point", 100, 100, true, true, true, {"L.LDown(100,100,0)"}},
  };
  // P covers x and y from 0 up to but not including 40, Q from 20 up to 60, so they overlap from
  // 20 to 39. The point (30, 30) is (30, 30) in P but (10, 10) in Q, because each control hears
  // coordinates relative to its own corner.
  auto layer = MakeLayer("L", 10, 10, 150, 120);
  auto p = MakeControl("P", *layer, 0, 0, 40, 40);
  auto q = MakeControl("Q", *layer, 20, 20, 40, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A true answer ends the routing, so neither Q nor the layer is called. A false one passes the
    // press to Q and at last to the layer.
    p->rec.Answer("LDown", c.firstAnswers);
    // Both directions are set for every case because the controls are shared by all of them;
    // otherwise the disabled P of one case would still be disabled in the next.
    if (c.firstEnabled)
      p->Enable(false);
    else
      p->Disable(false);
    if (c.firstVisible)
      p->Show(false);
    else
      p->Hide(false);
    // Drops whatever the state changes above logged, so that the journal compared below holds the
    // press alone.
    TakeJournal();
    // Through the window: view point = layer point + (10, 10).
    window.OnLButtonDown(mouse, c.x + 10, c.y + 10, 0);
    EXPECT_EQ(TakeJournal(), c.expected);
  }
}

TEST_F(LayerTest, ALayerHoldingTheCaptureGetsEverythingItself) {
  auto layer = MakeLayer("L", 0, 0, 100, 100);
  auto c = MakeControl("C", *layer, 0, 0, 50, 50);
  // The points used below lie inside C, so only the capture can explain why C hears nothing.
  mouse->SetCapture(layer.get());
  TakeJournal();
  EXPECT_FALSE(layer->RouteLButtonDown(mouse, 10, 10, 0));
  EXPECT_FALSE(layer->RouteMouseDrag(mouse, 10, 10, 0));
  EXPECT_FALSE(layer->RouteMouseWheel(mouse, 10, 10, 0, 10, 0));
  // Its window forms (how the capture target hears of releases and drags) route to itself too.
  EXPECT_FALSE(layer->OnWindowButtonUp(mouse, kOriginX + 10, kOriginY + 10, 0));
  // C is missing throughout. The release came in as screen coordinates and is logged as (10, 10),
  // since the window's origin is taken off and the layer stands at (0, 0).
  EXPECT_EQ(TakeJournal(), (Journal{"L.LDown(10,10,0)", "L.Drag(10,10,0)", "L.Wheel(10,10,0,10,0)", "L.Up(10,10,0)"}));
  mouse->ReleaseCapture();
  EXPECT_EQ(TakeJournal(), (Journal{"L.CaptureLost"}));
  // The same point with the capture gone: C is asked first again, declines, and the layer follows.
  layer->RouteLButtonDown(mouse, 10, 10, 0);
  EXPECT_EQ(TakeJournal(), (Journal{"C.LDown(10,10,0)", "L.LDown(10,10,0)"}));
}

TEST_F(LayerTest, MoveAndResizeInvalidateOldAndNewAreas) {
  auto layer = MakeLayer("L", 0, 0, 100, 50);
  // Creating and showing the layer left dirty areas and requests behind. Both are emptied so that
  // what is read next comes from one move alone.
  window.FlushDirtyRects();
  view.TakeRequests();
  // With true the view is asked at once, for one rectangle around both places: (0,0,100,50) and
  // (10,0,110,50) give (0,0,110,50).
  layer->MoveTo(10, 0, true);
  EXPECT_EQ(Str(view.TakeRequests()), "(0,0,110,50)");
  EXPECT_EQ(Str(layer->GetRect()), "(10,0,110,50)");
  layer->MoveTo(20, 30, false);  // into the dirty set
  EXPECT_TRUE(view.TakeRequests().empty());
  // The union of the old (10,0,110,50) and the new (20,30,120,80). It must hold the old place too,
  // or the layer's former pixels would stay on screen.
  EXPECT_EQ(Str(window.GetDirtyUnion()), "(10,0,120,80)");

  layer->Resize(100, 100, false);
  view.TakeRequests();
  // The layer gets narrower and taller at once, from (20,30,120,130) to (20,30,70,230). The
  // request takes the larger edge each way: right 120 from the old size, bottom 230 from the new.
  ASSERT_TRUE(layer->Resize(50, 200, true));
  EXPECT_EQ(Str(view.TakeRequests()), "(20,30,120,230)");
  EXPECT_EQ(Str(layer->GetRect()), "(20,30,70,230)");
  EXPECT_EQ(layer->GetWidth(), 50);
  EXPECT_EQ(layer->GetHeight(), 200);

  // A size that cannot be made changes nothing.
  EXPECT_FALSE(layer->Resize(0, 10, true));
  // The zero width must be refused before position, size or screen are touched, so all three are
  // checked.
  EXPECT_EQ(Str(layer->GetRect()), "(20,30,70,230)");
  EXPECT_EQ(layer->GetWidth(), 50);
  EXPECT_TRUE(view.TakeRequests().empty());

  // A hidden layer moves without a redisplay.
  layer->Hide(false);
  // Hiding may itself leave something to redraw; it is cleared here so the move alone is judged.
  window.FlushDirtyRects();
  view.TakeRequests();
  layer->MoveTo(0, 0, true);
  EXPECT_TRUE(view.TakeRequests().empty());
}

// Overwrites the requested values through the pointers whatever was asked for, so a result that
// shows these constants proves that the layer reads them back after the hook.
class HookedLayer : public RecordingLayer {
 public:
  using RecordingLayer::RecordingLayer;
  void OnMoving(int* x, int* y) override {
    *x = 5;
    *y = 6;
  }
  void OnResizing(int* w, int* h) override {
    *w = 30;
    *h = 40;
  }
};

TEST_F(LayerTest, HooksMayChangePositionAndSize) {
  HookedLayer layer("H", journal);
  ASSERT_TRUE(layer.Create(0, 0, 10, 10, &window));
  layer.MoveTo(100, 100, false);
  // The position comes from the hook, not from the 100 asked for. The size is still 10 by 10, so
  // Create did not pass through OnResizing.
  EXPECT_EQ(Str(layer.GetRect()), "(5,6,15,16)");
  ASSERT_TRUE(layer.Resize(1, 1, false));
  // The corner stays at (5, 6) and the hook's 30 by 40 replaces the requested 1 by 1: 5 + 30 = 35
  // and 6 + 40 = 46.
  EXPECT_EQ(Str(layer.GetRect()), "(5,6,35,46)");
  EXPECT_EQ(layer.GetWidth(), 30);
}

TEST_F(LayerTest, InvalidationsMoveByTheLayersPosition) {
  auto layer = MakeLayer("L", 30, 40, 100, 100);
  // The list mode keeps separate rectangles, where a single union would hide how each call was
  // moved.
  window.SetDirtyRectMode(CGsvWindow::kDirtyList);
  const CGsvRect r{1, 2, 3, 4};
  layer->InvalidateRect(&r, false);
  layer->InvalidateArea(5, 5, 10, 10, false);
  layer->Invalidate(false);
  // The area at (5, 5), 10 by 10, became (35,45,45,55). The whole layer took the first entry's
  // place; the second stays although the layer covers it too.
  EXPECT_EQ(Str(window.GetDirtyList()), "(30,40,130,140)(35,45,45,55)");  // replaced the first only
  view.TakeRequests();
  // The immediate forms reach the view as two requests, unmerged and in call order.
  layer->InvalidateRectNow(&r);
  layer->InvalidateNow();
  EXPECT_EQ(Str(view.TakeRequests()), "(31,42,33,44)(30,40,130,140)");
}

// Controls A and B side by side; a drag moves from A to B and drops on B while C, elsewhere,
// still thinks it is hovered.
TEST_F(LayerTest, DragHoverMovesFromControlToControl) {
  // The instance is fetched after Acquire, and Release at the end of the test gives it back.
  CGsvDropTarget::Acquire();
  CGsvDropTarget* target = CGsvDropTarget::GetInstance();
  CGsvDragInfo info;
  int op = 0;
  auto layer = MakeLayer("L", 0, 0, 200, 100);
  auto a = MakeControl("A", *layer, 0, 0, 50, 50);
  auto b = MakeControl("B", *layer, 50, 0, 50, 50);
  auto c = MakeControl("C", *layer, 150, 0, 50, 50);
  a->Disable(false);  // enabled does not count for drags
  const int sx = kOriginX, sy = kOriginY;
  TakeJournal();

  // Drag routes take screen coordinates: the origin plus 10 is (10, 10) in the layer and in A. A
  // does not answer true, so the layer is offered the drag as well.
  layer->RouteDragEnter(target, &info, sx + 10, sy + 10, 0, &op);
  EXPECT_EQ(TakeJournal(), (Journal{"A.DragEnter(10,10,0)", "L.DragEnter(10,10,0)"}));
  EXPECT_TRUE(a->IsDragHover());

  // Sets a stale hover by hand, with no drag ever having been over C, to see whether the next drag
  // over cleans it up.
  c->SetDragHover(true);
  layer->RouteDragOver(target, &info, sx + 60, sy + 10, 0, &op);
  // The order is that of the control list: A is left, B is entered at 60 - 50 = 10, C loses its
  // stale hover, and the layer comes last with its own coordinates.
  EXPECT_EQ(TakeJournal(), (Journal{"A.DragLeave", "B.DragEnter(10,10,0)", "C.DragLeave", "L.DragOver(60,10,0)"}));
  EXPECT_FALSE(a->IsDragHover());
  EXPECT_TRUE(b->IsDragHover());

  layer->RouteDragOver(target, &info, sx + 61, sy + 11, 0, &op);
  // B is hovered already, so it now hears DragOver instead of a second DragEnter.
  EXPECT_EQ(TakeJournal(), (Journal{"B.DragOver(11,11,0)", "L.DragOver(61,11,0)"}));

  c->SetDragHover(true);
  b->rec.Answer("Drop", true);
  b->dropOperation = 2;
  EXPECT_TRUE(layer->RouteDrop(target, &info, sx + 70, sy + 20, 0, &op));
  // B takes the drop, so the layer is not offered it. B's hover ends without a DragLeave, while C,
  // which did not get the drop, is told to leave.
  EXPECT_EQ(TakeJournal(), (Journal{"B.Drop(20,20,0)", "C.DragLeave"}));
  // The operation set on B travels back to the caller through the pointer.
  EXPECT_EQ(op, 2);
  EXPECT_FALSE(b->IsDragHover());
  EXPECT_FALSE(c->IsDragHover());
  CGsvDropTarget::Release();
}

TEST_F(LayerTest, DragOverStopsOfferingAfterATrueAnswer) {
  CGsvDropTarget::Acquire();
  CGsvDropTarget* target = CGsvDropTarget::GetInstance();
  CGsvDragInfo info;
  int op = 0;
  auto layer = MakeLayer("L", 0, 0, 200, 100);
  auto a = MakeControl("A", *layer, 0, 0, 50, 50);
  auto b = MakeControl("B", *layer, 0, 0, 50, 50);  // under the same points
  auto hidden = MakeControl("H", *layer, 0, 0, 50, 50);
  hidden->Hide(false);
  a->rec.Answer("DragEnter", true);
  TakeJournal();
  // No drag enter came before. A is not hovered yet, so it is entered rather than dragged over,
  // and its true answer keeps both B and the layer from being asked.
  EXPECT_TRUE(layer->RouteDragOver(target, &info, kOriginX + 5, kOriginY + 5, 0, &op));
  EXPECT_EQ(TakeJournal(), (Journal{"A.DragEnter(5,5,0)"}));
  EXPECT_FALSE(b->IsDragHover());
  layer->RouteDragLeave(target);
  // Only a hovered control hears the leave. B lies under the same point but was never entered, so
  // it is not told.
  EXPECT_EQ(TakeJournal(), (Journal{"A.DragLeave", "L.DragLeave"}));
  EXPECT_FALSE(a->IsDragHover());
  CGsvDropTarget::Release();
}

TEST_F(LayerTest, CreateLeavesTheLayerHiddenInItsWindow) {
  RecordingLayer layer("L", journal);
  EXPECT_FALSE(layer.Show(false));  // not created
  ASSERT_TRUE(layer.Create(5, 6, 70, 80, &window));
  EXPECT_TRUE(layer.IsCreated());
  EXPECT_FALSE(layer.IsVisible());
  EXPECT_TRUE(window.HasLayer(&layer));
  EXPECT_EQ(Str(layer.GetRect()), "(5,6,75,86)");
  EXPECT_FALSE(layer.Create(0, 0, 1, 1, &window));  // already created: nothing changes
  EXPECT_EQ(Str(layer.GetRect()), "(5,6,75,86)");
  // One Attach for two Create calls: the refused second one must not reach the hook.
  EXPECT_EQ(TakeJournal(), (Journal{"L.Attach"}));
  // Leaving the window and destroying the layer are separate steps, and the owner takes the layer
  // out first.
  window.RemoveLayer(&layer, false);
  ASSERT_TRUE(layer.Destroy());
  EXPECT_FALSE(layer.IsCreated());
  EXPECT_EQ(Str(layer.GetRect()), "(0,0,0,0)");
  EXPECT_EQ(layer.GetOffscreen(), nullptr);
  EXPECT_FALSE(layer.Destroy());
  // It can be created again.
  EXPECT_TRUE(layer.Create(0, 0, 10, 10, &window));
}

// A hidden layer holds no pixels: its offscreen exists only while it is shown, and its controls
// draw when it is shown again.
TEST_F(LayerTest, OnlyAShownLayerHasAnOffscreen) {
  // Created by hand because Create leaves it hidden, while the layers MakeLayer returns are shown.
  RecordingLayer layer("L", journal);
  ASSERT_TRUE(layer.Create(0, 0, 120, 90, &window));
  EXPECT_EQ(layer.GetOffscreen(), nullptr);
  // The size must come from the layer itself, as there is no bitmap to ask yet.
  EXPECT_EQ(layer.GetWidth(), 120);
  EXPECT_EQ(layer.GetHeight(), 90);
  auto c = MakeControl("C", layer, 10, 10, 20, 20);
  c->Update(true, true);  // nothing to draw into yet
  TakeJournal();

  // Show makes the bitmap at the layer's size and then has the controls draw, since a new bitmap
  // holds none of their pixels.
  ASSERT_TRUE(layer.Show(false));
  ASSERT_NE(layer.GetOffscreen(), nullptr);
  EXPECT_EQ(layer.GetOffscreen()->GetBitmap()->GetWidth(), 120);
  EXPECT_EQ(layer.GetOffscreen()->GetBitmap()->GetHeight(), 90);
  EXPECT_EQ(TakeJournal(), (Journal{"C.Draw"}));
  ASSERT_TRUE(layer.Show(false));  // shown already: the pixels stay, nothing redraws
  EXPECT_TRUE(TakeJournal().empty());

  ASSERT_TRUE(layer.Hide(false));
  EXPECT_EQ(layer.GetOffscreen(), nullptr);
  // With the offscreen gone an update must end quietly, without a call to Draw.
  c->Update(true, true);
  EXPECT_TRUE(TakeJournal().empty());
  // Resized while hidden: the next Show makes the offscreen of the new size.
  ASSERT_TRUE(layer.Resize(60, 40, false));
  EXPECT_EQ(layer.GetOffscreen(), nullptr);
  ASSERT_TRUE(layer.Show(false));
  EXPECT_EQ(layer.GetOffscreen()->GetBitmap()->GetWidth(), 60);
  EXPECT_EQ(TakeJournal(), (Journal{"C.Draw"}));
  // Shown and resized: a new offscreen, and the controls draw into it.
  ASSERT_TRUE(layer.Resize(80, 50, false));
  EXPECT_EQ(layer.GetOffscreen()->GetBitmap()->GetHeight(), 50);
  c.reset();
}

// The mend: an owner deletes a layer whose Create failed; nothing may point at it afterwards.
TEST_F(LayerTest, AFailedAttachLeavesNothingBehind) {
  auto layer = std::make_unique<RecordingLayer>("L", journal);
  layer->failAttach = true;
  RecordingControl* built = nullptr;
  // Attach builds a control and takes the capture before it fails.
  struct Building : RecordingLayer {
    using RecordingLayer::RecordingLayer;
    // Leaves as much behind as a failing Attach can: a control placed on the layer and the mouse
    // capture. Both must be undone by Create when it sees false.
    bool Attach() override {
      control = std::make_unique<RecordingControl>("C", *journal);
      control->Place(*this, 0, 0, 10, 10);
      CGsvMouse::GetInstance()->SetCapture(this);
      rec.Log("Attach");
      return false;
    }
    // The inherited constructors do not fill this member. It has to be set before Create, because
    // Attach dereferences it.
    Journal* journal = nullptr;
    std::unique_ptr<RecordingControl> control;
  };
  auto building = std::make_unique<Building>("B", journal);
  building->journal = &journal;
  EXPECT_FALSE(building->Create(0, 0, 100, 100, &window));
  // Still owned by the layer, so the pointer is good until building is reset below.
  built = building->control.get();
  EXPECT_EQ(window.GetLayerCount(), 0);
  EXPECT_FALSE(building->IsCreated());
  EXPECT_EQ(building->GetWindow(), nullptr);
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  EXPECT_EQ(built->GetLayer(), nullptr);
  // The rollback after the failed Attach gives up the capture first and then calls Detach.
  EXPECT_EQ(TakeJournal(), (Journal{"B.Attach", "B.CaptureLost", "B.Detach"}));
  building.reset();

  EXPECT_FALSE(layer->Create(0, 0, 100, 100, &window));
  layer->Show(false);
  layer.reset();
  // Every path that walks the stack: events, composition, flushing.
  view.Click(CGsvHeadlessView::kLeftButton, 10, 10);
  window.InvalidateRectNow(nullptr);
  view.DisplayNow();
  window.FlushDirtyRects();
  EXPECT_EQ(window.GetLayerCount(), 0);
}

TEST_F(LayerTest, AVetoedDestroyKeepsTheLayerButReleasesFocusAndCapture) {
  RecordingFocusListener other("Other", journal);
  auto layer = MakeLayer("L", 0, 0, 100, 100);
  auto c = MakeControl("C", *layer, 0, 0, 10, 10);
  layer->vetoDetach = true;
  layer->destroyInDestructor = false;
  ASSERT_TRUE(layer->SetKeyFocus(layer.get()));
  mouse->SetCapture(layer.get());
  TakeJournal();
  EXPECT_FALSE(layer->Destroy());
  // Focus and capture are given up before Detach is asked, so a veto comes too late to keep them.
  EXPECT_EQ(TakeJournal(), (Journal{"L.FocusLost", "L.CaptureLost", "L.Detach"}));
  EXPECT_TRUE(layer->IsCreated());
  EXPECT_TRUE(layer->IsVisible());
  EXPECT_TRUE(window.HasLayer(layer.get()));
  // Everything else survives the veto: controls, pixels, visibility and the place in the window.
  EXPECT_EQ(layer->GetControlCount(), 1);
  EXPECT_NE(layer->GetOffscreen(), nullptr);
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  EXPECT_FALSE(window.HasKeyFocus(layer.get()));
  // Someone else's key focus is not touched by a layer's Destroy.
  ASSERT_TRUE(window.SetKeyFocus(&other));
  layer->Destroy();
  EXPECT_TRUE(window.HasKeyFocus(&other));
  // The listener is local to this test, so the window has to forget it before it goes out of
  // scope.
  window.KillKeyFocus(nullptr);
}

// The mend: deleting a layer whose Detach vetoes (from the derived destructor's Destroy) still
// takes it out of its window, frees its controls of it and leaves no mouse state naming it.
TEST_F(LayerTest, DeletingAVetoingLayerLeavesNoPointerToIt) {
  auto layer = MakeLayer("L", 0, 0, 100, 100);
  auto c = MakeControl("C", *layer, 0, 0, 50, 50);
  layer->vetoDetach = true;
  mouse->SetCapture(layer.get());
  // The mouse can now name the layer in two places, as capture and as listener, and the deletion
  // must clear both.
  mouse->AddListener(layer.get());
  TakeJournal();
  layer.reset();
  EXPECT_EQ(window.GetLayerCount(), 0);
  // The control is not owned by the layer; it lives on with a null layer, and its calls below must
  // cope with that.
  EXPECT_EQ(c->GetLayer(), nullptr);
  EXPECT_EQ(mouse->GetCapture(), nullptr);
  // The broadcast list no longer names it, events and drawing find nothing freed.
  view.Move(10, 10);
  view.Click(CGsvHeadlessView::kLeftButton, 10, 10);
  window.InvalidateRectNow(nullptr);
  view.DisplayNow();
  // The control outlives its layer and is deleted later.
  c->Hide(true);
  c->Update(true, true);
  c.reset();
}

TEST_F(LayerTest, DestructionInEveryOrder) {
  struct Case {
    const char* what;
    // The cases are all six permutations of the three owners.
    std::vector<int> order;  // 0 window, 1 layer, 2 control
  } cases[] = {
      {"control, layer, window", {2, 1, 0}}, {"layer, control, window", {1, 2, 0}},
      {"window, layer, control", {0, 1, 2}}, {"window, control, layer", {0, 2, 1}},
      {"layer, window, control", {1, 0, 2}}, {"control, window, layer", {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A window and view of its own for each case, since the fixture's window cannot be deleted in
    // the middle of a test.
    auto w = std::make_unique<EditorLikeWindow>();
    CGsvHeadlessView v(50, 50);
    v.Attach(w.get());
    auto layer = std::make_unique<RecordingLayer>("L", journal);
    ASSERT_TRUE(layer->Create(0, 0, 50, 50, w.get()));
    layer->Show(false);
    auto control = std::make_unique<RecordingControl>("C", journal);
    control->Place(*layer, 0, 0, 10, 10);
    control->SetKeyFocus(0);
    // Focus and capture both name the control, so each order also has to clear those pointers.
    mouse->SetCapture(control.get());
    for (int which : c.order) {
      if (which == 0) {
        // The view is detached while its window still exists; the other way round it would be left
        // with a freed window.
        v.Detach();
        w.reset();
      } else if (which == 1) {
        layer.reset();
      } else {
        control.reset();
      }
      // What survives still works.
      if (w) {
        // Runs after every single step, so a pointer left behind by one deletion is met before the
        // next one can hide it.
        v.Click(CGsvHeadlessView::kLeftButton, 5, 5);
        w->InvalidateRectNow(nullptr);
        v.DisplayNow();
      }
      if (layer) layer->Invalidate(true);
      if (control) control->Update(true, true);
    }
    EXPECT_EQ(mouse->GetCapture(), nullptr);
  }
}

TEST_F(LayerTest, ControlsBelongToOneLayerOnce) {
  auto a = MakeLayer("A", 0, 0, 10, 10);
  auto b = MakeLayer("B", 0, 0, 10, 10);
  RecordingControl c("C", journal);
  c.Create(0, 0, 5, 5, 0);
  // Null, a control the layer already has and a control of another layer are all refused without
  // changing a count.
  EXPECT_FALSE(a->AddControl(nullptr, false));
  EXPECT_TRUE(a->AddControl(&c, false));
  EXPECT_FALSE(a->AddControl(&c, false));
  EXPECT_FALSE(b->AddControl(&c, false));
  EXPECT_EQ(a->GetControlCount(), 1);
  EXPECT_EQ(b->GetControlCount(), 0);
  EXPECT_TRUE(a->RemoveControl(&c));
  EXPECT_FALSE(a->RemoveControl(&c));
  EXPECT_EQ(c.GetLayer(), nullptr);
  // Works now because the removal cleared the control's layer.
  EXPECT_TRUE(b->AddControl(&c, false));
}

TEST_F(LayerTest, AddControlMarksDirtyAndDrawsOnRedraw) {
  auto layer = MakeLayer("L", 0, 0, 100, 100);
  RecordingControl c("C", journal);
  c.Create(10, 10, 20, 20, 0);
  c.Show(false);
  // Starts from a clean control, so a dirty flag seen later can come from AddControl alone.
  c.SetDirty(false);
  window.FlushDirtyRects();
  view.TakeRequests();
  TakeJournal();
  ASSERT_TRUE(layer->AddControl(&c, true));
  // Adding with redraw draws at once, which clears the flag, and asks the view for the control's
  // area alone.
  EXPECT_EQ(TakeJournal(), (Journal{"C.Draw"}));
  EXPECT_FALSE(c.IsDirty());
  EXPECT_EQ(Str(view.TakeRequests()), "(10,10,30,30)");
  layer->RemoveControl(&c);
  ASSERT_TRUE(layer->AddControl(&c, false));
  // Without redraw the control is marked and left for a later draw.
  EXPECT_TRUE(c.IsDirty());
  EXPECT_TRUE(journal.empty());
}

TEST_F(LayerTest, RemovingAControlReleasesItsKeyFocusOnly) {
  auto layer = MakeLayer("L", 0, 0, 100, 100);
  auto a = MakeControl("A", *layer, 0, 0, 10, 10);
  auto b = MakeControl("B", *layer, 20, 0, 10, 10);
  a->SetKeyFocus(0);
  ASSERT_TRUE(a->HasKeyFocus());
  TakeJournal();
  // B goes first and does not hold the focus, so A must keep it.
  layer->RemoveControl(b.get());
  EXPECT_TRUE(a->HasKeyFocus());
  layer->RemoveControl(a.get());
  EXPECT_FALSE(a->HasKeyFocus());
  EXPECT_EQ(a->GetFocusPart(), -1);
  EXPECT_EQ(TakeJournal(), (Journal{"A.OnKillFocus"}));
  // With the last focus gone the window's hold on the keyboard ends too.
  EXPECT_FALSE(view.HoldsKeyboard());
}

TEST_F(LayerTest, DestroyTakesControlsOffAndHides) {
  auto layer = MakeLayer("L", 0, 0, 100, 100);
  auto a = MakeControl("A", *layer, 0, 0, 10, 10);
  a->SetKeyFocus(0);
  window.RemoveLayer(layer.get(), false);
  TakeJournal();
  ASSERT_TRUE(layer->Destroy());
  // Destroy takes A off without a further focus call; whatever RemoveLayer caused was dropped with
  // the journal above.
  EXPECT_EQ(TakeJournal(), (Journal{"L.Detach"}));
  EXPECT_FALSE(layer->IsVisible());
  EXPECT_EQ(layer->GetControlCount(), 0);
  EXPECT_EQ(a->GetLayer(), nullptr);
}

TEST_F(LayerTest, ALayerDestroyedInItsStackIsCreatedAgainAndDeletedCleanly) {
  auto layer = MakeLayer("L", 0, 0, 100, 100);
  ASSERT_TRUE(layer->Destroy());  // the owner forgot RemoveLayer
  // The window still lists the layer although the layer no longer knows the window. The press and
  // the redraw below must get past such an entry.
  EXPECT_TRUE(window.HasLayer(layer.get()));
  EXPECT_EQ(layer->GetWindow(), nullptr);
  window.OnLButtonDown(mouse, 10, 10, 0);
  window.InvalidateRectNow(nullptr);
  view.DisplayNow();
  ASSERT_TRUE(layer->Create(0, 0, 50, 50, &window));
  // Creating it again in the same window reuses the entry; a second one would draw and route the
  // layer twice.
  EXPECT_EQ(window.GetLayerCount(), 1);
  EXPECT_EQ(layer->GetWindow(), &window);
  ASSERT_TRUE(layer->Destroy());
  layer.reset();
  EXPECT_EQ(window.GetLayerCount(), 0);
}

TEST_F(LayerTest, ARemovedLayerForgetsItsWindowWhateverItsUnlinkDoes) {
  struct Clinging : RecordingLayer {
    using RecordingLayer::RecordingLayer;
    // Replaces the base step without calling it, so the layer's window pointer can be cleared only
    // by the window's own removal code.
    void UnlinkWindow() override { rec.Log("Unlink"); }
  } layer("L", journal);
  ASSERT_TRUE(layer.Create(0, 0, 10, 10, &window));
  ASSERT_TRUE(window.RemoveLayer(&layer, false));
  EXPECT_EQ(layer.GetWindow(), nullptr);
  EXPECT_EQ(TakeJournal(), (Journal{"L.Attach", "L.Unlink"}));
}

TEST_F(LayerTest, CoordinatesNeedACreatedLayer) {
  RecordingLayer layer("L", journal);
  CGsvPoint p{5, 5};
  EXPECT_FALSE(layer.ScreenToClient(p));
  EXPECT_FALSE(layer.ClientToScreen(p));
  ASSERT_TRUE(layer.Create(10, 20, 50, 50, &window));
  // Screen point = window origin + layer position + layer point, so 10 + 5 = 15 across and 20 + 5
  // = 25 down. The way back must give the same point.
  p = {kOriginX + 15, kOriginY + 25};
  ASSERT_TRUE(layer.ScreenToClient(p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);
  ASSERT_TRUE(layer.ClientToScreen(p));
  EXPECT_EQ(p.x, kOriginX + 15);
  EXPECT_EQ(p.y, kOriginY + 25);
}

}  // namespace
