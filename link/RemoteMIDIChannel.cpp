// The link's global channel when global data that moves the instrument went unanswered: the
// instrument listens on the channel it was on or on the new one, and the link sends on neither
// until a mode request on one of them is answered. Edits meanwhile are kept and go out once the
// channel is found.
#include <iterator>
#include <string>

#include "link/LinkNotice.h"
#include "link/RemoteMIDIImpl.h"
#include "link/RequestTemplates.h"

namespace Q52730 {
namespace {

std::string ChannelName(uint8_t channel) { return "MIDI channel " + std::to_string(channel + 1); }

std::string Neither(const CChannelDoubt::Channels& doubt) {
  return "neither " + ChannelName(doubt.moved) + " nor " + ChannelName(doubt.kept);
}

}  // namespace

void CRemoteMIDIImpl::SetGlobalChannel(int32_t channel) {
  {
    std::lock_guard<std::mutex> lock(settleLock_);
    channel_.store(channel & 0x0F, std::memory_order_release);
    doubt_.Settle();
    lostAtMs_.store(kNeverLost, std::memory_order_release);
  }
  if (!unsent_.Empty()) dispatch_->Post(this, kEventSendUnsentEdits, 0, true);
}

void CRemoteMIDIImpl::HeardOn(uint8_t channel) {
  {
    std::lock_guard<std::mutex> lock(settleLock_);
    const std::optional<CChannelDoubt::Channels> doubt = doubt_.Get();
    if (!doubt || (channel != doubt->moved && channel != doubt->kept)) return;
    channel_.store(channel, std::memory_order_release);
    doubt_.Settle();
    lostAtMs_.store(kNeverLost, std::memory_order_release);
  }
  linknotice::Say("the instrument answers on " + ChannelName(channel) + ": the editor sends there");
  // Whoever asked sends them before its own message; an answer that came later, from the loop.
  if (!unsent_.Empty()) dispatch_->Post(this, kEventSendUnsentEdits, 0, true);
}

LinkStatus CRemoteMIDIImpl::AskWhereItListens(const CChannelDoubt::Channels& doubt) {
  for (const uint8_t channel : {doubt.moved, doubt.kept}) {
    {
      std::lock_guard<std::mutex> lock(settleLock_);
      if (!doubt_.Get()) return linkstatus::kDone;
      // The answer comes on the channel asked on, which the input takes while the link is there.
      channel_.store(channel, std::memory_order_release);
    }
    // Mode data on either channel answers: a late answer to the ask on the other one tells as
    // much as this one's (HeardOn).
    sysex::Bytes answer = reqtemplate::Function(channel, sysex::Fn::kModeData);
    answer[2] = 0xFF;
    const LinkStatus s = Ask(sysex::BuildModeRequest(channel), CSysExRequest::kSend | CSysExRequest::kWait, answer,
                             {}, 14, 0);
    if (!doubt_.Get()) return linkstatus::kDone;
    if (s == linkstatus::kCancelled || s == linkstatus::kBusy) return s;  // not asked now
  }
  return linkstatus::kTimeOut;
}

LinkStatus CRemoteMIDIImpl::FindChannel(Asker asker) {
  if (!doubt_.Get()) {
    SendUnsentEdits();
    return linkstatus::kDone;
  }
  // Asking takes the asking thread a wait on each channel: after neither answered, an edit within
  // channelReaskMs_ is refused as that ask found, so that a knob's stream of edits does not stop
  // the host's window for each value. A command asks whenever it is given.
  const int64_t lostAt = lostAtMs_.load(std::memory_order_acquire);
  if (asker == Asker::kEdit && lostAt != kNeverLost && loop_.NowMs() - lostAt < channelReaskMs_)
    return linkstatus::kChannelLost;
  // One asks at a time.
  std::unique_lock<std::mutex> finding(findLock_, std::try_to_lock);
  if (!finding.owns_lock()) return linkstatus::kBusy;
  const std::optional<CChannelDoubt::Channels> doubt = doubt_.Get();
  LinkStatus s = linkstatus::kDone;
  // A slow instrument answers the global data, and so the asks, late: a command's ask that went
  // unanswered while it talked is asked again once it has stopped. An edit asks once and does not
  // wait out what the instrument is sending; an answer that comes later still ends the doubt.
  if (doubt)
    s = asker == Asker::kEdit ? AskWhereItListens(*doubt) : AskPastBacklog([&] { return AskWhereItListens(*doubt); });
  if (!doubt_.Get()) {
    finding.unlock();
    SendUnsentEdits();
    return linkstatus::kDone;
  }
  {
    std::lock_guard<std::mutex> lock(settleLock_);
    if (doubt_.Get()) channel_.store(doubt->kept, std::memory_order_release);
  }
  if (s == linkstatus::kCancelled || s == linkstatus::kBusy) return s;
  lostAtMs_.store(loop_.NowMs(), std::memory_order_release);
  linknotice::Say("the instrument answers on " + Neither(*doubt) +
                  " since global data sent to it went unanswered: nothing is sent to it until it answers on one "
                  "of them (asked again at the next command, or edit " + std::to_string(channelReaskMs_ / 1000) +
                  " s from now or later)");
  return linkstatus::kChannelLost;
}

// ---- edits kept while the channel is in doubt ----

void CRemoteMIDIImpl::Tell(const std::string& text) {
  if (IRemoteMIDICallback* cb = Callback())
    cb->TellMusician(text);
  else
    linknotice::Say(text);
}

LinkStatus CRemoteMIDIImpl::SendEdit(CUnsentEdits::Edit edit) {
  if (!IsConnected() || edit.messages.empty()) return linkstatus::kError;
  for (const CUnsentEdits::Bytes& m : edit.messages)
    if (m.empty()) return linkstatus::kError;  // a message that could not be built
  const LinkStatus heard = FindChannel(Asker::kEdit);
  if (heard == linkstatus::kChannelLost || heard == linkstatus::kBusy || heard == linkstatus::kCancelled) {
    Keep(std::move(edit));
    return heard;
  }
  if (heard != linkstatus::kDone) return heard;
  return SendEditNow(edit);
}

LinkStatus CRemoteMIDIImpl::SendEditNow(const CUnsentEdits::Edit& edit) {
  const uint8_t n = Channel();
  for (const CUnsentEdits::Bytes& m : edit.messages) {
    const CUnsentEdits::Bytes out = CUnsentEdits::OnChannel(m, n);
    const LinkStatus s = out.front() == sysex::kStart ? SendOnly(out) : ShortNow(out.data(), static_cast<int>(out.size()));
    if (s != linkstatus::kDone) return s;
  }
  return linkstatus::kDone;
}

void CRemoteMIDIImpl::Keep(CUnsentEdits::Edit edit) {
  if (!unsent_.Keep(std::move(edit))) return;
  const std::optional<CChannelDoubt::Channels> doubt = doubt_.Get();
  if (!doubt) {
    // Found meanwhile: it goes out with the next send, or from the loop.
    dispatch_->Post(this, kEventSendUnsentEdits, 0, true);
    return;
  }
  Tell("The instrument answers on " + Neither(*doubt) +
       ": the editor keeps the edits made meanwhile and sends them once it answers on one of them.");
}

void CRemoteMIDIImpl::SendUnsentEdits() {
  if (unsent_.Empty() || doubt_.Get()) return;
  std::vector<CUnsentEdits::Edit> edits = unsent_.Take();
  const size_t dropped = unsent_.Dropped();
  size_t sent = 0, failed = 0, i = 0;
  for (; i < edits.size(); ++i) {
    const LinkStatus s = SendEditNow(edits[i]);
    if (s == linkstatus::kBusy) break;  // another request runs: the rest go with the next send
    (s == linkstatus::kDone ? sent : failed) += 1;
  }
  if (i < edits.size()) {
    unsent_.PutBack(std::vector<CUnsentEdits::Edit>(std::make_move_iterator(edits.begin() + static_cast<std::ptrdiff_t>(i)),
                                                std::make_move_iterator(edits.end())));
    // Sent after the request that runs, when no other send has taken them by then.
    if (hasUnsentTimer_) dispatch_->StartTimer(unsentTimer_, kUnsentRetryMs);
  }
  std::string text = std::to_string(sent) + " edits kept while the instrument answered on no channel went out on " +
                     ChannelName(Channel());
  if (failed) text += "; " + std::to_string(failed) + " could not go out";
  if (dropped) text += "; " + std::to_string(dropped) + " older ones were not kept";
  if (sent || failed || dropped) linknotice::Say(text);
}

void CRemoteMIDIImpl::ForgetUnsentEdits() {
  const size_t n = unsent_.Take().size() + unsent_.Dropped();
  if (n == 0) return;
  Tell(std::to_string(n) +
       " edits made while the instrument answered on no MIDI channel the editor knew did not reach it; the editor "
       "keeps them.");
}

}  // namespace Q52730
