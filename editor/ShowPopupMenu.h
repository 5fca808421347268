#pragma once
#include "toolkit/GsvPopupMenu.h"

// The menu shown at (x, y) of the window's view until it closes: the chosen item's id, 0 when
// nothing was chosen, without a window or without a menu. Main thread.
inline int ShowPopupMenu(CGsvPopupMenu* menu, int x, int y, CGsvWindow* window) {
  return menu ? menu->Popup(x, y, window) : 0;
}
