#pragma once
#include <pthread.h>

// An object that runs as a thread. Threads end by returning from ThreadProc: their owner asks
// them to stop (a flag and a signal of the event they wait on) and then joins them.
class IXThreadProc {
 public:
  virtual ~IXThreadProc() = default;
  virtual void* ThreadProc() = 0;
};

// One joinable POSIX thread, embedded in its owner.
class CXThread {
 public:
  CXThread() = default;
  ~CXThread();  // joins a thread that is still held
  CXThread(const CXThread&) = delete;
  CXThread& operator=(const CXThread&) = delete;

  // Joins a previous thread first, then starts proc->ThreadProc() on a new thread.
  bool Start(IXThreadProc* proc);
  // Waits for the thread to return and forgets it; nothing when none is held. The owner has told
  // its procedure to return before.
  void Stop();
  bool IsRunning() const { return running_; }
  // The thread's result after Stop.
  void* Result() const { return result_; }

 private:
  pthread_t thread_{};
  bool running_ = false;
  void* result_ = nullptr;
};
