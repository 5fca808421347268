/*
 * Runs posted tasks, timers and descriptor callbacks on the thread that calls Pump. A pump polls
 * the descriptors, then runs ready callbacks, hooks, due timers, queued tasks and, when it is not
 * nested, the tasks kept for the outermost pump. Other threads reach the loop by queueing under
 * mutex_ and writing to an eventfd, which ends the poll. Callbacks run with mutex_ released, so
 * they may post, purge or pump again; the modal and timed waits are loops around Pump.
 */
#include "platform/mainloop/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace plimb2 {

namespace {

std::atomic<RunLoop*> gTestLoop{nullptr};

}  // namespace

RunLoop::RunLoop(IClock* clock) : clock_(clock), owner_(std::this_thread::get_id()) {
  callTarget_ = nextTarget_++;
  if (!clock_) {
    ownClock_ = std::make_unique<MonotonicClock>();
    clock_ = ownClock_.get();
  }
  // Non-blocking, so that neither the write in Wake nor the read in WaitForWork can stall a
  // thread.
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) perror("RunLoop: eventfd");
}

RunLoop::~RunLoop() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

RunLoop& RunLoop::Main() {
  if (RunLoop* test = gTestLoop.load(std::memory_order_acquire)) return *test;
  return Process();
}

RunLoop& RunLoop::Process() {
  static RunLoop processLoop;
  return processLoop;
}

void RunLoop::BindOwner() { owner_.store(std::this_thread::get_id(), std::memory_order_release); }

// A default-constructed id matches no running thread, so IsOwnerThread is false everywhere until
// the next BindOwner.
void RunLoop::UnbindOwner() { owner_.store(std::thread::id(), std::memory_order_release); }

void RunLoop::SetMainForTesting(RunLoop* loop) { gTestLoop.store(loop, std::memory_order_release); }

RunLoop::TargetId RunLoop::NewTarget() {
  std::lock_guard<std::mutex> lock(mutex_);
  return nextTarget_++;
}

void RunLoop::Post(TargetId target, Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({target, std::move(task)});
  }
  // Comes after the lock is released, so the woken thread does not run straight into it.
  Wake();
}

void RunLoop::PostOutermost(TargetId target, Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    outermost_.push_back({target, std::move(task)});
  }
  Wake();
}

// Callbacks are moved out under the lock and destroyed after it, because what they captured may
// call back into the loop when it dies. A task that a pump has already taken off its queue is out
// of reach here and still runs.
void RunLoop::Purge(TargetId target) {
  std::deque<Queued> dropped;  // destroyed outside the lock
  std::vector<Timer> droppedTimers;
  std::vector<Source> droppedSources;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::deque<Queued>* queue : {&queue_, &outermost_}) {
      for (auto it = queue->begin(); it != queue->end();) {
        if (it->target == target) {
          dropped.push_back(std::move(*it));
          it = queue->erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->second.target == target) {
        droppedTimers.push_back(std::move(it->second));
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = sources_.begin(); it != sources_.end();) {
      if (it->target == target) {
        droppedSources.push_back(std::move(*it));
        it = sources_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

namespace {
thread_local RunLoop::HeldWakes* tHeldWakes = nullptr;
}  // namespace

// Only the first holder on a thread collects wakes; one nested inside it does nothing. Three posts
// to one loop under a holder thus write to its eventfd once, when the outermost holder ends.
RunLoop::HeldWakes::HeldWakes() {
  if (tHeldWakes) return;
  tHeldWakes = this;
  outermost_ = true;
}

RunLoop::HeldWakes::~HeldWakes() {
  if (!outermost_) return;
  // Cleared before the wakes are sent, or Wake would hold them again instead of writing.
  tHeldWakes = nullptr;
  for (size_t i = 0; i < count_; ++i) loops_[i]->Wake();
}

bool RunLoop::HeldWakes::Hold(RunLoop* loop) {
  for (size_t i = 0; i < count_; ++i) {
    if (loops_[i] == loop) return true;
  }
  // With the table full, Wake writes at once: the wake is sent early, not lost.
  if (count_ == kLoops) return false;
  loops_[count_++] = loop;
  return true;
}

void RunLoop::Wake() {
  if (wakeFd_ < 0) return;
  if (tHeldWakes && tHeldWakes->Hold(this)) return;
  uint64_t one = 1;
  ssize_t n = write(wakeFd_, &one, sizeof one);
  (void)n;  // EAGAIN: the counter is already non-zero, the loop wakes anyway
}

bool RunLoop::IsOwnerThread() const { return std::this_thread::get_id() == owner_.load(std::memory_order_acquire); }

size_t RunLoop::PendingTasks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

RunLoop::TimerId RunLoop::AddTimer(TargetId target, Task onTick) {
  std::lock_guard<std::mutex> lock(mutex_);
  TimerId id = nextTimer_++;
  Timer timer;
  timer.target = target;
  timer.onTick = std::make_shared<Task>(std::move(onTick));
  timers_.emplace(id, std::move(timer));
  return id;
}

void RunLoop::StartTimer(TimerId id, int64_t firstMs, int64_t intervalMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Timer& timer = it->second;
  // Two zeros stop the timer. First 0 with interval 50 is due at once and then every 50 ms; first
  // 100 with interval 0 fires once.
  if (intervalMs <= 0 && firstMs <= 0) {
    timer.running = false;
    return;
  }
  timer.running = true;
  timer.deadline = clock_->NowMs() + std::max<int64_t>(firstMs, 0);
  timer.interval = intervalMs;
}

void RunLoop::StopTimer(TimerId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = timers_.find(id);
  if (it != timers_.end()) it->second.running = false;
}

void RunLoop::RemoveTimer(TimerId id) {
  // Declared before the guard, so a callback that loses its last owner here is destroyed after the
  // mutex is released.
  std::shared_ptr<Task> keep;  // a callback may remove its own timer
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  keep = it->second.onTick;
  timers_.erase(it);
}

bool RunLoop::IsTimerRunning(TimerId id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = timers_.find(id);
  return it != timers_.end() && it->second.running;
}

std::optional<int64_t> RunLoop::NextDeadlineMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<int64_t> next;
  for (const auto& [id, timer] : timers_) {
    // A nested pump does not run a timer whose callback is still on the stack; counting its
    // deadline would make that pump poll without waiting, again and again.
    if (!timer.running || timer.firing) continue;
    if (!next || timer.deadline < *next) next = timer.deadline;
  }
  return next;
}

void RunLoop::AddFd(TargetId target, int fd, Task onReady) {
  std::lock_guard<std::mutex> lock(mutex_);
  sources_.push_back({target, fd, std::make_shared<Task>(std::move(onReady))});
}

void RunLoop::RemoveFd(int fd) {
  std::vector<Source> dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = sources_.begin(); it != sources_.end();) {
    // The test of fd spares the pump hooks, which are stored under -1.
    if (it->fd == fd && fd >= 0) {
      dropped.push_back(std::move(*it));
      it = sources_.erase(it);
    } else {
      ++it;
    }
  }
}

void RunLoop::AddPumpHook(TargetId target, Task hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  sources_.push_back({target, -1, std::make_shared<Task>(std::move(hook))});
}

int RunLoop::WaitForWork(int waitMs) {
  std::vector<pollfd> fds;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tasks for the outermost pump cut the wait short only at depth 1. A nested pump cannot run
    // them and would spin.
    if (!queue_.empty() || (pumpDepth_ == 1 && !outermost_.empty())) waitMs = 0;
    // The eventfd stays at index 0; the code after the poll relies on it and reads the sources
    // from index 1.
    fds.push_back({wakeFd_, POLLIN, 0});
    for (const Source& s : sources_)
      if (s.fd >= 0) fds.push_back({s.fd, POLLIN, 0});
  }
  if (waitMs != 0 && !clock_->IsManual()) {
    if (auto next = NextDeadlineMs()) {
      int64_t untilDue = std::max<int64_t>(*next - clock_->NowMs(), 0);
      // With a timer due in 30 ms, a wait of -1 becomes 30 and a wait of 10 stays 10; an overdue
      // timer makes it 0.
      if (waitMs < 0 || untilDue < waitMs) waitMs = static_cast<int>(untilDue);
    }
  }
  if (clock_->IsManual() && waitMs > 0) waitMs = 0;  // manual time never passes by waiting
  int n = poll(fds.data(), fds.size(), waitMs);
  if (n < 0 && errno != EINTR) perror("RunLoop: poll");
  std::vector<int> ready;
  if (n > 0) {
    if (fds[0].revents & POLLIN) {
      uint64_t count;
      // One read resets the counter, however many wakes it gathered. It precedes the look at the
      // queues, so a later post makes the counter non-zero again and ends the next poll.
      ssize_t r = read(wakeFd_, &count, sizeof count);
      (void)r;
    }
    for (size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ready.push_back(fds[i].fd);
  }
  return RunFds(ready);
}

int RunLoop::RunFds(const std::vector<int>& readyFds) {
  // Shared pointers are copied under the lock and called without it, so a callback can remove its
  // own source and still finish.
  std::vector<std::shared_ptr<Task>> ready, hooks;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Source& s : sources_) {
      if (s.fd < 0)
        hooks.push_back(s.onReady);
      else if (std::find(readyFds.begin(), readyFds.end(), s.fd) != readyFds.end())
        ready.push_back(s.onReady);
    }
  }
  for (auto& task : ready) (*task)();
  for (auto& hook : hooks) (*hook)();
  // Hooks run on every pump and so do not count as work done.
  return static_cast<int>(ready.size());
}

int RunLoop::RunDueTimers() {
  std::vector<std::pair<int64_t, TimerId>> due;
  int64_t now = clock_->NowMs();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [id, timer] : timers_)
      if (timer.running && !timer.firing && timer.deadline <= now) due.push_back({timer.deadline, id});
  }
  // Earliest deadline first; equal deadlines go by id, the timer added first leading.
  std::sort(due.begin(), due.end());
  int ran = 0;
  for (const auto& [deadline, id] : due) {
    std::shared_ptr<Task> onTick;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = timers_.find(id);
      // Stopped, removed or restarted by an earlier callback of this pump: not due any more.
      if (it == timers_.end() || !it->second.running || it->second.firing || it->second.deadline != deadline)
        continue;
      Timer& timer = it->second;
      if (timer.interval > 0) {
        timer.deadline += timer.interval;
        // Missed ticks are dropped, not made up: deadline 100, interval 20 and now 175 give 120,
        // which is past, so 195. At now 110 the next stays 120, on the old grid.
        if (timer.deadline <= now) timer.deadline = now + timer.interval;
      } else {
        timer.running = false;
      }
      // Keeps a pump nested in the callback from entering the same callback again.
      timer.firing = true;
      onTick = timer.onTick;
    }
    (*onTick)();
    ++ran;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = timers_.find(id);
    if (it != timers_.end() && it->second.onTick == onTick) it->second.firing = false;
  }
  return ran;
}

int RunLoop::RunQueued() {
  size_t budget;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tasks posted by these tasks wait for the next pump, so a task that posts itself again cannot
    // starve timers and descriptors.
    budget = queue_.size();
  }
  int ran = 0;
  while (budget-- > 0) {
    Queued item;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) break;  // a nested pump took the rest
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    item.task();
    ++ran;
  }
  return ran;
}

int RunLoop::Pump(int waitMs) {
  // Counts nested pumps; the destructor restores the depth even if a callback throws.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(++d) {}
    ~Depth() { --depth; }
  } depth(pumpDepth_);
  int ran = WaitForWork(waitMs);
  ran += RunDueTimers();
  ran += RunQueued();
  if (pumpDepth_ == 1) ran += RunOutermost();
  return ran;
}

int RunLoop::RunOutermost() {
  size_t budget;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    budget = outermost_.size();
  }
  int ran = 0;
  while (budget-- > 0) {
    Queued item;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (outermost_.empty()) break;  // purged by an earlier task
      item = std::move(outermost_.front());
      outermost_.pop_front();
    }
    item.task();
    ++ran;
  }
  return ran;
}

void RunLoop::RunModal(const std::function<bool()>& done, int waitCapMs) {
  ++modalDepth_;
  while (modalAborts_ == 0 && !done()) {
    if (Pump(0) > 0) continue;
    // Hooks may have run although the pump reported no work, so the condition is asked again
    // before blocking.
    if (modalAborts_ > 0 || done()) break;
    if (clock_->IsManual()) {
      auto next = NextDeadlineMs();
      // A deadline already reached is left to the next Pump(0); only a future one moves the clock.
      if (next && *next > clock_->NowMs()) {
        clock_->AdvanceTo(*next);
        continue;
      }
      if (!next) Pump(waitCapMs);  // only another thread can end this wait
    } else {
      Pump(waitCapMs);
    }
  }
  --modalDepth_;
}

void RunLoop::RunFor(int64_t ms) {
  const int64_t end = clock_->NowMs() + ms;
  // Work already due runs at the present time, before a manual clock moves.
  RunUntilIdle();
  while (clock_->NowMs() < end) {
    if (clock_->IsManual()) {
      auto next = NextDeadlineMs();
      // Steps from deadline to deadline, so timers see their own due time: with end at 100 and one
      // due at 40, the clock stops at 40 first.
      clock_->AdvanceTo(next && *next < end ? *next : end);
    } else {
      Pump(static_cast<int>(std::max<int64_t>(end - clock_->NowMs(), 0)));
    }
    RunUntilIdle();
  }
}

void RunLoop::RunUntilIdle() {
  // Ends at the first pump that ran nothing; a task that keeps posting itself keeps this going.
  while (Pump(0) > 0) {
  }
}

}  // namespace plimb2
