/*
 * Turns the raw bytes of one MIDI input port into calls on the model's callback and into answers
 * for the request in progress. OnSysEx collects pieces in buffer_ and calls ParseSysEx for each
 * piece that ends without F7 and again at the F7; dumps go on to ParseDump or ParseCurrentBuffer.
 * Replies that late_ attributes to a cancelled or timed-out request are taken out before they
 * reach the model. For other messages the model is called first and Answer completes the request
 * after it. A big dump nobody asked for is posted to OnAsyncEvent, which opens a receive for it.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link/DumpAddress.h"
#include "link/LinkNotice.h"
#include "link/RemoteMIDIImpl.h"
#include "link/SysExMessages.h"

// What the instrument sends: System Exclusive pieces assembled, dumps unpacked as they arrive,
// complete messages decoded and handed to the model, replies matched; short messages tracked.
// Everything here runs on the MIDI input thread except OnAsyncEvent (main thread).
namespace Q52730 {
namespace {

using View = std::span<const uint8_t>;

// Used by DataLimit as the fallback when a kind lists no sizes or only zeros.
constexpr size_t kVariableDataLimit = 65536;  // kinds whose size the table leaves open

// The most data a dump of this kind is taken in with. A dump may run past its block (the model
// takes the block's bytes); one that contains a second block is no dump of this kind, and so
// the bound is below two of its largest blocks.
size_t DataLimit(size_t largestBlock) { return 2 * largestBlock - 1; }

// Takes the largest listed size as the block. With sizes 100 and 300 the limit is 599, one byte
// short of two 300-byte blocks.
size_t DataLimit(const sysex::DumpKindInfo& info) {
  size_t most = 0;
  for (uint32_t s : info.dataSizes) most = std::max<size_t>(most, s);
  return most ? DataLimit(most) : kVariableDataLimit;
}

// Codes with bit 40h set are moved down by 57, so 40h gives bank 7 and 41h bank 8; codes without
// that bit are the bank number itself, so 05h gives bank 5.
int CombinationBankOf(uint8_t code) { return (code & 0x40) ? (code & 0x7F) - 57 : code; }

// Drum-kit bank codes: 00 is bank 0 (kits 0-41), 40h bank 1 (kits 42-57); any other code names
// no bank (kNoDrumKitBank, which the model refuses). A kind-12h dump of bank 1 contains that bank's
// 16 kits; one of bank 0 its 42 kits or all 58 (the model tells which by the data's length).
int DrumKitBankOf(uint8_t code) { return code == 0x40 ? 1 : code == 0 ? 0 : IRemoteMIDICallback::kNoDrumKitBank; }

// The fewest bytes in all of the dump whose header this is; 0 when its kind leaves them open.
size_t LeastTotal(View header) {
  // The size test comes first because header may be only the beginning of a message; bytes 6 and 7
  // are read once it is known to be long enough.
  if (header.size() >= sysex::kCurrentBufferHeaderLength &&
      header[6] == static_cast<uint8_t>(sysex::Fn::kCurrentBufferDump)) {
    const uint32_t size = header[7] <= sysex::kCurrentMulti ? sysex::CurrentBufferDataSize(header[7]) : 0;
    return size ? sysex::CurrentBufferTotal(size) : 0;
  }
  if (header.size() < sysex::kDumpHeaderLength || header[6] != static_cast<uint8_t>(sysex::Fn::kDump)) return 0;
  const sysex::DumpKindInfo* info = sysex::FindDumpKind(header[7]);
  if (!info) return 0;
  uint32_t least = 0;
  // Zero entries are skipped, so they can't pull the minimum down to 0, which would read as an
  // open size. Sizes 0, 300 and 100 give 100, which DumpTotal then turns into the length of the
  // whole message.
  for (uint32_t s : info->dataSizes) {
    if (s && (!least || s < least)) least = s;
  }
  return least ? sysex::DumpTotal(least) : 0;
}

}  // namespace

// A piece may hold part of a message, a whole one or several, so the state in buffer_ carries over
// from one call to the next. Pieces from a port other than the current input_ are ignored.
void CRemoteMIDIImpl::OnSysEx(IMIDIIn* port, int64_t, const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0 || port != input_.load(std::memory_order_acquire)) return;
  size_t i = 0;
  while (i < length) {
    // Outside a message, bytes ahead of the next F0 are skipped. The F0 is appended alone, since
    // the scan below stops at an F0 and would otherwise take this one for the start of another
    // message.
    if (!buffer_.Snapshot().inMessage) {
      const void* f0 = std::memchr(bytes + i, sysex::kStart, length - i);
      if (!f0) return;  // nothing of a message here
      i = static_cast<size_t>(static_cast<const uint8_t*>(f0) - bytes);
      buffer_.StartMessage();
      buffer_.Append(bytes + i, 1);
      ++i;
    }
    // The message runs to its F7; a new F0 before it breaks it off and starts the next one.
    size_t end = i;
    while (end < length && bytes[end] != sysex::kEnd && bytes[end] != sysex::kStart) ++end;
    // The closing F7 is never appended, so the length checks in the parsers count the message
    // without it: a status reply whose last byte is m[7] has a length of 8.
    buffer_.Append(bytes + i, end - i);
    // The piece ran out before the message did. Parsing what is there lets a dump be unpacked and
    // its progress seen while the rest is still on its way.
    if (end == length) {
      ParseSysEx(false);
      CheckUnsolicitedDump();
      return;
    }
    if (bytes[end] == sysex::kStart) {
      // i stays on the new F0, not past it, so the next turn of the loop finds it and starts the
      // message there.
      buffer_.Reset();
      i = end;
      continue;
    }
    ParseSysEx(true);
    buffer_.Reset();
    i = end + 1;
  }
}

// After the reset the remaining bytes of the broken message are skipped by OnSysEx until the next
// F0 arrives.
void CRemoteMIDIImpl::OnSysExAborted(IMIDIIn* port) {
  if (port == input_.load(std::memory_order_acquire)) buffer_.Reset();
}

void CRemoteMIDIImpl::OnHeard(IMIDIIn* port, bool underway) {
  if (port == input_.load(std::memory_order_acquire)) activity_.Heard(underway);
}

// Works from the smallest size the dump's kind allows, so it is a lower bound: with a least total
// of 1000 and 400 received it gives 600, and from 1000 on it gives 0. State and raw bytes are read
// under one lock so that they belong to the same message.
size_t CRemoteMIDIImpl::BytesToCome(IMIDIIn* port) {
  if (port != input_.load(std::memory_order_acquire)) return 0;
  return buffer_.WithLock([](const CReceiveBuffer::State& s, const std::vector<uint8_t>& raw) -> size_t {
    if (!s.inMessage || !s.unpacking || s.discard || s.overflow) return 0;
    const size_t least = LeastTotal(View(raw.data(), raw.size()));
    return least > s.received ? least - s.received : 0;
  });
}

// Runs again for each further piece of the same message. Most kinds therefore return until
// complete is set; dumps and notifications also act on partial messages and have to cope with
// being seen more than once.
void CRemoteMIDIImpl::ParseSysEx(bool complete) {
  const CReceiveBuffer::State state = buffer_.Snapshot();
  if (!state.inMessage || state.discard || state.overflow) return;
  const std::vector<uint8_t>& raw = buffer_.Raw();
  const View m(raw.data(), raw.size());
  const size_t L = m.size();
  // Guarantees m[1] to m[4] for the tests below; whatever reads further checks L itself.
  if (L < 5) return;
  const uint8_t channel = Channel();
  IRemoteMIDICallback* cb = Callback();

  // Identity reply: its device byte becomes the global channel; only 0-15 can be one.
  if (L >= 14 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x02 && m[5] == 0x42 && m[6] == 0x49 && m[7] == 0x01) {
    if (!complete || m[2] > 15) return;
    {
      // The lock covers the copy alone and is released before Answer. The channel is also stored
      // before Answer, so a caller woken by the reply already finds the new one.
      std::lock_guard<std::mutex> lock(stateLock_);
      std::copy(m.begin() + 5, m.begin() + 14, identity_.begin());
    }
    channel_.store(m[2], std::memory_order_release);
    Answer(m, linkstatus::kDone);
    return;
  }
  // Master Volume, the first data byte the upper seven bits.
  if (m[1] == 0x7F && m[2] == channel && m[3] == 0x04) {
    if (complete && m[4] == 0x01 && L >= 7 && cb) cb->OnMasterVolume(m[5] << 7 | m[6]);
    return;
  }
  if (L < sysex::kHeaderLength) return;
  if (!sysex::IsOwnMessage(m, channel)) {
    // While the channel is in doubt, mode data on either channel the instrument may listen on
    // tells where it does; a status from there that an earlier request owes is dropped.
    const std::optional<CChannelDoubt::Channels> doubt = doubt_.Get();
    // Messages off the current channel end here, apart from mode data on a doubted channel and a
    // status on the channel being taken. A negative takingChannel_ stands for no such channel.
    const bool fromDoubted = doubt && (sysex::IsOwnMessage(m, doubt->moved) || sysex::IsOwnMessage(m, doubt->kept));
    const bool doubted = fromDoubted && m[6] == static_cast<uint8_t>(sysex::Fn::kModeData);
    // The answer to global data that moves the instrument may come on its new channel.
    const int32_t taking = takingChannel_.load(std::memory_order_acquire);
    const bool taken = taking >= 0 && m[6] == static_cast<uint8_t>(sysex::Fn::kStatusReply) &&
                       sysex::IsOwnMessage(m, static_cast<uint8_t>(taking));
    if (!doubted && !taken) {
      if (fromDoubted && complete && L >= 8 && m[6] == static_cast<uint8_t>(sysex::Fn::kStatusReply)) DropLateStatus(m);
      return;
    }
  }

  LinkStatus status = linkstatus::kDone;
  switch (static_cast<sysex::Fn>(m[6])) {
    case sysex::Fn::kStatusReply:
      // The late check comes first, so that a status owed to an earlier request can't complete the
      // current one.
      if (complete && L >= 8 && !DropLateStatus(m)) request_.MatchReply(m, sysex::StatusByteToLinkStatus(m[7]));
      return;
    case sysex::Fn::kModeData: {
      if (!complete || L < 12) return;
      // Five bytes come from the message; the sixth is set here to mark the record as filled.
      ModeDataBytes data = {m[7], m[8], m[9], m[10], m[11], kModeDataPresent};
      {
        std::lock_guard<std::mutex> lock(stateLock_);
        modeData_ = data;
      }
      mode_.store(m[7], std::memory_order_release);
      if (doubt_.Get()) HeardOn(m[2] & 0x0F);
      if (cb) status = cb->OnModeData(data.data());
      break;
    }
    case sysex::Fn::kModeChange:
      if (!complete || L < 8) return;
      // Stored before the callback, so that GetMode already gives the new mode if the model asks
      // for it there.
      mode_.store(m[7], std::memory_order_release);
      if (cb) cb->OnModeChanged(m[7]);
      break;
    case sysex::Fn::kParameterChange:
    case sysex::Fn::kGlobalArrayParameter: {
      if (!complete || L < 17) return;
      const sysex::Message decoded = sysex::Decode(m, channel);
      const auto* p = std::get_if<sysex::ParameterChange>(&decoded);
      if (!p) return;
      if (p->fn == sysex::Fn::kParameterChange) {
        // This callback reports no status, so a plain parameter change is answered with kDone,
        // while a global array parameter is answered with whatever the model returns.
        if (cb) cb->OnParameterChange(p->section, p->parameter, static_cast<int32_t>(p->value));
      } else if (cb) {
        status = cb->OnGlobalArrayParameter(p->parameter, static_cast<int32_t>(p->value));
      }
      break;
    }
    case sysex::Fn::kDrumKitParameter: {
      if (!complete || L < 17) return;
      const sysex::Message decoded = sysex::Decode(m, channel);
      const auto* p = std::get_if<sysex::DrumKitParameter>(&decoded);
      if (!p) return;  // a kit outside 0-57
      if (cb) status = cb->OnDrumKitParameter(p->kit, p->section, p->parameter, static_cast<int32_t>(p->value));
      break;
    }
    case sysex::Fn::kArpPatternParameter: {
      if (!complete || L < 19) return;
      const sysex::Message decoded = sysex::Decode(m, channel);
      const auto* p = std::get_if<sysex::ArpPatternParameter>(&decoded);
      if (!p) return;
      if (cb) status = cb->OnArpPatternParameter(p->pattern, p->kind, p->step, static_cast<int32_t>(p->value));
      break;
    }
    case sysex::Fn::kState:
      if (!complete || L < 9) return;
      // Only a reply updates state55_, but any complete message of this function with its two data
      // bytes goes on to Answer.
      if (m[7] == sysex::kStateReply) {
        std::lock_guard<std::mutex> lock(stateLock_);
        state55_ = m[8];
      }
      break;
    case sysex::Fn::kDump:
      ParseDump(m, complete, state);
      return;
    case sysex::Fn::kCurrentBufferDump:
      ParseCurrentBuffer(m, complete, state);
      return;
    case sysex::Fn::kNotification:
      // Needs no F7, so it can act on the first piece long enough. As each later piece comes
      // through here too, MarkNotified decides whether the push still has to be made.
      if (L >= 11 && buffer_.MarkNotified()) notify_.Push(m[7], m[8]);
      return;
    default:
      return;
  }
  // Reached only by the kinds that break out of the switch; the others return above because they
  // have answered already or have nothing to answer.
  Answer(m, status);
}

// The late and address checks stand ahead of the unpacking, so a dump that fails either is neither
// unpacked nor shown to the model. The model is called once, when the dump is complete.
void CRemoteMIDIImpl::ParseDump(View m, bool complete, const CReceiveBuffer::State& state) {
  const size_t L = m.size();
  if (L < sysex::kDumpHeaderLength) return;
  if (DropLateReply(m.first(sysex::kDumpHeaderLength), complete)) return;
  if (RefuseAddress(m.first(sysex::kDumpHeaderLength), complete)) return;
  const uint8_t kind = m[7], p1 = m[8], p2 = m[9], p3 = m[10];
  IRemoteMIDICallback* cb = Callback();
  // This kind isn't unpacked: m[12] is read straight from the message. The model also gets
  // nextDump_, whose kind and size decide below whether a dump of kind 14h or 15h is accepted.
  if (kind == 0x13) {  // the count byte stands where data would
    request_.MatchPartial(m, state.received);
    if (complete && L >= 13) {
      const LinkStatus status = cb ? cb->OnExBankInfo(m[12], &nextDump_) : linkstatus::kDone;
      Answer(m, status);
    }
    return;
  }
  uint32_t total = 0;
  size_t limit = 0;
  if (kind == 0x14 || kind == 0x15) {
    // Only while announced; the announced packed size bounds the data.
    const int32_t size = nextDump_.size.load(std::memory_order_acquire);
    // Without a matching announcement there is no size to work with, and the dump is ignored
    // without an answer.
    if (nextDump_.kind.load(std::memory_order_acquire) != kind || size <= 0) return;
    total = static_cast<uint32_t>(size);
    // total keeps the announced size, while the data taken in is also held to the buffer's
    // reserve.
    limit = std::min<size_t>(static_cast<size_t>(size), CReceiveBuffer::kUnpackedReserve);
  } else {
    const sysex::DumpKindInfo* info = sysex::FindDumpKind(kind);
    if (!info) return;
    total = info->total;
    limit = DataLimit(*info);
  }
  buffer_.BeginUnpack(total, sysex::kDumpHeaderLength, limit);
  // The state passed in was taken before BeginUnpack, so overflow and received are read afresh.
  const CReceiveBuffer::State now = buffer_.Snapshot();
  if (now.overflow) return;
  const View header = m.first(sysex::kDumpHeaderLength);
  request_.MatchPartial(header, now.received);
  // A dump that ends but fails SevenBit goes no further: the model doesn't see it and the request
  // isn't answered here.
  if (!complete || !buffer_.SevenBit()) return;

  const std::span<const uint8_t> unpacked = buffer_.Unpacked();
  // The second late check, which needs the unpacked data as well as the header and so can't be
  // made earlier.
  if (DropLateWhole(header, unpacked)) return;
  const uint8_t* d = unpacked.empty() ? nullptr : unpacked.data();
  const uint32_t n = static_cast<uint32_t>(unpacked.size());
  // Two seven-bit halves, p2 the upper one: p2 = 1 and p3 = 5 give 133.
  const int32_t multi = (p3 & 0x7F) | p2 << 7;
  LinkStatus status = linkstatus::kDone;
  if (cb) {
    switch (kind) {
      case 0x00: status = cb->OnPrograms(p1 & 0x7F, p3 & 0x7F, d, n); break;
      // For the kinds that name no single entry, -1 takes the place of the number. Kind 00h with
      // p3 = 5 passes 5, kind 0Fh passes -1.
      case 0x0F: status = cb->OnPrograms(p1 & 0x7F, -1, d, n); break;
      case 0x01: status = cb->OnCombinations(CombinationBankOf(p1), p3 & 0x7F, d, n); break;
      case 0x11: status = cb->OnCombinations(CombinationBankOf(p1), -1, d, n); break;
      case 0x02: status = cb->OnMulti(multi, d, n); break;
      case 0x03: status = cb->OnGlobal(d, n); break;
      case 0x04: status = cb->OnDrumKits(DrumKitBankOf(p1), p3, d, n); break;
      case 0x12: status = cb->OnDrumKits(DrumKitBankOf(p1), -1, d, n); break;
      case 0x08: status = cb->OnSong(multi, d, n); break;
      case 0x09: status = cb->OnDumpKind9(multi, d, n); break;
      case 0x14: status = cb->OnExBankList(p1 > 63, &nextDump_, d, n); break;
      case 0x15: status = cb->OnExBankSampleList(p1 > 63, p3 | ((p2 << 7) & 0xFF), &nextDump_, d, n); break;
      // The same seven-bit split as multi: p2 = 1 and p3 = 2 give pattern 130.
      case 0x16: status = cb->OnArpPatterns(p3 + 128 * p2, d, n); break;
      case 0x17: status = cb->OnArpPatterns(-1, d, n); break;
      case 0x19: status = cb->OnFavorites(p3, d, n); break;
      // p1 counts groups of 16, so p1 = 2 passes 32 as the starting number.
      case 0x1A: status = cb->OnFavorites(16 * p1, d, n); break;
      case 0x1B: status = cb->OnFavorites(-1, d, n); break;
      case 0x1C: status = cb->OnSystemRTC(d, n); break;
      default: return;
    }
  }
  Answer(header, status);
}

// Follows the same steps as ParseDump, but without the address check, and with the size taken from
// the buffer type in m[7]. Types above kCurrentMulti or without a size are ignored.
void CRemoteMIDIImpl::ParseCurrentBuffer(View m, bool complete, const CReceiveBuffer::State&) {
  if (m.size() < sysex::kCurrentBufferHeaderLength) return;
  if (DropLateReply(m.first(sysex::kCurrentBufferHeaderLength), complete)) return;
  const uint8_t which = m[7];
  const uint32_t size = sysex::CurrentBufferDataSize(which);
  if (which > sysex::kCurrentMulti || size == 0) return;
  buffer_.BeginUnpack(static_cast<uint32_t>(sysex::CurrentBufferTotal(size)), sysex::kCurrentBufferHeaderLength,
                      DataLimit(size));
  const CReceiveBuffer::State now = buffer_.Snapshot();
  if (now.overflow) return;
  const View header = m.first(sysex::kCurrentBufferHeaderLength);
  request_.MatchPartial(header, now.received);
  if (!complete || !buffer_.SevenBit()) return;
  const std::span<const uint8_t> unpacked = buffer_.Unpacked();
  if (DropLateWhole(header, unpacked)) return;
  const uint8_t* d = unpacked.empty() ? nullptr : unpacked.data();
  const uint32_t n = static_cast<uint32_t>(unpacked.size());
  LinkStatus status = linkstatus::kDone;
  if (IRemoteMIDICallback* cb = Callback()) {
    // The last branch needs no test of its own, since larger values of which were turned away
    // above.
    status = which == sysex::kCurrentProgram       ? cb->OnCurrentProgram(d, n)
             : which == sysex::kCurrentCombination ? cb->OnCurrentCombination(d, n)
                                                   : cb->OnCurrentMulti(d, n);
  }
  Answer(header, status);
}

// Returns true when the dump belongs to an earlier request, and the caller must then stop. With
// MarkDiscard set, ParseSysEx returns early for the remaining pieces; a complete message needs no
// mark because OnSysEx resets the buffer right after.
bool CRemoteMIDIImpl::DropLateReply(View header, bool complete) {
  if (!late_.Armed()) return false;
  const CLateReplies::Why why = late_.Take(header, loop_.NowMs());
  if (why == CLateReplies::Why::kNone) return false;
  // The rest of it is neither unpacked nor announced.
  if (!complete) buffer_.MarkDiscard();
  LogDropped(header, why);
  return true;
}

void CRemoteMIDIImpl::Answer(View m, LinkStatus status) {
  // Before the request completes: its caller may go on to the next request at once.
  if (late_.Armed() && request_.AnswersAsked(m)) late_.Passed();
  request_.MatchReply(m, status);
}

// Reads m[7], so callers must make sure of at least 8 bytes first; both do.
bool CRemoteMIDIImpl::DropLateStatus(View m) {
  if (!late_.Armed()) return false;
  const CLateReplies::Why why = late_.TakeStatus();
  if (why == CLateReplies::Why::kNone) return false;
  char text[96];
  std::snprintf(text, sizeof text, "Late reply dropped: status %02X after its request %s", m[7],
                why == CLateReplies::Why::kCancelled ? "was cancelled" : "timed out");
  linknotice::Say(text);
  return true;
}

bool CRemoteMIDIImpl::DropLateWhole(View header, View data) {
  if (!late_.Armed()) return false;
  const CLateReplies::Why why = late_.TakeWhole(header, data, loop_.NowMs());
  if (why == CLateReplies::Why::kNone) return false;
  // A large dump may have opened a receive of its own as it arrived.
  request_.MatchReply(header, linkstatus::kDone);
  LogDropped(header, why);
  return true;
}

// An empty text from Fault means the address is accepted. Otherwise the text goes to the model, or
// to the user as a notice when no callback is set.
bool CRemoteMIDIImpl::RefuseAddress(View header, bool complete) {
  const std::string fault = dumpaddress::Fault(header);
  if (fault.empty()) return false;
  // Neither unpacked nor announced; a request waiting for this kind fails.
  if (!complete) buffer_.MarkDiscard();
  request_.MatchReply(header, linkstatus::kError);
  if (IRemoteMIDICallback* cb = Callback())
    cb->OnDumpRefused(fault);
  else
    linknotice::Say("Received data refused: " + fault + "; the editor keeps what it holds.");
  return true;
}

void CRemoteMIDIImpl::LogDropped(View header, CLateReplies::Why why) {
  // A header that yields no key is logged with five zeros.
  const CLateReplies::Key key = CLateReplies::KeyOf(header).value_or(CLateReplies::Key{});
  char text[96];
  std::snprintf(text, sizeof text, "Late reply dropped: dump %02X %02X %02X %02X %02X after its request %s",
                key[0], key[1], key[2], key[3], key[4], why == CLateReplies::Why::kCancelled ? "was cancelled" : "timed out");
  linknotice::Say(text);
}

// Called only when a piece ends in mid-message, so a dump that arrives whole in one piece is never
// announced. MarkAnnounced is asked last, after every other condition holds, so that a dump still
// too early to announce isn't marked.
void CRemoteMIDIImpl::CheckUnsolicitedDump() {
  if (request_.IsActive() || request_.Progress().IsOpen()) return;
  const CReceiveBuffer::State state = buffer_.Snapshot();
  if (!state.unpacking || state.discard || state.overflow || state.expectedTotal < kUnsolicitedDumpMin) return;
  if (buffer_.Raw().size() < 7 || !buffer_.MarkAnnounced()) return;
  dispatch_->Post(this, kEventUnsolicitedDump, 0, true);
}

void CRemoteMIDIImpl::OnAsyncTimer(uint32_t timerId) {
  if (!hasUnsentTimer_ || timerId != unsentTimer_) return;
  // Set before the edits are sent, so that it can't undo a timer SendUnsentEdits may start.
  dispatch_->StartTimer(unsentTimer_, 0);
  if (IsConnected()) SendUnsentEdits();
}

void CRemoteMIDIImpl::OnAsyncEvent(uint32_t code, int32_t) {
  if (code == kEventSendUnsentEdits) {
    if (IsConnected()) SendUnsentEdits();
    return;
  }
  // Everything is checked again because time passes between the post and this call: another
  // request may have started, or the link may have closed.
  if (code != kEventUnsolicitedDump || request_.IsActive() || IsProgressOpen() || !IsConnected()) return;
  // The request starts under the buffer's lock, so the dump cannot end between the look and
  // the start: a dump that ended before is not waited for, one that ends after completes it.
  std::vector<uint8_t> header;
  // spec and header stand outside the lambda because spec is still used by Run, after the lock is
  // gone. The input thread needs the buffer to take in the rest of the dump while Run waits.
  CSysExRequest::Spec spec;
  const bool started = buffer_.WithLock([&](const CReceiveBuffer::State& s, const std::vector<uint8_t>& raw) {
    if (!s.inMessage || !s.unpacking || s.discard || s.overflow || s.expectedTotal < kUnsolicitedDumpMin ||
        raw.size() < 7) {
      return false;
    }
    header = raw;
    spec.flags = CSysExRequest::kWait | CSysExRequest::kReceiveProgress;
    spec.expectedLength = s.expectedTotal;
    spec.expected = header;
    spec.error = header;
    return request_.Start(spec, owner_) == linkstatus::kDone;
  });
  if (started) Run(spec, 0);
}

// ---- short messages ----

void CRemoteMIDIImpl::OnShortMessage(IMIDIIn* port, int64_t stamp, const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0 || port != input_.load(std::memory_order_acquire)) return;
  IRemoteMIDICallback* cb = Callback();
  const uint8_t s = bytes[0];
  const int32_t mode = GetMode();
  const int32_t global = GetGlobalChannel();
  const int channel = s & 0x0F;
  // Read before a start or stop below changes it, so the model gets the previous state along with
  // the new one.
  const bool running = IsSequencerRunning();

  // FAh, FBh and FCh are MIDI Start, Continue and Stop; only Stop clears the flag.
  if (mode == 4 && (s == 0xFA || s == 0xFB || s == 0xFC)) {
    const bool now = s != 0xFC;
    sequencerRunning_.store(now, std::memory_order_release);
    if (cb) cb->OnSequencerRunning(s, now, running);
  }
  // Controllers 0 and 32 are the two halves of a bank select. They are only stored here and take
  // effect with the next program change.
  if ((s & 0xF0) == 0xB0 && length >= 3 && (bytes[1] == 0 || bytes[1] == 32)) {
    if (mode == 4) {
      // Several tracks may share a channel, so the loop goes on after a match. With the sequencer
      // stopped or no callback it doesn't run at all.
      for (int track = 0; running && cb && track < 16; ++track) {
        if (cb->GetTrackChannel(4, track) != channel) continue;
        uint16_t pair = trackBanks_[track].load(std::memory_order_acquire);
        // Each controller replaces its own half and keeps the other: value 120 on controller 0
        // turns 0003h into 7803h.
        pair = bytes[1] == 0 ? static_cast<uint16_t>(bytes[2] << 8 | (pair & 0xFF))
                             : static_cast<uint16_t>((pair & 0xFF00) | bytes[2]);
        trackBanks_[track].store(pair, std::memory_order_release);
      }
    } else if (channel == global) {
      (bytes[1] == 0 ? bankSelect_.msb : bankSelect_.lsb) = bytes[2];
    }
  }
  if ((s & 0xF0) == 0xC0 && length >= 2) {
    const int program = bytes[1];
    const int msb = GetBankSelectMode() == 1 ? 63 : 0;
    if (mode == 4) {
      for (int track = 0; running && cb && track < 16; ++track) {
        if (cb->GetTrackChannel(4, track) != channel) continue;
        const uint16_t pair = trackBanks_[track].load(std::memory_order_acquire);
        const int cc0 = pair >> 8, cc32 = pair & 0xFF;
        // For example, 121 with 2 gives bank 13 and msb with 5 gives bank 5. Pairs that fit none
        // of the cases give -1, so the model still hears of the program.
        const int bank = cc0 == 120 ? 21 : cc0 == 121 ? cc32 + 11 : cc0 == msb && cc32 < 6 ? cc32 : -1;
        cb->OnTrackProgramChange(4, track, bank, program);
      }
    } else if (channel == global) {
      const int cc0 = bankSelect_.msb, cc32 = bankSelect_.lsb;
      if (mode == 0 || mode == 1) {
        // Only controller 32 counts in these modes: 0 to 7 stand as they are, 8 gives 7 and 9
        // gives 8.
        const int bank = cc32 > 7 ? cc32 - 1 : cc32;
        if (mode == 0) Remember(0, bank, program);
        if (cb) cb->OnProgramChange(bank, program);
      } else if (mode == 2 || mode == 3) {
        // Unlike the track case, an unmatched pair falls back to bank 0, and controller 32 has no
        // upper limit here.
        const int bank = cc0 == 120 ? 21 : cc0 == 121 ? cc32 + 11 : cc0 == msb ? cc32 : 0;
        if (mode == 2) Remember(2, bank, program);
        if (cb) cb->OnProgramChange(bank, program);
      } else if (mode == 8) {
        // The program is remembered, but OnProgramChange isn't called in this mode.
        Remember(8, 0, program);
      }
    }
  }
  // F3h is MIDI Song Select. The song number takes the program's place, with bank 0.
  if (s == 0xF3 && mode == 4 && length >= 2) {
    Remember(4, 0, bytes[1]);
    if (cb) cb->OnProgramChange(0, bytes[1]);
  }
  // Timing Clock and Active Sensing repeat constantly and are kept from the model. Other messages
  // are passed on raw, including those already handled above.
  if (s == 0xF8 || s == 0xFE) return;
  if (cb) cb->OnShortMessage(this, stamp, bytes, static_cast<uint32_t>(length), 5);
}

}  // namespace Q52730
