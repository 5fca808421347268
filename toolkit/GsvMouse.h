#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/GsvGeometry.h"
#include "toolkit/GsvListeners.h"
#include "toolkit/GsvLock.h"
#include "toolkit/SharedInstance.h"

class CGsvWindow;

// The process-wide mouse: the record of the current mouse event, the mouse capture and the
// listeners of pointer-move and wheel broadcasts. Acquire creates it and counts a user, Release
// drops one and deletes it with the last (sending no OnCaptureLost); the editor holds it while
// open, everybody else uses GetInstance(), which is null while nobody holds it.
//
// Main thread only, except that the listener list has its own recursive lock.
class CGsvMouse : public SharedInstance<CGsvMouse> {
 public:
  struct Record {
    CGsvWindow* window = nullptr;
    CGsvPoint screen;
    CGsvPoint view;
    uint32_t modifiers = 0;
  };

  virtual ~CGsvMouse() = default;
  CGsvMouse(const CGsvMouse&) = delete;
  CGsvMouse& operator=(const CGsvMouse&) = delete;

  // target becomes the capture target; then the previous target, if any, gets OnCaptureLost,
  // also when it is target itself.
  void SetCapture(CGsvMouseListener* target);
  // The capture is cleared and the target, if there was one, gets OnCaptureLost (a capture set
  // meanwhile stays).
  virtual void ReleaseCapture();
  CGsvMouseListener* GetCapture() const { return capture_; }
  bool HasCapture(const CGsvMouseListener* target) const { return target && capture_ == target; }

  void SetRecord(CGsvWindow* window, const CGsvPoint& screen, const CGsvPoint& view, uint32_t modifiers);
  const Record& GetRecord() const { return record_; }

  // Appends, or removes the first equal entry.
  void AddListener(CGsvMouseListener* listener);
  void RemoveListener(CGsvMouseListener* listener);
  // Every listener in registration order until one answers true. A listener removed during the
  // broadcast is not called afterwards.
  void BroadcastMove(const GsvMouseEvent* event, IGsvView* sender);
  void BroadcastWheel(const GsvMouseEvent* event, IGsvView* sender);

  // For a receiver that is going away: drops it as capture target (without OnCaptureLost) and
  // from the listener list. Nothing while no mouse exists.
  static void Forget(CGsvMouseListener* receiver);
  // For a window that is going away: as Forget, and the record forgets it as its window.
  static void ForgetWindow(CGsvWindow* window);

 private:
  friend class SharedInstance<CGsvMouse>;
  CGsvMouse() = default;

  template <class Notify>
  void Broadcast(Notify notify);

  CGsvMouseListener* capture_ = nullptr;
  Record record_;
  CGsvCriticalSection listLock_;
  std::vector<CGsvMouseListener*> listeners_;
};
