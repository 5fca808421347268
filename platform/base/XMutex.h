#pragma once
#include <pthread.h>

#include <cstdint>

// A POSIX mutex of a chosen kind: 0 normal, 1 error-checking, 2 recursive, 3 default attributes.
class CXMutex {
 public:
  enum Kind : int32_t { kNormal = 0, kErrorCheck = 1, kRecursive = 2, kDefault = 3 };

  CXMutex() = default;
  ~CXMutex() { Destroy(); }
  CXMutex(const CXMutex&) = delete;
  CXMutex& operator=(const CXMutex&) = delete;

  int Init(int32_t kind);
  // False only when the error-checking kind is locked again by its owner.
  bool Lock();
  // True when the mutex was free (or, recursive, held by the caller) and is now held.
  bool TryLock();
  int Unlock();
  void Destroy();
  int32_t GetKind() const { return kind_; }

 private:
  pthread_mutex_t mutex_{};
  int32_t kind_ = kDefault;
  bool created_ = false;
};

// Scoped Lock/Unlock.
class CXMutexLock {
 public:
  explicit CXMutexLock(CXMutex& m) : m_(m) { m_.Lock(); }
  ~CXMutexLock() { m_.Unlock(); }
  CXMutexLock(const CXMutexLock&) = delete;
  CXMutexLock& operator=(const CXMutexLock&) = delete;

 private:
  CXMutex& m_;
};
