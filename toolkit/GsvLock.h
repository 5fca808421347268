#pragma once
#include <pthread.h>

// The toolkit's locks: recursive POSIX mutexes, so the thread that holds one may take it again
// (each acquisition needs its own release).

class CGsvCriticalSection {
 public:
  CGsvCriticalSection();
  virtual ~CGsvCriticalSection();
  CGsvCriticalSection(const CGsvCriticalSection&) = delete;
  CGsvCriticalSection& operator=(const CGsvCriticalSection&) = delete;

  void Lock();
  void Unlock();

 private:
  pthread_mutex_t mutex_;
};

// The same mutex with explicit set-up and tear-down: the owner calls Init after construction and
// Destroy before deletion.
class CGsvMutex {
 public:
  CGsvMutex();
  virtual ~CGsvMutex() = default;
  CGsvMutex(const CGsvMutex&) = delete;
  CGsvMutex& operator=(const CGsvMutex&) = delete;

  bool Init();
  bool Destroy();
  bool Lock();
  bool Unlock();

 private:
  pthread_mutex_t mutex_;
};

// Holds the one process-wide UI lock for its lifetime.
class CGsvUiLock {
 public:
  CGsvUiLock();
  virtual ~CGsvUiLock();
  CGsvUiLock(const CGsvUiLock&) = delete;
  CGsvUiLock& operator=(const CGsvUiLock&) = delete;
};

// Scoped Lock/Unlock of a critical section.
class CGsvLockGuard {
 public:
  explicit CGsvLockGuard(CGsvCriticalSection& cs) : cs_(cs) { cs_.Lock(); }
  ~CGsvLockGuard() { cs_.Unlock(); }
  CGsvLockGuard(const CGsvLockGuard&) = delete;
  CGsvLockGuard& operator=(const CGsvLockGuard&) = delete;

 private:
  CGsvCriticalSection& cs_;
};
