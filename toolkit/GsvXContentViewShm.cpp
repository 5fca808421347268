#include "toolkit/GsvXContentViewShm.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/Connection.h"

struct CGsvXShmPixels::Info {
  XShmSegmentInfo segment{};
};

namespace {

struct Waiting {
  int type;
  ShmSeg segment;
};

Bool IsCompletionOf(Display*, XEvent* event, XPointer arg) {
  const auto* w = reinterpret_cast<const Waiting*>(arg);
  return event->type == w->type && reinterpret_cast<const XShmCompletionEvent*>(event)->shmseg == w->segment;
}

}  // namespace

std::unique_ptr<CGsvXShmPixels> CGsvXShmPixels::Create(plimb2::x11::Connection& connection, size_t bytes) {
  if (bytes == 0 || !connection.SharedMemoryOffered()) return nullptr;
  std::unique_ptr<plimb2::x11::Connection::Kept> kept = connection.TakeKept();
  if (auto* left = dynamic_cast<CGsvXShmPixels*>(kept.get()); left && left->bytes_ >= bytes) {
    kept.release();
    auto pixels = std::unique_ptr<CGsvXShmPixels>(left);
    pixels->attachSerial_ = 0;  // attached long ago
    return pixels;
  }
  kept.reset();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* address = shmat(id, nullptr, 0);
  // Marked for removal at once: the segment lives while one side holds it, and the server may
  // still attach (Linux lets a marked segment be attached while it is attached somewhere).
  shmctl(id, IPC_RMID, nullptr);
  if (address == reinterpret_cast<void*>(-1)) return nullptr;
  auto pixels = std::unique_ptr<CGsvXShmPixels>(new CGsvXShmPixels(connection, id, static_cast<uint8_t*>(address), bytes));
  Display* display = connection.display();
  pixels->attachSerial_ = NextRequest(display);
  XShmAttach(display, &pixels->info_->segment);
  return pixels;
}

void CGsvXShmPixels::Leave(std::unique_ptr<CGsvXShmPixels> pixels) {
  if (!pixels) return;
  pixels->Wait();
  plimb2::x11::Connection& connection = pixels->connection_;
  connection.Keep(std::move(pixels));
}

CGsvXShmPixels::CGsvXShmPixels(plimb2::x11::Connection& connection, int id, uint8_t* data, size_t bytes)
    : connection_(connection), info_(std::make_unique<Info>()), data_(data), bytes_(bytes) {
  info_->segment.shmid = id;
  info_->segment.shmaddr = reinterpret_cast<char*>(data);
  info_->segment.readOnly = True;
}

// The server may still be reading the last put: its own mapping keeps the pixels until it
// detaches, after our detach request.
CGsvXShmPixels::~CGsvXShmPixels() {
  XShmDetach(connection_.display(), &info_->segment);
  connection_.Flush();
  shmdt(data_);
}

void CGsvXShmPixels::Adopt(XImage* image) const {
  if (image) image->obdata = reinterpret_cast<char*>(&info_->segment);
}

void CGsvXShmPixels::Put(unsigned long drawable, GC gc, XImage* image, int x, int y, unsigned width, unsigned height,
                         bool last) {
  Display* display = connection_.display();
  const unsigned long serial = NextRequest(display);
  XShmPutImage(display, drawable, gc, image, x, y, x, y, width, height, last ? True : False);
  if (!last) return;
  lastPut_ = serial;
  busy_ = true;
}

void CGsvXShmPixels::Wait() {
  if (!busy_) return;
  Display* display = connection_.display();
  Waiting waiting{XShmGetEventBase(display) + ShmCompletion, info_->segment.shmseg};
  XEvent event;
  while (busy_ && XCheckIfEvent(display, &event, &IsCompletionOf, reinterpret_cast<XPointer>(&waiting)))
    TakeEvent(event);
  if (!busy_) return;
  // Not in yet: once the server answers a sync it has handled every earlier put.
  XSync(display, False);
  busy_ = false;
}

bool CGsvXShmPixels::TakeEvent(XEvent& event) {
  if (!IsOurCompletion(event)) return false;
  if (busy_ && static_cast<long>(event.xany.serial - lastPut_) >= 0) busy_ = false;
  return true;
}

bool CGsvXShmPixels::IsOurCompletion(const XEvent& event) const {
  Waiting waiting{XShmGetEventBase(connection_.display()) + ShmCompletion, info_->segment.shmseg};
  return IsCompletionOf(nullptr, const_cast<XEvent*>(&event), reinterpret_cast<XPointer>(&waiting));
}
