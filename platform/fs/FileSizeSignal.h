#pragma once
#include <signal.h>

// A write that runs into the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, whose default action
// ends the process: in a host, the host. While a FileSizeSignalBlock lives, SIGXFSZ is blocked in
// the calling thread alone, so such a write fails with EFBIG instead; the process's disposition
// and the other threads' masks stay as they are, and threads that save at once each block their
// own. A SIGXFSZ that arrived while it lived (the thread's own writes raise it for the thread) is
// taken before the thread's mask is put back; one that was pending before is left alone.
//
// On the stack of the thread that writes, around its writes.
namespace plimb2::fs {

class FileSizeSignalBlock {
 public:
  FileSizeSignalBlock();
  ~FileSizeSignalBlock();
  FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
  FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

 private:
  sigset_t previous_{};
  bool restore_ = false;
  bool wasPending_ = false;
};

}  // namespace plimb2::fs
