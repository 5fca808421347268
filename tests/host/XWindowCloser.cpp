#include "tests/host/XWindowCloser.h"

#include "tests/host/Subprocess.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace plimb2::test {
namespace {

XErrorHandler previousHandler = nullptr;

// Windows of the editor come and go while they are looked at (a progress window at start-up):
// asking about one that has gone is no failure of the test. Other errors go on as before.
int IgnoreVanishedWindows(Display* d, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  return previousHandler ? previousHandler(d, e) : 0;
}

// The window's title as bytes, from _NET_WM_NAME or else WM_NAME, whatever their encoding.
std::string TitleOf(Display* d, Window w) {
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 8)
      title.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    if (!title.empty()) return title;
  }
  return {};
}

// The mapped top-level windows (children of the root) with that title.
std::vector<Window> Find(Display* d, const std::string& title) {
  std::vector<Window> found;
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return found;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && TitleOf(d, children[i]) == title)
      found.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XWindowCloser::~XWindowCloser() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool XWindowCloser::Connect(const std::string& display) {
  display_ = OpenDisplayWithin(display, XvfbServer::kStartSeconds);
  if (display_ == nullptr) return false;
  if (XErrorHandler old = XSetErrorHandler(IgnoreVanishedWindows); old != IgnoreVanishedWindows) previousHandler = old;
  XInternAtom(display_, "WM_PROTOCOLS", False);
  XInternAtom(display_, "WM_DELETE_WINDOW", False);
  XInternAtom(display_, "WM_TAKE_FOCUS", False);
  // Notices about top-level windows wake the wait; the tree is read after each of them.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
  return true;
}

std::vector<unsigned long> XWindowCloser::WaitForMapped(const std::string& title, int timeoutSeconds) {
  Display* d = display_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  std::vector<Window> windows = Find(d, title);
  while (windows.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    if (XPending(d) == 0) {
      pollfd pfd{ConnectionNumber(d), POLLIN, 0};
      poll(&pfd, 1, static_cast<int>(left));
    }
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      // A title may be set after the window appears: its property changes wake the wait too.
      if (e.type == CreateNotify) XSelectInput(d, e.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
    }
    windows = Find(d, title);
  }
  return {windows.begin(), windows.end()};
}

std::string XWindowCloser::Utf8NameWhenMapped(const std::string& title, int timeoutSeconds) {
  Display* d = display_;
  if (d == nullptr) return {};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  const std::vector<unsigned long> windows = WaitForMapped(title, timeoutSeconds);
  if (windows.empty()) return {};
  const Window w = windows[0];
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  XSelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
  XSync(d, False);
  // The name may follow the mapping: each change of the window's properties is looked at.
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 8 && type == utf8)
      name.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    if (!name.empty()) return name;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return {};
    if (XPending(d) == 0) {
      pollfd pfd{ConnectionNumber(d), POLLIN, 0};
      poll(&pfd, 1, static_cast<int>(left));
    }
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
    }
  }
}

bool XWindowCloser::CloseWhenMapped(const std::string& title, int timeoutSeconds) {
  Display* d = display_;
  if (d == nullptr) return false;
  const std::vector<unsigned long> windows = WaitForMapped(title, timeoutSeconds);
  for (Window w : windows) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
  }
  XSync(d, False);
  return !windows.empty();
}

}  // namespace plimb2::test
