/*
 * Sends log lines to a replaceable sink kept under a mutex, or to standard error when none is set.
 */
#include "Source/support/HostLog.h"

#include <unistd.h>

#include <mutex>
#include <string>
#include <utility>

namespace plimb2::host {
namespace {

// Built on first use, so logging also works during static initialisation.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

void WriteToStderr(std::string_view line) {
  std::string text(line);
  text += '\n';
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void HostLog(std::string_view line) {
  LogSink sink;
  {
    // Only the copy is made under the lock; a sink may therefore log or call SetLogSink without
    // deadlock.
    std::lock_guard<std::mutex> lock(SinkMutex());
    sink = Sink();
  }
  if (sink)
    sink(line);
  else
    WriteToStderr(line);
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  return std::exchange(Sink(), std::move(sink));
}

}  // namespace plimb2::host
