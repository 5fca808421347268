#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "link/LinkStatus.h"
#include "link/OwnerWindow.h"
#include "link/ProgressWithUI.h"
#include "platform/base/XEvent.h"

// The link's one request record, reused for every request: what to send (raw bytes, then bulk
// data packed 8-to-7 on the fly), the templates of the reply that completes it and of the reply
// that fails it (FFh matches any byte), and its progress and completion (ProgressWithUI).
//
// Threads: the caller (normally the main thread) starts and ends a request and holds the
// request lock in between, so a second request gets busy at once; the link's sender thread
// reads what to send block by block; the MIDI input thread matches replies. Each request has a
// generation: a reply matched, a block filled or a completion made for an older request never
// touches the newer one, and the caller's buffers are read only under the record's lock while
// their request runs.
class CSysExRequest {
 public:
  enum Flags : uint32_t { kSend = 1, kTransmitProgress = 2, kWait = 4, kReceiveProgress = 8 };
  static constexpr size_t kBlockSize = 1024;

  struct Spec {
    uint32_t flags = 0;
    uint32_t progressTotal = 0;  // bytes against which sending reports progress
    const uint8_t* message = nullptr;
    uint32_t messageLength = 0;
    const uint8_t* data = nullptr;  // packed 8-to-7 after the message, then F7
    uint32_t dataLength = 0;
    uint32_t expectedLength = 0;  // bytes against which receiving reports progress
    std::span<const uint8_t> expected;
    std::span<const uint8_t> error;
  };

  // What the sender works on.
  struct Job {
    uint64_t generation = 0;
    uint32_t flags = 0;
    uint32_t progressTotal = 0;
    bool paused = false;  // the pause before a receive was made already
  };

  CSysExRequest(std::unique_ptr<IAsyncProgressUI> window, plimb2::RunLoop& loop);

  ProgressWithUI& Progress() { return progress_; }

  // Busy (0x80000003) when another thread holds the request or one is active; cancelled
  // (0x80000002) while the cancel flag is set. Otherwise the request runs, the window is opened
  // when the flags ask for progress (titled "Transmitting...", "Receiving..." or
  // "Transferring..."), and 0 is returned with the request lock held until End.
  LinkStatus Start(const Spec& spec, const COwnerWindowRecord* owner);
  // Ends the running request of this thread: closes a window it opened (clearing the cancel
  // flag) and releases the request lock.
  void End();
  bool IsActive() const { return active_.load(std::memory_order_acquire); }
  uint64_t Generation();
  uint32_t Flags();

  // A complete message: completes the waiting request with status when the expected template
  // matches, or when the error template does (with status if it is an instrument status
  // 0xC00000xx, else 0x80000001).
  void MatchReply(std::span<const uint8_t> message, LinkStatus status);
  // Whether message is the reply (the expected template) of a waiting request that sent a message.
  bool AnswersAsked(std::span<const uint8_t> message);
  // The running request's reply (or its error reply) has come.
  bool Answered();
  // Whether any of the running request's message has gone out (through the sender, or sent by
  // the caller: NoteSentHere).
  bool AnySent();
  void NoteSentHere();
  // The beginning of a long message: matching bytes mark activity and report receive progress.
  void MatchPartial(std::span<const uint8_t> message, uint32_t received);
  static bool Matches(std::span<const uint8_t> message, std::span<const uint8_t> pattern);

  // Sender side. TakeJob: the running request, if any, unless its caller claimed it.
  bool TakeJob(Job& job);
  // Caller side, before the sender is signalled: the caller sends the running request itself
  // and the sender never takes it. ReleaseJob hands it back to the sender after all.
  bool ClaimJob(Job& job);
  void ReleaseJob(bool paused);
  // Fills up to capacity bytes of the job's next block: message bytes, then packed data and its
  // F7. finished: nothing remains. Returns 0 with stale set once the job is no longer the
  // running request, was abandoned or was told to stop.
  size_t FillBlock(uint64_t generation, uint8_t* buffer, size_t capacity, bool& finished, bool& stale);
  // Completes the job when it is still the running request.
  void CompleteIfCurrent(uint64_t generation, LinkStatus status);
  void MarkSent(uint64_t generation);

  // Caller side, after its wait: the sender stops before its next block; then WaitSent waits at
  // most limitMs for the sender to be done with the request. Abandon: the sender never reads
  // the caller's buffers again.
  void StopSending();
  bool WaitSent(uint64_t generation, uint32_t limitMs);
  void Abandon();

 private:
  ProgressWithUI progress_;
  std::recursive_mutex requestLock_;
  std::atomic<bool> active_{false};

  std::mutex lock_;  // every field below
  uint64_t generation_ = 0;
  uint32_t flags_ = 0;
  uint32_t progressTotal_ = 0;
  const uint8_t* message_ = nullptr;
  uint32_t messageLength_ = 0;
  const uint8_t* data_ = nullptr;
  uint32_t dataLength_ = 0;
  uint32_t expectedLength_ = 0;
  std::vector<uint8_t> expected_;
  std::vector<uint8_t> error_;
  bool openedWindow_ = false;
  bool stopSending_ = false;
  bool abandoned_ = false;
  // The sender's cursor.
  uint32_t messageSent_ = 0;
  uint32_t dataPacked_ = 0;
  uint8_t group_[8] = {};
  uint32_t groupLength_ = 0;
  uint32_t groupSent_ = 0;
  bool endSent_ = false;
  bool claimed_ = false;
  bool paused_ = false;
  bool answered_ = false;  // MatchReply found the reply or the error reply
  bool sentHere_ = false;
  uint64_t sentGeneration_ = 0;
  CXEvent sent_;
};
