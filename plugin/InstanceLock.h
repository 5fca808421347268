#pragma once
// The single-instance lock: an exclusive flock on a file in the user's runtime folder. flock
// belongs to the open file, so two instances in one process exclude each other as well.
#include <string>

class CInstanceLock {
 public:
  static constexpr const char* kFileName = "com.davu.plimb2.PlugInEditor.lock";

  CInstanceLock() = default;
  ~CInstanceLock() { Release(); }
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  // $XDG_RUNTIME_DIR, else /tmp/plimb2-<uid> (created 0700, ours and not a link); empty when
  // neither can be used.
  static std::string LockFolder();
  static std::string LockPath();

  // False when another instance holds the lock or the file cannot be used.
  bool Acquire();
  // When held: removes the file and closes it.
  void Release();
  bool IsHeld() const { return held_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool held_ = false;
};
