#pragma once
// The error log's lines while a capture lives, from any thread; the sink before it comes back
// after.
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/GsvErrorLog.h"

namespace testsupport {

class ErrorLogCapture {
 public:
  ErrorLogCapture()
      : before_(GsvSetErrorLogSink([this](const std::string& line) {
          std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(line);
        })) {}
  ~ErrorLogCapture() { GsvSetErrorLogSink(before_); }
  ErrorLogCapture(const ErrorLogCapture&) = delete;
  ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

  // The lines that begin with prefix, in order.
  std::vector<std::string> Lines(const std::string& prefix = "") {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const std::string& line : lines_)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  GsvErrorLogSink before_;
};

}  // namespace testsupport
