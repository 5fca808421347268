#pragma once
#include <memory>

#include "link/MIDIPorts.h"
#include "link/MidiInAssembler.h"
#include "platform/midi/MidiBackend.h"
#include "toolkit/GsvLock.h"

// An input from one of the instrument's sources, on a MIDI backend. Its callbacks run on the
// backend's input thread with the port's lock held.
class CCoreMIDIIn final : public IMIDIIn, private plimb2::midi::IPacketSink, private CMidiInAssembler::ISink {
 public:
  explicit CCoreMIDIIn(plimb2::midi::IMidiBackend& backend);
  ~CCoreMIDIIn() override;
  CCoreMIDIIn(const CCoreMIDIIn&) = delete;
  CCoreMIDIIn& operator=(const CCoreMIDIIn&) = delete;

  void Enumerate(std::vector<PortRecord>& list) override;
  bool Open(const PortRecord* record, IMIDIInCallback* callback, int32_t a = 0, int32_t b = 0) override;
  // Once Close returns no callback runs. Not to be called from inside a callback.
  void Close() override;
  bool IsOpen() override;

 private:
  void OnPackets(const plimb2::midi::Packet* packets, size_t count) override;
  // The callback's count less what the assembler holds back.
  size_t BytesToCome() override;
  void OnShort(const uint8_t* bytes, size_t length) override;
  void OnSysEx(const uint8_t* bytes, size_t length) override;
  void OnSysExAborted() override;
  // Data bytes outside any message: the rest of one whose start came before the input opened.
  void OnStray(const uint8_t* bytes, size_t length) override;

  plimb2::midi::IMidiBackend& backend_;
  std::unique_ptr<plimb2::midi::IInputConnection> port_;
  uint32_t source_ = 0;
  IMIDIInCallback* callback_ = nullptr;
  CGsvMutex lock_;
  CMidiInAssembler assembler_;  // the in-message flag and the buffer
  bool strayUnderway_ = false;   // the last list ended inside such a rest, before its F7
};

// A new, closed input port on the process's MIDI backend.
std::unique_ptr<IMIDIIn> CreateCoreMIDIIn();
