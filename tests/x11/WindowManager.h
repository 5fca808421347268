#pragma once
#include <sys/types.h>

#include <string>

// A real reparenting window manager (twm from Debian) on a test's X server, so that dialogs meet
// frames, focus rules and placement as users see them. Stopped when this object goes.
class WindowManager {
 public:
  // True when twm is on the PATH.
  static bool Available();

  // programPositions: windows go where their program asks (PPosition); false leaves twm's own
  // rule, under which only a user-specified position (USPosition) is kept and every other
  // window is placed by the manager.
  explicit WindowManager(const std::string& displayName, bool programPositions = true);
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
