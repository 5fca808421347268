/*
 * Starts an Xvfb process and learns from it, through a pipe, which display it serves. The
 * constructor looks for the binary on the PATH, forks, and waits for the number before it sets
 * name_; each failure leaves a text in error_ and an empty name_. A server that reports nothing
 * keeps its pid_, so the destructor still stops and reaps it.
 */
#include "tests/x11/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 15000;

std::string FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry means the current directory.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

bool XvfbServer::Available() { return !FindOnPath("Xvfb").empty(); }

XvfbServer::XvfbServer() : XvfbServer(std::vector<std::string>{}) {}

XvfbServer::XvfbServer(const std::vector<std::string>& extraArgs) {
  const std::string binary = FindOnPath("Xvfb");
  if (binary.empty()) {
    error_ = "Xvfb not found";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  // Only the read end closes on exec: the server needs the write end, whose number it gets after
  // -displayfd.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string fdText = std::to_string(fds[1]);
  std::vector<std::string> args = {binary, "-displayfd", fdText, "-screen", "0", "800x600x24",
                                   "-nolisten", "tcp", "-noreset"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Taken before the fork: if the parent ends before prctl runs, no signal comes, and a changed
  // getppid tells the child.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The server ends with the test process, also when the test aborts before our destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execve(binary.c_str(), argv.data(), environ);
    _exit(127);
  }
  const int rc = pid_ > 0 ? 0 : -1;
  // With our write end closed, a server that exits early ends the read loop.
  close(fds[1]);
  if (rc != 0) {
    pid_ = -1;
    close(fds[0]);
    error_ = "could not start Xvfb";
    return;
  }
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The timeout applies to each byte, not to the whole number. Reading 7 and a newline gives the
  // name :7.
  while (poll(&p, 1, kStartTimeoutMs) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not report a display";
    return;
  }
  name_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}
