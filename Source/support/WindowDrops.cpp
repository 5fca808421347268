#include "Source/support/WindowDrops.h"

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

bool LeaveDropsToThePlugIn(unsigned long window) {
  if (window == 0) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XSync(display, False);
  gDisplay = display;
  gFailed = false;
  gBefore = XSetErrorHandler(NoteFailure);
  XDeleteProperty(display, window, XInternAtom(display, "XdndAware", False));
  XSync(display, False);
  XSetErrorHandler(gBefore);
  const bool ok = !gFailed;
  XCloseDisplay(display);
  gDisplay = nullptr;
  return ok;
}

}  // namespace plimb2::host
