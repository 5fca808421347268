#pragma once
// Child processes for the host tests: run one to its end with its output captured, or keep one
// running (a display server, a bus daemon) and read its first line.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace plimb2::test {

struct ProcessResult {
  int exitCode = -1;   // -1 when killed by a signal or timed out
  int signal = 0;
  bool timedOut = false;
  std::string out;
  std::string err;
};

// The current environment with the given variables set (an empty value removes one).
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes);

// Runs argv[0] (a path) to its end; kills it after timeoutSeconds.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         int timeoutSeconds);

// A process that runs until it is stopped: SIGTERM, then SIGKILL if it lingers.
class BackgroundProcess {
 public:
  ~BackgroundProcess();
  // Starts argv; the child's file descriptor childFd (1 for standard output, or any other
  // number) is a pipe whose first line Start returns; nullopt when the child fails to start or
  // gives no line within timeoutSeconds. Its standard output and error, where they are not that
  // pipe, go to a log (Log()).
  std::optional<std::string> Start(const std::vector<std::string>& argv, int childFd, int timeoutSeconds,
                                   const std::vector<std::string>* env = nullptr);
  // What the child wrote to its standard output and error outside the pipe, and whether it has
  // ended, for failure messages.
  std::string Log() const;
  // Whether the child has ended, waiting up to waitMs for it.
  bool HasEnded(int waitMs = 0);
  // Reads on until what the child wrote holds text; false at its end or after timeoutSeconds.
  bool ReadUntil(const std::string& text, int timeoutSeconds);
  // Everything read so far.
  const std::string& Output() const { return output_; }
  // Waits for the child's end: its exit status (128 + the signal when a signal ended it), or
  // nullopt after timeoutSeconds (it runs on).
  std::optional<int> Wait(int timeoutSeconds);
  void Stop();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
  std::string output_;
  std::string logPath_;
};

// A private X server (Xvfb) on a free display. Start returns once the display has accepted a
// client; Display() is ":N", empty when it did not start, and Error() then says why, with what
// the server printed.
class XvfbServer {
 public:
  static constexpr int kStartSeconds = 30;
  bool Start(const std::vector<std::string>& screen = {"-screen", "0", "1280x1024x24"});
  const std::string& Display() const { return display_; }
  const std::string& Error() const { return error_; }
  // What the server has printed so far.
  std::string Log() const { return process_.Log(); }

 private:
  BackgroundProcess process_;
  std::string display_;
  std::string error_;
};

// XOpenDisplay, tried again until the display accepts or timeoutSeconds have passed; null then.
::Display* OpenDisplayWithin(const std::string& display, int timeoutSeconds);
void CloseDisplay(::Display* display);

// A fresh 0700 folder under the temporary directory, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace plimb2::test
