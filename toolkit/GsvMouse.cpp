/*
 * Tracks which listener holds the mouse capture, records the current event, and passes move and
 * wheel events to registered listeners until one accepts. Listeners are held as plain pointers, so
 * a receiver must be forgotten here before it is deleted.
 */
#include "toolkit/GsvMouse.h"

#include <algorithm>

#include "toolkit/GsvWindow.h"

void CGsvMouse::SetCapture(CGsvMouseListener* target) {
  CGsvMouseListener* previous = capture_;
  capture_ = target;
  // Called after the new target is stored, so a handler that reads the capture sees the new one.
  if (previous) previous->OnCaptureLost(this);
}

void CGsvMouse::ReleaseCapture() {
  CGsvMouseListener* target = capture_;
  if (!target) return;
  // Cleared before the target hears of it, so a capture it hands on meanwhile stays.
  capture_ = nullptr;
  target->OnCaptureLost(this);
}

void CGsvMouse::SetRecord(CGsvWindow* window, const CGsvPoint& screen, const CGsvPoint& view, uint32_t modifiers) {
  record_.window = window;
  record_.screen = screen;
  record_.view = view;
  record_.modifiers = modifiers;
}

void CGsvMouse::AddListener(CGsvMouseListener* listener) {
  CGsvLockGuard guard(listLock_);
  listeners_.push_back(listener);
}

void CGsvMouse::RemoveListener(CGsvMouseListener* listener) {
  CGsvLockGuard guard(listLock_);
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end()) listeners_.erase(it);
}

template <class Notify>
void CGsvMouse::Broadcast(Notify notify) {
  CGsvLockGuard guard(listLock_);
  // A handler may add or remove listeners, since the lock is recursive; the copy keeps the loop
  // valid. One added now waits for the next broadcast.
  const std::vector<CGsvMouseListener*> snapshot = listeners_;
  for (CGsvMouseListener* listener : snapshot) {
    // Looked up again in the live list, because an earlier handler may have removed this listener
    // and its pointer may no longer be valid.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
    if (notify(listener)) return;
  }
}

void CGsvMouse::BroadcastMove(const GsvMouseEvent* event, IGsvView* sender) {
  Broadcast([&](CGsvMouseListener* l) { return l->OnMouseMoveNotify(this, event, sender); });
}

void CGsvMouse::BroadcastWheel(const GsvMouseEvent* event, IGsvView* sender) {
  Broadcast([&](CGsvMouseListener* l) { return l->OnMouseWheelNotify(this, event, sender); });
}

void CGsvMouse::Forget(CGsvMouseListener* receiver) {
  CGsvMouse* mouse = GetInstance();
  if (!mouse || !receiver) return;
  if (mouse->capture_ == receiver) mouse->capture_ = nullptr;
  CGsvLockGuard guard(mouse->listLock_);
  auto& list = mouse->listeners_;
  // Drops all entries of the receiver, whereas RemoveListener takes out one per call.
  list.erase(std::remove(list.begin(), list.end(), receiver), list.end());
}

void CGsvMouse::ForgetWindow(CGsvWindow* window) {
  CGsvMouse* mouse = GetInstance();
  if (!mouse || !window) return;
  if (mouse->record_.window == window) mouse->record_.window = nullptr;
  Forget(window);
}
