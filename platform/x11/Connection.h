#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/RunLoop.h"

struct _XDisplay;
union _XEvent;

namespace plimb2::x11 {

class Window;
using XWindowId = unsigned long;
using XAtom = unsigned long;

// One Xlib connection, used only on its run loop's owner thread. It is registered with the loop:
// the socket wakes the loop, and a pump hook drains the events Xlib has already buffered and
// flushes what our windows drew, so nothing waits for the next poll.
class Connection {
 public:
  // A window of ours that is not a Window (the editor's content view, a menu): it receives the
  // events of its X window. inputAllowed is false while a modal Window is up.
  class EventReceiver {
   public:
    virtual ~EventReceiver() = default;
    virtual void HandleXEvent(_XEvent& event, bool inputAllowed) = 0;
  };

  // Opens displayName (null: $DISPLAY). Null when there is no display to open.
  static std::unique_ptr<Connection> Open(const char* displayName, RunLoop& loop);
  // The process's connection on RunLoop::Main(), opened on first use; null without a display.
  static Connection* Shared();
  // Closes the shared connection (its windows must be gone); the next Shared() opens again.
  static void ResetSharedForTesting();

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  _XDisplay* display() const { return display_; }
  int screen() const { return screen_; }
  XWindowId root() const;
  RunLoop& loop() const { return loop_; }
  XAtom Intern(const char* name);
  // Interns every name in one round trip (the cached ones need none); atoms[i] for names[i].
  void InternAll(const char* const* names, int count, XAtom* atoms);
  // Whether images may go to the server through shared memory (MIT-SHM): the server offers the
  // extension and is on this host (a local socket). Asked once.
  bool SharedMemoryOffered();
  // Tests turn shared memory off for the connections opened afterwards (the socket path).
  static void AllowSharedMemoryForTesting(bool allow);

  // A resource a closed window leaves for the next one (its shared-memory pixels), released
  // before the display closes. One at a time: keeping another releases the one kept before.
  class Kept {
   public:
    virtual ~Kept() = default;
  };
  void Keep(std::unique_ptr<Kept> kept) { kept_ = std::move(kept); }
  std::unique_ptr<Kept> TakeKept() { return std::move(kept_); }

  // Windows receive their events through the connection.
  void Register(XWindowId id, Window* window);
  void Unregister(XWindowId id);
  void AddReceiver(XWindowId id, EventReceiver* receiver);
  void RemoveReceiver(XWindowId id);

  // While a modal window is up, pointer and key input for our other windows is dropped (their
  // exposures are still drawn). Modal windows nest.
  void PushModal(Window* window);
  void PopModal(Window* window);
  Window* TopModal() const { return modal_.empty() ? nullptr : modal_.back(); }

  // Handles every event that has arrived, then flushes. The loop calls it; tests may too.
  void Dispatch();
  void Flush();

 private:
  Connection(_XDisplay* display, RunLoop& loop);
  void Route(_XEvent& event);

  _XDisplay* display_;
  RunLoop& loop_;
  RunLoop::TargetId target_;
  int screen_ = 0;
  int fd_ = -1;
  std::map<std::string, XAtom> atoms_;
  int sharedMemory_ = -1;  // -1: not asked yet
  std::unique_ptr<Kept> kept_;
  std::map<XWindowId, Window*> windows_;
  std::map<XWindowId, EventReceiver*> receivers_;
  std::vector<Window*> modal_;
};

}  // namespace plimb2::x11
