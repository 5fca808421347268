#pragma once
// X protocol errors of our own connections. An X error is reported asynchronously and, without
// a handler, ends the process: in a plug-in that is the host's process. Windows of the host that
// ours live in may go at any time (a host destroys its window before it closes the editor), so
// requests about them fail.

#include <vector>

struct _XDisplay;

namespace plimb2::x11 {

using XWindowId = unsigned long;

// Catches the errors of display's requests made while it lives and hands errors of any other
// connection, and of display's earlier requests, on to the handler that was installed before.
// Requests are told apart by their serial numbers, so construction costs no round trip;
// destruction syncs when requests were made since the last sync, so every request made in
// between is judged here.
class ErrorTrap {
 public:
  explicit ErrorTrap(_XDisplay* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Syncs, then whether any request since construction failed.
  bool failed();
  // Called right after a request with a reply (its reply came after the server judged every
  // earlier request): whether any request since construction failed. No round trip.
  bool failedBeforeReply();
  // Whether the request with that serial (NextRequest before it was made) failed, as far as the
  // server has answered.
  bool failedAt(unsigned long serial) const;

 private:
  static int Handle(_XDisplay* display, void* error);

  _XDisplay* display_;
  ErrorTrap* outer_;
  void* previous_;
  unsigned long first_;   // the serial of the first request judged here
  unsigned long synced_;  // the next request's serial at the last sync
  bool failed_ = false;
  std::vector<unsigned long> failedSerials_;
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
