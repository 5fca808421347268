#pragma once
// Finds the plug-in editor's view among the windows of an X display.
#include <X11/Xlib.h>

namespace plimb2::test {

constexpr int kEditorWidth = 820, kEditorHeight = 600;

// A viewable window of the editor's size below window, depth first.
inline Window FindEditorView(Display* display, Window window) {
  XWindowAttributes a;
  if (XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable && a.width == kEditorWidth &&
      a.height == kEditorHeight)
    return window;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindEditorView(display, children[i]);
  if (children) XFree(children);
  return found;
}

}  // namespace plimb2::test
