/*
 * Starts child processes with fork and exec, passes their output back through pipes, and builds
 * the tests' private X server and temporary folders on top of that. RunProcess does everything in
 * one call, while BackgroundProcess keeps the pid, the pipe's read end and a log file between
 * calls until Stop releases them. A pid_ of -1 means that there is no child left to wait for, so
 * whichever method reaps the child must set it. XvfbServer takes the display number from the first
 * line of such a process, then tries a connection before it gives the display out.
 */
#include "tests/host/Subprocess.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace plimb2::test {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the strings of v, which must stay alive and unchanged until exec. The
// closing null is the end mark that exec needs.
std::vector<char*> CStrings(const std::vector<std::string>& v) {
  std::vector<char*> out;
  for (const auto& s : v) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// Never negative: poll would take a negative timeout as waiting without limit.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// In a forked child: the child ends with the test process, also when the test aborts before a
// destructor could stop it.
void DieWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // If the parent ended between fork and prctl, its death signal will never come. The changed
  // parent pid shows this, which is why the caller reads its own pid before the fork.
  if (getppid() != parent) _exit(127);
}

}  // namespace

// Inherited entries named in changes are dropped first, then the non-empty ones are appended, so
// no changed name appears twice. With {"HOME", "/tmp/x"} and {"DISPLAY", ""}, HOME is replaced and
// DISPLAY is gone.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    if (changes.count(name) == 0) env.push_back(entry);
  }
  for (const auto& [name, value] : changes)
    if (!value.empty()) env.push_back(name + "=" + value);
  return env;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         int timeoutSeconds) {
  ProcessResult result;
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps these ends out of other programs the tests start; a write end held there
  // would delay the end of file awaited below.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return result;
  auto args = CStrings(argv);
  auto envp = CStrings(env);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    DieWithParent(parent);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    int devnull = open("/dev/null", O_RDONLY);
    // A child that reads its input meets end of file at once instead of waiting on the terminal.
    if (devnull >= 0) dup2(devnull, 0);
    execve(args[0], args.data(), envp.data());
    // Reached only when execve fails; the caller then sees exit code 127.
    _exit(127);
  }
  // The parent's own write ends must go, or read would never report the end of the output.
  close(outPipe[1]);
  close(errPipe[1]);
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  // Both pipes are drained together, so a child that fills one of them is not blocked while the
  // other is being read. The loop ends when both have reached their end, or at the deadline.
  while (open > 0) {
    const int ready = poll(fds, 2, RemainingMs(deadline));
    if (ready == 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    if (ready < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, also a hang-up without data, where read returns 0 and the pipe
      // is closed.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe can be read on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  // A timed-out run keeps exitCode -1 even if the child managed to exit just before the kill.
  if (WIFEXITED(status) && !result.timedOut) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

BackgroundProcess::~BackgroundProcess() { Stop(); }

std::optional<std::string> BackgroundProcess::Start(const std::vector<std::string>& argv, int childFd,
                                                    int timeoutSeconds, const std::vector<std::string>* env) {
  // Ends an earlier child first, so one object can be started again after a failure.
  Stop();
  output_.clear();
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return std::nullopt;
  std::string logPattern = (std::filesystem::temp_directory_path() / "plimb2-child-XXXXXX").string();
  const int log = mkostemp(logPattern.data(), O_CLOEXEC);
  // Stays empty when no log file could be made; the child's output then goes to /dev/null and
  // Log() returns nothing.
  if (log >= 0) logPath_ = logPattern;
  auto args = CStrings(argv);
  std::vector<char*> envp;
  if (env != nullptr) envp = CStrings(*env);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    DieWithParent(parent);
    dup2(p[1], childFd);  // dup2 clears close-on-exec on the copy
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) dup2(devnull, 0);
    // With childFd 3 both 1 and 2 go to the log; with childFd 2 only 1 does, since 2 is already
    // the pipe.
    for (int fd : {1, 2})
      if (fd != childFd) dup2(log >= 0 ? log : devnull, fd);
    if (env != nullptr)
      execve(args[0], args.data(), envp.data());
    else
      execv(args[0], args.data());
    _exit(127);
  }
  close(p[1]);
  if (log >= 0) close(log);
  readFd_ = p[0];
  // On failure the log, and the child if it still runs, are left until Stop, so that the caller
  // can ask Log() and HasEnded() for the reason.
  if (!ReadUntil("\n", timeoutSeconds)) return std::nullopt;
  // Anything read beyond the first line stays in output_ for ReadUntil and Output.
  return output_.substr(0, output_.find('\n'));
}

std::string BackgroundProcess::Log() const {
  if (logPath_.empty()) return {};
  std::ifstream in(logPath_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool BackgroundProcess::HasEnded(int waitMs) {
  if (pid_ <= 0) return true;
  // A process descriptor becomes readable when the process ends, which gives the wait a time limit
  // that waitpid lacks.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd >= 0) {
    pollfd pfd{pidfd, POLLIN, 0};
    poll(&pfd, 1, waitMs);
    close(pidfd);
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // The child is reaped here, so a later Wait returns nullopt and its exit status is lost.
  pid_ = -1;
  return true;
}

bool BackgroundProcess::ReadUntil(const std::string& text, int timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  // The search covers everything read since Start, so text that came earlier succeeds at once and
  // text split over two reads is still found.
  while (output_.find(text) == std::string::npos) {
    if (readFd_ < 0) return false;
    pollfd pfd{readFd_, POLLIN, 0};
    if (poll(&pfd, 1, RemainingMs(deadline)) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(readFd_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<size_t>(n));
  }
  return true;
}

std::optional<int> BackgroundProcess::Wait(int timeoutSeconds) {
  if (pid_ <= 0) return std::nullopt;
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd < 0) return std::nullopt;
  pollfd pfd{pidfd, POLLIN, 0};
  const bool ended = poll(&pfd, 1, timeoutSeconds * 1000) > 0;
  close(pidfd);
  if (!ended) return std::nullopt;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child ended by SIGTERM (15) gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

void BackgroundProcess::Stop() {
  if (readFd_ >= 0) close(readFd_);
  readFd_ = -1;
  if (!logPath_.empty()) unlink(logPath_.c_str());  // Log() reads it up to here
  logPath_.clear();
  if (pid_ <= 0) return;
  // Wait for the end on a process descriptor, so that a lingering child can be killed.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  kill(pid_, SIGTERM);
  if (pidfd >= 0) {
    pollfd pfd{pidfd, POLLIN, 0};
    // The child has five seconds to act on SIGTERM before it is killed.
    if (poll(&pfd, 1, 5000) == 0) kill(pid_, SIGKILL);
    close(pidfd);
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  // Makes a second Stop, such as the destructor's, send no signal to a pid that may by then belong
  // to another process.
  pid_ = -1;
}

bool XvfbServer::Start(const std::vector<std::string>& screen) {
  display_.clear();
  const std::string xvfb = "/usr/bin/Xvfb";
  if (access(xvfb.c_str(), X_OK) != 0) {
    error_ = xvfb + " is missing (scripts/setup installs xvfb)";
    return false;
  }
  // -displayfd: the server picks a free display and writes its number once it listens.
  // -noreset: without it the server resets when its last client leaves (the probe below),
  // and refuses connections while it does.
  std::vector<std::string> argv{xvfb, "-displayfd", "3", "-nolisten", "tcp", "-noreset"};
  argv.insert(argv.end(), screen.begin(), screen.end());
  const auto line = process_.Start(argv, 3, kStartSeconds);
  // Waits up to a second for the end, as a server that has just closed its pipe may not have
  // exited yet.
  const auto said = [this] {
    const std::string log = process_.Log();
    return (process_.HasEnded(1000) ? " (the server has ended)" : "") +
           (log.empty() ? std::string("; it printed nothing") : "; it printed:\n" + log);
  };
  if (!line || line->empty()) {
    error_ = "Xvfb gave no display number within " + std::to_string(kStartSeconds) + " s" + said();
    return false;
  }
  // A client is let in only once the display has accepted one.
  ::Display* probe = OpenDisplayWithin(":" + *line, kStartSeconds);
  if (probe == nullptr) {
    error_ = "display :" + *line + " accepted no client within " + std::to_string(kStartSeconds) + " s" + said();
    return false;
  }
  XCloseDisplay(probe);
  // Set last, so a non-empty Display() means that a client has been accepted.
  display_ = ":" + *line;
  return true;
}

::Display* OpenDisplayWithin(const std::string& display, int timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    // The try comes before the deadline check, so a timeout of 0 still makes exactly one attempt.
    if (::Display* d = XOpenDisplay(display.c_str())) return d;
    if (Clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void CloseDisplay(::Display* display) {
  if (display) XCloseDisplay(display);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "plimb2-host-XXXXXX").string();
  // mkdtemp writes the chosen name into pattern itself; path_ stays empty if it fails.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing, which in a destructor would end
  // the program.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace plimb2::test
