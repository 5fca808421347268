/*
 * Wraps recursive pthread mutexes in three forms: one ready from its constructor, one set up by
 * explicit calls that report success, and a scope object that holds a single process-wide
 * instance.
 */
#include "toolkit/GsvLock.h"

#include <cstring>

namespace {

int InitRecursive(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  int rc = pthread_mutex_init(mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  return rc;
}

// Built on the first call, so a static object in another source that takes the lock during
// start-up finds it constructed.
CGsvCriticalSection& UiLock() {
  static CGsvCriticalSection lock;
  return lock;
}

}  // namespace

CGsvCriticalSection::CGsvCriticalSection() { InitRecursive(&mutex_); }
CGsvCriticalSection::~CGsvCriticalSection() { pthread_mutex_destroy(&mutex_); }
void CGsvCriticalSection::Lock() { pthread_mutex_lock(&mutex_); }
void CGsvCriticalSection::Unlock() { pthread_mutex_unlock(&mutex_); }

// Only fills the storage with zeros; the recursive type comes from Init.
CGsvMutex::CGsvMutex() { std::memset(&mutex_, 0, sizeof mutex_); }
bool CGsvMutex::Init() { return InitRecursive(&mutex_) == 0; }
bool CGsvMutex::Destroy() { return pthread_mutex_destroy(&mutex_) == 0; }
bool CGsvMutex::Lock() { return pthread_mutex_lock(&mutex_) == 0; }
bool CGsvMutex::Unlock() { return pthread_mutex_unlock(&mutex_) == 0; }

CGsvUiLock::CGsvUiLock() { UiLock().Lock(); }
CGsvUiLock::~CGsvUiLock() { UiLock().Unlock(); }
