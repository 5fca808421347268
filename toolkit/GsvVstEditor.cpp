#include "toolkit/GsvVstEditor.h"

#include <cstdint>
#include <utility>

#include "platform/vst2/AudioEffectX.h"
#include "toolkit/GsvFileDialog.h"
#include "toolkit/GsvLock.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvViewInput.h"

namespace {

// A repeating interval for the tick timer in case a tick does not place the next one itself.
constexpr int64_t kTickFallbackMs = 17;

int16_t Cut16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

}  // namespace

CGsvVstEditor::CGsvVstEditor(AudioEffect* effect) : AEffEditor(effect) { CGsvUiLock lock; }

CGsvVstEditor::~CGsvVstEditor() {
  CGsvUiLock lock;
  // Nothing may wait any more: what close left for later happens now (the subclass is gone, so
  // the window's own Close runs).
  if (opened_ || closePending_) {
    StopTracking();
    if (view_) view_->SetAcceptsDrops(false);
    RemoveIdleTimer();
    CGsvPopupMenu::DismissMenusOf(this);
    CGsvFileDialog::EndPanelsOf(this);
    KillKeyFocus(nullptr);
    systemWindow = nullptr;
    opened_ = false;
    FinishClose(true);
  }
  if (loop_) {
    CGsvDispatchScope::Forget(target_);
    loop_->Purge(target_);
  }
}

bool CGsvVstEditor::getRect(ERect** rect) {
  if (!rect) return false;
  // A host sizes its window to the answer: an empty one (an X window of 0 x 0 is an error that
  // ends some hosts) is no rectangle at all.
  if (Cut16(rect_.right) - Cut16(rect_.left) < 1 || Cut16(rect_.bottom) - Cut16(rect_.top) < 1) {
    *rect = nullptr;
    return false;
  }
  erect_.top = Cut16(rect_.top);
  erect_.left = Cut16(rect_.left);
  erect_.bottom = Cut16(rect_.bottom);
  erect_.right = Cut16(rect_.right);
  *rect = &erect_;
  return true;
}

bool CGsvVstEditor::open(void* parentPointer) {
  CGsvUiLock lock;
  const auto parent = static_cast<GsvNativeWindow>(reinterpret_cast<uintptr_t>(parentPointer));
  if (closePending_) {
    if (CGsvDispatchScope::Active() || closeWaitsOutermost_) return Revive(parent);
    FinishClose(false);
  }
  if (opened_) close();
  if (!loop_) {
    loop_ = &plimb2::RunLoop::Main();
    target_ = loop_->NewTarget();
  }

  std::unique_ptr<IGsvContentView> view;
  if (parent) {
    ERect* r = nullptr;
    if (!getRect(&r)) return false;  // an empty rectangle cannot be shown
    const int width = r->right - r->left, height = r->bottom - r->top;
    view = GsvContentViewFactory().CreateContentView(parent, width, height);
    if (!view) return false;
  }
  systemWindow = parentPointer;
  opened_ = true;
  mouseHeld_ = CGsvMouse::Acquire();
  SetParentView(parent);
  if (view) {
    view_ = std::move(view);
    view_->SetWindowTarget(this);
    SetContentView(view_.get());
    view_->SetAcceptsDrops(true);
    view_->Show();
  }
  trackingWanted_ = WantsMouseTracking();
  if (trackingWanted_) StartTracking();
  if (view_) {
    // The first frame is shown before open returns: what the host or the plug-in does next (a
    // connect with its progress window and pauses) may keep the loop from drawing for a while.
    view_->SetNeedsDisplay();
    view_->DisplayNow();
    DropDirtyRects();  // what the building marked is drawn: the first tick need not draw it again
  }
  if (timerWanted_ && parent) InstallIdleTimer();
  return true;
}

// The host opens the editor again while the last close waits for toolkit code to return: the
// same view and layers move into the new parent.
bool CGsvVstEditor::Revive(GsvNativeWindow parent) {
  if (!parent || !view_ || !view_->Reparent(parent)) return false;
  closePending_ = false;
  closeWaitsOutermost_ = false;  // the close still queued at the outermost pump finds nothing to do
  CGsvDispatchScope::Forget(target_);
  opened_ = true;
  systemWindow = reinterpret_cast<void*>(static_cast<uintptr_t>(parent));
  SetParentView(parent);
  view_->SetAcceptsDrops(true);
  view_->Show();
  if (trackingWanted_) StartTracking();
  if (timerWanted_) InstallIdleTimer();
  RefreshAll();
  return true;
}

void CGsvVstEditor::close() {
  CGsvUiLock lock;
  if (!opened_) return;
  opened_ = false;
  onScreen_ = nullptr;
  StopTracking();
  if (view_) view_->SetAcceptsDrops(false);
  RemoveIdleTimer();
  // A menu or panel of this window ends as cancelled while its listeners still exist.
  CGsvPopupMenu::DismissMenusOf(this);
  CGsvFileDialog::EndPanelsOf(this);
  KillKeyFocus(nullptr);
  systemWindow = nullptr;
  if (CGsvDispatchScope::Active() || closeWaitsOutermost_) {
    if (view_) view_->Hide();
    if (!closePending_) {
      closePending_ = true;
      ScheduleFinishClose();
    }
    return;
  }
  FinishClose(false);
}

void CGsvVstEditor::CloseWhenOutermost() {
  CGsvUiLock lock;
  if (!opened_ || !loop_) {
    close();
    return;
  }
  closeWaitsOutermost_ = true;
  close();
}

void CGsvVstEditor::ScheduleFinishClose() {
  if (closeWaitsOutermost_) {
    loop_->PostOutermost(target_, [this] {
      if (!closePending_) return;  // opened again meanwhile
      closeWaitsOutermost_ = false;
      FinishClose(false);
    });
    return;
  }
  CGsvDispatchScope::WhenIdle(target_, [this] { FinishClose(false); });
}

void CGsvVstEditor::FinishClose(bool now) {
  CGsvUiLock lock;
  if (!now && (CGsvDispatchScope::Active() || closeWaitsOutermost_)) {
    // Posted work runs in nested loops too: wait for the outermost handler again.
    ScheduleFinishClose();
    return;
  }
  closePending_ = false;
  closeWaitsOutermost_ = false;
  Close();
  SetContentView(nullptr);
  view_.reset();
  if (mouseHeld_) {
    mouseHeld_ = false;
    CGsvMouse::Release();
  }
  SetParentView(0);
}

void CGsvVstEditor::StartTracking() {
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  if (tracking_ || !mouse) return;
  tracking_ = true;
  mouse->AddListener(this);
}

void CGsvVstEditor::StopTracking() {
  if (!tracking_) return;
  tracking_ = false;
  if (CGsvMouse* mouse = CGsvMouse::GetInstance()) mouse->RemoveListener(this);
}

// --- the tick ---

void CGsvVstEditor::InstallIdleTimer() {
  if (timer_ || !loop_) return;
  timer_ = loop_->AddTimer(target_, [this] { Tick(); });
  timerStartMs_ = loop_->NowMs();
  tickIndex_ = 0;
  loop_->StartTimer(timer_, TickDueMs(0), kTickFallbackMs);
}

void CGsvVstEditor::RemoveIdleTimer() {
  if (!timer_) return;
  loop_->RemoveTimer(timer_);
  timer_ = 0;
}

void CGsvVstEditor::Tick() {
  // The next tick goes on the grid first, so a tick that runs a nested loop does not move it.
  const int64_t now = loop_->NowMs();
  do {
    ++tickIndex_;
  } while (timerStartMs_ + TickDueMs(tickIndex_) <= now);
  loop_->StartTimer(timer_, timerStartMs_ + TickDueMs(tickIndex_) - now, kTickFallbackMs);
  CGsvUiLock lock;
  CGsvDispatchScope scope;
  if (!view_ || view_->IsHidden()) return;
  RunOnScreenTask();
  OnTimer();
}

void CGsvVstEditor::idle() {
  CGsvUiLock lock;
  if (timer_) return;
  CGsvDispatchScope scope;
  RunOnScreenTask();
  OnTimer();
}

void CGsvVstEditor::WhenOnScreen(std::function<void()> task) {
  CGsvUiLock lock;
  onScreen_ = nullptr;
  if (!task) return;
  if (!opened_ || !view_ || view_->IsOnScreen()) {
    task();
    return;
  }
  onScreen_ = std::move(task);
}

void CGsvVstEditor::RunOnScreenTask() {
  if (!onScreen_ || !view_ || !view_->IsOnScreen()) return;
  std::exchange(onScreen_, nullptr)();
}

// --- the rest ---

void CGsvVstEditor::sleep() {
  if (CGsvMouse* mouse = CGsvMouse::GetInstance()) mouse->ReleaseCapture();
}

bool CGsvVstEditor::setKnobMode(VstInt32 mode) {
  GsvSetKnobMode(mode);
  return false;
}

void CGsvVstEditor::RefreshAll() {
  CGsvUiLock lock;
  InvalidateRect(nullptr);
}

void CGsvVstEditor::InvalidateRect(const CGsvRect* rect) { InvalidateRectNow(rect); }

void CGsvVstEditor::GetWindowRect(CGsvRect* rect) {
  if (rect) *rect = rect_;
}

void CGsvVstEditor::GetBounds(CGsvRect* bounds) {
  if (bounds) *bounds = rect_;
}

bool CGsvVstEditor::IsPointerInside() {
  if (!view_) return false;
  CGsvPoint p;
  if (!view_->GetPointerLocation(p) || !view_->ScreenToView(p)) return false;
  return p.x >= 0 && p.y >= 0 && p.x < view_->GetWidth() && p.y < view_->GetHeight();
}

void CGsvVstEditor::SetSize(int width, int height) {
  if (width < 1 || height < 1) return;
  if (systemWindow)
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->sizeWindow(width, height);
  if (view_) view_->Resize(width, height);
  rect_.right = rect_.left + width;
  rect_.bottom = rect_.top + height;
}

bool CGsvVstEditor::HandleExternalMouseEvent(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender) {
  return ForwardPointerMove(mouse, event, sender);
}

bool CGsvVstEditor::HandleExternalScrollWheel(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender) {
  return ForwardWheel(mouse, event, sender);
}
