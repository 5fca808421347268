#pragma once
// What a scenario runs in: two simulated instruments, X and Y, each on a loopback MIDI system of
// its own, and a fake host that makes, uses and closes one plug-in instance at a time beside one
// of them. The world also arms the instruments' faults and a Cancel in the progress window, and
// tells when everything has settled.
//
// Threads: the test's thread owns the run loop and makes every call; the instruments answer on
// their own threads.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/synth/RemoteSynthImpl.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/LoopbackBackend.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/FakeHost.h"
#include "tests/synth/SynthFixture.h"
#include "tests/synth/scenario/ScenarioStep.h"
#include "tools/plimb2-sim/SimDevices.h"
#include "tools/plimb2-sim/SimInstrument.h"

namespace scenario {

using Bytes = std::vector<uint8_t>;
using Q52730::CRemoteSynthImpl;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- the host and the instance ----
  bool HasInstance() const { return effect_ != nullptr; }
  Instrument Beside() const { return beside_; }
  CRemoteSynthImpl& Model();
  // Closes the instance there is and makes a new one beside the instrument; it connects once used.
  CRemoteSynthImpl& Open(Instrument beside);
  void Close();
  void Use();  // effMainsChanged(1)
  Bytes GetChunk(bool preset);
  bool SetChunk(const Bytes& chunk, bool preset);
  int32_t GetProgram();  // effGetProgram
  void SetProgram(int32_t program);  // effSetProgram
  // Short messages through effProcessEvents, then an audio block that hands them on.
  void SendHostMidi(const std::vector<std::vector<uint8_t>>& messages);

  // ---- the instruments ----
  plimb2sim::CSimInstrument& Sim(Instrument which);
  plimb2sim::CSimInstrument& SimBeside() { return Sim(beside_); }
  plimb2::midi::LoopbackBackend& Backend(Instrument which);

  // The instrument beside the instance refuses (a status reply), drops, damages, cuts short or
  // keeps back until the time-out has passed the reply to the next message of that kind (or the
  // second, which it refuses); cancel: Cancel is pressed in the progress window once that message
  // waits for its reply (which never comes). A reply kept back goes out ahead of the answer to
  // the editor's next message, or once the step has settled.
  void ArmFault(const MessageInfo& message, FaultAction action);
  void ArmCancel(const MessageInfo& message);
  // Since the last call: whether an armed fault met its message, and whether Cancel was pressed.
  struct Disturbance {
    bool faultMet = false;
    bool dumpFailed = false;  // a fault (or a Cancel's) met a dump or write the editor sent
    bool onlyLate = true;     // every fault met was an answer held back, which comes late
    bool cancelled = false;
    bool cancelledReceive = false;  // the Cancel met a request: it stopped a receive
    std::string cancelledIn;        // the window's title and text as Cancel was pressed
  };
  Disturbance TakeDisturbance();
  // The same, without taking it.
  Disturbance Disturbed();
  // A step begins: a Cancel whose message went out in an earlier step without a progress window
  // to press it in is pressed in no later window.
  void BeginStep();
  // Since the last call: the current-buffer dumps (function 75h) the editor sent either
  // instrument, each with its unpacked data.
  struct CurrentDump {
    Instrument to;
    uint8_t buffer;  // 0 program, 1 combination, 2 multi
    Bytes data;
  };
  std::vector<CurrentDump> TakeCurrentDumps();
  // Whether the editor sent a dump into that edit buffer since TakeCurrentDumps, and the last one.
  bool SentIntoBuffer(Instrument to, uint8_t buffer);
  std::optional<Bytes> LastSentInto(Instrument to, uint8_t buffer);
  // Since the last call: the dumps, stores and writes the editor sent either instrument, as
  // "X: 73 0F x10, 77 00 x1".
  std::string TakeSent();
  // The program (combination: false) an instrument plays, by the bank selects and program
  // changes it received or its panel sent: bank -1 for one outside its banks (a preset bank).
  struct Slot {
    int32_t bank = 0, number = 0;
    friend bool operator==(const Slot&, const Slot&) = default;
  };
  Slot Playing(Instrument which, bool programs);
  // The song an instrument's sequencer has, by the song selects it received in sequencer mode.
  int32_t Song(Instrument which);

  // ---- the run loop ----
  plimb2::RunLoop& Loop() { return loop_; }
  // Pumps until the instance has connected and is not transferring, no chunk waits (but one the
  // running sequencer holds), no progress window is open and both instruments have nothing left
  // to send. Empty, or what is still busy after the instruments fell silent for long.
  std::string Settle();
  // Pumps until done() or timeoutMs; what done() says at the end.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs);

  const std::string& Folder() const { return config_.Path(); }

 private:
  struct Side;
  static Q52730::IRemoteSynth* MakeModel(AudioEffectX* effect);
  void ApplyEditsAsTheInstrumentDoes();
  void OnMessage(Instrument from, const plimb2sim::TranscriptEntry& entry);
  // The armed faults an editor's message meets; armNow: the actions to arm on the instrument for it.
  void MeetFaults(Instrument from, const plimb2sim::TranscriptEntry& entry, std::vector<FaultAction>& armNow);
  void CancelWhenWaiting();

  static inline World* current_ = nullptr;
  synthtest::TempConfig config_;
  plimb2::RunLoop loop_;
  std::unique_ptr<Side> sides_[2];
  linktest::ProgressLogs progress_;
  fakehost::FakeHost host_;
  AEffect* effect_ = nullptr;
  Instrument beside_ = Instrument::kX;

  std::atomic<uint64_t> messages_{0};  // passed between the instance and either instrument
  std::mutex armedLock_;
  struct Armed {
    Instrument on;
    MessageInfo message;
    bool dump;
    int pass = 0;  // matching messages it lets by first
    // "The next message": armed on the instrument for the one it meets, with this action.
    std::optional<FaultAction> onMeeting;
    bool late = false;      // the answer is held back, not lost
    bool counting = false;  // it lets pass matching messages by first
  };
  struct Selecting {
    uint8_t msb = 0, lsb = 0;
    Slot program, combination;
    int32_t song = 0;
  };
  Selecting selecting_[2];           // under armedLock_
  std::vector<Armed> faults_;        // under armedLock_
  std::vector<Armed> cancels_;       // under armedLock_
  bool cancelDue_ = false;           // under armedLock_: the message of a cancel was sent
  bool cancelDueDump_ = false;       // under armedLock_: and it was a dump or write
  Disturbance disturbance_;          // under armedLock_
  std::map<std::string, int> sent_;  // under armedLock_
  std::vector<CurrentDump> currentDumps_;  // under armedLock_
  plimb2::RunLoop::TargetId target_ = 0;
  plimb2::RunLoop::TimerId cancelTimer_ = 0;
};

}  // namespace scenario
