#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _snd_seq;

// A second sequencer client in the test process that plays the instrument: a port "PLIMB2 MIDI"
// that both takes and emits MIDI under the client name "DAVU PLIMB2". It answers the identity
// request, sends every other complete System Exclusive message back as it came, and records
// short messages. Its reading can be held, so that its input fills up.
class AlsaTestInstrument {
 public:
  using Bytes = std::vector<uint8_t>;

  AlsaTestInstrument();
  ~AlsaTestInstrument();
  AlsaTestInstrument(const AlsaTestInstrument&) = delete;
  AlsaTestInstrument& operator=(const AlsaTestInstrument&) = delete;

  bool ok() const { return seq_ != nullptr && port_ >= 0; }
  int client() const { return client_; }
  int port() const { return port_; }

  // Deletes the port and makes a new one of the same name, as an unplug and replug would.
  bool Replug();
  void HoldReading(bool hold);
  // Sends bytes as one System Exclusive event to the subscribers; the sequencer's answer.
  int SendOneEvent(const Bytes& bytes);
  // Sends a short message to the subscribers.
  bool SendShort(const Bytes& bytes);

  bool WaitForShorts(size_t n);
  bool WaitForMessages(size_t n);
  std::vector<Bytes> Shorts();
  std::vector<Bytes> Messages();

 private:
  void Run();
  bool Emit(const Bytes& sysex);
  void OnSysExPiece(const uint8_t* p, size_t n);

  _snd_seq* seq_ = nullptr;
  int client_ = -1;
  std::atomic<int> port_{-1};
  std::mutex seqMutex_;

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Bytes> shorts_, messages_;
  Bytes pending_;
  std::atomic<bool> hold_{false};
  std::atomic<bool> running_{true};
  int stopFd_ = -1;
  std::thread thread_;
};
