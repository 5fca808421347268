#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/mainloop/Clock.h"

namespace plimb2 {

// A run loop. Any thread may post work to it; its owner thread pumps it: posted tasks in order,
// timers on the loop's clock, and file descriptors (the X connection). Pump is re-entrant, so a
// modal window can run a nested loop while timers and posts keep running.
//
// Every task, timer and descriptor belongs to a target; Purge(target) drops all of a target's
// queued tasks and timers, so an object that dies purges itself and is never called afterwards.
//
// Which thread owns Main(). In the plug-in it is the plug-in's own message thread
// (MessageThread.h): started with the first instance and ended with the last, it binds the
// process loop to itself and pumps it. The dispatchers, the model, the sections, the editor's
// windows and every modal loop live on it. A program without a message thread (a tool, a test)
// gets the loop bound to the first thread that asks for it; a test may install its own loop,
// which its own thread pumps.
//
// How another thread hands work to it. Post queues work and returns. Call runs work on the
// owner and waits: the owner runs it from its next Pump, also from a modal loop's nested one,
// so a host call is answered while a progress window or message box is up. While the caller
// waits, the owner may hand work back with OnCaller (the plug-in does so for every host callback
// it makes while it serves a host call), and the caller may call in again meanwhile (the host
// answering that callback by calling the plug-in); both run as one chain of calls, one thread at
// a time.
//
// Rules that keep this free of deadlocks:
// - The owner never waits for another thread to act, except through OnCaller for the thread
//   that is waiting for it in Call. Host callbacks made while serving a host call therefore run
//   on the host's own thread, where the host's own locks are already held; a host callback the
//   owner makes on its own (not serving a call) runs on the owner with no lock of ours held.
// - Work handed over with Call does not run a modal loop itself and does not block for long:
//   the caller (a host thread) waits for all of it. Long work is posted and shows its progress
//   window from the loop; the host's calls are then served by that window's modal loop.
// - A thread that must never wait (the audio thread) does not use Call.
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

  // The loop a test installed, else the process's own loop.
  static RunLoop& Main();
  // The process's own loop, whatever a test installed.
  static RunLoop& Process();
  // Installs loop as Main() (null restores the process's own loop).
  static void SetMainForTesting(RunLoop* loop);

  // Makes the calling thread the owner (the message thread, when it starts). UnbindOwner leaves
  // the loop without an owner until the next BindOwner.
  void BindOwner();
  void UnbindOwner();

  // Any thread.
  TargetId NewTarget();
  void Post(TargetId target, Task task);
  // Runs task from the outermost Pump only, once nothing nested (a modal loop, work pumping
  // the loop while it waits) is on the owner's stack: for work that must not run under the
  // work that is running now, like deleting the object that work belongs to.
  void PostOutermost(TargetId target, Task task);
  void Purge(TargetId target);
  void Wake();

  // While one lives on a thread (the outermost, when nested), that thread's Wake calls are held
  // and made when it ends, once per loop: a loop woken by work posted under a lock it then takes
  // does not wake only to wait for that lock. Not for a scope that waits for a loop to act, nor
  // one that outlives a loop it wakes.
  class HeldWakes {
   public:
    HeldWakes();
    ~HeldWakes();
    HeldWakes(const HeldWakes&) = delete;
    HeldWakes& operator=(const HeldWakes&) = delete;
    // False when this scope holds no more loops: the caller wakes at once.
    bool Hold(RunLoop* loop);

   private:
    static constexpr size_t kLoops = 4;
    bool outermost_ = false;
    RunLoop* loops_[kLoops] = {};
    size_t count_ = 0;
  };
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
  // Pumps until done() holds. May nest. While idle it waits at most waitCapMs (on the real
  // clock), so that a done() another thread changes without a post or Wake is still seen;
  // -1 waits until woken or a timer is due, for a done() that changes only with one of those.
  static constexpr int kModalWaitCapMs = 100;
  void RunModal(const std::function<bool()>& done, int waitCapMs = kModalWaitCapMs);
  // Pumps until the clock has moved ms further; on a manual clock, by stepping from deadline to
  // deadline.
  void RunFor(int64_t ms);
  // Pumps without waiting until nothing is left to run now.
  void RunUntilIdle();
  int ModalDepth() const { return modalDepth_; }
  // Owner thread. How many Pumps are running now on the owner's stack (0 outside any).
  int PumpDepth() const { return pumpDepth_; }
  // Owner thread. AbortModal ends every modal loop running now and makes the ones started
  // later return at once, until as many ResumeModal calls: the windows behind them end as if
  // dismissed, so that the work under them can unwind.
  void AbortModal() { ++modalAborts_; }
  void ResumeModal() {
    if (modalAborts_ > 0) --modalAborts_;
  }
  bool IsModalAborted() const { return modalAborts_ > 0; }

  // Any thread: runs fn on the owner thread and returns once it has run. On the owner thread, or
  // while the loop has no owner, fn runs at once. While the caller waits it runs what the owner
  // hands back with OnCaller. An exception fn throws reaches the caller.
  template <typename F>
  void Call(F&& fn) {
    CallImpl(&Invoke<F>, &fn);
  }
  // Inside work that Call runs on the owner: runs fn on the thread waiting in that Call and
  // returns once it has run. Anywhere else fn runs at once, without allocating or locking (the
  // audio thread passes through here when it sends events to the host).
  template <typename F>
  static void OnCaller(F&& fn) {
    OnCallerImpl(&Invoke<F>, &fn);
  }

 private:
  using InvokeFn = void (*)(void*);
  template <typename F>
  static void Invoke(void* fn) {
    (*static_cast<std::remove_reference_t<F>*>(fn))();
  }
  void CallImpl(InvokeFn invoke, void* fn);
  static void OnCallerImpl(InvokeFn invoke, void* fn);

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
  int RunOutermost();

  IClock* clock_;
  std::unique_ptr<IClock> ownClock_;
  std::atomic<std::thread::id> owner_;
  int wakeFd_ = -1;

  mutable std::mutex mutex_;
  std::deque<Queued> queue_;
  std::deque<Queued> outermost_;
  std::map<TimerId, Timer> timers_;
  std::vector<Source> sources_;
  TargetId nextTarget_ = 1;
  TimerId nextTimer_ = 1;
  TargetId callTarget_ = 0;  // the tasks of Call; never purged
  int modalDepth_ = 0;
  int pumpDepth_ = 0;
  int modalAborts_ = 0;
};

}  // namespace plimb2
