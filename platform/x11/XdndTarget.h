#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/Connection.h"

union _XEvent;

namespace plimb2::x11 {

enum class XdndAction { kNone, kCopy, kMove, kLink };

// Where the pointer is during a drag: in the target window and on the root, with the modifier
// mask and the source's time stamp.
struct XdndPoint {
  int x = 0;
  int y = 0;
  int rootX = 0;
  int rootY = 0;
  unsigned state = 0;
  unsigned long time = 0;
};

// One window of ours as a drop target of the X drag-and-drop protocol (XDND, version 5, or 3 and
// 4 where the source speaks those), taking lists of local files (text/uri-list).
//
// Sources look for the top-level window under the pointer, or walk down from it to the first
// window that says XdndAware. An embedded view is a child of another client's top-level, so
// Install marks both: our window says XdndAware (and XdndProxy, itself), and the top-level
// client window that holds it gets XdndProxy pointing at our window, but only while that window
// takes no part in the protocol itself (neither XdndAware nor XdndProxy): a host that takes its
// own drops keeps them. (XdndAware alone on the top-level would not do: messages sent to a window
// reach the client that made it, the host.) Uninstall takes back what is still ours.
//
// The data is fetched once the pointer is over the area the client takes drops in (XdndStatus
// waits for it, so it can say what the client would do with those paths), and fetched again at
// the drop; a transfer that brings no SelectionNotify within kTransferTimeoutMs (the loop's clock)
// counts as refused, and the window goes on meanwhile. Messages of any window other than the
// current source are ignored, a new XdndEnter replaces a drag that no drop is waiting for, and
// a source that drops where the last status refused gets XdndFinished with failure. Messages that
// arrive while a client call runs a loop of its own wait until it has returned.
//
// Owner thread of the connection's loop only.
class XdndTarget {
 public:
  class Client {
   public:
    virtual ~Client() = default;
    // Whether a point of the window takes drops at all.
    virtual bool TakesDropsAt(int x, int y) const = 0;
    // The pointer over that area, carrying paths; entered: the first call since it came in.
    virtual XdndAction DragAt(const std::vector<std::string>& paths, const XdndPoint& at, bool entered) = 0;
    // After DragAt: the pointer went out, or the drag ended without a drop there.
    virtual void DragLeft(const std::vector<std::string>& paths) = 0;
    virtual XdndAction DropAt(const std::vector<std::string>& paths, const XdndPoint& at) = 0;
  };

  static constexpr long kVersion = 5;
  static constexpr long kOldestVersion = 3;
  static constexpr int64_t kTransferTimeoutMs = 5000;

  XdndTarget(Connection& connection, XWindowId window, Client& client);
  ~XdndTarget();
  XdndTarget(const XdndTarget&) = delete;
  XdndTarget& operator=(const XdndTarget&) = delete;

  void Install();
  // Ends a drag under way without calling the client (a waiting drop is finished as failed).
  void Uninstall();
  bool IsInstalled() const { return installed_; }
  // The top-level that sends us its drags through XdndProxy (0: none); messages may name it.
  XWindowId ProxiedWindow() const { return proxied_; }

  // An XDND client message, or the SelectionNotify of our transfer: true when it was one.
  bool HandleEvent(_XEvent& event, bool inputAllowed);

 private:
  enum class Data { kNone, kFetching, kReady, kFailed };

  void Handle(_XEvent& event, bool inputAllowed);
  void HandleDeferred();
  void OnEnter(_XEvent& event);
  void OnPosition(_XEvent& event);
  void OnLeave(_XEvent& event);
  void OnDrop(_XEvent& event);
  void OnSelectionNotify(_XEvent& event);
  void OnTimeout();

  bool ReadTypes(XWindowId source, const long* inMessage, bool more);
  void Fetch(unsigned long time);
  void ReadData();
  void Offer();
  void Refuse();
  void CompleteDrop();
  void FailDrop();
  void Reset();
  bool Locate(XdndPoint& at);
  void Send(XAtom type, long l1, long l2, long l3, long l4);
  void SendStatus(XdndAction action);
  void SendFinished(XdndAction action);
  XAtom AtomOf(XdndAction action);

  Connection& connection_;
  XWindowId window_;
  Client& client_;
  RunLoop::TargetId target_;
  RunLoop::TimerId timer_;
  bool installed_ = false;
  XWindowId proxied_ = 0;

  // The drag under way (source_ 0: none).
  XWindowId source_ = 0;
  XWindowId addressed_ = 0;  // the window the source's messages name: its idea of the target
  bool offersFiles_ = false;
  Data data_ = Data::kNone;
  unsigned long fetchTime_ = 0;
  std::vector<std::string> paths_;
  std::vector<std::string> offered_;  // what the client was last given, for DragLeft
  bool hasPosition_ = false;
  int rootX_ = 0;
  int rootY_ = 0;
  unsigned long positionTime_ = 0;
  bool inside_ = false;         // the client was given DragAt since the pointer came in
  bool accepted_ = false;       // what the last status said
  bool dropping_ = false;       // XdndDrop came; the transfer or the client is under way
  bool inputAllowed_ = true;    // of the event being handled
  uint64_t generation_ = 0;     // counts resets, so a client call that returns to a new drag stops

  int depth_ = 0;
  std::deque<std::pair<std::vector<unsigned char>, bool>> deferred_;  // events that came inside a client call
};

}  // namespace plimb2::x11
