#include "Source/support/WindowTitle.h"

#include <X11/Xlib.h>

namespace plimb2::host {
namespace {

Display* gDisplay = nullptr;
bool gFailed = false;
XErrorHandler gBefore = nullptr;

// Errors of other connections (the plug-in's, on its own thread) go where they went before.
int NoteFailure(Display* display, XErrorEvent* error) {
  if (display != gDisplay) return gBefore ? gBefore(display, error) : 0;
  gFailed = true;
  return 0;
}

}  // namespace

bool SetUtf8WindowTitle(unsigned long window, const std::string& title) {
  if (window == 0) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // The program's main thread, before anything else runs on this connection: a window that has
  // gone fails the requests, not the program.
  XSync(display, False);
  gDisplay = display;
  gFailed = false;
  gBefore = XSetErrorHandler(NoteFailure);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace, bytes,
                    static_cast<int>(title.size()));
  XSync(display, False);
  XSetErrorHandler(gBefore);
  const bool ok = !gFailed;
  XCloseDisplay(display);
  gDisplay = nullptr;
  return ok;
}

}  // namespace plimb2::host
