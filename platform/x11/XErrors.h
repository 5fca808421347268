#pragma once
// X protocol errors of our own connections. An X error is reported asynchronously and, without
// a handler, ends the process: in a plug-in that is the host's process. Windows of the host that
// ours live in may go at any time (a host destroys its window before it closes the editor), so
// requests about them fail.

struct _XDisplay;

namespace plimb2::x11 {

using XWindowId = unsigned long;

// Catches the errors of display's requests while it lives and hands errors of any other
// connection on to the handler that was installed before. Construction and destruction sync
// with the server, so every request made in between is judged here.
class ErrorTrap {
 public:
  explicit ErrorTrap(_XDisplay* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Syncs, then whether any request since construction failed.
  bool failed();

 private:
  static int Handle(_XDisplay* display, void* error);

  _XDisplay* display_;
  ErrorTrap* outer_;
  void* previous_;
  bool failed_ = false;
};

// From the first call on, errors of display that no ErrorTrap catches are counted and dropped
// instead of reaching the process's handler (whose default exits); errors of other connections
// still go there. Stops with ForgetConnection, once the display is closed (closing syncs, so
// the errors of the last requests arrive then).
void SurviveErrorsOf(_XDisplay* display);
void ForgetConnection(_XDisplay* display);
// Errors of display dropped so far.
int DroppedErrorsOf(_XDisplay* display);

// The client window that holds window: the nearest ancestor (or window itself) that carries
// WM_STATE, which a window manager puts on the windows it manages; a reparenting manager's frame
// lies above it. Without a manager (no WM_STATE anywhere) the child of the root. 0 when window
// is not (or no longer) there.
XWindowId ClientWindowOf(_XDisplay* display, XWindowId window);

}  // namespace plimb2::x11
