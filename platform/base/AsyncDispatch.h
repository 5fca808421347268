#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "platform/base/XMutex.h"
#include "platform/mainloop/RunLoop.h"

// Receives the events and timer ticks of a dispatcher, on the dispatcher's owner thread.
class IAsyncDispatchHandler {
 public:
  virtual ~IAsyncDispatchHandler() = default;
  virtual void OnAsyncTimer(uint32_t timerId) = 0;
  virtual void OnAsyncEvent(uint32_t code, int32_t param) = 0;
};

// Moves work from any thread onto the owner (GUI) thread and runs timers there.
class IAsyncDispatch {
 public:
  static constexpr uint32_t kFirstTimerId = 128;
  static constexpr uint32_t kLastTimerId = 1151;

  virtual ~IAsyncDispatch() = default;
  // Takes the lowest free id of 128 to 1151; false when all are in use.
  virtual bool CreateTimer(IAsyncDispatchHandler* handler, uint32_t& id) = 0;
  // ms > 0: (re)starts the timer, first tick after ms, then every ms; ms <= 0 stops it.
  virtual bool StartTimer(uint32_t id, int32_t ms) = 0;
  virtual bool DeleteTimer(uint32_t id) = 0;
  // On the owner thread and not forced, calls handler at once; otherwise queues it for the
  // owner thread, in post order.
  virtual void Post(IAsyncDispatchHandler* handler, uint32_t code, int32_t param, bool force = false) = 0;
  // Drops the handler's queued events and deletes its timers; a handler that dies before its
  // dispatcher calls it first.
  virtual void Forget(IAsyncDispatchHandler* handler) = 0;
};

// A dispatcher on the calling thread's run loop (RunLoop::Main()); that thread becomes its owner.
IAsyncDispatch* CreateAsyncDispatch();

namespace AsyncDispatchMac {

// The dispatcher. Deleting it drops its queued events and its timers without delivering them.
class CAsyncDispatchMac final : public IAsyncDispatch {
 public:
  explicit CAsyncDispatchMac(plimb2::RunLoop& loop);
  ~CAsyncDispatchMac() override;

  bool CreateTimer(IAsyncDispatchHandler* handler, uint32_t& id) override;
  bool StartTimer(uint32_t id, int32_t ms) override;
  bool DeleteTimer(uint32_t id) override;
  void Post(IAsyncDispatchHandler* handler, uint32_t code, int32_t param, bool force = false) override;
  void Forget(IAsyncDispatchHandler* handler) override;

  size_t QueuedCount();

 private:
  struct Node {
    IAsyncDispatchHandler* handler;
    uint32_t code;
    int32_t param;
  };
  struct Registration {
    IAsyncDispatchHandler* handler;
    int32_t interval;  // 0: not running
    plimb2::RunLoop::TimerId loopTimer;
  };

  void Drain();
  void Fire(uint32_t id);

  plimb2::RunLoop& loop_;
  const plimb2::RunLoop::TargetId target_;
  CXMutex queueLock_;
  bool dying_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::list<Node> queue_;
  std::map<uint32_t, Registration> timers_;
};

}  // namespace AsyncDispatchMac
