#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Q52730 {

// Work that the MIDI input thread hands to the main thread, run there in the order it came.
// Push from any thread; Take and Run on the main thread.
class CReceivedQueue {
 public:
  using Task = std::function<void()>;

  // True when the queue was empty before (the caller then asks the main thread to run it).
  bool Push(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool wasEmpty = tasks_.empty();
    tasks_.push_back(std::move(task));
    return wasEmpty;
  }
  // Runs what is queued now, one task after the other; a task may queue more, which runs too.
  size_t Run() {
    size_t ran = 0;
    for (;;) {
      Task task;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (tasks_.empty()) return ran;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
      ++ran;
    }
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
  }
  void Clear() {
    std::deque<Task> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(tasks_);
  }

 private:
  std::mutex mutex_;
  std::deque<Task> tasks_;
};

}  // namespace Q52730
