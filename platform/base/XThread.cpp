/*
 * Runs an IXThreadProc on a POSIX thread: the trampoline returns what ThreadProc returned, and the
 * join in Stop stores it in result_.
 */
#include "platform/base/XThread.h"

namespace {

void* Trampoline(void* arg) { return static_cast<IXThreadProc*>(arg)->ThreadProc(); }

}  // namespace

CXThread::~CXThread() { Stop(); }

bool CXThread::Start(IXThreadProc* proc) {
  Stop();
  if (!proc) return false;
  if (pthread_create(&thread_, nullptr, Trampoline, proc) != 0) return false;
  running_ = true;
  return true;
}

void CXThread::Stop() {
  if (!running_) return;
  pthread_join(thread_, &result_);
  running_ = false;
}
