#pragma once
// The decisions of the host MIDI path: bank-select tracking and what each host event does.
#include <atomic>
#include <cstdint>

#include "link/RemoteSynth.h"
#include "platform/base/MidiFifo.h"

// Bytes of a short message sent for a status byte (0: not sent).
int32_t MidiMessageLength(uint8_t status);

// 16 records {bank MSB, bank LSB}, 0xFF = not received. In sequencer mode record t belongs to
// track t; in other modes record 0 is the global channel's. Written on the audio thread, reset
// from the thread that delivers the synthesizer's mode changes.
class CBankSelectState {
 public:
  static constexpr uint8_t kNone = 0xFF;
  static constexpr int kRecords = 16;

  CBankSelectState() { ResetAll(); }
  void ResetAll();
  // Modes 0 and 2 reset record 0, mode 4 every record; other modes nothing.
  void ResetForMode(int32_t mode);
  uint8_t Msb(int t) const { return msb_[t].load(std::memory_order_relaxed); }
  uint8_t Lsb(int t) const { return lsb_[t].load(std::memory_order_relaxed); }
  void SetMsb(int t, uint8_t v) { msb_[t].store(v, std::memory_order_relaxed); }
  void SetLsb(int t, uint8_t v) { lsb_[t].store(v, std::memory_order_relaxed); }

 private:
  std::atomic<uint8_t> msb_[kRecords];
  std::atomic<uint8_t> lsb_[kRecords];
};

enum class HostEventRoute {
  kForward,       // send to the synthesizer (and the monitor), take the next event
  kSkip,          // not a message; take the next event
  kEndOfBlock,    // handled or dropped; the rest waits for the next block
};

// Applies one host event to the bank-select state and the model and says what becomes of it.
HostEventRoute RouteHostEvent(const CMidiEvent& event, Q52730::IRemoteSynth& model, CBankSelectState& state);
