/*
 * Turns a view's pointer, key, drag and draw calls into calls on its window, the mouse, the key
 * focus or the drop target. Each of these calls opens a CGsvDispatchScope before anything else, so
 * even an event that is then dropped counts as dispatch. Two counters shared by all views hold how
 * deeply scopes and input blocks are nested. Work given to WhenIdle during dispatch sits in one
 * common list until the outermost scope ends and posts it to the run loop.
 */
#include "toolkit/GsvViewInput.h"

#include <X11/X.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "toolkit/GsvDrag.h"
#include "toolkit/GsvDrawContext.h"
#include "toolkit/GsvKeyFocus.h"
#include "toolkit/GsvKeys.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvView.h"
#include "toolkit/GsvWindow.h"

namespace {

constexpr unsigned kButtonMasks = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

GsvMouseEvent EventOf(const GsvPointerInput& input) {
  GsvMouseEvent e;
  e.screenX = input.screen.x;
  e.screenY = input.screen.y;
  e.viewX = input.view.x;
  e.viewY = input.view.y;
  e.modifiers = GsvModifiersFromState(input.state);
  return e;
}

// Depths, not flags: a handler may run a modal loop whose calls open further scopes, and the end
// of an inner one must not look like the end of dispatch.
int gDispatchDepth = 0;
int gInputBlocks = 0;

struct Waiting {
  plimb2::RunLoop::TargetId target;
  std::function<void()> task;
};
std::vector<Waiting>& WaitingWork() {
  static std::vector<Waiting> work;
  return work;
}

}  // namespace

CGsvDispatchScope::CGsvDispatchScope() { ++gDispatchDepth; }

CGsvDispatchScope::~CGsvDispatchScope() {
  if (--gDispatchDepth > 0) return;
  std::vector<Waiting> work;
  // The depth is already 0 here, so a WhenIdle call made while posting goes straight to the run
  // loop. The swap leaves the loop below a list that nobody else can change.
  work.swap(WaitingWork());
  for (Waiting& w : work) plimb2::RunLoop::Main().Post(w.target, std::move(w.task));
}

bool CGsvDispatchScope::Active() { return gDispatchDepth > 0; }

void CGsvDispatchScope::WhenIdle(plimb2::RunLoop::TargetId target, std::function<void()> task) {
  if (gDispatchDepth > 0)
    WaitingWork().push_back({target, std::move(task)});
  else
    plimb2::RunLoop::Main().Post(target, std::move(task));
}

// Reaches only work still in the waiting list; a task already posted to the run loop is not
// touched here.
void CGsvDispatchScope::Forget(plimb2::RunLoop::TargetId target) {
  auto& work = WaitingWork();
  std::erase_if(work, [&](const Waiting& w) { return w.target == target; });
}

CGsvInputBlock::CGsvInputBlock() { ++gInputBlocks; }
CGsvInputBlock::~CGsvInputBlock() { --gInputBlocks; }
bool CGsvInputBlock::Active() { return gInputBlocks > 0; }

int CGsvViewInput::ClickCount(unsigned xButton, const GsvPointerInput& input) {
  // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to 0x10
  // is 32 ms. Time and distance are measured from the previous press, not from the first of the
  // series.
  const bool again = hasPress_ && xButton == lastButton_ && input.timeMs - lastTimeMs_ <= kDoubleClickMs &&
                     std::abs(input.view.x - lastPoint_.x) <= kDoubleClickDistance &&
                     std::abs(input.view.y - lastPoint_.y) <= kDoubleClickDistance;
  // Must run once per press, as it also stores this press for the next comparison. The count goes
  // on to 3 and more, which PointerPress treats like 2.
  clicks_ = again ? clicks_ + 1 : 1;
  hasPress_ = true;
  lastButton_ = xButton;
  lastTimeMs_ = input.timeMs;
  lastPoint_ = input.view;
  return clicks_;
}

void CGsvViewInput::PointerPress(unsigned xButton, const GsvPointerInput& input) {
  CGsvDispatchScope scope;
  if (CGsvInputBlock::Active()) return;
  // The wheel leaves before tracking and click counting, so a notch between two clicks does not
  // break the double click.
  if (xButton == Button4 || xButton == Button5) {
    Scroll(xButton == Button4 ? 1.0f : -1.0f, false, input);
    return;
  }
  if (xButton != Button1 && xButton != Button2 && xButton != Button3) return;
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  if (!window_ || !mouse) return;
  // Set before the handlers run: one of them may open a modal loop under an input block, and
  // PointerRelease lets the release through such a block only while this is true.
  tracking_ = true;
  const uint32_t modifiers = GsvModifiersFromState(input.state);
  mouse->SetRecord(window_, input.screen, input.view, modifiers);
  const bool single = ClickCount(xButton, input) < 2;
  const int x = input.screen.x, y = input.screen.y;
  switch (xButton) {
    case Button1:
      // The click count is tested before the modifier, so a second quick press with control held
      // goes as a left double click, not as another right press.
      if (!single)
        window_->OnWindowLButtonDblClk(mouse, x, y, modifiers);
      else if (modifiers & kGsvModControl)
        window_->HandleRButtonDown(mouse);
      else
        window_->HandleLButtonDown(mouse);
      break;
    case Button3:
      if (single)
        window_->OnWindowRButtonDown(mouse, x, y, modifiers);
      else
        window_->OnWindowRButtonDblClk(mouse, x, y, modifiers);
      break;
    default:
      if (single)
        window_->OnWindowMButtonDown(mouse, x, y, modifiers);
      else
        window_->OnWindowMButtonDblClk(mouse, x, y, modifiers);
      break;
  }
}

void CGsvViewInput::PointerRelease(unsigned xButton, const GsvPointerInput& input) {
  CGsvDispatchScope scope;
  if (CGsvInputBlock::Active() && !tracking_) return;
  if (xButton != Button1 && xButton != Button2 && xButton != Button3) return;
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  if (!window_ || !mouse) return;
  tracking_ = false;
  const uint32_t modifiers = GsvModifiersFromState(input.state);
  mouse->SetRecord(window_, input.screen, input.view, modifiers);
  // The capture target is looked up at the moment of the release, so a capture taken by the press
  // handler already receives it.
  CGsvMouseListener* receiver = mouse->GetCapture() ? mouse->GetCapture() : window_;
  receiver->OnWindowButtonUp(mouse, input.screen.x, input.screen.y, modifiers);
}

void CGsvViewInput::PointerMotion(const GsvPointerInput& input) {
  CGsvDispatchScope scope;
  if (CGsvInputBlock::Active()) return;
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  if (!window_ || !mouse) return;
  if (input.state & kButtonMasks) {
    const uint32_t modifiers = GsvModifiersFromState(input.state);
    mouse->SetRecord(window_, input.screen, input.view, modifiers);
    CGsvMouseListener* receiver = mouse->GetCapture() ? mouse->GetCapture() : window_;
    receiver->OnWindowMouseDrag(mouse, input.screen.x, input.screen.y, modifiers);
    return;
  }
  // Plain motion is broadcast from a local event and leaves the mouse's record as the last press,
  // release or drag set it.
  const GsvMouseEvent event = EventOf(input);
  mouse->BroadcastMove(&event, view_);
}

void CGsvViewInput::Scroll(float deltaY, bool precise, const GsvPointerInput& input) {
  CGsvDispatchScope scope;
  if (CGsvInputBlock::Active()) return;
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  if (!window_ || !mouse) return;
  GsvMouseEvent event = EventOf(input);
  event.deltaY = deltaY;
  event.precise = precise;
  mouse->BroadcastWheel(&event, view_);
}

void CGsvViewInput::KeyDown(unsigned long keysym, unsigned state) {
  CGsvDispatchScope scope;
  if (!window_ || CGsvInputBlock::Active()) return;
  const GsvKeyCodes codes = GsvTranslateKey(keysym, state);
  window_->GetKeyFocus()->KeyDown(codes.ch, codes.virtualKey, codes.modifiers);
}

void CGsvViewInput::KeyUp(unsigned long keysym, unsigned state) {
  CGsvDispatchScope scope;
  if (!window_ || CGsvInputBlock::Active()) return;
  const GsvKeyCodes codes = GsvTranslateKey(keysym, state);
  window_->GetKeyFocus()->KeyUp(codes.ch, codes.virtualKey, codes.modifiers);
}

int CGsvViewInput::Drag(DragCall call, const GsvDragData& data, const GsvPointerInput* input) {
  CGsvDispatchScope scope;
  // A leave passes even while input is blocked, so that the window hears the end of a drag that
  // entered before the block.
  if (CGsvInputBlock::Active() && call != DragCall::kLeave) return kGsvDropNone;
  CGsvDropTarget* target = CGsvDropTarget::GetInstance();
  if (!target || !window_) return kGsvDropNone;
  CGsvDragInfo info;
  // The result lives in the window and is reset for each call; a handler that chooses nothing, or
  // data that Fill rejects, then answers none and not the previous call's choice.
  int* operation = window_->GetDropOperation();
  *operation = kGsvDropNone;
  if (info.Fill(data)) {
    const int x = input ? input->screen.x : 0, y = input ? input->screen.y : 0;
    // DragExited passes no pointer; the zeros used then reach no handler, since OnDragLeave takes
    // neither point nor modifiers.
    const uint32_t modifiers = input ? GsvModifiersFromState(input->state) & kGsvDragModifiers : 0;
    switch (call) {
      case DragCall::kEnter:
        window_->OnDragEnter(target, &info, x, y, modifiers, operation);
        break;
      case DragCall::kOver:
        window_->OnDragOver(target, &info, x, y, modifiers, operation);
        break;
      case DragCall::kLeave:
        window_->OnDragLeave(target);
        break;
      case DragCall::kDrop:
        window_->OnDrop(target, &info, x, y, modifiers, operation);
        break;
    }
  }
  info.Clear();
  return GsvDropOperationOf(*operation);
}

int CGsvViewInput::DragEntered(const GsvDragData& data, const GsvPointerInput& input) {
  return Drag(DragCall::kEnter, data, &input);
}

int CGsvViewInput::DragUpdated(const GsvDragData& data, const GsvPointerInput& input) {
  return Drag(DragCall::kOver, data, &input);
}

void CGsvViewInput::DragExited(const GsvDragData& data) { Drag(DragCall::kLeave, data, nullptr); }

bool CGsvViewInput::PerformDrop(const GsvDragData& data, const GsvPointerInput& input) {
  return PerformDropOperation(data, input) != kGsvDropNone;
}

int CGsvViewInput::PerformDropOperation(const GsvDragData& data, const GsvPointerInput& input) {
  return Drag(DragCall::kDrop, data, &input);
}

// Input blocks are not consulted, so the window keeps repainting while one exists. The view's size
// is read again on every draw, which lets the context follow a resize.
void CGsvViewInput::Draw(CGsvDrawContext* context, const CGsvRect& dirty) {
  CGsvDispatchScope scope;
  if (!window_ || !context) return;
  if (view_) context->SetTargetSize(view_->GetWidth(), view_->GetHeight());
  window_->Draw(context, &dirty);
}
