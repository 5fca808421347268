#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include <deque>

#include "platform/mainloop/Clock.h"

namespace plimb2 {

// The GUI thread's run loop. Any thread may post work to it; its owner thread pumps it: posted
// tasks in order, timers on the loop's clock, and file descriptors (the X connection). Pump is
// re-entrant, so a modal window can run a nested loop while timers and posts keep running.
//
// Every task, timer and descriptor belongs to a target; Purge(target) drops all of a target's
// queued tasks and timers, so an object that dies purges itself and is never called afterwards.
class RunLoop {
 public:
  using Task = std::function<void()>;
  using TargetId = uint64_t;
  using TimerId = uint64_t;

  // clock: null for the monotonic clock. On a manual clock the loop never waits for a timer:
  // RunModal and RunFor move the clock to the next deadline instead.
  explicit RunLoop(IClock* clock = nullptr);
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // The process's loop, owned by the thread that first asks for it (the host's GUI thread), or
  // the loop a test installed.
  static RunLoop& Main();
  // Installs loop as Main() (null restores the process's own loop).
  static void SetMainForTesting(RunLoop* loop);

  // Any thread.
  TargetId NewTarget();
  void Post(TargetId target, Task task);
  void Purge(TargetId target);
  void Wake();
  bool IsOwnerThread() const;
  int64_t NowMs() const { return clock_->NowMs(); }
  size_t PendingTasks() const;

  // Owner thread. A timer fires first firstMs after StartTimer, then every intervalMs; a late
  // timer fires once, not in a burst. A timer whose callback is running does not fire again in a
  // nested loop until the callback returns.
  TimerId AddTimer(TargetId target, Task onTick);
  void StartTimer(TimerId timer, int64_t firstMs, int64_t intervalMs);
  void StopTimer(TimerId timer);
  void RemoveTimer(TimerId timer);
  bool IsTimerRunning(TimerId timer) const;
  std::optional<int64_t> NextDeadlineMs() const;

  // onReady runs in Pump when fd is readable. A hook runs on every Pump (for sources that buffer
  // input themselves, like Xlib's event queue).
  void AddFd(TargetId target, int fd, Task onReady);
  void RemoveFd(int fd);
  void AddPumpHook(TargetId target, Task hook);

  // Runs what is due once: descriptors, hooks, due timers, then the tasks queued so far.
  // waitMs > 0 first waits up to that long (bounded by the next deadline) for something to do;
  // waitMs < 0 waits without bound. Returns how many callbacks ran.
  int Pump(int waitMs = 0);
  // Pumps until done() holds. May nest.
  void RunModal(const std::function<bool()>& done);
  // Pumps until the clock has moved ms further; on a manual clock, by stepping from deadline to
  // deadline.
  void RunFor(int64_t ms);
  // Pumps without waiting until nothing is left to run now.
  void RunUntilIdle();
  int ModalDepth() const { return modalDepth_; }

 private:
  struct Queued {
    TargetId target;
    Task task;
  };
  struct Timer {
    TargetId target;
    std::shared_ptr<Task> onTick;
    bool running = false;
    bool firing = false;
    int64_t deadline = 0;
    int64_t interval = 0;
  };
  struct Source {
    TargetId target;
    int fd;  // -1 for a hook
    std::shared_ptr<Task> onReady;
  };

  int WaitForWork(int waitMs);
  int RunFds(const std::vector<int>& readyFds);
  int RunDueTimers();
  int RunQueued();

  IClock* clock_;
  std::unique_ptr<IClock> ownClock_;
  std::thread::id owner_;
  int wakeFd_ = -1;

  mutable std::mutex mutex_;
  std::deque<Queued> queue_;
  std::map<TimerId, Timer> timers_;
  std::vector<Source> sources_;
  TargetId nextTarget_ = 1;
  TimerId nextTimer_ = 1;
  int modalDepth_ = 0;
};

}  // namespace plimb2
