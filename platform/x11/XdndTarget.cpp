/*
 * Runs the target side of an XDND drag as a state machine fed by HandleEvent and a timeout. An
 * enter message records the source, a position starts the transfer of the file list or answers
 * from the paths already held, and a drop fetches the list once more before the client gets it.
 * The SelectionNotify or the timeout then resumes whichever answer was waiting. Client calls may
 * run a loop of their own, so depth_ holds back events that come meanwhile, and generation_ shows
 * after a call whether the drag it served was reset. Answers need source_, so they are sent before
 * Reset clears it.
 */
#include "platform/x11/XdndTarget.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/x11/XErrors.h"
#include "platform/x11/XdndUriList.h"

namespace plimb2::x11 {

namespace {

constexpr const char* kTransferProperty = "PLIMB2_XDND_TRANSFER";
// Items of the source's type list past this number are not read, so a text/uri-list entry beyond
// them goes unnoticed.
constexpr long kMaxTypes = 64;
constexpr long kAcceptBit = 1;
constexpr long kPositionsEverywhereBit = 2;  // a status for every position, no rectangle to skip

// A window property of 32-bit items (at most maxItems), or nothing.
std::vector<long> Property32(Display* display, XWindowId window, Atom property, Atom type, long maxItems) {
  std::vector<long> out;
  Atom actual = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(display);
  const int rc = XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actual, &format, &items,
                                    &after, &data);
  if (!trap.failedBeforeReply() && rc == Success && data && actual == type && format == 32) {
    // Xlib hands out items of format 32 as an array of long, even where long has 64 bits.
    const long* values = reinterpret_cast<const long*>(data);
    out.assign(values, values + items);
  }
  if (data) XFree(data);
  return out;
}

// Asks for zero bytes, since the returned type alone tells whether the property exists. A failed
// request, as for a window that is gone, counts as no property.
bool HasProperty(Display* display, XWindowId window, Atom property) {
  Atom actual = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(display);
  const int rc = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &actual, &format, &items,
                                    &after, &data);
  if (data) XFree(data);
  return !trap.failedBeforeReply() && rc == Success && actual != None;
}

}  // namespace

XdndTarget::XdndTarget(Connection& connection, XWindowId window, Client& client)
    : connection_(connection), window_(window), client_(client), target_(connection.loop().NewTarget()) {
  timer_ = connection_.loop().AddTimer(target_, [this] { OnTimeout(); });
}

XdndTarget::~XdndTarget() {
  // Goes first, because its Reset still stops timer_, which is removed last.
  Uninstall();
  connection_.loop().Purge(target_);
  connection_.loop().RemoveTimer(timer_);
}

// If our own window cannot be marked, installed_ stays false and a later call tries again. Failing
// to mark the top-level is tolerated: proxied_ stays 0 and Uninstall leaves that window alone.
void XdndTarget::Install() {
  if (installed_) return;
  Display* display = connection_.display();
  const Atom aware = connection_.Intern("XdndAware");
  const Atom proxy = connection_.Intern("XdndProxy");
  const long version = kVersion;
  const ::Window self = window_;
  {
    ErrorTrap trap(display);
    XChangeProperty(display, window_, aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    // A source that follows XdndProxy from the top-level checks that the window it names carries
    // XdndProxy naming itself, which tells a live proxy from a leftover property.
    XChangeProperty(display, window_, proxy, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&self), 1);
    if (trap.failed()) return;
  }
  installed_ = true;
  const XWindowId top = ClientWindowOf(display, window_);
  if (top && top != window_ && !HasProperty(display, top, aware) && !HasProperty(display, top, proxy)) {
    ErrorTrap trap(display);
    XChangeProperty(display, top, proxy, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&self),
                    1);
    if (!trap.failed()) proxied_ = top;
  }
  connection_.Flush();
}

void XdndTarget::Uninstall() {
  if (!installed_) return;
  // The source is waiting for this answer, and Send needs source_, which Reset clears. Reset also
  // advances generation_, so a client call that led here sends nothing more for the old drag when
  // it returns.
  if (dropping_) SendFinished(XdndAction::kNone);
  Reset();
  installed_ = false;
  Display* display = connection_.display();
  const Atom proxy = connection_.Intern("XdndProxy");
  ErrorTrap trap(display);  // the host's window, or ours, may be gone
  XDeleteProperty(display, window_, connection_.Intern("XdndAware"));
  XDeleteProperty(display, window_, proxy);
  if (proxied_) {
    // The property may have been rewritten since Install, so it is deleted only while it still
    // names our window.
    const std::vector<long> pointsAt = Property32(display, proxied_, proxy, XA_WINDOW, 1);
    if (pointsAt.size() == 1 && static_cast<XWindowId>(pointsAt[0]) == window_)
      XDeleteProperty(display, proxied_, proxy);
    proxied_ = 0;
  }
}

// --- events ---

bool XdndTarget::HandleEvent(XEvent& event, bool inputAllowed) {
  if (event.type == SelectionNotify) {
    if (event.xselection.requestor != window_ || event.xselection.selection != connection_.Intern("XdndSelection"))
      return false;
  } else if (event.type == ClientMessage) {
    const Atom type = event.xclient.message_type;
    if (type != connection_.Intern("XdndEnter") && type != connection_.Intern("XdndPosition") &&
        type != connection_.Intern("XdndLeave") && type != connection_.Intern("XdndDrop"))
      return false;
    // The data is not made of longs, so it cannot be read; the message is still claimed as one of
    // ours.
    if (event.xclient.format != 32) return true;
  } else {
    return false;
  }
  if (depth_ > 0) {
    // Inside a client call (a handler running a loop of its own): in order, once it returns.
    std::vector<unsigned char> copy(sizeof(XEvent));
    // Copied, because the caller's event need not outlive this call.
    std::memcpy(copy.data(), &event, sizeof(XEvent));
    deferred_.emplace_back(std::move(copy), inputAllowed);
    return true;
  }
  ++depth_;
  Handle(event, inputAllowed);
  --depth_;
  HandleDeferred();
  return true;
}

// Takes each event off the queue before handling it and raises depth_ meanwhile, so events that
// arrive during a client call are appended and handled by this same loop in order. Inside an outer
// call depth_ is not 0, and the queue is left to that call.
void XdndTarget::HandleDeferred() {
  while (depth_ == 0 && !deferred_.empty()) {
    XEvent next;
    std::memcpy(&next, deferred_.front().first.data(), sizeof(XEvent));
    const bool allowed = deferred_.front().second;
    deferred_.pop_front();
    ++depth_;
    Handle(next, allowed);
    --depth_;
  }
}

void XdndTarget::Handle(XEvent& event, bool inputAllowed) {
  // A deferred event can come up after the client has uninstalled the target; it is dropped here.
  if (!installed_) return;
  inputAllowed_ = inputAllowed;
  if (event.type == SelectionNotify) {
    OnSelectionNotify(event);
    return;
  }
  const Atom type = event.xclient.message_type;
  if (type == connection_.Intern("XdndEnter"))
    OnEnter(event);
  else if (type == connection_.Intern("XdndPosition"))
    OnPosition(event);
  else if (type == connection_.Intern("XdndLeave"))
    OnLeave(event);
  else if (type == connection_.Intern("XdndDrop"))
    OnDrop(event);
}

void XdndTarget::OnEnter(XEvent& event) {
  const long* l = event.xclient.data.l;
  const XWindowId source = static_cast<XWindowId>(l[0]);
  // The top byte of l[1] is the version, and bit 0 says that the types are in XdndTypeList instead
  // of the message. 0x05000001 is version 5 with such a list.
  const long version = (static_cast<unsigned long>(l[1]) >> 24) & 0xFF;
  if (!source || version < kOldestVersion || version > kVersion) return;
  if (dropping_) return;  // the drop under way is finished first
  // The previous source sent no leave message, so the client is told here before the old drag's
  // state goes.
  if (source_) {
    if (inside_) client_.DragLeft(offered_);
    Reset();
  }
  source_ = source;
  addressed_ = event.xclient.window;
  offersFiles_ = ReadTypes(source, l + 2, (l[1] & 1) != 0);
}

bool XdndTarget::ReadTypes(XWindowId source, const long* inMessage, bool more) {
  const Atom uriList = connection_.Intern("text/uri-list");
  // The message has room for three types; a longer offer replaces them with the property's list.
  std::vector<long> types(inMessage, inMessage + 3);
  if (more) types = Property32(connection_.display(), source, connection_.Intern("XdndTypeList"), XA_ATOM, kMaxTypes);
  return std::find(types.begin(), types.end(), static_cast<long>(uriList)) != types.end();
}

void XdndTarget::OnPosition(XEvent& event) {
  const long* l = event.xclient.data.l;
  if (!source_ || static_cast<XWindowId>(l[0]) != source_ || dropping_) return;
  addressed_ = event.xclient.window;
  hasPosition_ = true;
  // The root position is packed with x in the upper 16 bits and y in the lower: 0x012C00C8 is x
  // 300, y 200.
  rootX_ = static_cast<int>((static_cast<unsigned long>(l[2]) >> 16) & 0xFFFF);
  rootY_ = static_cast<int>(static_cast<unsigned long>(l[2]) & 0xFFFF);
  positionTime_ = static_cast<unsigned long>(l[3]);
  if (!offersFiles_) {
    Refuse();
    return;
  }
  switch (data_) {
    case Data::kNone: {
      // Nothing to say before the paths are known, unless the point takes no drops anyway.
      XdndPoint at;
      if (!inputAllowed_ || !Locate(at) || !client_.TakesDropsAt(at.x, at.y)) {
        Refuse();
        return;
      }
      // No status is sent yet. OnSelectionNotify or OnTimeout gives it, for the newest position,
      // as positions that come during the transfer still update rootX_ and rootY_.
      Fetch(positionTime_);
      return;
    }
    case Data::kFetching:
      return;  // answered when the data is in
    case Data::kFailed:
      Refuse();
      return;
    case Data::kReady:
      Offer();
      return;
  }
}

void XdndTarget::OnLeave(XEvent& event) {
  if (!source_ || static_cast<XWindowId>(event.xclient.data.l[0]) != source_) return;
  if (inside_) client_.DragLeft(offered_);
  Reset();
}

void XdndTarget::OnDrop(XEvent& event) {
  const long* l = event.xclient.data.l;
  if (!source_ || static_cast<XWindowId>(l[0]) != source_ || dropping_) return;
  addressed_ = event.xclient.window;
  dropping_ = true;
  // accepted_ is false until a status has accepted, so a drop that overtakes the first transfer
  // fails as well.
  if (!offersFiles_ || !accepted_ || !hasPosition_ || data_ == Data::kFailed || !inputAllowed_) {
    FailDrop();
    return;
  }
  // Fetched again: what is dropped is what the source holds now.
  Fetch(static_cast<unsigned long>(l[2]));
}

void XdndTarget::OnSelectionNotify(XEvent& event) {
  const XSelectionEvent& e = event.xselection;
  const Atom property = connection_.Intern(kTransferProperty);
  // The time ties the answer to the current request. If a request made at time 1500 timed out and
  // a new drag asked at 2000, a late answer stamped 1500 is not ours and its property is only
  // cleared.
  const bool ours = source_ && data_ == Data::kFetching && e.target == connection_.Intern("text/uri-list") &&
                    (e.time == fetchTime_ || e.time == CurrentTime);
  if (!ours) {
    if (e.property == property) XDeleteProperty(connection_.display(), window_, property);
    return;
  }
  connection_.loop().StopTimer(timer_);
  if (e.property == property)
    ReadData();
  else
    data_ = Data::kFailed;  // the owner refused
  // A waiting drop takes precedence over a status. Without either a drop or a position there is
  // nothing to answer yet.
  if (dropping_)
    CompleteDrop();
  else if (hasPosition_)
    (data_ == Data::kReady) ? Offer() : Refuse();
}

void XdndTarget::OnTimeout() {
  connection_.loop().StopTimer(timer_);
  if (data_ != Data::kFetching) return;
  data_ = Data::kFailed;
  // The loop calls this without going through HandleEvent, so depth_ is raised here to defer
  // events that arrive during DragLeft.
  ++depth_;
  if (dropping_)
    FailDrop();
  else if (hasPosition_)
    Refuse();
  --depth_;
  HandleDeferred();
}

// --- the transfer ---

void XdndTarget::Fetch(unsigned long time) {
  Display* display = connection_.display();
  const Atom property = connection_.Intern(kTransferProperty);
  // Clears what an earlier transfer may have left, so that it cannot be read as the answer to this
  // request. Fetch empties paths_ too, but offered_ stays for a later DragLeft.
  XDeleteProperty(display, window_, property);
  XConvertSelection(display, connection_.Intern("XdndSelection"), connection_.Intern("text/uri-list"), property,
                    window_, time);
  connection_.Flush();
  fetchTime_ = time;
  data_ = Data::kFetching;
  paths_.clear();
  connection_.loop().StartTimer(timer_, kTransferTimeoutMs, kTransferTimeoutMs);
}

// The whole list in one property, or nothing: a longer one (or one sent in pieces, INCR) is
// refused rather than read in part.
void XdndTarget::ReadData() {
  Display* display = connection_.display();
  const Atom property = connection_.Intern(kTransferProperty);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts units of 4 bytes, and the extra one covers the rounding. A limit of 4096
  // bytes would ask for 1025 units, or 4100 bytes, so a list of 4097 could arrive whole; the check
  // on items refuses it.
  const int rc = XGetWindowProperty(display, window_, property, 0, static_cast<long>(kMaxUriListBytes / 4 + 1), False,
                                    AnyPropertyType, &type, &format, &items, &after, &data);
  std::optional<std::vector<std::string>> paths;
  if (rc == Success && data && type == connection_.Intern("text/uri-list") && format == 8 && after == 0 &&
      items <= kMaxUriListBytes)
    paths = LocalPathsOfUriList(std::string_view(reinterpret_cast<const char*>(data), items));
  if (data) XFree(data);
  // Deleted whether or not the data was usable; by the selection conventions this tells the owner
  // that the transfer is over.
  XDeleteProperty(display, window_, property);
  if (paths) {
    paths_ = std::move(*paths);
    data_ = Data::kReady;
  } else {
    paths_.clear();
    data_ = Data::kFailed;
  }
}

// --- answers ---

bool XdndTarget::Locate(XdndPoint& at) {
  Display* display = connection_.display();
  at.rootX = rootX_;
  at.rootY = rootY_;
  at.time = positionTime_;
  ::Window child = 0;
  if (!XTranslateCoordinates(display, connection_.root(), window_, rootX_, rootY_, &at.x, &at.y, &child)) return false;
  ::Window root = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  if (XQueryPointer(display, connection_.root(), &root, &child, &rx, &ry, &wx, &wy, &mask))
    at.state = mask & (ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask);
  return true;
}

void XdndTarget::Offer() {
  XdndPoint at;
  if (!inputAllowed_ || !Locate(at) || !client_.TakesDropsAt(at.x, at.y)) {
    Refuse();
    return;
  }
  // DragAt may run a loop in which the target is uninstalled. Reset then changes generation_, and
  // no status may follow for a drag that has ended.
  const uint64_t generation = generation_;
  const bool entered = !inside_;
  inside_ = true;
  offered_ = paths_;
  const XdndAction action = client_.DragAt(paths_, at, entered);
  if (generation != generation_) return;
  SendStatus(action);
}

void XdndTarget::Refuse() {
  if (inside_) {
    // Cleared before the call, so that the client gets one DragLeft for each time the pointer came
    // in.
    inside_ = false;
    const uint64_t generation = generation_;
    client_.DragLeft(offered_);
    if (generation != generation_) return;
  }
  SendStatus(XdndAction::kNone);
}

void XdndTarget::CompleteDrop() {
  XdndPoint at;
  // Checked again because the client may have stopped taking drops at this point while the data
  // was fetched.
  if (data_ != Data::kReady || !inputAllowed_ || !Locate(at) || !client_.TakesDropsAt(at.x, at.y)) {
    FailDrop();
    return;
  }
  const uint64_t generation = generation_;
  const XdndAction action = client_.DropAt(paths_, at);
  if (generation != generation_) return;
  SendFinished(action);
  Reset();
}

// Answers the source before calling the client, so a DragLeft that runs a loop does not keep it
// waiting. No DragLeft is sent if the client has seen nothing of this drag.
void XdndTarget::FailDrop() {
  SendFinished(XdndAction::kNone);
  if (inside_) {
    inside_ = false;
    const uint64_t generation = generation_;
    client_.DragLeft(offered_);
    if (generation != generation_) return;
  }
  Reset();
}

// Ends the drag but leaves installed_, proxied_ and the deferred events alone. The old coordinates
// stay, and hasPosition_ keeps them from being used.
void XdndTarget::Reset() {
  ++generation_;
  connection_.loop().StopTimer(timer_);
  source_ = 0;
  addressed_ = 0;
  offersFiles_ = false;
  data_ = Data::kNone;
  fetchTime_ = 0;
  paths_.clear();
  offered_.clear();
  hasPosition_ = false;
  inside_ = false;
  accepted_ = false;
  dropping_ = false;
}

XAtom XdndTarget::AtomOf(XdndAction action) {
  switch (action) {
    case XdndAction::kCopy:
      return connection_.Intern("XdndActionCopy");
    case XdndAction::kMove:
      return connection_.Intern("XdndActionMove");
    case XdndAction::kLink:
      return connection_.Intern("XdndActionLink");
    case XdndAction::kNone:
      break;
  }
  return None;
}

void XdndTarget::Send(XAtom type, long l1, long l2, long l3, long l4) {
  if (!source_) return;
  Display* display = connection_.display();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = display;
  e.xclient.window = source_;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  // The answer names the window the source addressed. For a drag that came through the proxy this
  // can be the top-level, and a source may not recognise our own window there.
  e.xclient.data.l[0] = static_cast<long>(addressed_ ? addressed_ : window_);
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  // A source that is gone makes the request fail; the connection drops that error.
  XSendEvent(display, source_, False, NoEventMask, &e);
  connection_.Flush();
}

void XdndTarget::SendStatus(XdndAction action) {
  accepted_ = action != XdndAction::kNone;
  // An accepting status has flags 3, a refusing one 2. The two zeros are an empty rectangle, so
  // the source goes on reporting each movement.
  Send(connection_.Intern("XdndStatus"), (accepted_ ? kAcceptBit : 0) | kPositionsEverywhereBit, 0, 0,
       static_cast<long>(AtomOf(action)));
}

void XdndTarget::SendFinished(XdndAction action) {
  const bool done = action != XdndAction::kNone;
  // A copy is reported as 1 with XdndActionCopy; a failed drop as 0 with None.
  Send(connection_.Intern("XdndFinished"), done ? 1 : 0, static_cast<long>(done ? AtomOf(action) : None), 0, 0);
}

}  // namespace plimb2::x11
