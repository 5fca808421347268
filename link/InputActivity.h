#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

// What the link's input has heard from the instrument: how many deliveries (real-time bytes do
// not count), and whether a message is under way, begun but its F7 not come (a dump arriving,
// or the rest of one whose start came before the input opened). A slow instrument's backlog
// shows here: a request that timed out while the instrument was talking is asked again once it
// has stopped.
//
// Threads: the MIDI input thread reports; any thread reads and waits.
class CInputActivity {
 public:
  struct Mark {
    uint64_t heard = 0;
    bool underway = false;
  };

  // A delivery; underway: whether a message is still under way after it.
  void Heard(bool underway);
  void Reset();
  Mark Now();
  // Waits at most ms (on the monotonic clock) for a delivery after mark, or the end of the message
  // under way; false when neither came.
  bool WaitHeard(const Mark& mark, uint32_t ms);

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  Mark mark_;
};
