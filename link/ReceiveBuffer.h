#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "link/SysExPacking.h"

// The link's assembly of one incoming System Exclusive message: the bytes from F0 on, and once
// a dump's header is recognised only that header, its data being unpacked 8-to-7 as it arrives.
// Both are bounded: a message that is not a dump stops at kMaxRaw bytes, a dump at the data
// limit of its kind; either is then discarded to its end and never decoded.
//
// Threads: the MIDI input thread appends and unpacks (the only writer of the bytes); the main
// thread may look at the state and the header, mark the message to be discarded, or reset the
// buffer while no input is open. Everything that changes the state takes the lock.
class CReceiveBuffer {
 public:
  static constexpr size_t kRawReserve = 2048;
  static constexpr size_t kUnpackedReserve = 10485760;
  static constexpr size_t kMaxRaw = 65536 + 64;

  struct State {
    bool inMessage = false;
    bool unpacking = false;
    bool discard = false;   // after a Cancel, until the next F0
    bool overflow = false;  // the message outgrew its bound
    bool announced = false; // the unsolicited-dump event was posted for this message
    bool notified = false;  // a notification of this message was queued
    uint32_t received = 0;  // bytes of this message so far
    uint32_t expectedTotal = 0;
  };

  // Reserves the two buffers (at connect) or gives their memory back (at disconnect).
  void Reserve();
  void Release();

  // An F0: a new message.
  void StartMessage();
  // Back to idle: both buffers emptied, flags and counts cleared.
  void Reset();
  // Adds bytes of the message: to the unpacker once unpacking began, else to the raw bytes.
  // Nothing while no message runs or while it is discarded.
  void Append(const uint8_t* bytes, size_t length);
  // Once per message, when more bytes than the header have arrived: unpack what follows the
  // header, keep only the header. dataLimit: the most data the kind can carry.
  void BeginUnpack(uint32_t expectedTotal, size_t headerLength, size_t dataLimit);
  void MarkDiscard();
  // Sets the announced or notified mark; true when it was not set before.
  bool MarkAnnounced();
  bool MarkNotified();

  State Snapshot();
  // The raw bytes (the header once unpacking began) and the unpacked data. Read them on the
  // input thread only, or under Lock.
  const std::vector<uint8_t>& Raw() const { return raw_; }
  std::span<const uint8_t> Unpacked() const { return {unpacked_.get(), unpackedSize_}; }
  bool SevenBit() const { return unpacker_.SevenBit(); }
  // Runs f(state, raw bytes) under the lock: the main thread's look at an arriving dump, which
  // must not race the dump's end.
  template <class F>
  auto WithLock(F&& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    return f(static_cast<const State&>(state_), static_cast<const std::vector<uint8_t>&>(raw_));
  }
  // The raw bytes' capacity (tests).
  size_t RawCapacity() const { return raw_.capacity(); }

 private:
  void ResetLocked();
  // Unpacks onto the data, growing its room when it is short; past dataLimit_ the message
  // overflows.
  void UnpackLocked(const uint8_t* bytes, size_t length);

  std::mutex mutex_;
  std::vector<uint8_t> raw_;
  // The unpacked data: written by the unpacker before anything reads it, so never cleared, and
  // kept from one message to the next.
  std::unique_ptr<uint8_t[]> unpacked_;
  size_t unpackedSize_ = 0;
  size_t unpackedRoom_ = 0;
  sysex::C7to8Unpacker unpacker_;
  size_t dataLimit_ = 0;
  State state_;
};
