#pragma once
// The single-instance lock: an exclusive flock on a file in a private folder of the user's. Its
// place depends on the user only, never on the environment, so every process of the user finds
// the same lock; flock belongs to the open file, so two instances in one process exclude each
// other as well.
#include <string>

class CInstanceLock {
 public:
  static constexpr const char* kFileName = "com.davu.plimb2.PlugInEditor.lock";
  // The tests' copy of this library (plimb2_plugin_testing, built with PLIMB2_TEST_HOOKS) moves
  // the folder to where this variable says, so that test runs exclude neither each other nor the
  // user's editor. The library the bundle is made from ignores it.
  static constexpr const char* kTestFolderVariable = "PLIMB2_TEST_LOCK_DIR";

  CInstanceLock() = default;
  ~CInstanceLock() { Release(); }
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  // /tmp/plimb2-<uid>: the user's folder, the same for every process of the user. Only names it.
  static std::string UserFolder();
  // UserFolder() (or the tests' folder), made private when missing; empty when it cannot be used.
  static std::string LockFolder();
  static std::string LockPath();
  // path, created 0700 when missing, when it is a folder of this user's, not a link, that no
  // one else may enter; else empty, and a line on standard error says why.
  static std::string UsableFolder(const std::string& path);

  // False when another instance owns the lock or the folder or file cannot be used.
  bool Acquire();
  // Whether the last Acquire failed because another instance owns the lock.
  bool OwnedElsewhere() const { return ownedElsewhere_; }
  // When owned: removes the file and closes it.
  void Release();
  bool IsOwned() const { return owned_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int folder_ = -1;
  int fd_ = -1;
  bool owned_ = false;
  bool ownedElsewhere_ = false;
};
