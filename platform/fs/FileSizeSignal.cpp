#include "platform/fs/FileSizeSignal.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace plimb2::fs {
namespace {

sigset_t FileSizeSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGXFSZ);
  return set;
}

bool Pending() {
  sigset_t pending;
  sigemptyset(&pending);
  return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

}  // namespace

FileSizeSignalBlock::FileSizeSignalBlock() {
  const sigset_t set = FileSizeSet();
  wasPending_ = Pending();
  restore_ = pthread_sigmask(SIG_BLOCK, &set, &previous_) == 0;
}

FileSizeSignalBlock::~FileSizeSignalBlock() {
  if (!wasPending_ && Pending()) {
    // A signal directed at this thread is taken before one pending for the whole process.
    const sigset_t set = FileSizeSet();
    const timespec now{0, 0};
    while (sigtimedwait(&set, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  if (restore_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace plimb2::fs
