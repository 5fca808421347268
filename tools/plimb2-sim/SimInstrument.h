#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/base/XEvent.h"
#include "platform/base/XThread.h"
#include "tools/plimb2-sim/SimMemory.h"

namespace plimb2sim {

using Bytes = std::vector<uint8_t>;
using PacketList = std::vector<Bytes>;

// Carries what the instrument sends toward the editor: one packet list at a time.
class IEmitter {
 public:
  virtual ~IEmitter() = default;
  virtual bool Emit(const PacketList& packets) = 0;
};

struct TranscriptEntry {
  int64_t ms = 0;  // since the instrument was made
  bool fromEditor = true;
  Bytes bytes;  // one whole message
};

// Which incoming messages a fault applies to.
struct Match {
  enum class Kind { kAny, kIdentity, kFunction };
  Kind kind = Kind::kAny;
  uint8_t function = 0;  // kFunction: the function byte (72h, 73h, 4Eh ...)
  int sub = -1;          // byte 7 (a dump kind, a buffer, a sub-code); -1: any
  static Match Identity() { return {Kind::kIdentity, 0, -1}; }
  static Match Function(uint8_t fn, int sub = -1) { return {Kind::kFunction, fn, sub}; }
};

// What happens to the reply of a matching message.
struct Fault {
  enum class Action {
    kSilent,        // no reply
    kDelay,         // the reply after value ms
    kStatus,        // a 24h status reply with status byte value instead
    kTruncate,      // a dump reply carries only its first value data bytes
    kCorrupt,       // a status byte (90h) in the middle of the reply: the message breaks off
    kWrongChannel,  // the reply on the next channel
    kStall,         // only the first value bytes of the reply, never the rest
    kPieces,        // the reply in packet lists of value bytes each
    kRate,          // the reply paced at value bytes a second, 1,024 bytes a list, each list
                    // sent when its last byte would have arrived
  };
  Match match;
  Action action = Action::kSilent;
  uint32_t value = 0;
  int times = 1;  // how many matching messages; -1: until cleared
};

// The simulated instrument: it answers the System Exclusive protocol as the instrument does
// (identity, mode, state, dumps of every kind, parameter messages, stores and writes with status
// replies), keeps its memory by dump kind, checks what it receives strictly, keeps a transcript,
// injects faults on command and sends unsolicited messages.
//
// Threads: Receive may be called from any thread (the transport's); every other operation from
// any thread too. Replies go out through the emitter, at once from the receiving thread (a reply
// may arrive before the editor starts to wait) or later from the instrument's own thread.
class CSimInstrument final : private IXThreadProc {
 public:
  struct Identity {
    std::array<uint8_t, 2> family{0x49, 0x01};
    std::array<uint8_t, 2> member{0x00, 0x00};
    std::array<uint8_t, 4> version{0x01, 0x02, 0x03, 0x00};
    int device = -1;  // the reply's device byte; -1: the global channel
  };
  struct ExBank {
    uint16_t id = 0;
    std::string shortName, longName;
    uint16_t samples = 0;
  };

  static constexpr size_t kPieceSize = 1024;  // bytes a packet
  static constexpr size_t kListPackets = 4;   // packets a list
  static constexpr size_t kMaxMessage = 1 << 20;

  // kForImage skips the filled memory for one that LoadImage replaces at once: its global data
  // and records are empty until then.
  enum class Start { kFilled, kForImage };
  explicit CSimInstrument(Start start = Start::kFilled);
  ~CSimInstrument() override;
  CSimInstrument(const CSimInstrument&) = delete;
  CSimInstrument& operator=(const CSimInstrument&) = delete;

  void SetEmitter(IEmitter* emitter);
  // A piece of the editor's byte stream: short messages and System Exclusive in any pieces.
  void Receive(const uint8_t* bytes, size_t length);

  // Memory and image.
  SimMemory Memory();
  void SetMemory(const SimMemory& memory);
  void WithMemory(const std::function<void(SimMemory&)>& change);
  bool LoadImage(const std::string& path, std::string& error);
  bool SaveImage(const std::string& path, std::string& error);

  // Settings. The instrument listens and answers on the MIDI channel its global data holds
  // (model/ImageLayout.h, kGlobalMidiChannelByte bits 0-3): SetChannel writes that, and so does a
  // global dump or an image that is loaded.
  void SetChannel(uint8_t channel);
  uint8_t Channel();
  void SetIdentity(const Identity& identity);
  void SetModeData(std::array<uint8_t, 3> details, uint8_t flags);
  void SetState55(uint8_t state);
  uint8_t State55();
  int Mode();
  bool LocalControl();
  int MasterVolume();  // -1 until one was received
  void SetExBanks(std::vector<ExBank> multisamples, std::vector<ExBank> drumSamples);
  // The last value of each parameter message: key function << 48 | section << 32 | number.
  std::map<uint64_t, uint32_t> Parameters();

  // What a parameter message (41h, 4Fh, 53h) changes in the memory: function, section, the
  // parameter's number and value. Called under the instrument's lock; none: only Parameters()
  // remembers it.
  using ParameterApplier = std::function<void(SimMemory&, uint8_t fn, uint8_t section, uint32_t number, uint32_t value)>;
  void SetParameterApplier(ParameterApplier applier);

  // Faults.
  void AddFault(const Fault& fault);
  void ClearFaults();

  // Faults further on and late answers (SimLateReplies.cpp), for tests that drive a slow
  // instrument by events rather than by time. AddFaultAfter: the fault applies once `passing`
  // matching messages have gone by (the second write request: passing 1). HoldReplies: the
  // replies to the next `times` matching messages are kept back, as answers that come after the
  // editor's time-out; they go out, in order, once the editor sends its next System Exclusive
  // message (ahead of that message's answer, as a slow instrument's backlog) or ReleaseHeld is
  // called. Unsolicited messages are not kept back.
  void AddFaultAfter(const Fault& fault, int passing);
  void HoldReplies(const Match& match, int times = 1);
  // Sends what was kept back; how many replies that was.
  size_t ReleaseHeld();
  size_t HeldReplies();

  // Unsolicited messages, in packet lists of pieceSize bytes (0: kPieceSize), paced at
  // bytesPerSecond (0: at once).
  void SendMessage(const Bytes& message, size_t pieceSize = 0, uint32_t bytesPerSecond = 0);
  void SendModeChange(uint8_t mode);
  void SendProgramBankDump(uint8_t bank, size_t pieceSize = 0, uint32_t bytesPerSecond = 0);
  // A kind-12h dump of drum kits as the panel sends it: bank 00's 42 kits (kits 0-41), bank
  // 40h's 16 (kits 42-57), or all 58 (code 00).
  enum class KitBank { k00, k40, kAll };
  void SendDrumKitBankDump(KitBank which, size_t pieceSize = 0, uint32_t bytesPerSecond = 0);
  void SendNotification(uint8_t code, uint8_t value);
  void SendMasterVolume(uint16_t value);
  void SendShort(const Bytes& message);
  // A sound selected on the instrument's panel: it becomes the current one, as a received bank
  // select and program change would make it, and the three messages go out on the global channel.
  void SelectOnPanel(uint8_t msb, uint8_t lsb, uint8_t program);

  // Transcript and strictness.
  std::vector<TranscriptEntry> Transcript();
  void ClearTranscript();
  // Called for every entry as it is made (the program writes the transcript file with it).
  void SetTranscriptSink(std::function<void(const TranscriptEntry&)> sink);
  std::vector<std::string> Violations();
  // Waits until nothing is scheduled to go out; false after timeoutMs.
  bool WaitIdle(uint32_t timeoutMs);

 private:
  struct Scheduled {
    int64_t due;
    PacketList packets;
  };

  void* ThreadProc() override;
  int64_t NowMs() const;
  void Handle(const Bytes& message);                 // under lock_
  void HandleShort(const Bytes& message);            // under lock_
  // A program change of the mode's bank (msb, lsb): the current program or combination.
  void Select(uint8_t msb, uint8_t lsb, uint8_t program);  // under lock_
  void TakeSelectedSound(std::vector<uint8_t>& current, std::span<const uint8_t> stored, size_t arpBytes,
                         uint8_t loadBit);  // under lock_
  void HandleInstrument(const Bytes& m);             // under lock_
  void HandleDumpRequest(const Bytes& m);            // under lock_
  void HandleDump(const Bytes& m);                   // under lock_
  void HandleCurrentBuffer(const Bytes& m);          // under lock_
  void HandleWrite(const Bytes& m);                  // under lock_
  bool Reply(const Bytes& request, Bytes reply);     // applies a fault; under lock_
  void Status(const Bytes& request, uint8_t status); // under lock_
  void Record(bool fromEditor, const Bytes& bytes);  // under lock_
  void Violation(const std::string& text);           // under lock_
  void Out(const PacketList& packets, int64_t due);  // under lock_
  void Split(const Bytes& message, size_t piece, std::vector<PacketList>& lists);
  Bytes Header(uint8_t fn) const;
  uint8_t GlobalChannel() const;  // the global data's MIDI channel; under lock_
  bool TakeFault(const Bytes& request);  // into current_
  Bytes DumpOf(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3, bool& ok);

  // SimLateReplies.cpp.
  struct LaterFault {
    Fault fault;
    int passing;
  };
  struct Hold {
    Match match;
    int times;
  };
  struct HeldReply {
    Bytes reply;
    size_t piece;
  };
  static bool Hits(const Match& match, const Bytes& m);
  // A message from the editor arrives: what was kept back goes out first, faults further on
  // count it, and whether its replies are kept back is decided.
  void BeforeHandling(const Bytes& m);              // under lock_
  bool KeepBack(const Bytes& reply, size_t piece);  // under lock_
  void SendHeld();                                  // under lock_

  std::recursive_mutex lock_;
  IEmitter* emitter_ = nullptr;
  SimMemory memory_;
  Identity identity_;
  std::array<uint8_t, 3> modeDetails_{0, 0, 0};
  uint8_t modeFlags_ = 0;
  uint8_t state55_ = 0;
  bool localControl_ = true;
  int masterVolume_ = -1;
  uint8_t bankMsb_ = 0, bankLsb_ = 0;
  // The song selected last, and whether the current multi came as a dump since: a store of the
  // multis then keeps it in that song.
  size_t currentSong_ = 0;
  bool currentMultiSent_ = false;
  std::vector<ExBank> exBanks_[2];  // 0: multisamples (list 40h), 1: drum samples (list 00)
  std::map<uint64_t, uint32_t> parameters_;
  ParameterApplier parameterApplier_;
  std::vector<Fault> faults_;
  std::vector<LaterFault> laterFaults_;
  std::vector<Hold> holds_;
  std::vector<HeldReply> held_;
  bool holdingReplies_ = false;  // the replies to the message being handled are kept back
  Fault current_;  // the fault taken for the message being handled
  bool hasFault_ = false;

  // Receive assembly.
  bool inSysEx_ = false;
  Bytes sysex_;
  Bytes short_;
  size_t shortNeeded_ = 0;

  std::deque<TranscriptEntry> transcript_;
  size_t transcriptBytes_ = 0;
  std::function<void(const TranscriptEntry&)> transcriptSink_;
  std::vector<std::string> violations_;

  // Later emissions, in due order.
  std::multimap<int64_t, PacketList> scheduled_;
  const int64_t start_;
  CXEvent wake_;
  CXThread thread_;
  std::atomic<bool> running_{true};
};

}  // namespace plimb2sim
