#pragma once
#include "toolkit/GsvListeners.h"

class IGsvView;

// Which listener (a control, normally) receives the keyboard of one window. While a listener
// holds the focus the window's view takes the keyboard (IGsvView::TakeKeyFocus) and hands its
// key events here; when the focus ends the view gives the keyboard back. The view is taken only
// when a listener asks, never because the pointer entered it.
//
// Main thread only; SetFocus, KillFocus, the key events, the constructor and the destructor take
// the UI lock.
class CGsvKeyFocus {
 public:
  CGsvKeyFocus();
  // Gives the keyboard back without telling the listener.
  virtual ~CGsvKeyFocus();
  CGsvKeyFocus(const CGsvKeyFocus&) = delete;
  CGsvKeyFocus& operator=(const CGsvKeyFocus&) = delete;

  // false (nothing changes) when either is null. The listener that already holds the focus gets
  // OnFocusGained again and no OnFocusLost; any other holder gets OnFocusLost first.
  bool SetFocus(CGsvKeyFocusListener* listener, IGsvView* parent);
  // The holder, if any, loses the focus (OnFocusLost, after it is no longer the holder).
  void KillFocus();

  CGsvKeyFocusListener* GetListener() const { return listener_; }
  bool IsActive() const { return active_; }
  // The view that holds the keyboard for the listener, if any.
  IGsvView* GetKeyView() const { return keyView_; }

  // Key events of the key view, already translated (GsvKeys.h); dropped while nobody holds the
  // focus. A key down with a printable character is followed by OnChar to whoever holds the
  // focus then, whatever OnKeyDown answered.
  void KeyDown(int ch, int virtualKey, uint32_t modifiers);
  void KeyUp(int ch, int virtualKey, uint32_t modifiers);

 private:
  void DropKeyView();

  CGsvKeyFocusListener* listener_ = nullptr;
  bool active_ = false;
  IGsvView* keyView_ = nullptr;
};
