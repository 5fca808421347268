#pragma once
// Requests on a top-level X window of the standalone editor, made through a connection of their
// own on the display named by $DISPLAY, so that a window that has gone fails them, not the program.
#include <X11/Xlib.h>

#include <functional>

namespace plimb2::host {

// Opens the connection, makes requests(display) and waits for their answers. False when there is
// no display, window is 0, or any request failed (the window is not there).
bool RunWindowRequests(unsigned long window, const std::function<void(Display*)>& requests);

}  // namespace plimb2::host
