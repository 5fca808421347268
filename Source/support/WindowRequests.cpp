#include "Source/support/WindowRequests.h"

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

bool RunWindowRequests(unsigned long window, const std::function<void(Display*)>& requests) {
  if (window == 0) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // The program's main thread, before anything else runs on this connection.
  XSync(display, False);
  gDisplay = display;
  gFailed = false;
  gBefore = XSetErrorHandler(NoteFailure);
  requests(display);
  XSync(display, False);
  XSetErrorHandler(gBefore);
  const bool ok = !gFailed;
  XCloseDisplay(display);
  gDisplay = nullptr;
  return ok;
}

}  // namespace plimb2::host
