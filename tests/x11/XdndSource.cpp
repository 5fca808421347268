/*
 * Plays the source side of a drag over a display connection of its own, one step per call. Find
 * chooses the target; Enter, Position, Leave and Drop pack their arguments into client messages
 * that Send delivers. Incoming events are handled only inside Process, which stores client
 * messages for Take and answers requests for the data, so a caller must keep calling it while it
 * waits for a reply. The order of the calls is not checked, which lets a test send sequences that
 * break the protocol. Check ok() first, since the other calls use the connection.
 */
#include "tests/x11/XdndSource.h"

#include <X11/Xatom.h>

XdndSource::XdndSource(const std::string& displayName) {
  display_ = XOpenDisplay(displayName.c_str());
  if (!display_) return;
  XSetWindowAttributes a{};
  a.override_redirect = True;
  // The window is never mapped: it serves to own the selection and to receive replies. An
  // InputOnly window must have border width and depth 0.
  window_ = XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                          CopyFromParent, CWOverrideRedirect, &a);
  // As the owner, this client is sent a SelectionRequest whenever a target asks for the dragged
  // data.
  XSetSelectionOwner(display_, Intern("XdndSelection"), window_, CurrentTime);
  XSync(display_, False);
}

XdndSource::~XdndSource() {
  if (display_) XCloseDisplay(display_);
}

namespace {

// An XdndAware or XdndProxy value: one 32-bit item, or 0.
long OneItem(Display* display, ::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long value = 0;
  // Only one 32-bit unit is asked for, so a longer property still yields its first item. Xlib
  // hands over format 32 data as an array of long, even where long has 64 bits.
  if (XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format, &items, &after,
                         &data) == Success &&
      data && format == 32 && items == 1)
    value = reinterpret_cast<long*>(data)[0];
  if (data) XFree(data);
  return value;
}

}  // namespace

XdndSource::Target XdndSource::Find(::Window topLevel, int rootX, int rootY, Finding finding) {
  const Atom aware = Intern("XdndAware"), proxy = Intern("XdndProxy");
  ::Window found = topLevel;
  if (finding == Finding::kWalkDown) {
    while (!OneItem(display_, found, aware)) {
      int x = 0, y = 0;
      ::Window child = 0;
      // child is the mapped child of found under the root point. When there is none, the walk ends
      // at the deepest window although it is not aware.
      if (!XTranslateCoordinates(display_, DefaultRootWindow(display_), found, rootX, rootY, &x, &y, &child) || !child)
        break;
      found = child;
    }
  }
  Target target;
  const ::Window via = static_cast<::Window>(OneItem(display_, found, proxy));
  target.deliveredTo = via ? via : found;
  target.named = finding == Finding::kProxyNamed ? target.deliveredTo : found;
  // The version is read from the window that gets the messages, so a proxy's XdndAware counts and
  // not that of the window it stands in for.
  target.version = OneItem(display_, target.deliveredTo, aware);
  return target;
}

// The window named in the event and the one it is delivered to can differ, as they do with a
// proxy. With an empty event mask, the server sends the event to the client that created the
// destination window.
void XdndSource::Send(const Target& target, const char* type, ::Window from, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = display_;
  e.xclient.window = target.named;
  e.xclient.message_type = Intern(type);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(from ? from : window_);
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(display_, target.deliveredTo, False, NoEventMask, &e);
  XSync(display_, False);
}

void XdndSource::Enter(const Target& target, const std::vector<std::string>& types, long version, ::Window from) {
  std::vector<long> atoms;
  for (const std::string& t : types) atoms.push_back(static_cast<long>(Intern(t.c_str())));
  const bool more = atoms.size() > 3;
  if (more)
    XChangeProperty(display_, from ? from : window_, Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  // This cuts a longer list to three entries, so it must come after the full list has been written
  // to the property. A shorter list is filled up with 0.
  atoms.resize(3, 0);
  // The version goes in the top byte and bit 0 says that there is a type list. Version 5 with four
  // types gives 0x05000001 and three zeros; with one type, 0x05000000, its atom and two zeros.
  Send(target, "XdndEnter", from, version << 24 | (more ? 1 : 0), more ? 0 : atoms[0], more ? 0 : atoms[1],
       more ? 0 : atoms[2]);
}

void XdndSource::Position(const Target& target, int rootX, int rootY, unsigned long time, ::Window from) {
  // The root point shares one value, x in the upper 16 bits and y in the lower: (100, 80) gives
  // 100 * 65536 + 80 = 6553680. rootY must lie between 0 and 65535 to stay out of the x half.
  Send(target, "XdndPosition", from, 0, static_cast<long>(rootX) << 16 | rootY, static_cast<long>(time),
       static_cast<long>(Intern("XdndActionCopy")));
}

void XdndSource::Leave(const Target& target, ::Window from) { Send(target, "XdndLeave", from, 0, 0, 0, 0); }

void XdndSource::Drop(const Target& target, unsigned long time, ::Window from) {
  Send(target, "XdndDrop", from, 0, static_cast<long>(time), 0, 0);
}

void XdndSource::AnswerRequest(XSelectionRequestEvent& request) {
  // Counted before the answer is chosen, so requests left unanswered count too.
  ++requests_;
  if (answer_ == Answer::kNever) return;
  XSelectionEvent notify{};
  notify.type = SelectionNotify;
  notify.display = display_;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.time = request.time;
  // A property of None tells the requestor that the conversion failed. It stays so for kRefuse,
  // and for kData when another type than text/uri-list is asked for.
  notify.property = None;
  if (answer_ == Answer::kData && request.target == Intern("text/uri-list")) {
    XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data_.data()), static_cast<int>(data_.size()));
    notify.property = request.property;
  } else if (answer_ == Answer::kIncremental) {
    // A transfer in pieces (INCR) begins with the size alone.
    long size = static_cast<long>(data_.size());
    // Only the announcement is made here; no pieces follow it.
    XChangeProperty(display_, request.requestor, request.property, Intern("INCR"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&size), 1);
    notify.property = request.property;
  }
  // Sent after the property is written, because this event tells the requestor to read it.
  XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&notify));
  XSync(display_, False);
}

void XdndSource::Process() {
  // The round trip brings in the events the server has already sent us; it does not wait for the
  // other client to act.
  XSync(display_, False);
  while (XPending(display_)) {
    XEvent e;
    XNextEvent(display_, &e);
    if (e.type == SelectionRequest) {
      AnswerRequest(e.xselectionrequest);
    } else if (e.type == ClientMessage) {
      Message m;
      char* name = XGetAtomName(display_, e.xclient.message_type);
      m.type = name ? name : "";
      if (name) XFree(name);
      m.window = e.xclient.window;
      for (int i = 0; i < 5; ++i) m.l[i] = e.xclient.data.l[i];
      messages_.push_back(m);
    }
  }
}

std::vector<XdndSource::Message> XdndSource::Take() {
  std::vector<Message> out;
  // The swap leaves messages_ empty, so each message is handed out once.
  out.swap(messages_);
  return out;
}
