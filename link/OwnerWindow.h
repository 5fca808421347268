#pragma once
#include "platform/progress/AsyncProgressUI.h"

class CGsvWindow;

// The model's record of the editor window that the link's progress windows belong to. The
// model keeps it current as the editor opens and closes; the link keeps a pointer to it and
// reads it each time it opens a progress window. Main thread only.
struct COwnerWindowRecord {
  CGsvWindow* window = nullptr;    // the editor's toolkit window; null while the editor is closed
  ProgressOwnerWindow native = 0;  // that window's X11 window; 0: none
};

// The X11 window a progress window is placed over; 0 for no record or no window.
inline ProgressOwnerWindow OwnerNativeWindow(const COwnerWindowRecord* record) {
  return record ? record->native : 0;
}
