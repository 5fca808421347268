#pragma once
// Standard error of the process through a pipe: a thread hands every byte on to the original
// standard error at once and keeps a copy, so that a test can read what was said since a mark.
// An abort drains the pipe first, so a sanitizer's report is not lost.
//
// Threads: Mark and Since from any thread; one tee for the process (Get).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
  // Writes a mark into the pipe behind what was written so far and waits until the thread has
  // read it: everything before it is kept then. The mark is neither handed on nor kept.
  void Drain();

  int original_ = -1;
  int read_ = -1, write_ = -1;
  std::mutex markLock_;      // marks go into the pipe in the order of their numbers
  uint64_t marksWritten_ = 0;  // under markLock_
  std::mutex lock_;
  std::condition_variable marked_;
  std::string kept_;         // the newest part of what was written
  size_t total_ = 0;         // bytes written in all
  uint64_t marksRead_ = 0;
  bool ended_ = false;       // the pipe closed: no mark comes any more
  std::thread thread_;
};

}  // namespace scenario
