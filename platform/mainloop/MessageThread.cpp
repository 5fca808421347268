#include "platform/mainloop/MessageThread.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/mainloop/RunLoop.h"

namespace plimb2 {

namespace {

class State {
 public:
  // The process loop is made first, so that it outlives this object and its thread.
  State() : loop_(RunLoop::Process()) {}
  ~State() {
    std::lock_guard<std::mutex> lock(mutex_);
    StopLocked();
  }

  void Acquire() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (users_++ > 0) return;
    if (&RunLoop::Main() != &loop_) return;  // a test's loop, pumped by the test
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) {
      stop_ = false;  // released and taken again from inside the thread: it runs on
      return;
    }
    JoinEnded();
    Start();
  }

  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (users_ == 0 || --users_ > 0) return;
    StopLocked();
  }

  bool IsRunning() {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_.joinable() && !stop_.load();
  }

  int Users() {
    std::lock_guard<std::mutex> lock(mutex_);
    return users_;
  }

 private:
  void Start() {
    stop_ = false;
    bool ready = false;
    std::condition_variable started;
    thread_ = std::thread([this, &ready, &started] {
      pthread_setname_np(pthread_self(), "plimb2-message");
      loop_.BindOwner();
      {
        std::lock_guard<std::mutex> lock(startMutex_);
        ready = true;
        started.notify_all();
      }
      while (!stop_.load(std::memory_order_acquire)) loop_.Pump(-1);
      loop_.Pump(0);  // what was left to run once the last work was over (a deferred delete)
      loop_.UnbindOwner();
    });
    std::unique_lock<std::mutex> lock(startMutex_);
    started.wait(lock, [&] { return ready; });
  }

  // The thread ends after what it runs now; joined here unless this is the thread itself.
  void StopLocked() {
    if (!thread_.joinable() || stop_.load()) {
      JoinEnded();
      return;
    }
    stop_.store(true, std::memory_order_release);
    loop_.Wake();
    if (thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

  void JoinEnded() {
    if (thread_.joinable() && stop_.load() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

  RunLoop& loop_;
  std::mutex mutex_;
  std::mutex startMutex_;
  int users_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void MessageThread::Acquire() { TheState().Acquire(); }
void MessageThread::Release() { TheState().Release(); }
bool MessageThread::IsRunning() { return TheState().IsRunning(); }
int MessageThread::Users() { return TheState().Users(); }

}  // namespace plimb2
