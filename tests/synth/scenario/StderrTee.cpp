#include "tests/synth/scenario/StderrTee.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace scenario {

namespace {

int gRead = -1, gOriginal = -1;

// Hands on what is still in the pipe, then aborts as asked.
void OnAbort(int) {
  char buffer[4096];
  const int flags = fcntl(gRead, F_GETFL);
  fcntl(gRead, F_SETFL, flags | O_NONBLOCK);
  for (ssize_t n; (n = read(gRead, buffer, sizeof buffer)) > 0;) (void)!write(gOriginal, buffer, static_cast<size_t>(n));
  signal(SIGABRT, SIG_DFL);
  raise(SIGABRT);
}

}  // namespace

StderrTee& StderrTee::Get() {
  static StderrTee* tee = new StderrTee();  // lives until the process ends
  return *tee;
}

StderrTee::StderrTee() {
  std::fflush(stderr);
  int fds[2];
  if (pipe(fds) != 0) return;
  read_ = fds[0];
  write_ = fds[1];
  original_ = dup(STDERR_FILENO);
  dup2(write_, STDERR_FILENO);
  gRead = read_;
  gOriginal = original_;
  signal(SIGABRT, OnAbort);
  thread_ = std::thread([this] { Pass(); });
  thread_.detach();
}

StderrTee::~StderrTee() = default;

void StderrTee::Pass() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(read_, buffer, sizeof buffer);
    if (n <= 0) return;
    passing_.store(true);
    (void)!write(original_, buffer, static_cast<size_t>(n));
    {
      std::lock_guard<std::mutex> lock(lock_);
      kept_.append(buffer, static_cast<size_t>(n));
      total_ += static_cast<size_t>(n);
      // Only the newest part is ever asked for.
      if (kept_.size() > (1u << 22)) kept_.erase(0, kept_.size() - (1u << 21));
    }
    passing_.store(false);
  }
}

size_t StderrTee::Mark() {
  Drain();
  std::lock_guard<std::mutex> lock(lock_);
  return total_;
}

void StderrTee::Drain() {
  std::fflush(stderr);
  // A line written just now is in the pipe, or read and not yet kept.
  for (int i = 0; i < 4000; ++i) {
    pollfd p{read_, POLLIN, 0};
    if (poll(&p, 1, 0) == 0 && !passing_.load()) return;
    usleep(250);
  }
}

std::string StderrTee::Since(size_t mark) {
  Drain();
  std::lock_guard<std::mutex> lock(lock_);
  const size_t base = total_ - kept_.size();
  return mark >= base ? kept_.substr(std::min(mark - base, kept_.size())) : kept_;
}

}  // namespace scenario
