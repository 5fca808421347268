#pragma once
#include <sys/types.h>

#include <string>

// A real reparenting window manager (twm from Debian) on a test's X server, so that dialogs meet
// frames, focus rules and placement as users see them. Stopped when this object goes.
class WindowManager {
 public:
  // True when twm is on the PATH.
  static bool Available();

  explicit WindowManager(const std::string& displayName);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string configPath_;
  std::string error_;
};
