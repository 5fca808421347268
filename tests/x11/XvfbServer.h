#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A private Xvfb server for one test: it picks a free display itself (-displayfd) and is
// stopped when this object goes.
class XvfbServer {
 public:
  // True when an Xvfb binary is on the PATH.
  static bool Available();

  XvfbServer();
  // With more arguments for the server ("-extension", "MIT-SHM" turns that extension off).
  explicit XvfbServer(const std::vector<std::string>& extraArgs);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return pid_ > 0 && !name_.empty(); }
  const std::string& displayName() const { return name_; }  // ":N"
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string error_;
};
