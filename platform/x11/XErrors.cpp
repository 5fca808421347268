/*
 * Keeps failed X requests from reaching a handler that would end the process. Traps form a stack
 * through outer_, and Handle walks it from gActiveTrap outwards to charge an error to a trap by
 * display and serial number; an error no trap claims goes to the handler found before the
 * outermost trap. Separately, a mutex-guarded list names displays whose errors are counted and
 * dropped while they stay listed. Traps have to be destroyed in reverse order of construction,
 * because each puts back the handler and the gActiveTrap it found.
 */
#include "platform/x11/XErrors.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace plimb2::x11 {

namespace {

// The innermost trap. Traps nest; they are made on the thread that uses their display.
ErrorTrap* gActiveTrap = nullptr;
// The handler installed before the outermost trap: where errors of other connections go.
XErrorHandler gBeforeTraps = nullptr;

struct Survivors {
  std::mutex mutex;
  std::vector<std::pair<Display*, int>> displays;  // display, errors dropped
  XErrorHandler previous = nullptr;
  bool installed = false;
};

// Never destroyed: connections may close during the process's exit, after other statics.
Survivors& SurvivorsList() {
  static Survivors* s = new Survivors;
  return *s;
}

int SurvivorHandler(Display* display, XErrorEvent* error) {
  Survivors& s = SurvivorsList();
  XErrorHandler previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& [d, count] : s.displays) {
      if (d == display) {
        ++count;
        return 0;
      }
    }
    previous = s.previous;
  }
  // Called after the lock is released: the earlier handler may not return, or may come back to
  // this list, and the mutex is not recursive.
  return previous ? previous(display, error) : 0;
}

}  // namespace

ErrorTrap::ErrorTrap(Display* display)
    : display_(display), outer_(gActiveTrap), first_(NextRequest(display)), synced_(first_) {
  gActiveTrap = this;
  previous_ = reinterpret_cast<void*>(XSetErrorHandler(reinterpret_cast<XErrorHandler>(&ErrorTrap::Handle)));
  // In a nested trap previous_ is Handle itself; forwarding to that would recurse without end, so
  // only the outermost trap's value is kept.
  if (!outer_) gBeforeTraps = reinterpret_cast<XErrorHandler>(previous_);
}

ErrorTrap::~ErrorTrap() {
  // Errors still on their way must arrive while this trap is linked and its handler installed.
  // Equal serials mean no request since the last sync, which saves the round trip.
  if (NextRequest(display_) != synced_) XSync(display_, False);
  XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
  gActiveTrap = outer_;
}

bool ErrorTrap::failed() {
  XSync(display_, False);
  synced_ = NextRequest(display_);
  return failed_;
}

bool ErrorTrap::failedBeforeReply() {
  synced_ = NextRequest(display_);
  return failed_;
}

bool ErrorTrap::failedAt(unsigned long serial) const {
  return std::find(failedSerials_.begin(), failedSerials_.end(), serial) != failedSerials_.end();
}

// The innermost trap of the display whose requests include the failed one; errors of requests
// older than every trap go where they went before the traps.
int ErrorTrap::Handle(Display* display, void* error) {
  const auto* e = static_cast<XErrorEvent*>(error);
  for (ErrorTrap* trap = gActiveTrap; trap; trap = trap->outer_) {
    // The signed difference keeps the order right when serials wrap. With first_ 100, serial 103
    // gives 3 and belongs here; serial 98 gives -2 and is left to an outer trap.
    if (display == trap->display_ && static_cast<long>(e->serial - trap->first_) >= 0) {
      trap->failed_ = true;
      // Past 64 entries only failed_ records a failure, so failedAt knows just the first 64.
      if (trap->failedSerials_.size() < 64) trap->failedSerials_.push_back(e->serial);
      return 0;
    }
  }
  return gBeforeTraps ? gBeforeTraps(display, static_cast<XErrorEvent*>(error)) : 0;
}

void SurviveErrorsOf(Display* display) {
  Survivors& s = SurvivorsList();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto& entry : s.displays)
    if (entry.first == display) return;
  s.displays.emplace_back(display, 0);
  if (!s.installed) {
    s.installed = true;
    s.previous = XSetErrorHandler(&SurvivorHandler);
  }
}

void ForgetConnection(Display* display) {
  Survivors& s = SurvivorsList();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto& list = s.displays;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == display; }), list.end());
}

int DroppedErrorsOf(Display* display) {
  Survivors& s = SurvivorsList();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const auto& [d, count] : s.displays)
    if (d == display) return count;
  return 0;
}

XWindowId ClientWindowOf(Display* display, XWindowId window) {
  ErrorTrap trap(display);
  const Atom wmState = XInternAtom(display, "WM_STATE", True);  // None: no manager ever ran
  ::Window current = window;
  for (int depth = 0; depth < 64; ++depth) {
    if (wmState != None) {
      Atom type = None;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      // A read of length zero brings no data, but type still tells whether the property exists.
      const int rc = XGetWindowProperty(display, current, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items,
                                        &after, &data);
      if (data) XFree(data);
      if (trap.failedBeforeReply()) return 0;
      if (rc == Success && type != None) return current;
    }
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, current, &root, &parent, &children, &count) || trap.failedBeforeReply()) return 0;
    if (children) XFree(children);
    // The walk ends at the root's child, or at the root itself (parent 0), even when no WM_STATE
    // was found.
    if (parent == root || parent == 0) return current;
    current = parent;
  }
  return 0;
}

}  // namespace plimb2::x11
