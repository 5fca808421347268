// The link's global channel when global data that moves the instrument went unanswered: the
// instrument listens on the channel it was on or on the new one, and the link sends on neither
// until a mode request on one of them is answered.
#include <string>

#include "link/LinkNotice.h"
#include "link/RemoteMIDIImpl.h"
#include "link/RequestTemplates.h"

namespace Q52730 {
namespace {

std::string ChannelName(uint8_t channel) { return "MIDI channel " + std::to_string(channel + 1); }

}  // namespace

void CRemoteMIDIImpl::SetGlobalChannel(int32_t channel) {
  channel_.store(channel & 0x0F, std::memory_order_release);
  doubt_.Settle();
  lostAtMs_.store(kNeverLost, std::memory_order_release);
}

LinkStatus CRemoteMIDIImpl::FindChannel(Asker asker) {
  if (!doubt_.Get()) return linkstatus::kDone;
  // Asking takes the asking thread a wait on each channel: after neither answered, an edit within
  // channelReaskMs_ is refused as that ask found, so that a knob's stream of edits does not stop
  // the host's window for each value. A command asks whenever it is given.
  const int64_t lostAt = lostAtMs_.load(std::memory_order_acquire);
  if (asker == Asker::kEdit && lostAt != kNeverLost && loop_.NowMs() - lostAt < channelReaskMs_)
    return linkstatus::kChannelLost;
  // One asks at a time: the channel below is the one being asked on.
  std::unique_lock<std::mutex> finding(findLock_, std::try_to_lock);
  if (!finding.owns_lock()) return linkstatus::kBusy;
  const std::optional<CChannelDoubt::Channels> doubt = doubt_.Get();
  if (!doubt) return linkstatus::kDone;
  for (const uint8_t channel : {doubt->moved, doubt->kept}) {
    // The answer comes on the channel asked on, which the input takes while the link is there.
    channel_.store(channel, std::memory_order_release);
    const LinkStatus s = Ask(sysex::BuildModeRequest(channel), CSysExRequest::kSend | CSysExRequest::kWait,
                             reqtemplate::Function(channel, sysex::Fn::kModeData), {}, 14, 0);
    if (s == linkstatus::kDone) {
      doubt_.Settle();
      lostAtMs_.store(kNeverLost, std::memory_order_release);
      linknotice::Say("the instrument answers on " + ChannelName(channel) + ": the editor sends there");
      return s;
    }
    if (s == linkstatus::kCancelled || s == linkstatus::kBusy) {  // not asked now
      channel_.store(doubt->kept, std::memory_order_release);
      return s;
    }
  }
  channel_.store(doubt->kept, std::memory_order_release);
  lostAtMs_.store(loop_.NowMs(), std::memory_order_release);
  linknotice::Say("the instrument answers on neither " + ChannelName(doubt->moved) + " nor " +
                  ChannelName(doubt->kept) +
                  " since global data sent to it went unanswered: nothing is sent to it until it answers on one "
                  "of them (asked again at the next command, or edit " + std::to_string(channelReaskMs_ / 1000) +
                  " s from now or later)");
  return linkstatus::kChannelLost;
}

}  // namespace Q52730
