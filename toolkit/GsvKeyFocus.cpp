#include "toolkit/GsvKeyFocus.h"

#include "toolkit/GsvKeys.h"
#include "toolkit/GsvLock.h"
#include "toolkit/GsvView.h"

CGsvKeyFocus::CGsvKeyFocus() { CGsvUiLock lock; }

CGsvKeyFocus::~CGsvKeyFocus() {
  CGsvUiLock lock;
  DropKeyView();
}

void CGsvKeyFocus::DropKeyView() {
  IGsvView* view = keyView_;
  keyView_ = nullptr;
  if (view) view->ReleaseKeyFocus();
}

bool CGsvKeyFocus::SetFocus(CGsvKeyFocusListener* listener, IGsvView* parent) {
  if (!listener || !parent) return false;
  CGsvUiLock lock;
  if (listener_ == listener) {
    if (keyView_) keyView_->TakeKeyFocus();
    listener->OnFocusGained(this);
    active_ = true;
    return true;
  }
  // The holder is dropped before it hears of it, so a holder that asks for the focus again or
  // releases it from OnFocusLost changes nothing here; a holder set meanwhile is dropped too.
  while (listener_ && listener_ != listener) {
    CGsvKeyFocusListener* previous = listener_;
    listener_ = nullptr;
    active_ = false;
    DropKeyView();
    previous->OnFocusLost(this);
  }
  listener_ = listener;
  keyView_ = parent;
  parent->TakeKeyFocus();
  listener->OnFocusGained(this);
  active_ = true;
  return true;
}

void CGsvKeyFocus::KillFocus() {
  CGsvUiLock lock;
  CGsvKeyFocusListener* previous = listener_;
  if (!previous) return;
  listener_ = nullptr;
  active_ = false;
  DropKeyView();
  previous->OnFocusLost(this);
}

void CGsvKeyFocus::KeyDown(int ch, int virtualKey, uint32_t modifiers) {
  CGsvUiLock lock;
  if (!listener_) return;
  listener_->OnKeyDown(this, ch, virtualKey, modifiers);
  if (GsvIsPrintable(ch) && listener_) listener_->OnChar(this, ch);
}

void CGsvKeyFocus::KeyUp(int ch, int virtualKey, uint32_t modifiers) {
  CGsvUiLock lock;
  if (listener_) listener_->OnKeyUp(this, ch, virtualKey, modifiers);
}
