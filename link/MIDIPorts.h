#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A port as the link keeps and stores it.
struct PortRecord {
  static constexpr int32_t kKindNone = 0;
  static constexpr int32_t kKindCoreMIDI = 1;  // a port of our MIDI backend

  int32_t kind = kKindNone;
  std::string name;           // device name, ":", endpoint name
  std::vector<uint8_t> inst;  // the 4 bytes of the endpoint ref, native byte order
  bool operator==(const PortRecord&) const = default;
};

class IMIDIIn;

// What an input port delivers, on the backend's input thread, with the port's lock held.
class IMIDIInCallback {
 public:
  virtual ~IMIDIInCallback() = default;
  // One complete short message; the time stamp is always 0.
  virtual void OnShortMessage(IMIDIIn* port, int64_t stamp, const uint8_t* bytes, size_t length) = 0;
  // A whole System Exclusive message (F0 ... F7) or a piece of a long one: a piece ends without
  // F7 and the next call continues it.
  virtual void OnSysEx(IMIDIIn* port, int64_t stamp, const uint8_t* bytes, size_t length) = 0;
  // The System Exclusive message being delivered broke off (a status byte or a new F0 came before
  // its F7): drop what arrived of it.
  virtual void OnSysExAborted(IMIDIIn* /*port*/) {}
  // After each packet list with more than real-time bytes in it: whether a message is under way
  // after it (a System Exclusive message, or the rest of one whose start came before the input
  // opened, whose F7 has not come).
  virtual void OnHeard(IMIDIIn* /*port*/, bool /*underway*/) {}
  // The bytes still to come of the System Exclusive message being delivered, counted from the
  // bytes delivered so far (at least that many); 0 when none is open or its length is unknown.
  virtual size_t BytesToCome(IMIDIIn* /*port*/) { return 0; }
};

class IMIDIOut {
 public:
  virtual ~IMIDIOut() = default;
  // Appends the instrument's destinations to list.
  virtual void Enumerate(std::vector<PortRecord>& list) = 0;
  // The sizes are not used by our ports.
  virtual bool Open(const PortRecord* record, int32_t a, int32_t b) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  virtual bool SendShort(const uint8_t* bytes, size_t length) = 0;
  // Blocks until the bytes are out; false when that takes longer than timeoutMs
  // (0xFFFFFFFF: no limit).
  virtual bool SendSysEx(const uint8_t* data, size_t length, uint32_t timeoutMs) = 0;
  // Sends at once when that needs no waiting: kBusy (nothing sent) when it would have to wait,
  // or when the port cannot tell.
  enum class TrySend { kSent, kBusy, kFailed };
  virtual TrySend TrySendSysEx(const uint8_t* /*data*/, size_t /*length*/) { return TrySend::kBusy; }
};

class IMIDIIn {
 public:
  virtual ~IMIDIIn() = default;
  // Appends the instrument's sources to list.
  virtual void Enumerate(std::vector<PortRecord>& list) = 0;
  // The buffer sizes are not used by our ports.
  virtual bool Open(const PortRecord* record, IMIDIInCallback* callback, int32_t a, int32_t b) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
};
