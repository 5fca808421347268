/*
 * Wraps a POSIX mutex whose kind is chosen at Init; created_ records whether there is one to
 * destroy, which lets Destroy be repeated and Init replace an earlier mutex.
 */
#include "platform/base/XMutex.h"

#include <cerrno>

// Returns 0 or the error number of pthread_mutex_init. No thread may hold the earlier mutex, since
// it is destroyed first.
int CXMutex::Init(int32_t kind) {
  Destroy();
  kind_ = kind;
  int rc;
  if (kind == kDefault) {
    rc = pthread_mutex_init(&mutex_, nullptr);
  } else {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    int type = kind == kRecursive    ? PTHREAD_MUTEX_RECURSIVE
               : kind == kErrorCheck ? PTHREAD_MUTEX_ERRORCHECK
                                     : PTHREAD_MUTEX_NORMAL;
    pthread_mutexattr_settype(&attr, type);
    rc = pthread_mutex_init(&mutex_, &attr);
    pthread_mutexattr_destroy(&attr);
  }
  created_ = rc == 0;
  return rc;
}

bool CXMutex::Lock() { return pthread_mutex_lock(&mutex_) != EDEADLK; }

bool CXMutex::TryLock() { return pthread_mutex_trylock(&mutex_) == 0; }

int CXMutex::Unlock() { return pthread_mutex_unlock(&mutex_); }

void CXMutex::Destroy() {
  if (!created_) return;
  pthread_mutex_destroy(&mutex_);
  created_ = false;
}
