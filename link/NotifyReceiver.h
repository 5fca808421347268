#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/base/XEvent.h"
#include "platform/base/XThread.h"

namespace Q52730 {
class IRemoteMIDICallback;
}

// The link's notification thread: the instrument's 78h notifications are queued by the MIDI
// input thread and handled here, so that the input thread never waits for the model. Code 0 (an
// expansion bank changed) calls IRemoteMIDICallback::OnExBankChanged on this thread; other
// codes are consumed. A full ring drops the newest notification.
//
// Start and Stop belong to the link's owner thread; Push to the input thread (one producer).
class CNotifyReceiver final : private IXThreadProc {
 public:
  static constexpr uint32_t kRingSize = 128;

  CNotifyReceiver();
  ~CNotifyReceiver() override { Stop(); }
  CNotifyReceiver(const CNotifyReceiver&) = delete;
  CNotifyReceiver& operator=(const CNotifyReceiver&) = delete;

  bool Start(Q52730::IRemoteMIDICallback* callback);
  // Clears the callback, wakes the thread and joins it; queued notifications are dropped.
  void Stop();
  bool IsRunning() const { return running_.load(std::memory_order_acquire); }
  // False when the ring is full or the receiver is stopped.
  bool Push(uint8_t code, uint8_t value);

 private:
  void* ThreadProc() override;

  CXEvent event_;
  CXThread thread_;
  std::atomic<Q52730::IRemoteMIDICallback*> callback_{nullptr};
  std::atomic<bool> running_{false};
  std::array<int32_t, kRingSize> codes_{};
  std::array<uint8_t, kRingSize> values_{};
  std::atomic<uint32_t> write_{0};  // advanced after both rings are written
  std::atomic<uint32_t> read_{0};
};
