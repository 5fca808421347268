/*
 * Turns calls on the remote into MIDI traffic: edits go through SendEdit, short messages through
 * out_, and whole SysEx requests through SendOnly, Ask or TransmitDump, which fill a
 * CSysExRequest::Spec and hand it to Transact. In many operations a negative bank or index means
 * the whole set, fetched or sent bank by bank, slot by slot or as one large dump, and a run of
 * dumps stops at a failing step. Transmissions with a write flag follow a dump that went well with
 * a store or write request. The methods share the channel, the current mode and, while global data
 * is being sent, the channel the instrument may move to, so Channel() is read after the channel
 * check.
 */
#include "link/ChannelMessages.h"
#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "link/RequestTemplates.h"
#include "link/SysExPacking.h"
#include "link/UniversalMessages.h"
#include "model/ImageLayout.h"

// The operations of IRemoteMIDI: messages without reply, requests with their templates and
// time-outs, and transmissions of dumps. Every one answers 0x80000001 without sending while the
// link is not connected. Every one that addresses the instrument by its global channel first
// makes sure of the channel (FindChannel) and sends nothing while the instrument answers on no
// channel the link knows.
namespace Q52730 {
namespace {

// Flag sets for the request engine, built up from send plus wait: receive progress adds 8 and
// transmit progress adds 2, so a dump that reports both ways has 5 + 2 + 8 = 15.
constexpr uint32_t kSendWait = CSysExRequest::kSend | CSysExRequest::kWait;                       // 5
constexpr uint32_t kReceive = kSendWait | CSysExRequest::kReceiveProgress;                         // 13
constexpr uint32_t kTransmit = kSendWait | CSysExRequest::kTransmitProgress;                       // 7
constexpr uint32_t kTransfer = kTransmit | CSysExRequest::kReceiveProgress;                        // 15
constexpr uint32_t kDefault = 0;  // the request engine's default time-out

// A program bank is 128 programs of 2140 bytes (273920) and a combination bank 128 times 1980
// bytes (253440). The loops over banks step through the caller's buffer by these sizes, so they
// must stay in agreement with the sizes of the single items.
constexpr uint32_t kProgramBankBytes = 273920;
constexpr uint32_t kCombinationBankBytes = 253440;
constexpr uint32_t kProgramBytes = 2140;
constexpr uint32_t kMultiBytes = 1980;
// Four bytes more than the multi itself: byte 1980 says whether the slot is empty and the low half
// of byte 1981 holds the track. TransmitMultiAndSong steps by this size, TransmitMulti by the bare
// 1980.
constexpr uint32_t kMultiRecordBytes = 1984;
// This is 58 kits of 8728 bytes, the same 58 that the kit number checks below allow for.
constexpr uint32_t kAllDrumKitBytes = 506224;
constexpr uint32_t kMultiCount = 128;
constexpr uint32_t kWritePauseMs = 100;
constexpr uint32_t kSongPauseMs = 100;
constexpr uint32_t kMultiPauseMs = 50;
constexpr uint16_t kNewSongTempo = 12000;
// Two statuses that the operations on multis and songs treat as normal outcomes: an empty slot is
// passed over in the loops, and "deleted" is the good answer to a song sent with one byte.
constexpr LinkStatus kEmptyMulti = 0xC0000003;
constexpr LinkStatus kDeleted = 0xC0000001;

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }
// A failed request that may have reached the instrument without its answer coming back: not one
// the instrument answered with its status (it takes nothing then), nor one that never started.
bool Unanswered(LinkStatus s) {
  // A mask test: a status counts as the instrument's own answer when it has all the bits of the
  // base set, whatever its lower bits say.
  const bool statusReply = (s & linkstatus::kDeviceStatusBase) == linkstatus::kDeviceStatusBase;
  return Failed(s) && !statusReply && s != linkstatus::kBusy;
}
// Splits an index into two 7-bit data bytes, since a SysEx data byte must stay below 0x80. Index
// 1279 gives Hi7 = 9 and Lo7 = 127, and 9 * 128 + 127 is 1279 again.
uint8_t Hi7(int32_t v) { return static_cast<uint8_t>((v >> 7) & 0x7F); }
uint8_t Lo7(int32_t v) { return static_cast<uint8_t>(v & 0x7F); }
// Keeps one bit of the high part, which is enough for indexes up to 255: 130 gives Bit7 = 1 and
// Lo7 = 2, but 256 would come out as 0 and 0. Larger ranges need Hi7.
uint8_t Bit7(int32_t v) { return static_cast<uint8_t>((v >> 7) & 0x01); }

}  // namespace

// The caller supplies the semicolon. It expands to a bare if with a return, so use it as a
// statement of its own in a method that returns LinkStatus, and not as the body of another if.
#define REQUIRE_CONNECTED() \
  if (!IsConnected()) return linkstatus::kError

// Expands to two statements. Whatever FindChannel answers other than kDone becomes the answer of
// the method, even a status that is not a failure. Read Channel() after this line, because the
// search may settle on another channel.
#define REQUIRE_HEARD()   \
  REQUIRE_CONNECTED();    \
  if (const LinkStatus heard = FindChannel(); heard != linkstatus::kDone) return heard

// The same check as REQUIRE_HEARD, except that FindChannel is told that an edit is asking. The
// methods that use it are those a user's editing sets off directly rather than dumps and stores.
#define REQUIRE_HEARD_EDIT() \
  REQUIRE_CONNECTED();       \
  if (const LinkStatus heard = FindChannel(Asker::kEdit); heard != linkstatus::kDone) return heard

// ---- request helpers ----

uint32_t CRemoteMIDIImpl::ProgressFlags(uint32_t otherwise) {
  // On a Core MIDI output the progress flags are dropped and plain send-and-wait is used, so
  // kReceive (13) becomes 5. Other port kinds keep the flags the caller passed. The short dumps go
  // through here; the bank dumps pass their flags unchanged.
  return GetOutputPortKind() == CMidiPortRecord::kKindCoreMIDI ? kSendWait : otherwise;
}

// Sends with kSend alone, so the result tells about the sending and not about any reply. An empty
// message is refused, which also covers a builder that returned nothing.
LinkStatus CRemoteMIDIImpl::SendOnly(const sysex::Bytes& message) {
  REQUIRE_CONNECTED();
  if (message.empty()) return linkstatus::kError;
  CSysExRequest::Spec spec;
  spec.flags = CSysExRequest::kSend;
  spec.message = message.data();
  spec.messageLength = static_cast<uint32_t>(message.size());
  return Transact(spec, kDefault);
}

// Common path of the requests that expect a reply. The spec points at the caller's message, and
// the templates are spans that callers often make from temporaries in the call itself. Those live
// until Ask returns, so nothing may hold on to the spec's contents once Transact is done.
LinkStatus CRemoteMIDIImpl::Ask(const sysex::Bytes& message, uint32_t flags, std::span<const uint8_t> expected,
                                std::span<const uint8_t> error, uint32_t expectedLength, uint32_t timeoutMs) {
  REQUIRE_CONNECTED();
  if (message.empty()) return linkstatus::kError;
  CSysExRequest::Spec spec;
  spec.flags = flags;
  spec.message = message.data();
  spec.messageLength = static_cast<uint32_t>(message.size());
  spec.expected = expected;
  spec.error = error;
  spec.expectedLength = expectedLength;
  return Transact(spec, timeoutMs);
}

// Common path of the dumps: the header goes as it is, while the data is passed raw and counted
// here at its packed length. Null data is accepted when the length is 0, so a caller can send a
// header with no data. The answer awaited is the instrument's status message and not a dump.
LinkStatus CRemoteMIDIImpl::TransmitDump(const sysex::Bytes& header, const uint8_t* data, uint32_t length,
                                         uint32_t flags, uint32_t expectedLength, uint32_t timeoutMs,
                                         int32_t answerChannel) {
  REQUIRE_CONNECTED();
  if (header.empty() || (length > 0 && !data)) return linkstatus::kError;
  sysex::Bytes done = reqtemplate::StatusDone(Channel());
  sysex::Bytes error = reqtemplate::StatusReply(Channel());
  // Byte 2 of both templates holds the channel, and 0xFF there stands for a match on either one. A
  // negative answerChannel, or one equal to the present channel, leaves the templates tied to the
  // present channel.
  if (answerChannel >= 0 && answerChannel != Channel()) done[2] = error[2] = 0xFF;  // either channel
  CSysExRequest::Spec spec;
  spec.flags = flags;
  spec.message = header.data();
  spec.messageLength = static_cast<uint32_t>(header.size());
  spec.data = data;
  spec.dataLength = length;
  // The total for the progress display counts what goes over the wire: header, packed data and one
  // end byte. Using the raw length would make the progress run past its end.
  spec.progressTotal = static_cast<uint32_t>(header.size() + sysex::PackedLength(length) + 1);
  spec.expected = done;
  spec.error = error;
  spec.expectedLength = expectedLength;
  return Transact(spec, timeoutMs);
}

// Makes no check of the connection or the length. Callers in the class do that first, as
// SendSongSelect does; the SendShortNow below is the checked way in.
LinkStatus CRemoteMIDIImpl::ShortNow(const uint8_t* bytes, int length) { return out_.SendShortNow(bytes, length); }

LinkStatus CRemoteMIDIImpl::SendShortNow(const uint8_t* bytes, uint32_t length) {
  REQUIRE_CONNECTED();
  if (!bytes || length < 1 || length > 3) return linkstatus::kError;
  return out_.SendShortNow(bytes, static_cast<int>(length));
}

// ---- messages without reply ----

void CRemoteMIDIImpl::SendParameterChange(int32_t sectionCode, int32_t id, int32_t rawValue) {
  // The cast below keeps 16 bits, so without this test 65536 would go out as parameter 0 and -1 as
  // parameter 65535.
  if (id < 0 || id > 0xFFFF) return;  // only the instrument's own parameters go out
  if (!IsConnected()) return;
  SendEdit(CUnsentEdits::OfParameter(sysex::BuildParameterChange(
      Channel(), static_cast<uint8_t>(sectionCode), static_cast<uint16_t>(id), static_cast<uint32_t>(rawValue))));
}

void CRemoteMIDIImpl::SendShortTimed(uint8_t status, uint8_t data1, uint8_t data2, uint64_t stamp) {
  const uint8_t bytes[3] = {status, data1, data2};
  // The status byte decides how many of the three bytes go out, so data2 is left off for a
  // two-byte message. A status with no short length sends nothing, and the result of the checked
  // overload is dropped since this form returns none.
  const int length = midimsg::ShortMessageLength(status);
  if (length > 0) SendShortTimed(stamp, bytes, static_cast<uint32_t>(length));
}

LinkStatus CRemoteMIDIImpl::SendShortTimed(uint64_t stamp, const uint8_t* bytes, uint32_t length) {
  REQUIRE_CONNECTED();
  if (!bytes || length < 1 || length > 3) return linkstatus::kError;
  return out_.SendShortTimed(static_cast<int64_t>(stamp), bytes, static_cast<int>(length));
}

// Selects a sound according to the current mode: bank select with program change in modes 0 to 3,
// song select in mode 4 and a parameter change in mode 8. Remember is called before the connection
// is tested, so a selection made while disconnected is still kept and answers kDone. A bank that
// does not exist in the mode is refused before anything is remembered.
LinkStatus CRemoteMIDIImpl::SendProgramChange(int32_t bank, int32_t number) {
  const int32_t mode = GetMode();
  const uint8_t program = Lo7(number);
  uint8_t msb = 0, lsb = 0;
  switch (mode) {
    case 0:
    case 1:
      if (bank < 0 || bank > 6) return linkstatus::kError;
      // The bank select mode changes the high byte alone: bank 3 goes out as 63/3 when that mode
      // is 1 and as 0/3 otherwise.
      msb = GetBankSelectMode() == 1 ? 63 : 0;
      lsb = static_cast<uint8_t>(bank);
      // Mode 1 shares the bank rules of mode 0 but leaves the remembered sound untouched. Mode 3
      // stands to mode 2 in the same way further down.
      if (mode == 0) Remember(0, bank, number);
      break;
    case 2:
    case 3:
      if (bank >= 0 && bank <= 9) {
        msb = GetBankSelectMode() == 1 ? 63 : 0;
        lsb = static_cast<uint8_t>(bank);
      } else if (bank >= 11 && bank <= 20) {
        msb = 121;
        lsb = static_cast<uint8_t>(bank - 11);
      } else if (bank == 21) {
        msb = 120;
        lsb = 0;
      } else {
        return linkstatus::kError;
      }
      if (mode == 2) Remember(2, bank, number);
      break;
    case 4:
      // Bank is not used here. The song select is sent at once instead of joining the unsent
      // edits, and its status is passed on as it is.
      Remember(4, 0, number);
      return IsConnected() ? SendSongSelect(number) : linkstatus::kDone;
    case 8: {
      Remember(8, 0, number);
      if (!IsConnected()) return linkstatus::kDone;
      const LinkStatus s = SendEdit(CUnsentEdits::OfParameter(sysex::BuildParameterChange(Channel(), 8, 0, static_cast<uint32_t>(number))));
      // The selection is already remembered, so a plain kError from the edit path is answered as
      // done, the same as when no instrument is connected. Other statuses reach the caller.
      return s == linkstatus::kError ? linkstatus::kDone : s;
    }
    default:
      return linkstatus::kError;
  }
  if (!IsConnected()) return linkstatus::kDone;  // the sound is remembered all the same
  // The bank select and program change messages travel as one edit with one key. They must stay
  // together and in this order, because a MIDI receiver applies a bank select at the program
  // change that follows it.
  CUnsentEdits::Edit edit;
  edit.key = {0xC0};  // the sound selected
  for (const midimsg::ShortMessage& m : midimsg::BankSelectProgramChange(Channel(), msb, lsb, program))
    edit.messages.emplace_back(m.bytes.begin(), m.bytes.begin() + m.length);
  return SendEdit(std::move(edit));
}

LinkStatus CRemoteMIDIImpl::SendFunction79(int32_t value) {
  REQUIRE_HEARD_EDIT();
  return SendOnly(sysex::BuildFunction79(Channel(), Lo7(value)));
}

LinkStatus CRemoteMIDIImpl::SendSongSelect(int32_t song) {
  REQUIRE_CONNECTED();
  const midimsg::ShortMessage m = midimsg::SongSelect(static_cast<uint8_t>(song));
  return ShortNow(m.bytes.data(), m.length);
}

LinkStatus CRemoteMIDIImpl::SendMasterVolume(int32_t value) {
  REQUIRE_CONNECTED();
  CUnsentEdits::Edit edit;
  edit.messages.push_back(sysex::BuildMasterVolume(Channel(), Lo7(value)));
  edit.key = {0x7F, 0x04};  // master volume
  return SendEdit(std::move(edit));
}

LinkStatus CRemoteMIDIImpl::SendGMSystemOn() { return SendOnly(sysex::BuildGmSystemOn()); }

// The new mode is stored before the request goes out, so other threads already see it while this
// one waits for up to 5 seconds for the status reply.
LinkStatus CRemoteMIDIImpl::SendModeChange(int32_t mode) {
  REQUIRE_HEARD();
  mode_.store(mode & 0x7F, std::memory_order_release);
  const uint8_t n = Channel();
  return Ask(sysex::BuildModeChange(n, Lo7(mode)), kSendWait, reqtemplate::StatusDone(n),
             reqtemplate::StatusReply(n), 10, 5000);
}

LinkStatus CRemoteMIDIImpl::SendGlobalArrayParameter(int32_t parameter, int32_t value) {
  if (parameter < 0 || parameter > 0xFFFF) return linkstatus::kError;
  REQUIRE_CONNECTED();
  return SendEdit(CUnsentEdits::OfParameter(sysex::BuildGlobalArrayParameter(
      Channel(), static_cast<uint16_t>(parameter), static_cast<uint32_t>(value))));
}

LinkStatus CRemoteMIDIImpl::SendDrumKitParameter(int32_t kit, int32_t section, int32_t parameter, int32_t value) {
  REQUIRE_CONNECTED();
  // Kit edits have meaning in modes 6 and 9 alone. In other modes the call answers kDone without
  // sending, so a caller cannot tell from the status that nothing went out. The arpeggio pattern
  // edit below does the same with modes 6 and 10.
  const int32_t mode = GetMode();
  if (mode != 6 && mode != 9) return linkstatus::kDone;
  return SendEdit(CUnsentEdits::OfParameter(sysex::BuildDrumKitParameter(
      Channel(), static_cast<uint8_t>(section), kit, static_cast<uint8_t>(parameter), static_cast<uint32_t>(value))));
}

LinkStatus CRemoteMIDIImpl::SendFixedDrumKitMessage() {
  REQUIRE_HEARD_EDIT();
  sysex::Bytes m = sysex::Header(Channel(), sysex::Fn::kDrumKitParameter);
  m.insert(m.end(), {0x3C, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, sysex::kEnd});
  return SendOnly(m);
}

LinkStatus CRemoteMIDIImpl::SendArpPatternParameter(int32_t pattern, int32_t kind, int32_t step, int32_t value,
                                                    int32_t selector) {
  REQUIRE_CONNECTED();
  const int32_t mode = GetMode();
  if (mode != 6 && mode != 10) return linkstatus::kDone;
  return SendEdit(CUnsentEdits::OfParameter(sysex::BuildArpPatternParameter(
      Channel(), static_cast<uint8_t>(selector), pattern, step, kind, static_cast<uint32_t>(value))));
}

// ---- requests ----

LinkStatus CRemoteMIDIImpl::RequestMode() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  // No error template is given, so a status message is not named as an answer to this request. The
  // ExBank requests below do the same.
  return Ask(sysex::BuildModeRequest(n), kSendWait, reqtemplate::Function(n, sysex::Fn::kModeData), {}, 14, kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestSystemRTC() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildDumpRequest(n, 0x1C, 0, 0, 0), kSendWait, reqtemplate::DumpReply(n, 0x1C),
             reqtemplate::StatusReply(n), 24, kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestCurrentProgram() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  // The template takes 0xFF where the combination and multi requests name their kind (0x01 and
  // 0x02), the value TransmitDump also uses for a byte that may differ.
  return Ask(sysex::BuildCurrentBufferRequest(n, sysex::kCurrentProgram), ProgressFlags(kReceive),
             reqtemplate::CurrentBuffer(n, 0xFF), reqtemplate::StatusReply(n), 2456, kDefault);
}

// A negative bank asks for banks 0 to 9 in turn and stops at the first failure; a negative number
// asks for one whole bank; otherwise one program is fetched. One template serves the bank and
// single forms.
LinkStatus CRemoteMIDIImpl::RequestPrograms(int32_t bank, int32_t number) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  const sysex::Bytes any = reqtemplate::AnyProgramDump(n), error = reqtemplate::StatusReply(n);
  if (bank < 0) {
    LinkStatus s = linkstatus::kDone;
    for (int32_t b = 0; b < 10 && !Failed(s); ++b)
      s = Ask(sysex::BuildDumpRequest(n, 0x0F, static_cast<uint8_t>(b), 0, 0), kReceive, any, error, 313065, kDefault);
    return s;
  }
  // The length follows from the data: 128 programs are 273920 bytes, which take 313052 when every
  // 7 travel as 8, and 13 more around them make 313065. A single program of 2140 bytes becomes
  // 2446 + 13 = 2459 in the same way.
  if (number < 0)
    return Ask(sysex::BuildDumpRequest(n, 0x0F, Lo7(bank), 0, 0), kReceive, any, error, 313065, kDefault);
  return Ask(sysex::BuildDumpRequest(n, 0x00, Lo7(bank), 0, Lo7(number)), kSendWait, any, error, 2459, kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestCurrentCombination() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildCurrentBufferRequest(n, sysex::kCurrentCombination), ProgressFlags(kReceive),
             reqtemplate::CurrentBuffer(n, 0x01), reqtemplate::StatusReply(n), 2273, kDefault);
}

// Works like RequestPrograms with 7 banks, but the bank and single replies have different function
// codes, so each form needs its own template. A bank of 253440 bytes is expected as 289646 packed
// bytes + 13 = 289659.
LinkStatus CRemoteMIDIImpl::RequestCombinations(int32_t bank, int32_t number) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  const sysex::Bytes error = reqtemplate::StatusReply(n);
  if (bank < 0) {
    const sysex::Bytes t = reqtemplate::DumpReply(n, 0x11);
    LinkStatus s = linkstatus::kDone;
    for (int32_t b = 0; b < 7 && !Failed(s); ++b)
      s = Ask(sysex::BuildDumpRequest(n, 0x11, static_cast<uint8_t>(b), 0, 0), kReceive, t, error, 289659, kDefault);
    return s;
  }
  if (number < 0)
    return Ask(sysex::BuildDumpRequest(n, 0x11, Lo7(bank), 0, 0), kReceive, reqtemplate::DumpReply(n, 0x11), error,
               289659, kDefault);
  return Ask(sysex::BuildDumpRequest(n, 0x01, Lo7(bank), 0, Lo7(number)), kSendWait, reqtemplate::DumpReply(n, 0x01),
             error, 2276, kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestCurrentMulti() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildCurrentBufferRequest(n, sysex::kCurrentMulti), kSendWait, reqtemplate::CurrentBuffer(n, 0x02),
             reqtemplate::StatusReply(n), 2273, kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestMulti(int32_t index) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  const sysex::Bytes t = reqtemplate::DumpReply(n, 0x02), error = reqtemplate::StatusReply(n);
  const auto one = [&](int32_t i) {
    return Ask(sysex::BuildDumpRequest(n, 0x02, 0, Bit7(i), Lo7(i)), kReceive, t, error, 2276, kDefault);
  };
  // For a single slot the empty status goes back to the caller unchanged, and RequestMultiAndSong
  // relies on that to tell an empty slot from a failed one.
  if (index >= 0) return one(index);
  LinkStatus s = linkstatus::kDone;
  for (int32_t i = 0; i < static_cast<int32_t>(kMultiCount); ++i) {
    s = one(i);
    // The empty status is tested ahead of Failed so that it cannot end the run. After the loop it
    // is tested once more, because an empty last slot would otherwise become the answer for all
    // 128.
    if (s == kEmptyMulti) continue;  // an empty multi is passed over
    if (Failed(s)) return s;
  }
  return s == kEmptyMulti ? linkstatus::kDone : s;
}

LinkStatus CRemoteMIDIImpl::RequestMultiAndSong(int32_t index) {
  REQUIRE_HEARD();
  if (index >= 0) {
    const LinkStatus s = RequestMulti(index);
    if (s == kEmptyMulti) return linkstatus::kDone;  // no song there: nothing more to ask for
    if (Failed(s)) return s;
    // Leaves 50 ms between the multi's reply and the next request. The song is asked for once the
    // multi has arrived, so an empty slot costs one request and not two.
    linkpause::Sleep(kMultiPauseMs);
    return RequestSong(index);
  }
  // An empty or failing multi moves on to the next; the first failing one is the answer, since
  // its song did not come and must not be taken for an empty one.
  LinkStatus s = linkstatus::kDone, failed = linkstatus::kDone;
  for (int32_t i = 0; i < static_cast<int32_t>(kMultiCount); ++i) {
    s = RequestMulti(i);
    if (s == kEmptyMulti) continue;
    if (Failed(s)) {
      if (!Failed(failed)) failed = s;
      continue;
    }
    s = RequestSong(i);
    // A failing song, unlike a failing multi, ends the run at once with its own status.
    if (Failed(s)) return s;
  }
  // The remembered failure is reported ahead of the last slot's status, which may well be good.
  // With slot 5 failing and slot 127 fetched, the answer is slot 5's status.
  if (Failed(failed)) return failed;
  return s == kEmptyMulti ? linkstatus::kDone : s;
}

LinkStatus CRemoteMIDIImpl::RequestGlobal() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildDumpRequest(n, 0x03, 0, 0, 0), kReceive, reqtemplate::DumpReply(n, 0x03),
             reqtemplate::StatusReply(n), 5714, kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestDrumKits(int32_t part, int32_t kit) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  const sysex::Bytes error = reqtemplate::StatusReply(n);
  // A kit number takes precedence and part is then ignored. Without one, part 1 asks with code
  // 0x40 and any other part with 0x00.
  if (kit >= 0) {
    // A kit outside the instrument's 58 would ask for kit 0, whose reply lands on kit 0: refused.
    if (kit > 57) return linkstatus::kError;
    const uint8_t k = static_cast<uint8_t>(kit);
    return Ask(sysex::BuildDumpRequest(n, 0x04, 0, 0, k), kSendWait, reqtemplate::DumpReply(n, 0x04), error, 9988,
               kDefault);
  }
  const uint8_t code = part == 1 ? 0x40 : 0x00;
  return Ask(sysex::BuildDumpRequest(n, 0x12, code, 0, 0), kReceive, reqtemplate::DumpReply(n, 0x12), error, 578555,
             kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestArpPatterns(int32_t index) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  const sysex::Bytes error = reqtemplate::StatusReply(n);
  // One pattern uses function 0x16 with the index split by Hi7 and Lo7, since indexes run past
  // 255; a negative index asks for the whole set with 0x17.
  if (index >= 0)
    return Ask(sysex::BuildDumpRequest(n, 0x16, 0, Hi7(index), Lo7(index)), kSendWait, reqtemplate::DumpReply(n, 0x16),
               error, 644, kDefault);
  return Ask(sysex::BuildDumpRequest(n, 0x17, 0, 0, 0), kReceive, reqtemplate::DumpReply(n, 0x17), error, 807511,
             kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestSong(int32_t index) {
  REQUIRE_HEARD();
  // A negative index does not mean "all" for songs: nothing is sent and the answer is 1. The loop
  // over the slots is in RequestMultiAndSong.
  if (index < 0) return 1;
  const uint8_t n = Channel();
  return Ask(sysex::BuildDumpRequest(n, 0x08, 0, Bit7(index), Lo7(index)), kReceive, reqtemplate::DumpReply(n, 0x08),
             reqtemplate::StatusReply(n), 6677, kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestDumpKind9(int32_t index) {
  REQUIRE_HEARD();
  if (index < 0) return 1;
  const uint8_t n = Channel();
  return Ask(sysex::BuildDumpRequest(n, 0x09, 0, Bit7(index), Lo7(index)), kSendWait, reqtemplate::DumpReply(n, 0x09),
             reqtemplate::StatusReply(n), 30, kDefault);
}

// One function with two directions: the set form is sent without waiting, the query form waits for
// a state reply. Any other sub-code answers kDone and sends nothing.
LinkStatus CRemoteMIDIImpl::SendFunction55(int32_t subCode, int32_t value) {
  REQUIRE_HEARD_EDIT();
  const uint8_t n = Channel();
  if (subCode == sysex::kStateSet) return SendOnly(sysex::BuildStateSet(n, Lo7(value)));
  if (subCode != sysex::kStateQuery) return linkstatus::kDone;
  sysex::Bytes reply = reqtemplate::Function(n, sysex::Fn::kState);
  // The sub-code is added to the template so that just the reply form of this function matches,
  // and not another message with the same function byte.
  reply.push_back(sysex::kStateReply);
  return Ask(sysex::BuildStateQuery(n), kSendWait, reply, reqtemplate::StatusReply(n), 10, kDefault);
}

LinkStatus CRemoteMIDIImpl::RequestFavorites(int32_t index) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  const sysex::Bytes error = reqtemplate::StatusReply(n);
  if (index >= 0)
    return Ask(sysex::BuildDumpRequest(n, 0x19, 0, 0, Lo7(index)), kSendWait, reqtemplate::DumpReply(n, 0x19), error,
               32, 10);
  return Ask(sysex::BuildDumpRequest(n, 0x1B, 0, 0, 0), kReceive, reqtemplate::DumpReply(n, 0x1B), error, 2354, 100);
}

LinkStatus CRemoteMIDIImpl::RequestExBankInfo() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildDumpRequest(n, 0x13, 0, 0, 0), kReceive, reqtemplate::DumpReply(n, 0x13), {}, 1, 1000);
}

LinkStatus CRemoteMIDIImpl::RequestExBankList(int32_t list, uint32_t expectedLength) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  // Only the lowest bit of list survives the shift and mask: 0 gives 0x00, 1 gives 0x40 and 2
  // gives 0x00 again. The sample list request below codes its list the same way.
  return Ask(sysex::BuildDumpRequest(n, 0x14, static_cast<uint8_t>((list << 6) & 0x7F), 0, 0), kReceive,
             reqtemplate::DumpReply(n, 0x14), {}, expectedLength, 1000);
}

LinkStatus CRemoteMIDIImpl::RequestExBankSampleList(int32_t list, int32_t bank, uint32_t expectedLength) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildDumpRequest(n, 0x15, static_cast<uint8_t>((list << 6) & 0x7F), Bit7(bank), Lo7(bank)),
             kReceive, reqtemplate::DumpReply(n, 0x15), {}, expectedLength, 10000);
}

// Makes the instrument write one program. TransmitPrograms calls it after sending a single
// program, whereas whole banks go through StoreProgramBanks. The reply may take up to 20 seconds,
// twice what a bank store is given.
LinkStatus CRemoteMIDIImpl::WriteProgram(int32_t bank, int32_t number) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildWriteRequest(n, 0x00, Lo7(bank), Lo7(number)), kSendWait, reqtemplate::StatusDone(n),
             reqtemplate::StatusReply(n), 10, 20000);
}

LinkStatus CRemoteMIDIImpl::WriteCombination(int32_t bank, int32_t number) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildWriteRequest(n, 0x01, Lo7(bank), Lo7(number)), kSendWait, reqtemplate::StatusDone(n),
             reqtemplate::StatusReply(n), 10, 20000);
}

LinkStatus CRemoteMIDIImpl::StoreProgramBanks(int32_t bank) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  const auto store = [&](int32_t b) {
    return Ask(sysex::BuildStoreRequest(n, 0x00, Lo7(b)), kSendWait, reqtemplate::StatusDone(n),
               reqtemplate::StatusReply(n), 10, 10000);
  };
  // Above 10 the code sent is one less than the bank number: bank 11 goes out as 10 and bank 12 as
  // 11. A negative bank stores banks 0 to 9 and stops at the first failure.
  if (bank >= 0) return store(bank > 10 ? bank - 1 : bank);
  LinkStatus s = linkstatus::kDone;
  for (int32_t b = 0; b < 10 && !Failed(s); ++b) s = store(b);
  return s;
}

LinkStatus CRemoteMIDIImpl::StoreCombinationBanks(int32_t bank) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  const auto store = [&](int32_t b) {
    return Ask(sysex::BuildStoreRequest(n, 0x01, Lo7(b)), kSendWait, reqtemplate::StatusDone(n),
               reqtemplate::StatusReply(n), 10, 10000);
  };
  if (bank >= 0) return store(bank);
  LinkStatus s = linkstatus::kDone;
  for (int32_t b = 0; b < 7 && !Failed(s); ++b) s = store(b);
  return s;
}

LinkStatus CRemoteMIDIImpl::StoreMultis() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildStoreRequest(n, 0x02, 0), kSendWait, reqtemplate::StatusDone(n), reqtemplate::StatusReply(n),
             10, kDefault);
}

LinkStatus CRemoteMIDIImpl::StoreDrumKits() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildStoreRequest(n, 0x04, 0), kSendWait, reqtemplate::StatusDone(n), reqtemplate::StatusReply(n),
             10, 10000);
}

LinkStatus CRemoteMIDIImpl::StoreArpPatterns() {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  return Ask(sysex::BuildStoreRequest(n, 0x17, 0), kSendWait, reqtemplate::StatusDone(n), reqtemplate::StatusReply(n),
             10, 10000);
}

LinkStatus CRemoteMIDIImpl::StoreFavorites(bool all) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  // Stores the whole set with 0x1B or a single favorite's kind with 0x19, the same pair of codes
  // that the favorites are requested and transmitted with. No index is sent.
  return Ask(sysex::BuildStoreRequest(n, all ? 0x1B : 0x19, 0), kSendWait, reqtemplate::StatusDone(n),
             reqtemplate::StatusReply(n), 10, 10000);
}

// ---- transmissions ----

LinkStatus CRemoteMIDIImpl::TransmitCurrentProgram(const uint8_t* data, uint32_t length) {
  REQUIRE_HEARD();
  return TransmitDump(sysex::BuildCurrentBufferHeader(Channel(), sysex::kCurrentProgram), data, length,
                      ProgressFlags(kTransmit), 8, kDefault);
}

LinkStatus CRemoteMIDIImpl::TransmitPrograms(int32_t bank, int32_t number, const uint8_t* data, uint32_t length,
                                             bool write) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  if (!data || number > 127) return linkstatus::kError;
  if (bank < 0) {
    // All ten banks must be in the buffer, 2739200 bytes, before the first one goes out, because
    // the loop reads at fixed offsets without looking at the length again.
    if (length < 10 * kProgramBankBytes) return linkstatus::kError;
    LinkStatus s = linkstatus::kDone;
    for (int32_t b = 0; b < 10; ++b) {
      s = TransmitDump(sysex::BuildDumpHeader(n, 0x0F, static_cast<uint8_t>(b), 0, 0), data + b * kProgramBankBytes,
                       kProgramBankBytes, kTransmit, 10, 20000);
      // Each bank is stored right after its own dump, 100 ms later, before the next one follows. A
      // failure in either step ends the run, and the banks before it stay as sent.
      if (!Failed(s) && write) {
        linkpause::Sleep(kWritePauseMs);
        s = StoreProgramBanks(b);
      }
      if (Failed(s)) return s;
    }
    return s;
  }
  // Bank 10 names no bank, and 11 and above are presets: nothing goes out.
  if (bank > 9) return linkstatus::kError;
  LinkStatus s;
  if (number < 0) {
    s = TransmitDump(sysex::BuildDumpHeader(n, 0x0F, static_cast<uint8_t>(bank), 0, 0), data, length, kTransmit, 10,
                     20000);
    if (!Failed(s) && write) {
      linkpause::Sleep(kWritePauseMs);
      s = StoreProgramBanks(bank);
    }
    return s;
  }
  // A single program is sent as exactly 2140 bytes: a shorter buffer would be read past its end,
  // and anything beyond that is ignored. The whole-bank form above passes on the caller's length
  // instead.
  if (length < kProgramBytes) return linkstatus::kError;
  s = TransmitDump(sysex::BuildDumpHeader(n, 0x00, static_cast<uint8_t>(bank), 0, static_cast<uint8_t>(number)), data,
                   kProgramBytes, ProgressFlags(kTransmit), 10, kDefault);
  if (!Failed(s) && write) {
    linkpause::Sleep(kWritePauseMs);
    s = WriteProgram(bank, number);
  }
  return s;
}

LinkStatus CRemoteMIDIImpl::TransmitCurrentCombination(const uint8_t* data, uint32_t length) {
  REQUIRE_HEARD();
  return TransmitDump(sysex::BuildCurrentBufferHeader(Channel(), sysex::kCurrentCombination), data, length,
                      ProgressFlags(kTransmit), 10, kDefault);
}

LinkStatus CRemoteMIDIImpl::TransmitCombinations(int32_t bank, int32_t number, const uint8_t* data,
                                                 uint32_t length, bool write) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  if (!data || number > 127) return linkstatus::kError;
  if (bank < 0) {
    if (length < 7 * kCombinationBankBytes) return linkstatus::kError;
    LinkStatus s = linkstatus::kDone;
    for (int32_t b = 0; b < 7; ++b) {
      s = TransmitDump(sysex::BuildDumpHeader(n, 0x11, static_cast<uint8_t>(b), 0, 0),
                       data + b * kCombinationBankBytes, kCombinationBankBytes, kTransmit, 10, 20000);
      if (!Failed(s) && write) {
        linkpause::Sleep(kWritePauseMs);
        s = StoreCombinationBanks(b);
      }
      if (Failed(s)) return s;
    }
    return s;
  }
  // Banks 0 to 6 keep their number and later ones start at 0x40: bank 7 becomes 64 and bank 70
  // becomes 127. Bank 71 would need 128, which is no 7-bit data byte, so it is refused.
  const int32_t code = bank < 7 ? bank : bank + 57;
  if (code > 0x7F) return linkstatus::kError;
  LinkStatus s;
  if (number < 0) {
    s = TransmitDump(sysex::BuildDumpHeader(n, 0x11, static_cast<uint8_t>(code), 0, 0), data, length, kTransmit, 10,
                     20000);
    if (!Failed(s) && write) {
      linkpause::Sleep(kWritePauseMs);
      s = StoreCombinationBanks(bank);
    }
    return s;
  }
  s = TransmitDump(sysex::BuildDumpHeader(n, 0x01, static_cast<uint8_t>(code), 0, static_cast<uint8_t>(number)), data,
                   length, ProgressFlags(kTransmit), 10, kDefault);
  if (!Failed(s) && write) {
    linkpause::Sleep(kWritePauseMs);
    s = WriteCombination(bank, number);
  }
  return s;
}

LinkStatus CRemoteMIDIImpl::TransmitCurrentMulti(const uint8_t* data, uint32_t length) {
  REQUIRE_HEARD();
  return TransmitDump(sysex::BuildCurrentBufferHeader(Channel(), sysex::kCurrentMulti), data, length, kSendWait, 10,
                      kDefault);
}

LinkStatus CRemoteMIDIImpl::TransmitMulti(int32_t index, const uint8_t* data, uint32_t length) {
  REQUIRE_HEARD();
  if (!data || index > 127) return linkstatus::kError;
  const uint8_t n = Channel();
  if (index >= 0)
    return TransmitDump(sysex::BuildDumpHeader(n, 0x02, 0, Bit7(index), Lo7(index)), data, length, kTransmit, 10,
                        kDefault);
  // The 128 multis lie end to end here, 1980 bytes apart and 253440 in all, without the four extra
  // bytes of the records that TransmitMultiAndSong takes.
  if (length < kMultiCount * kMultiBytes) return linkstatus::kError;
  LinkStatus s = linkstatus::kDone;
  for (int32_t i = 0; i < static_cast<int32_t>(kMultiCount); ++i) {
    s = TransmitDump(sysex::BuildDumpHeader(n, 0x02, 0, Bit7(i), Lo7(i)), data + i * kMultiBytes, kMultiBytes,
                     kTransmit, 10, kDefault);
    // The pause comes before the failure test, so the instrument gets its 50 ms after every multi,
    // the last and a failed one included.
    linkpause::Sleep(kMultiPauseMs);
    if (Failed(s)) return s;
  }
  return s;
}

LinkStatus CRemoteMIDIImpl::TransmitSong(int32_t index, const uint8_t* data, uint32_t length) {
  REQUIRE_HEARD();
  if (index < 0) return 1;
  if (index > 127 || (length > 0 && !data)) return linkstatus::kError;
  return TransmitDump(sysex::BuildDumpHeader(Channel(), 0x08, 0, Bit7(index), Lo7(index)), data, length, kTransmit,
                      10, kDefault);
}

LinkStatus CRemoteMIDIImpl::TransmitDumpKind9(int32_t index, const uint8_t* data, uint32_t length) {
  REQUIRE_HEARD();
  if (index < 0) return 1;
  if (index > 127 || (length > 0 && !data)) return linkstatus::kError;
  return TransmitDump(sysex::BuildDumpHeader(Channel(), 0x09, 0, Bit7(index), Lo7(index)), data, length, kTransmit,
                      10, kDefault);
}

LinkStatus CRemoteMIDIImpl::DeleteSong(int32_t index, const uint8_t* songData) {
  REQUIRE_HEARD();
  // A song dump with a single data byte is what deletes the song. The instrument then answers with
  // the "deleted" status, which counts as success here. Null songData is refused by TransmitSong,
  // since the length is not 0.
  const LinkStatus s = TransmitSong(index, songData, 1);
  linkpause::Sleep(kSongPauseMs);
  return s == kDeleted ? linkstatus::kDone : s;
}

// Sends a song, then its multi, then its kind 9 dump, with 100 ms between them, for a new song,
// one slot or all 128. The song buffer is changed in place and, in the full run, sent again for
// every filled slot with that slot's track and tempo. With newSong the records are changed too, so
// both must be writable. A null kind9 goes with length 0.
LinkStatus CRemoteMIDIImpl::TransmitMultiAndSong(int32_t index, uint8_t* records, uint32_t multiLength,
                                                 uint8_t* song, uint32_t songLength, const uint8_t* kind9,
                                                 uint32_t kind9Length, bool newSong) {
  REQUIRE_HEARD();
  // Six bytes are the least a song can have, because bytes 4 and 5 are written below.
  if (!records || !song || songLength < 6) return linkstatus::kError;
  // Song bytes 1 (track) and 4-5 (tempo) come from the multi record.
  const auto prepare = [&](uint8_t* record) -> uint32_t {
    // The result is the song length to send: 1 for an empty record, which deletes the song, or the
    // caller's full length. For an empty record the song buffer is left as it was.
    if (record[kMultiBytes] != 0) return 1;  // empty: the song is deleted
    song[4] = record[1236];
    song[5] = record[1237];
    song[1] = record[kMultiBytes + 1] & 0x0F;
    return songLength;
  };
  const auto pause = [] { linkpause::Sleep(kSongPauseMs); };
  if (newSong) {
    if (index < 0) return linkstatus::kDone;
    if (multiLength < kMultiBytes || index > 127) return linkstatus::kError;
    // The tempo is stored low byte first, in both the record and the song so that they agree:
    // 12000 is 0x2EE0, giving 0xE0 and 0x2E.
    records[1236] = song[4] = kNewSongTempo & 0xFF;
    records[1237] = song[5] = kNewSongTempo >> 8;
    song[1] = 0;
    LinkStatus s = TransmitSong(index, song, songLength);
    if (!Failed(s)) {
      pause();
      s = TransmitMulti(index, records, kMultiBytes);
    }
    if (!Failed(s)) {
      pause();
      s = TransmitDumpKind9(index, kind9, kind9Length);
    }
    return s;
  }
  if (index >= 0) {
    // Two bytes more than the new-song case asks for, because prepare reads the empty flag at 1980
    // and the track at 1981.
    if (multiLength < kMultiBytes + 2 || index > 127) return linkstatus::kError;
    const uint32_t length = prepare(records);
    LinkStatus s = TransmitSong(index, song, length);
    // An empty record deletes the song: "deleted" and "empty" both leave none there, and the
    // record's settings are not sent (they would make the song exist again).
    if (length == 1) return s == kDeleted || s == kEmptyMulti ? linkstatus::kDone : s;
    if (s == kEmptyMulti || Failed(s)) return s;
    pause();
    s = TransmitMulti(index, records, kMultiBytes);
    if (Failed(s)) return s;
    pause();
    return TransmitDumpKind9(index, kind9, kind9Length);
  }
  if (multiLength < kMultiCount * kMultiRecordBytes) return linkstatus::kError;
  LinkStatus s = linkstatus::kDone;
  for (int32_t i = 0; i < static_cast<int32_t>(kMultiCount); ++i) {
    uint8_t* record = records + i * kMultiRecordBytes;
    // This songLength hides the parameter of the same name. The lambda still returns the caller's
    // length, so the 1 of an empty slot does not carry over to the next filled one.
    const uint32_t songLength = prepare(record);
    s = TransmitSong(i, song, songLength);
    // An empty record deletes the song: "deleted" (an existing song) and "empty" (none) both end
    // it well, as DeleteSong takes them.
    if (songLength == 1 && s == kDeleted) s = kEmptyMulti;
    if (s != kEmptyMulti) {
      if (Failed(s)) return s;
      pause();
      s = TransmitMulti(i, record, kMultiBytes);
      if (Failed(s)) return s;
      pause();
      s = TransmitDumpKind9(i, kind9, kind9Length);
      if (Failed(s)) return s;
    }
    pause();
  }
  // An empty last slot leaves its status in s, and that is no failure of the run.
  return s == kEmptyMulti ? linkstatus::kDone : s;
}

LinkStatus CRemoteMIDIImpl::TransmitGlobal(const uint8_t* data, uint32_t length) {
  REQUIRE_HEARD();
  // The instrument listens on the MIDI channel of the global data it holds: it hears this dump on
  // the channel it is on, answers on that or on the new one, and from then on hears only the new
  // one, so the link moves there once the instrument has taken the data.
  const uint8_t heard = Channel();
  const bool named = data && length > static_cast<uint32_t>(image::kGlobalMidiChannelByte);
  // The low four bits of the data's channel byte give the new channel, so 0x05 means channel value
  // 5. Data too short to hold that byte leaves the channel as it is.
  const uint8_t taken = named ? static_cast<uint8_t>(data[image::kGlobalMidiChannelByte] & 0x0F) : heard;
  // Set before the dump goes out, since the answer may already come on the new channel, and put
  // back to -1 once the request has ended, whether it went well or not.
  takingChannel_.store(taken, std::memory_order_release);
  const LinkStatus s =
      TransmitDump(sysex::BuildDumpHeader(heard, 0x03, 0, 0, 0), data, length, kTransfer, 10, kDefault, taken);
  takingChannel_.store(-1, std::memory_order_release);
  if (!Failed(s)) {
    channel_.store(taken, std::memory_order_release);
  } else if (taken != heard && Unanswered(s)) {
    // No answer: the instrument may have taken the data and moved, or not. Where it listens is
    // asked now, and before anything else goes out while neither channel answers.
    doubt_.Raise(heard, taken);
    lostAtMs_.store(kNeverLost, std::memory_order_release);
    // The doubt is raised and the lost time reset before this call, which has to start from them.
    // Its result is dropped: the caller gets the status of the dump.
    FindChannel();
  }
  return s;
}

LinkStatus CRemoteMIDIImpl::TransmitDrumKits(int32_t part, int32_t kit, const uint8_t* data, uint32_t length,
                                             bool write) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  if (!data) return linkstatus::kError;
  LinkStatus s;
  if (kit >= 0) {
    // A kit outside the instrument's 58 would land on kit 0: refused.
    if (kit > 57) return linkstatus::kError;
    uint8_t code = part == 1 ? 0x40 : 0x00;
    uint8_t number = static_cast<uint8_t>(kit);
    // With code 0x40, kits from 42 on are numbered from 0: kit 42 goes out as 0 and kit 57 as 15.
    // Without part 1 the kit keeps its own number.
    if (code == 0x40 && kit >= 42) number = static_cast<uint8_t>((kit - 42) & 0x0F);
    s = TransmitDump(sysex::BuildDumpHeader(n, 0x04, code, 0, number), data, length, ProgressFlags(kTransmit), 10,
                     kDefault);
  } else if (part >= 0) {
    // Part 0 or 1 sends one dump of the caller's length. A higher part answers 1, and returning
    // here also keeps the store request below from going out.
    if (part > 1) return 1;
    s = TransmitDump(sysex::BuildDumpHeader(n, 0x12, part == 1 ? 0x40 : 0x00, 0, 0), data, length, kTransmit, 10,
                     kDefault);
  } else {
    // A negative part and kit send all 58 kits as one dump of exactly 506224 bytes, so a longer
    // buffer is cut to that size and a shorter one refused.
    if (length < kAllDrumKitBytes) return linkstatus::kError;
    s = TransmitDump(sysex::BuildDumpHeader(n, 0x12, 0, 0, 0), data, kAllDrumKitBytes, kTransmit, 10, 10000);
  }
  if (!Failed(s) && write) {
    linkpause::Sleep(kWritePauseMs);
    s = StoreDrumKits();
  }
  return s;
}

LinkStatus CRemoteMIDIImpl::TransmitArpPatterns(int32_t index, const uint8_t* data, uint32_t length, bool write) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  // The last index is 1279, so there are 1280 patterns. A larger one would still fit the two 7-bit
  // bytes and has to be stopped here.
  if (!data || index > 1279) return linkstatus::kError;
  LinkStatus s = index >= 0 ? TransmitDump(sysex::BuildDumpHeader(n, 0x16, 0, Hi7(index), Lo7(index)), data, length,
                                           kSendWait, 8, 3000)
                            : TransmitDump(sysex::BuildDumpHeader(n, 0x17, 0, 0, 0), data, length, kTransmit, 8, 20000);
  // The store request goes out as soon as the dump is answered and covers the patterns as a whole,
  // even when a single one was sent.
  if (!Failed(s) && write) s = StoreArpPatterns();
  return s;
}

LinkStatus CRemoteMIDIImpl::TransmitFavorites(int32_t index, const uint8_t* data, uint32_t length, bool write) {
  REQUIRE_HEARD();
  const uint8_t n = Channel();
  if (!data || index > 127) return linkstatus::kError;
  LinkStatus s = index >= 0 ? TransmitDump(sysex::BuildDumpHeader(n, 0x19, 0, 0, Lo7(index)), data, length,
                                           kSendWait, 10, kDefault)
                            : TransmitDump(sysex::BuildDumpHeader(n, 0x1B, 0, 0, 0), data, length, kTransmit, 10,
                                           kDefault);
  // A negative index means that the whole set was sent, so the store request must name the whole
  // set too; a single favorite is stored with the single code.
  if (!Failed(s) && write) s = StoreFavorites(index < 0);
  return s;
}

}  // namespace Q52730
