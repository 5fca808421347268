#include "tests/synth/scenario/StderrTee.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace scenario {

namespace {

int gRead = -1, gOriginal = -1;

// What Drain writes into the pipe: no text written to standard error holds these bytes. Shorter
// than PIPE_BUF, so it goes in whole, between other writes.
constexpr char kMark[] = "\x1e\x1fscenario stderr mark\x1f\x1e";
constexpr size_t kMarkSize = sizeof kMark - 1;
static_assert(kMarkSize < PIPE_BUF);

// Hands on what is still in the pipe, then aborts as asked.
void OnAbort(int) {
  char buffer[4096];
  const int flags = fcntl(gRead, F_GETFL);
  fcntl(gRead, F_SETFL, flags | O_NONBLOCK);
  for (ssize_t n; (n = read(gRead, buffer, sizeof buffer)) > 0;) (void)!write(gOriginal, buffer, static_cast<size_t>(n));
  signal(SIGABRT, SIG_DFL);
  raise(SIGABRT);
}

void WriteAll(int fd, const char* bytes, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, bytes, n);
    if (w <= 0) return;
    bytes += w;
    n -= static_cast<size_t>(w);
  }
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
  std::string pending;  // read, not yet handed on: the beginning of a mark may end it
  for (;;) {
    const ssize_t n = read(read_, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    std::string text;
    uint64_t marks = 0;
    size_t from = 0;
    for (size_t at; (at = pending.find(kMark, from, kMarkSize)) != std::string::npos; from = at + kMarkSize, ++marks)
      text.append(pending, from, at - from);
    // A tail that may be the beginning of a mark waits for the rest.
    size_t held = 0;
    for (size_t k = std::min(kMarkSize - 1, pending.size() - from); k > 0 && held == 0; --k)
      if (pending.compare(pending.size() - k, k, kMark, k) == 0) held = k;
    text.append(pending, from, pending.size() - from - held);
    pending.erase(0, pending.size() - held);
    WriteAll(original_, text.data(), text.size());
    {
      std::lock_guard<std::mutex> lock(lock_);
      kept_ += text;
      total_ += text.size();
      // Only the newest part is ever asked for.
      if (kept_.size() > (1u << 22)) kept_.erase(0, kept_.size() - (1u << 21));
      marksRead_ += marks;
    }
    if (marks) marked_.notify_all();
  }
  std::lock_guard<std::mutex> lock(lock_);
  ended_ = true;
  marked_.notify_all();
}

void StderrTee::Drain() {
  if (write_ < 0) return;
  std::fflush(stderr);
  uint64_t mine = 0;
  {
    std::lock_guard<std::mutex> order(markLock_);
    mine = ++marksWritten_;
    WriteAll(write_, kMark, kMarkSize);
  }
  std::unique_lock<std::mutex> lock(lock_);
  marked_.wait(lock, [&] { return marksRead_ >= mine || ended_; });
}

size_t StderrTee::Mark() {
  Drain();
  std::lock_guard<std::mutex> lock(lock_);
  return total_;
}

std::string StderrTee::Since(size_t mark) {
  Drain();
  std::lock_guard<std::mutex> lock(lock_);
  const size_t base = total_ - kept_.size();
  return mark >= base ? kept_.substr(std::min(mark - base, kept_.size())) : kept_;
}

}  // namespace scenario
