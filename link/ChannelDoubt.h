#pragma once
#include <atomic>
#include <cstdint>
#include <optional>

// Where the instrument may listen after global data that names another MIDI channel went out and
// its answer did not come: on the channel it was on (it did not take the data) or on the one the
// data names (it took it). Until a mode request on one of them is answered, the link knows
// neither and sends nothing on either. Threads: any.
class CChannelDoubt {
 public:
  struct Channels {
    uint8_t moved;  // the channel the global data names
    uint8_t kept;   // the channel the instrument was on
  };

  void Raise(uint8_t kept, uint8_t moved) {
    packed_.store(int32_t{moved & 0x0F} << 4 | (kept & 0x0F), std::memory_order_release);
  }
  void Settle() { packed_.store(-1, std::memory_order_release); }
  std::optional<Channels> Get() const {
    const int32_t p = packed_.load(std::memory_order_acquire);
    if (p < 0) return std::nullopt;
    return Channels{static_cast<uint8_t>(p >> 4 & 0x0F), static_cast<uint8_t>(p & 0x0F)};
  }

 private:
  std::atomic<int32_t> packed_{-1};
};
