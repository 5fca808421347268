#include "platform/x11/Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/x11/Window.h"
#include "platform/x11/XErrors.h"

namespace plimb2::x11 {

namespace {

struct SharedState {
  std::unique_ptr<Connection> connection;
  bool tried = false;
};

std::atomic<bool> gSharedMemoryAllowed{true};

// The server is on this host when the connection is a local (Unix) socket.
bool LocalSocket(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  return getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.ss_family == AF_UNIX;
}

SharedState& Shared_() {
  // The process's loop is made first, so that it is destroyed after the connection registered
  // with it (at exit, or when the plug-in is unloaded).
  RunLoop::Main();
  static SharedState state;
  return state;
}

}  // namespace

std::unique_ptr<Connection> Connection::Open(const char* displayName, RunLoop& loop) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  return std::unique_ptr<Connection>(new Connection(display, loop));
}

Connection* Connection::Shared() {
  SharedState& s = Shared_();
  if (!s.tried) {
    s.tried = true;
    const char* name = std::getenv("DISPLAY");
    if (name && *name) s.connection = Open(nullptr, RunLoop::Main());
  }
  return s.connection.get();
}

void Connection::ResetSharedForTesting() {
  SharedState& s = Shared_();
  s.connection.reset();
  s.tried = false;
}

Connection::Connection(Display* display, RunLoop& loop)
    : display_(display), loop_(loop), target_(loop.NewTarget()) {
  screen_ = DefaultScreen(display_);
  fd_ = ConnectionNumber(display_);
  // Our windows live in windows of other clients that may go first: a failed request about one
  // must not end the process.
  SurviveErrorsOf(display_);
  loop_.AddFd(target_, fd_, [this] { Dispatch(); });
  loop_.AddPumpHook(target_, [this] { Dispatch(); });
}

Connection::~Connection() {
  loop_.Purge(target_);
  kept_.reset();
  // Closing syncs: errors of requests still under way (a window the host has destroyed
  // meanwhile) arrive now and must still be dropped here.
  XCloseDisplay(display_);
  ForgetConnection(display_);
}

XWindowId Connection::root() const { return RootWindow(display_, screen_); }

XAtom Connection::Intern(const char* name) {
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  Atom atom = XInternAtom(display_, name, False);
  atoms_.emplace(name, atom);
  return atom;
}

void Connection::InternAll(const char* const* names, int count, XAtom* atoms) {
  std::vector<char*> asked;
  std::vector<int> at;
  for (int i = 0; i < count; ++i) {
    auto it = atoms_.find(names[i]);
    if (it != atoms_.end()) {
      atoms[i] = it->second;
      continue;
    }
    asked.push_back(const_cast<char*>(names[i]));
    at.push_back(i);
  }
  if (asked.empty()) return;
  std::vector<Atom> got(asked.size(), None);
  XInternAtoms(display_, asked.data(), static_cast<int>(asked.size()), False, got.data());
  for (size_t k = 0; k < asked.size(); ++k) {
    atoms[at[k]] = got[k];
    atoms_.emplace(asked[k], got[k]);
  }
}

void Connection::AllowSharedMemoryForTesting(bool allow) { gSharedMemoryAllowed.store(allow); }

bool Connection::SharedMemoryOffered() {
  if (sharedMemory_ < 0) {
    // Images need only the extension's first version: no version query.
    sharedMemory_ = gSharedMemoryAllowed.load() && LocalSocket(fd_) && XShmQueryExtension(display_) ? 1 : 0;
  }
  return sharedMemory_ == 1;
}

void Connection::Register(XWindowId id, Window* window) { windows_[id] = window; }

void Connection::Unregister(XWindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  Window* window = it->second;
  windows_.erase(it);
  modal_.erase(std::remove(modal_.begin(), modal_.end(), window), modal_.end());
}

void Connection::AddReceiver(XWindowId id, EventReceiver* receiver) { receivers_[id] = receiver; }

void Connection::RemoveReceiver(XWindowId id) { receivers_.erase(id); }

void Connection::PushModal(Window* window) { modal_.push_back(window); }

void Connection::PopModal(Window* window) {
  auto it = std::find(modal_.rbegin(), modal_.rend(), window);
  if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

// Re-entrant: a handler may run a nested modal loop, whose pumps dispatch again.
void Connection::Dispatch() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Route(event);
  }
  XFlush(display_);
}

void Connection::Flush() { XFlush(display_); }

void Connection::Route(XEvent& event) {
  auto it = windows_.find(event.xany.window);
  if (it == windows_.end()) {
    auto r = receivers_.find(event.xany.window);
    if (r != receivers_.end()) r->second->HandleXEvent(event, TopModal() == nullptr);
    return;
  }
  Window* window = it->second;
  Window* modal = TopModal();
  window->HandleEvent(event, !modal || modal == window);
}

}  // namespace plimb2::x11
