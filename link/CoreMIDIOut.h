#pragma once
#include <memory>

#include "link/MIDIPorts.h"
#include "platform/midi/MidiBackend.h"

// An output to one of the instrument's destinations, on a MIDI backend.
class CoreMIDIOut final : public IMIDIOut {
 public:
  explicit CoreMIDIOut(plimb2::midi::IMidiBackend& backend);
  ~CoreMIDIOut() override;
  CoreMIDIOut(const CoreMIDIOut&) = delete;
  CoreMIDIOut& operator=(const CoreMIDIOut&) = delete;

  void Enumerate(std::vector<PortRecord>& list) override;
  bool Open(const PortRecord* record, int32_t a = 0, int32_t b = 0) override;
  void Close() override;
  bool IsOpen() override;
  bool SendShort(const uint8_t* bytes, size_t length) override;
  bool SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) override;
  TrySend TrySendSysEx(const uint8_t* data, size_t length) override;

 private:
  plimb2::midi::IMidiBackend& backend_;
  std::unique_ptr<plimb2::midi::IOutputConnection> port_;
  uint32_t destination_ = 0;
};

// A new, closed output port on the process's MIDI backend.
std::unique_ptr<IMIDIOut> CreateCoreMIDIOut();
