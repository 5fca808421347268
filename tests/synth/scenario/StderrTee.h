#pragma once
// Standard error of the process through a pipe: a thread hands every byte on to the original
// standard error at once and keeps a copy, so that a test can read what was said since a mark.
// An abort drains the pipe first, so a sanitizer's report is not lost.
//
// Threads: Mark and Since from any thread; one tee for the process (Get).
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace scenario {

class StderrTee {
 public:
  static StderrTee& Get();

  // What was written to standard error so far (a position for Since).
  size_t Mark();
  // What was written since mark, once everything written before the call has arrived.
  std::string Since(size_t mark);

 private:
  StderrTee();
  ~StderrTee();
  void Pass();
  void Drain();  // until what was written has been kept

  int original_ = -1;
  int read_ = -1, write_ = -1;
  std::mutex lock_;
  std::string kept_;   // the newest part of what was written
  size_t total_ = 0;   // bytes written in all
  std::atomic<bool> passing_{false};
  std::thread thread_;
};

}  // namespace scenario
