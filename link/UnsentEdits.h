#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// Edits the link could not send while the instrument answered on no channel it knows (global
// data that moves it went unanswered): kept in the order they were made, to go out once the
// channel is found. A run of one parameter's values keeps its last value only (a knob sends a
// stream); past kMost edits the oldest go. Messages keep the channel they were built for; the
// sender puts the found one in (OnChannel).
//
// Threads: any.
class CUnsentEdits {
 public:
  using Bytes = std::vector<uint8_t>;
  static constexpr size_t kMost = 4096;

  struct Edit {
    Bytes key;                    // what it sets (the message without its value)
    std::vector<Bytes> messages;  // what it sends, in turn: System Exclusive or short messages
  };

  // True for the first edit kept since the last Take.
  bool Keep(Edit edit);
  // Every kept edit, oldest first; none are kept after.
  std::vector<Edit> Take();
  // Edits that could not go out after all, before any kept since.
  void PutBack(std::vector<Edit> edits);
  bool Empty() const { return count_.load(std::memory_order_acquire) == 0; }
  // How many were dropped past kMost since the last Take.
  size_t Dropped();

  // The edit of a parameter message (41h, 4Fh, 53h, 54h: its value in the five bytes before F7).
  static Edit OfParameter(Bytes message);
  // message as it goes out on channel (0-15): the instrument's System Exclusive carries it in
  // byte 2 (3nh), a universal message in byte 2, a channel message in its status byte.
  static Bytes OnChannel(Bytes message, uint8_t channel);

 private:
  std::mutex lock_;
  std::vector<Edit> edits_;
  size_t dropped_ = 0;
  bool told_ = false;
  std::atomic<size_t> count_{0};
};
