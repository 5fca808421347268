/*
 * Runs one request to the instrument at a time and links the thread that asks with the code that
 * sends and receives. Start takes requestLock_, records the request and arms the wait; a sender
 * then claims the job and draws its bytes through FillBlock, while incoming messages are compared
 * with the expected and error patterns to complete the wait. End releases everything and must run
 * on the thread that called Start. lock_ guards the shared fields, and the generation number lets
 * late calls for an earlier request be recognised.
 */
#include "link/SysExRequest.h"

#include <algorithm>
#include <cstring>

#include "link/SysExPacking.h"
#include "platform/mainloop/Clock.h"

namespace {
const char* StageTitle(uint32_t flags) {
  const bool transmit = flags & CSysExRequest::kTransmitProgress;
  const bool receive = flags & CSysExRequest::kReceiveProgress;
  return transmit && receive ? "Transferring..." : transmit ? "Transmitting..." : "Receiving...";
}
}  // namespace

CSysExRequest::CSysExRequest(std::unique_ptr<IAsyncProgressUI> window, plimb2::RunLoop& loop)
    : progress_(std::move(window), loop) {
  sent_.Init();
  sent_.Reset();
}

LinkStatus CSysExRequest::Start(const Spec& spec, const COwnerWindowRecord* owner) {
  // A request running on another thread makes this fail at once instead of waiting for it.
  if (!requestLock_.try_lock()) return linkstatus::kBusy;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The lock is recursive: a request nested on the same thread ends here.
    if (active_.load(std::memory_order_relaxed)) {
      // Gives back only the nested hold; the outer request keeps its own until End.
      requestLock_.unlock();
      return linkstatus::kBusy;
    }
    if (progress_.IsCancelled()) {
      requestLock_.unlock();
      return linkstatus::kCancelled;
    }
    ++generation_;
    flags_ = spec.flags;
    progressTotal_ = spec.progressTotal;
    // Only the pointers are kept for message and data, so both buffers must stay alive until End.
    // The patterns are copied. A null pointer forces length 0, which keeps FillBlock from reading
    // it.
    message_ = spec.message;
    messageLength_ = spec.message ? spec.messageLength : 0;
    data_ = spec.data;
    dataLength_ = spec.data ? spec.dataLength : 0;
    expectedLength_ = spec.expectedLength;
    expected_.assign(spec.expected.begin(), spec.expected.end());
    error_.assign(spec.error.begin(), spec.error.end());
    openedWindow_ = stopSending_ = abandoned_ = endSent_ = claimed_ = paused_ = answered_ = sentHere_ = false;
    messageSent_ = dataPacked_ = groupLength_ = groupSent_ = 0;
    // Pending before the sender is signalled, so that no reply can come before the wait.
    progress_.BeginRequest();
    active_.store(true, std::memory_order_release);
  }
  // The window is opened without lock_, so sending and matching can already proceed. If it does
  // not open, the request continues without one.
  if (spec.flags & (kTransmitProgress | kReceiveProgress)) {
    if (progress_.Open(owner)) {
      progress_.SetStage(StageTitle(spec.flags), ProgressWithUI::kPositionMax, ProgressWithUI::kPositionMax, 0);
      std::lock_guard<std::mutex> lock(lock_);
      openedWindow_ = true;
    }
  }
  return linkstatus::kDone;
}

void CSysExRequest::End() {
  bool closeWindow;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // A second End stops here, before it could unlock requestLock_ again.
    if (!active_.load(std::memory_order_relaxed)) return;
    closeWindow = openedWindow_;
    active_.store(false, std::memory_order_release);
    flags_ = 0;
    message_ = data_ = nullptr;
    messageLength_ = dataLength_ = 0;
    expected_.clear();
    error_.clear();
    openedWindow_ = false;
  }
  if (closeWindow) {
    progress_.Close();
    progress_.ClearCancel();
  }
  // Released last, so the next Start cannot get in while this request's window is still closing.
  requestLock_.unlock();
}

uint64_t CSysExRequest::Generation() {
  std::lock_guard<std::mutex> lock(lock_);
  return generation_;
}

uint32_t CSysExRequest::Flags() {
  std::lock_guard<std::mutex> lock(lock_);
  return flags_;
}

bool CSysExRequest::Matches(std::span<const uint8_t> message, std::span<const uint8_t> pattern) {
  // An empty pattern matches nothing, so a request without an error pattern cannot be failed by an
  // arbitrary message.
  if (pattern.empty() || message.size() < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != 0xFF && pattern[i] != message[i]) return false;
  }
  return true;
}

void CSysExRequest::MatchReply(std::span<const uint8_t> message, LinkStatus status) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!active_.load(std::memory_order_relaxed) || !(flags_ & kWait)) return;
  if (Matches(message, expected_)) {
    answered_ = true;
    progress_.Complete(status);
  } else if (Matches(message, error_)) {
    answered_ = true;
    // Only a status with both top bits set passes through, such as C0000002h; a message matching
    // the error pattern with status 0 still ends as kError and not as success.
    const bool instrumentStatus = (status & 0xC0000000u) == 0xC0000000u;
    progress_.Complete(instrumentStatus ? status : linkstatus::kError);
  }
}

bool CSysExRequest::AnswersAsked(std::span<const uint8_t> message) {
  std::lock_guard<std::mutex> lock(lock_);
  return active_.load(std::memory_order_relaxed) && (flags_ & kWait) && messageLength_ > 0 &&
         Matches(message, expected_);
}

bool CSysExRequest::Answered() {
  std::lock_guard<std::mutex> lock(lock_);
  return answered_;
}

bool CSysExRequest::AnySent() {
  std::lock_guard<std::mutex> lock(lock_);
  // messageSent_ counts bytes handed out by FillBlock, not bytes confirmed as sent.
  return sentHere_ || messageSent_ > 0;
}

void CSysExRequest::NoteSentHere() {
  std::lock_guard<std::mutex> lock(lock_);
  sentHere_ = true;
}

void CSysExRequest::MatchPartial(std::span<const uint8_t> message, uint32_t received) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!active_.load(std::memory_order_relaxed) || !(flags_ & kWait)) return;
  // A partial message counts only once it is at least as long as one of the patterns.
  if (!Matches(message, expected_) && !Matches(message, error_)) return;
  progress_.Touch();
  if (flags_ & kReceiveProgress) progress_.ShowPosition(expectedLength_, received, nullptr);
}

bool CSysExRequest::TakeJob(Job& job) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!active_.load(std::memory_order_relaxed) || claimed_) return false;
  job = {generation_, flags_, progressTotal_, paused_};
  return true;
}

bool CSysExRequest::ClaimJob(Job& job) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!active_.load(std::memory_order_relaxed) || claimed_) return false;
  // Test and set happen under one lock, so two senders cannot both get the job. TakeJob only looks
  // and leaves it open.
  claimed_ = true;
  job = {generation_, flags_, progressTotal_, paused_};
  return true;
}

void CSysExRequest::ReleaseJob(bool paused) {
  std::lock_guard<std::mutex> lock(lock_);
  // The send counters are untouched, so the next claim continues at the byte where this one
  // stopped.
  claimed_ = false;
  paused_ = paused;
}

size_t CSysExRequest::FillBlock(uint64_t generation, uint8_t* buffer, size_t capacity, bool& finished,
                                bool& stale) {
  std::lock_guard<std::mutex> lock(lock_);
  finished = false;
  stale = generation != generation_ || !active_.load(std::memory_order_relaxed) || abandoned_ || stopSending_;
  // Leaves before message_ and data_ are used, as End may have cleared them. Since End also needs
  // lock_, no copy is in progress once it returns.
  if (stale) return 0;
  size_t n = 0;
  // Each pass takes the first source with bytes left: message, current packed group, next seven
  // data bytes, F7. With a 12-byte header, 9 data bytes and room for 16, the first block holds the
  // header and 4 of 8 group bytes; the second holds the other 4, a group of 3 and F7, 24 bytes in
  // all.
  while (n < capacity) {
    if (messageSent_ < messageLength_) {
      const size_t k = std::min<size_t>(capacity - n, messageLength_ - messageSent_);
      std::memcpy(buffer + n, message_ + messageSent_, k);
      n += k;
      messageSent_ += static_cast<uint32_t>(k);
    } else if (groupSent_ < groupLength_) {
      const size_t k = std::min<size_t>(capacity - n, groupLength_ - groupSent_);
      std::memcpy(buffer + n, group_ + groupSent_, k);
      n += k;
      groupSent_ += static_cast<uint32_t>(k);
    } else if (dataPacked_ < dataLength_) {
      const size_t k = std::min<size_t>(7, dataLength_ - dataPacked_);
      groupLength_ = static_cast<uint32_t>(sysex::Pack(data_ + dataPacked_, k, group_));
      groupSent_ = 0;
      dataPacked_ += static_cast<uint32_t>(k);
    } else if (dataLength_ > 0 && !endSent_) {
      buffer[n++] = 0xF7;
      endSent_ = true;
    } else {
      break;
    }
  }
  // Worked out after the loop, so a block filled exactly by the last byte already reports the end.
  finished = messageSent_ == messageLength_ && groupSent_ == groupLength_ && dataPacked_ == dataLength_ &&
             (dataLength_ == 0 || endSent_);
  return n;
}

void CSysExRequest::CompleteIfCurrent(uint64_t generation, LinkStatus status) {
  std::lock_guard<std::mutex> lock(lock_);
  if (active_.load(std::memory_order_relaxed) && generation == generation_) progress_.Complete(status);
}

void CSysExRequest::MarkSent(uint64_t generation) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The maximum keeps a late report for an older request from lowering the mark.
    sentGeneration_ = std::max(sentGeneration_, generation);
  }
  sent_.Signal();
}

void CSysExRequest::StopSending() {
  std::lock_guard<std::mutex> lock(lock_);
  // Makes the next FillBlock report stale but does not end the wait: a reply can still complete
  // the request. Start clears the flag.
  stopSending_ = true;
}

bool CSysExRequest::WaitSent(uint64_t generation, uint32_t limitMs) {
  // The deadline is fixed once, and the generation is checked again after each wake-up, because a
  // signal may belong to an earlier request and must not extend the wait.
  const int64_t deadline = plimb2::MonotonicClock::Now() + limitMs;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (sentGeneration_ >= generation) return true;
    }
    const int64_t left = deadline - plimb2::MonotonicClock::Now();
    if (left <= 0) return false;
    sent_.Wait(static_cast<uint32_t>(left));
  }
}

void CSysExRequest::Abandon() {
  std::lock_guard<std::mutex> lock(lock_);
  abandoned_ = true;
}
