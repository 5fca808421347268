/*
 * Passes notifications from one producer to a worker thread through a ring without locks. Push
 * fills a slot, advances write_ and signals; the thread drains up to write_ and then advances
 * read_, which frees the slots. A null callback_ tells the thread to exit.
 */
#include "link/NotifyReceiver.h"

#include <pthread.h>

#include "link/RemoteMIDI.h"

CNotifyReceiver::CNotifyReceiver() {
  codes_.fill(-1);
  event_.Init();
  event_.Reset();
}

bool CNotifyReceiver::Start(Q52730::IRemoteMIDICallback* callback) {
  Stop();
  if (!callback) return false;
  codes_.fill(-1);
  write_.store(0, std::memory_order_relaxed);
  read_.store(0, std::memory_order_relaxed);
  event_.Reset();
  callback_.store(callback, std::memory_order_release);
  running_.store(true, std::memory_order_release);
  if (!thread_.Start(this)) {
    running_.store(false, std::memory_order_release);
    callback_.store(nullptr, std::memory_order_release);
    return false;
  }
  return true;
}

void CNotifyReceiver::Stop() {
  if (!running_.exchange(false, std::memory_order_acq_rel)) return;
  // Cleared before the signal, because the woken thread exits only on a null callback. A batch
  // under way still uses the old pointer, which must stay valid until the join.
  callback_.store(nullptr, std::memory_order_release);
  event_.Signal();
  thread_.Stop();
}

bool CNotifyReceiver::Push(uint8_t code, uint8_t value) {
  if (!IsRunning()) return false;
  const uint32_t w = write_.load(std::memory_order_relaxed);
  // The counters run freely and the unsigned difference survives their wrap: write 130 and read 2
  // give 128, a full ring.
  if (w - read_.load(std::memory_order_acquire) >= kRingSize) return false;
  codes_[w % kRingSize] = code;
  values_[w % kRingSize] = value;
  write_.store(w + 1, std::memory_order_release);
  event_.Signal();
  return true;
}

void* CNotifyReceiver::ThreadProc() {
  pthread_setname_np(pthread_self(), "plimb2-notify");
  for (;;) {
    event_.Wait(CXEvent::kInfinite);
    Q52730::IRemoteMIDICallback* callback = callback_.load(std::memory_order_acquire);
    if (!callback) return nullptr;
    uint32_t r = read_.load(std::memory_order_relaxed);
    const uint32_t w = write_.load(std::memory_order_acquire);
    for (; r != w; ++r) {
      const int32_t code = codes_[r % kRingSize];
      codes_[r % kRingSize] = -1;
      if (code == 0) callback->OnExBankChanged();
    }
    read_.store(r, std::memory_order_release);
  }
}
