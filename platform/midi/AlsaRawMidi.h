#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct _snd_rawmidi;

namespace plimb2::midi {

// Where the kernel's sequencer client of a sound card keeps a MIDI port: port p of the card's
// client is raw MIDI device p / 32, subdevice p % 32.
struct RawMidiAddress {
  int card = -1;
  int device = -1;
  int subdevice = -1;
  std::string Name() const;  // "hw:C,D,S"
};

// The raw MIDI output behind a hardware sequencer port, when the card has one by that name: the
// client is the card's own (named as the card) and the subdevice carries the port's name. Empty
// for any other port (a synthesizer of the card, a program).
std::optional<RawMidiAddress> RawMidiOutputOf(int card, const std::string& clientName, int port,
                                              const std::string& portName);

// An open raw MIDI output. A write returns once every byte is in the kernel's buffer, from
// where nothing is dropped, waiting for room as the port drains. One thread at a time.
class RawMidiOutput {
 public:
  // Null when the output cannot be opened (in use by another program or the sequencer).
  static std::unique_ptr<RawMidiOutput> Open(const RawMidiAddress& address);
  ~RawMidiOutput();
  RawMidiOutput(const RawMidiOutput&) = delete;
  RawMidiOutput& operator=(const RawMidiOutput&) = delete;

  // False when not all of it went in before deadlineMs (monotonic; -1: no limit) or on an error.
  bool Write(const uint8_t* data, size_t length, int64_t deadlineMs);

 private:
  explicit RawMidiOutput(_snd_rawmidi* handle) : handle_(handle) {}
  _snd_rawmidi* handle_;
};

}  // namespace plimb2::midi
