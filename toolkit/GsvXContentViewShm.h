#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct _XDisplay;
struct _XGC;
struct _XImage;
union _XEvent;

#include "platform/x11/Connection.h"

// Pixels in a System V shared-memory segment that the X server maps too (MIT-SHM): an image
// over them reaches a pixmap of the server's without crossing the socket. The segment is marked
// for removal as soon as it is attached here (the server attaches to it while it still exists),
// so it goes with the last detach: when this object goes, or when the process or its connection
// ends without it.
//
// The server reads the pixels after a put returns: Wait before writing them again.
// Main thread (the connection's loop) only.
class CGsvXShmPixels final : public plimb2::x11::Connection::Kept {
 public:
  // Null where the connection offers no shared memory or no segment of that size can be made.
  // Make it inside an ErrorTrap: the server refused the segment when the request numbered
  // AttachSerial failed (an extension that claims a local server it is not, for one).
  // The pixels a closed view left on the connection are taken again when they are large enough
  // (a re-open then touches no fresh memory and attaches nothing).
  static std::unique_ptr<CGsvXShmPixels> Create(plimb2::x11::Connection& connection, size_t bytes);
  // Leaves these pixels on their connection for the next view, once the server has read them.
  static void Leave(std::unique_ptr<CGsvXShmPixels> pixels);
  ~CGsvXShmPixels() override;
  CGsvXShmPixels(const CGsvXShmPixels&) = delete;
  CGsvXShmPixels& operator=(const CGsvXShmPixels&) = delete;

  unsigned long AttachSerial() const { return attachSerial_; }
  uint8_t* data() const { return data_; }
  // Makes image, an image over these pixels (it must not free them), one for the puts.
  void Adopt(_XImage* image) const;
  // Puts the area of image (adopted) into drawable.
  void Put(unsigned long drawable, _XGC* gc, _XImage* image, int x, int y, unsigned width, unsigned height,
           bool last);
  // Returns once the server has read every put: at once when the last put's completion is in.
  void Wait();
  bool Busy() const { return busy_; }
  // Takes the completion of a put; false for any other event.
  bool TakeEvent(_XEvent& event);

 private:
  CGsvXShmPixels(plimb2::x11::Connection& connection, int id, uint8_t* data, size_t bytes);
  bool IsOurCompletion(const _XEvent& event) const;

  plimb2::x11::Connection& connection_;
  struct Info;
  std::unique_ptr<Info> info_;
  uint8_t* data_;
  size_t bytes_;
  unsigned long attachSerial_ = 0;
  unsigned long lastPut_ = 0;  // the serial of the last put that asked for its completion
  bool busy_ = false;
};
