#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Q52730 {

// Copies of received dumps on their way from the MIDI input thread to the main thread, made in
// buffers kept from one dump to the next: a sync's dumps reuse memory already mapped instead of
// allocating, faulting in and giving back fresh pages for each.
//
// Threads: Take from any thread; a copy may be dropped on any thread.
class CDumpCopies {
 public:
  static constexpr size_t kSpares = 2;
  // Each buffer has room for the largest dump of a sync (the arpeggio patterns), so that a
  // growing one never moves to fresh pages; a bigger one is given back.
  static constexpr size_t kRoom = 1 << 20;
  static constexpr size_t kLargestSpare = kRoom;

  // Shared by the copies of the task that owns it; its buffer becomes a spare when the last goes.
  class Copy {
   public:
    const uint8_t* data() const { return bytes_ ? bytes_->data() : nullptr; }
    size_t size() const { return bytes_ ? bytes_->size() : 0; }
    operator const std::vector<uint8_t>&() const { return *bytes_; }

   private:
    friend class CDumpCopies;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
  };

  // length bytes of data (none when data is null).
  Copy Take(const uint8_t* data, size_t length);
  size_t SpareCount();

 private:
  struct Spares {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> buffers;
  };
  std::shared_ptr<Spares> spares_ = std::make_shared<Spares>();
};

}  // namespace Q52730
