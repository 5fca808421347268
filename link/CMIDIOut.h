#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "link/LinkStatus.h"
#include "link/MIDIPorts.h"
#include "platform/base/XEvent.h"
#include "platform/base/XMutex.h"
#include "platform/base/XThread.h"
#include "platform/mainloop/Clock.h"
#include "toolkit/GsvLock.h"

// Short messages from any thread, sent from one thread in time-stamp order when each is due;
// System Exclusive goes straight to the port.
class CMIDIOut final : private IXThreadProc {
 public:
  static constexpr int kDefaultCapacity = 1024;

  // The process's output port (CreateCoreMIDIOut) on the monotonic clock.
  CMIDIOut();
  // port: the port opened for kind-1 records. clock: null for the monotonic clock; on a manual
  // clock the sender never waits for time to pass, it waits to be woken (Wake).
  CMIDIOut(std::unique_ptr<IMIDIOut> port, plimb2::IClock* clock);
  ~CMIDIOut() override;
  CMIDIOut(const CMIDIOut&) = delete;
  CMIDIOut& operator=(const CMIDIOut&) = delete;

  // Closes first; opens the port of record (a and b are passed on) and starts the sender with a
  // ring of capacity entries.
  bool Open(const PortRecord& record, int32_t a, int32_t b, int capacity = kDefaultCapacity);
  // Sends what is due now, drops the rest, stops the sender and closes the port. The sending of
  // what is due stops at the first failed send and after kCloseFlushMs in all, so a stalled
  // device cannot hold the caller. Calls from several threads run one after the other; not to be
  // called while another thread holds SendLock and waits for this one.
  void Close();
  static constexpr int64_t kCloseFlushMs = 1000;
  bool IsRunning() const { return running_.load(std::memory_order_acquire); }

  // stamp: MidiTimeStamp microseconds. 1 to 3 bytes. kDone means the message is queued before any
  // Close began, so that Close sends it if it is due; once Close has begun, kError.
  LinkStatus SendShortTimed(int64_t stamp, const uint8_t* bytes, int length);
  // A message of this moment, sent before returning: what is due in the ring goes first, so the
  // time-stamp order holds, and whatever the caller sends next comes after it. 1 to 3 bytes.
  LinkStatus SendShortNow(const uint8_t* bytes, int length);
  // Drops every queued message.
  bool Clear();
  // A whole System Exclusive message or a piece of one, at once. Gives up after a time-out that
  // grows with the length (SysExTimeoutMs) instead of waiting for ever.
  LinkStatus SendSysEx(const uint8_t* data, size_t length);
  static uint32_t SysExTimeoutMs(size_t length);
  // A whole System Exclusive message at once, only when neither the send lock nor the port would
  // make the caller wait: kBusy (nothing sent) when one would.
  IMIDIOut::TrySend TrySendSysEx(const uint8_t* data, size_t length);

  // Held by the sender around each short message; the link holds it around a whole System
  // Exclusive transmission so that no short message lands inside one. Recursive.
  CXMutex& SendLock() { return sendLock_; }
  // Makes the sender look at the ring again (after a manual clock moved).
  void Wake() { wake_.Signal(); }
  int QueuedCount();
  int64_t Now() const;
  // The clock of the stamps (Now is MidiTimeStamp of it); lives as long as the object.
  const plimb2::IClock& Clock() const { return *clock_; }

 private:
  struct Entry {
    int64_t stamp;
    uint8_t bytes[4];
    int32_t length;
  };

  void* ThreadProc() override;
  void CloseLocked();
  LinkStatus Insert(const Entry& e);
  bool PeekStamp(int64_t& stamp);
  bool PopDue(int64_t now, Entry& out);
  void FreeRing();

  int32_t kind_ = PortRecord::kKindNone;
  std::unique_ptr<IMIDIOut> own_;
  IMIDIOut* port_ = nullptr;
  plimb2::IClock* clock_;
  plimb2::MonotonicClock monotonic_;

  std::mutex lifeMutex_;  // Open and Close

  CGsvCriticalSection ringLock_;
  bool accepting_ = false;  // SendShortTimed may queue
  std::unique_ptr<Entry[]> entries_;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t write_ = 0;
  int32_t read_ = 0;

  CXMutex sendLock_;
  CXEvent wake_;
  CXThread thread_;
  std::atomic<bool> running_{false};
};
