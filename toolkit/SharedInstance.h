#pragma once
#include <mutex>

// A process-wide object shared by every editor of the process: created by the first Acquire,
// deleted by the Release of its last user. T derives from SharedInstance<T> and befriends it.
template <class T>
class SharedInstance {
 public:
  // Creates the object on first use and counts one more user; true when it exists.
  static bool Acquire() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!instance_) instance_ = new T();
    ++users_;
    return true;
  }
  // Drops one user and deletes the object with the last one; nothing when there is none.
  static void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (users_ == 0) return;
    if (--users_ == 0) {
      delete instance_;
      instance_ = nullptr;
    }
  }
  static int UserCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return users_;
  }
  static T* Instance() {
    std::lock_guard<std::mutex> lock(mutex_);
    return instance_;
  }
  // The object, or null while nobody holds it.
  static T* GetInstance() { return Instance(); }

 private:
  static inline std::mutex mutex_;
  static inline T* instance_ = nullptr;
  static inline int users_ = 0;
};
