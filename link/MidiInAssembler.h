#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Splits what an input receives into short messages and System Exclusive messages, packet by
// packet. A packet that does not start a System Exclusive message is walked as consecutive short
// messages (no running status); the walk ends at anything that does not form one, and the rest of
// the packet is handed on as stray bytes (the rest of a message whose start came before). System
// Exclusive data is collected across packets until F7; real-time bytes inside it are passed on
// as short messages; a new F0 or any other status byte breaks the message off. A message still
// open after a packet list is handed on in pieces once more than kPartialAfterList bytes are
// held, and at once when kMaxHeld bytes pile up inside one list, so memory stays bounded.
class CMidiInAssembler {
 public:
  static constexpr size_t kPartialAfterList = 4096;
  static constexpr size_t kMaxHeld = 65536;

  class ISink {
   public:
    virtual ~ISink() = default;
    virtual void OnShort(const uint8_t* bytes, size_t length) = 0;
    virtual void OnSysEx(const uint8_t* bytes, size_t length) = 0;
    virtual void OnSysExAborted() = 0;
    virtual void OnStray(const uint8_t* /*bytes*/, size_t /*length*/) {}
  };

  void Packet(const uint8_t* data, size_t length, ISink& sink);
  void EndOfList(ISink& sink);
  // Forgets a message being collected (nothing is reported).
  void Reset();
  bool InSysEx() const { return inSysEx_; }
  size_t Held() const { return buffer_.size(); }

 private:
  void Start();
  void Abort(ISink& sink);
  // Walks short messages from i; returns where the walk ended.
  size_t WalkShort(const uint8_t* data, size_t i, size_t length, ISink& sink);

  bool inSysEx_ = false;
  bool handedOn_ = false;  // part of the current message already went out
  std::vector<uint8_t> buffer_;
};
