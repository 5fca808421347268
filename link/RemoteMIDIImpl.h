#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "link/CCoreMIDIIn.h"
#include "link/CMIDIOut.h"
#include "link/ChannelDoubt.h"
#include "link/UnsentEdits.h"
#include "link/InputActivity.h"
#include "link/LateReplies.h"
#include "link/NotifyReceiver.h"
#include "link/ReceiveBuffer.h"
#include "link/RemoteMIDI.h"
#include "link/SysExMessages.h"
#include "link/SysExRequest.h"
#include "link/WakeWord.h"
#include "platform/base/AsyncDispatch.h"
#include "platform/base/XEvent.h"
#include "platform/base/XThread.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/MidiBackend.h"

namespace Q52730 {

// The link to the instrument: one System Exclusive request at a time (CSysExRequest), sent by
// the link's sender thread in 1,024-byte blocks while the caller waits, blocked or inside the
// modal progress window; replies decoded on the MIDI input thread and handed to the model
// (IRemoteMIDICallback); notifications handled on the link's notification thread; the device
// search and every operation of IRemoteMIDI.
//
// Threads: construction, destruction, the search, Disconnect and every request belong to the
// thread of the run loop given at construction (the main thread); requests from another thread
// wait without a window. SendShortTimed and the state accessors may be called from any thread.
class CRemoteMIDIImpl final : public IRemoteMIDI,
                              public IAsyncDispatchHandler,
                              private IXThreadProc,
                              public IMIDIInCallback {
 public:
  struct Setup {
    plimb2::midi::IMidiBackend* backend = nullptr;  // null: the process's MIDI backend
    plimb2::RunLoop* loop = nullptr;                // null: RunLoop::Main()
    std::unique_ptr<IAsyncProgressUI> progressUI;   // null: CreateAsyncProgressUI(cubaseHost)
    bool cubaseHost = false;
    // After neither channel answered (FindChannel): how long a send is refused without asking again.
    int64_t channelReaskMs = 5000;
  };

  static constexpr uint32_t kDefaultWaitMs = 1000;           // a wait without a window: absolute
  static constexpr uint32_t kDefaultProgressWaitMs = 10000;  // with a window: of silence
  static constexpr uint32_t kIdentityTimeoutMs = 1000;
  static constexpr uint32_t kUnsolicitedDumpMin = 16384;
  static constexpr uint32_t kEventUnsolicitedDump = 1;
  static constexpr uint32_t kEventSendUnsentEdits = 2;
  // A message under way on the input (the instrument still sending what it was asked before) is
  // waited out while its bytes keep coming, at most this long apart; a request that went
  // unanswered while the instrument talked is asked again, at most this many times in all.
  static constexpr uint32_t kBacklogSilenceMs = 10000;
  static constexpr int kBacklogAsks = 4;

  explicit CRemoteMIDIImpl(Setup setup);
  ~CRemoteMIDIImpl() override;
  CRemoteMIDIImpl(const CRemoteMIDIImpl&) = delete;
  CRemoteMIDIImpl& operator=(const CRemoteMIDIImpl&) = delete;

  // The one entry of every request: Start, signal the sender, wait for the reply when the
  // flags have the wait bit (timeoutMs 0: 10,000 ms of silence with a progress flag, else
  // 1,000 ms), wait for the sender to be done with the caller's buffers, End.
  LinkStatus Transact(const CSysExRequest::Spec& spec, uint32_t timeoutMs);
  CSysExRequest& Request() { return request_; }
  CReceiveBuffer& ReceiveBufferForTesting() { return buffer_; }
  bool IsConnected() const { return connected_.load(std::memory_order_acquire); }
  // The link's input port, whose data alone it takes (tests feed it directly).
  IMIDIIn* Input() const { return input_.load(std::memory_order_acquire); }

  // IRemoteMIDI
  void SendParameterChange(int32_t sectionCode, int32_t id, int32_t rawValue) override;
  void SendShortTimed(uint8_t status, uint8_t data1, uint8_t data2, uint64_t stamp) override;
  int32_t GetGlobalChannel() override { return channel_.load(std::memory_order_acquire); }
  const plimb2::IClock* GetStampClock() override { return &out_.Clock(); }
  void SetOwnerWindow(const COwnerWindowRecord* record) override { owner_ = record; }
  bool Open() override;
  void Close() override;
  bool IsProgressOpen() override;
  bool IsCancelled() override;
  bool SetProgressStage(const char* title, uint32_t range, uint32_t scale, uint32_t offset) override;
  void UpdateProgress(uint32_t total, uint32_t done, const char* text) override;
  LinkStatus WaitWithProgress(uint32_t ms) override;
  bool SearchDevice(IRemoteMIDICallback* callback, bool standalone) override;
  bool SearchDeviceOnPorts(IRemoteMIDICallback* callback, bool standalone, const char* displayName) override;
  bool TryPortPair(IRemoteMIDICallback* callback, bool standalone, const char* inputName,
                   const char* outputName) override;
  void Disconnect() override;
  bool GetPortNames(CMidiPortRecord* output, CMidiPortRecord* input, IdentityBytes* identity,
                    ModeDataBytes* modeData) override;
  int32_t ResetBankState() override;
  int32_t ResetTrackBanks() override;
  int32_t GetMode() override { return mode_.load(std::memory_order_acquire); }
  int32_t GetCurrentSound() override;
  ModeDataBytes GetModeData() override;
  int32_t GetBankSelectMode() override { return bankSelectMode_.load(std::memory_order_acquire) ? 1 : 0; }
  void SetBankSelectMode(int32_t value) override { bankSelectMode_.store(value == 1, std::memory_order_release); }
  // The channel of global data the instrument has (received, or taken with its answer): the
  // instrument listens there.
  void SetGlobalChannel(int32_t channel) override;
  int32_t GetOutputPortKind() override;
  bool IsSequencerRunning() override { return sequencerRunning_.load(std::memory_order_acquire); }
  uint32_t GetDeviceVersion() override;
  bool GetModeDataBit2() override;
  bool GetModeDataBit1() override;
  void ForceModeData() override;
  LinkStatus SendShortTimed(uint64_t stamp, const uint8_t* bytes, uint32_t length) override;
  LinkStatus SendShortNow(const uint8_t* bytes, uint32_t length) override;
  LinkStatus SendProgramChange(int32_t bank, int32_t number) override;
  LinkStatus SendFunction79(int32_t value) override;
  LinkStatus RequestMode() override;
  LinkStatus RequestSystemRTC() override;
  LinkStatus RequestCurrentProgram() override;
  LinkStatus RequestPrograms(int32_t bank, int32_t number) override;
  LinkStatus RequestCurrentCombination() override;
  LinkStatus RequestCombinations(int32_t bank, int32_t number) override;
  LinkStatus RequestCurrentMulti() override;
  LinkStatus RequestMulti(int32_t index) override;
  LinkStatus RequestMultiAndSong(int32_t index) override;
  LinkStatus RequestGlobal() override;
  LinkStatus RequestDrumKits(int32_t part, int32_t kit) override;
  LinkStatus RequestArpPatterns(int32_t index) override;
  LinkStatus RequestSong(int32_t index) override;
  LinkStatus RequestDumpKind9(int32_t index) override;
  LinkStatus SendFunction55(int32_t subCode, int32_t value) override;
  LinkStatus RequestFavorites(int32_t index) override;
  LinkStatus RequestExBankInfo() override;
  LinkStatus RequestExBankList(int32_t list, uint32_t expectedLength) override;
  LinkStatus RequestExBankSampleList(int32_t list, int32_t bank, uint32_t expectedLength) override;
  CNextDumpRecord* GetNextDumpRecord() override { return &nextDump_; }
  LinkStatus WriteProgram(int32_t bank, int32_t number) override;
  LinkStatus WriteCombination(int32_t bank, int32_t number) override;
  LinkStatus StoreProgramBanks(int32_t bank) override;
  LinkStatus StoreCombinationBanks(int32_t bank) override;
  LinkStatus StoreMultis() override;
  LinkStatus StoreDrumKits() override;
  LinkStatus StoreArpPatterns() override;
  LinkStatus StoreFavorites(bool all) override;
  LinkStatus TransmitCurrentProgram(const uint8_t* data, uint32_t length) override;
  LinkStatus TransmitPrograms(int32_t bank, int32_t number, const uint8_t* data, uint32_t length, bool write) override;
  LinkStatus TransmitCurrentCombination(const uint8_t* data, uint32_t length) override;
  LinkStatus TransmitCombinations(int32_t bank, int32_t number, const uint8_t* data, uint32_t length,
                                  bool write) override;
  LinkStatus TransmitCurrentMulti(const uint8_t* data, uint32_t length) override;
  LinkStatus TransmitMultiAndSong(int32_t index, uint8_t* multiRecords, uint32_t multiLength, uint8_t* songData,
                                  uint32_t songLength, const uint8_t* kind9Data, uint32_t kind9Length,
                                  bool newSong) override;
  LinkStatus TransmitMulti(int32_t index, const uint8_t* data, uint32_t length) override;
  LinkStatus TransmitSong(int32_t index, const uint8_t* data, uint32_t length) override;
  LinkStatus TransmitDumpKind9(int32_t index, const uint8_t* data, uint32_t length) override;
  LinkStatus DeleteSong(int32_t index, const uint8_t* songData) override;
  LinkStatus TransmitGlobal(const uint8_t* data, uint32_t length) override;
  LinkStatus TransmitDrumKits(int32_t part, int32_t kit, const uint8_t* data, uint32_t length, bool write) override;
  LinkStatus TransmitArpPatterns(int32_t index, const uint8_t* data, uint32_t length, bool write) override;
  LinkStatus TransmitFavorites(int32_t index, const uint8_t* data, uint32_t length, bool write) override;
  LinkStatus SendMasterVolume(int32_t value) override;
  LinkStatus SendGMSystemOn() override;
  LinkStatus SendModeChange(int32_t mode) override;
  LinkStatus SendGlobalArrayParameter(int32_t parameter, int32_t value) override;
  LinkStatus SendDrumKitParameter(int32_t kit, int32_t section, int32_t parameter, int32_t value) override;
  LinkStatus SendFixedDrumKitMessage() override;
  LinkStatus SendArpPatternParameter(int32_t pattern, int32_t kind, int32_t step, int32_t value,
                                     int32_t selector) override;
  LinkStatus SendSongSelect(int32_t song) override;
  std::vector<CMidiPortRecord> GetInputPorts() override;
  std::vector<CMidiPortRecord> GetOutputPorts() override;

  // IAsyncDispatchHandler: event 1 starts the receive request of an unsolicited large dump;
  // event 2 sends the edits kept while the channel was in doubt, and so does the timer when
  // another request kept them from going out.
  void OnAsyncTimer(uint32_t timerId) override;
  void OnAsyncEvent(uint32_t code, int32_t param) override;

  // IMIDIInCallback (the MIDI input thread).
  void OnShortMessage(IMIDIIn* port, int64_t stamp, const uint8_t* bytes, size_t length) override;
  void OnSysEx(IMIDIIn* port, int64_t stamp, const uint8_t* bytes, size_t length) override;
  void OnSysExAborted(IMIDIIn* port) override;
  void OnHeard(IMIDIIn* port, bool underway) override;
  // Of a dump being received whose kind fixes its length (the shortest where several are
  // allowed): the bytes still missing.
  size_t BytesToCome(IMIDIIn* port) override;

 private:
  struct Pair {  // a bank-select pair (CC 0, CC 32); FFh unknown
    uint8_t msb = 0xFF, lsb = 0xFF;
  };
  struct CurrentSound {  // the remembered sound of one mode
    std::atomic<uint16_t> packed{0xFFFF};  // number << 8 | bank
  };

  void* ThreadProc() override;  // the sender
  LinkStatus SendBlocks(const CSysExRequest::Job& job, uint8_t* buffer, bool& started);
  // Runs a request that Start began: signal, wait, sent, End.
  LinkStatus Run(const CSysExRequest::Spec& spec, uint32_t timeoutMs);
  // A message that fits one block, without data, goes out from the caller's thread when the
  // output takes it at once (after the pause before a receive), sparing the hand-over to the
  // sender and back; false when the sender is to send it after all.
  bool SendHere(const CSysExRequest::Spec& spec);
  // Whether the message being received may be the dump reply (begun, not yet discarded).
  bool ReplyUnderway(const CLateReplies::Key& reply);
  // Whether a request waits for an answer that may be a status reply (24h).
  static bool AcceptsStatus(const CSysExRequest::Spec& spec);
  // A mode request, whose answer the instrument sends after every status it still owes.
  void AwaitOwedStatuses();
  static constexpr uint32_t kReceivePauseMs = 5;
  static uint32_t SentLimitMs(const CSysExRequest::Spec& spec, bool stopped);
  // What the request and its expected reply take on a MIDI cable, which a wait without a window
  // allows on top of its time-out: a reply cannot come sooner than the cable carries it.
  static uint32_t CableMs(const CSysExRequest::Spec& spec);

  // Request helpers (n is the global channel).
  LinkStatus SendOnly(const sysex::Bytes& message);
  LinkStatus Ask(const sysex::Bytes& message, uint32_t flags, std::span<const uint8_t> expected,
                 std::span<const uint8_t> error, uint32_t expectedLength, uint32_t timeoutMs);
  // answerChannel: another channel the instrument may answer on (-1: none).
  LinkStatus TransmitDump(const sysex::Bytes& header, const uint8_t* data, uint32_t length, uint32_t flags,
                          uint32_t expectedLength, uint32_t timeoutMs, int32_t answerChannel = -1);
  LinkStatus ShortNow(const uint8_t* bytes, int length);
  // Before anything goes out on the global channel: while the channel is in doubt, a mode request
  // on the channel the global data names, then on the one the instrument was on; the link follows
  // the one that answers. kDone when the channel is known; kChannelLost (said on standard error)
  // when neither answers; kCancelled or kBusy when it could not ask now. An edit (a message
  // without reply) does not ask again for channelReaskMs_ after neither answered: it is refused.
  enum class Asker { kOperation, kEdit };
  LinkStatus FindChannel(Asker asker = Asker::kOperation);
  // A mode request on the channel the global data names, then on the one the instrument was on;
  // kDone once either answered (the doubt settled), else the last ask's result.
  LinkStatus AskWhereItListens(const CChannelDoubt::Channels& doubt);
  // The input thread: mode data on channel while in doubt. Where that is one of the channels the
  // instrument may listen on, it listens there: the doubt ends.
  void HeardOn(uint8_t channel);
  // While a message is under way on the input, waits until it has ended, or until nothing has
  // come of it for kBacklogSilenceMs on the loop's clock, in steps that keep an open progress
  // window responsive. False when cancelled.
  bool WaitOutBacklog();
  // Runs ask (which times out with kTimeOut when unanswered) after the backlog, and again, up to
  // kBacklogAsks in all, while the instrument was heard during the one before: it was busy with
  // what it was asked earlier and answers this only after that.
  LinkStatus AskPastBacklog(const std::function<LinkStatus()>& ask);
  // An edit (a message without reply): sent when the channel is known, else kept (Keep).
  LinkStatus SendEdit(CUnsentEdits::Edit edit);
  LinkStatus SendEditNow(const CUnsentEdits::Edit& edit);
  // Keeps an edit; the musician is told once for the edits kept until they go out.
  void Keep(CUnsentEdits::Edit edit);
  // The kept edits, on the channel found, when it is known; those another request keeps from
  // going out stay kept.
  void SendUnsentEdits();
  // At disconnect: the kept edits did not reach the instrument; the musician is told.
  void ForgetUnsentEdits();
  // To the musician: through the model where there is one, else on standard error.
  void Tell(const std::string& text);
  static constexpr int64_t kNeverLost = INT64_MIN;
  // Whether the instrument answers on no channel the link knows yet.
  bool IsChannelInDoubt() const { return doubt_.Get().has_value(); }
  uint32_t ProgressFlags(uint32_t otherwise);
  uint8_t Channel() const { return static_cast<uint8_t>(channel_.load(std::memory_order_acquire)); }

  // Incoming.
  void ParseSysEx(bool complete);
  void ParseDump(std::span<const uint8_t> m, bool complete, const CReceiveBuffer::State& state);
  void ParseCurrentBuffer(std::span<const uint8_t> m, bool complete, const CReceiveBuffer::State& state);
  void CheckUnsolicitedDump();
  // A dump that answers a request that timed out: dropped with a log line (true).
  bool DropLateReply(std::span<const uint8_t> header, bool complete);
  // A status reply that an earlier request owes: dropped with a log line (true).
  bool DropLateStatus(std::span<const uint8_t> m);
  // Offers a complete message to the running request; its own answer, when it sent a message,
  // tells that the instrument answered everything before it.
  void Answer(std::span<const uint8_t> m, LinkStatus status);
  // The same once the dump has arrived whole, by its data; a receive of it that runs ends.
  bool DropLateWhole(std::span<const uint8_t> header, std::span<const uint8_t> data);
  void LogDropped(std::span<const uint8_t> header, CLateReplies::Why why);
  // A dump whose address names nothing of its kind: refused, said to the musician, its rest
  // discarded (true).
  bool RefuseAddress(std::span<const uint8_t> header, bool complete);
  void Remember(int mode, int bank, int number);
  IRemoteMIDICallback* Callback() const { return callback_.load(std::memory_order_acquire); }

  // Search.
  void Prepare(IRemoteMIDICallback* callback, bool standalone);
  bool CheckPair(IMIDIIn* input, const CMidiPortRecord& in, const CMidiPortRecord& out, uint32_t position,
                 uint32_t pairs);
  bool FollowUp(bool requireFreeModeFlags);
  void ForgetPair();  // a pair that answered but is not the instrument
  void RefreshPortLists();
  std::unique_ptr<CCoreMIDIIn> OpenInput(const CMidiPortRecord& record);
  void CloseWindowIfPrepared();

  plimb2::midi::IMidiBackend& backend_;
  plimb2::RunLoop& loop_;
  const COwnerWindowRecord* owner_ = nullptr;  // main thread
  std::unique_ptr<AsyncDispatchMac::CAsyncDispatchMac> dispatch_;
  CSysExRequest request_;
  CReceiveBuffer buffer_;
  CNotifyReceiver notify_;
  CNextDumpRecord nextDump_;
  CLateReplies late_;

  // The output object lives as long as the link: other threads may send while it is closed
  // and reopened on another port.
  CMIDIOut out_;
  std::vector<std::unique_ptr<CCoreMIDIIn>> inputs_;  // main thread
  std::atomic<IMIDIIn*> input_{nullptr};               // the link's input

  // Sender thread.
  CXThread sender_;
  CWakeWord go_;
  std::atomic<bool> senderRunning_{false};

  std::atomic<IRemoteMIDICallback*> callback_{nullptr};
  std::atomic<bool> connected_{false};
  std::atomic<bool> standalone_{false};
  std::atomic<int32_t> channel_{0};
  // While global data goes out: the channel it moves the instrument to, on which its status reply
  // is taken too; -1 otherwise.
  std::atomic<int32_t> takingChannel_{-1};
  CChannelDoubt doubt_;
  std::mutex findLock_;  // locked while FindChannel asks
  std::mutex settleLock_;  // channel_ and doubt_ change together under it while in doubt
  CUnsentEdits unsent_;
  static constexpr int32_t kUnsentRetryMs = 200;
  uint32_t unsentTimer_ = 0;
  bool hasUnsentTimer_ = false;
  CInputActivity activity_;
  const int64_t channelReaskMs_;
  std::atomic<int64_t> lostAtMs_{kNeverLost};  // on loop_'s clock: when neither channel answered last
  std::atomic<int32_t> mode_{0};
  std::atomic<bool> bankSelectMode_{false};
  std::atomic<bool> sequencerRunning_{false};
  bool preparedWindow_ = false;  // main thread: the search's preparation opened the window

  // Mode 2, 0, 4 and 8 sounds.
  CurrentSound programSound_, combinationSound_, sequencerSound_, favoriteSound_;
  Pair bankSelect_;                                // input thread
  std::array<std::atomic<uint16_t>, 16> trackBanks_;  // msb << 8 | lsb per track

  std::mutex stateLock_;  // the fields below
  std::vector<CMidiPortRecord> inputPorts_, outputPorts_;
  CMidiPortRecord connectedIn_, connectedOut_;
  CMidiPortRecord openOut_;  // the record the output is open on
  IdentityBytes identity_{};
  ModeDataBytes modeData_{};
  int32_t state55_ = -1;
};

}  // namespace Q52730
