/*
 * Builds and decodes the instrument's System Exclusive messages as byte strings, keeping no state
 * between calls. Builders start from Header, add seven-bit fields and close with F7; the two
 * dump-header builders leave the end open so that packed data can follow. Decode goes the other
 * way: it drops a trailing F7, refuses bytes with bit 7 set, tries two universal messages, then
 * checks header, function code and minimum length before a switch reads fixed offsets. A new
 * function code has to go into the enum, KnownFunction, MinBody and that switch together.
 */
#include "link/SysExMessages.h"

#include "link/SysExPacking.h"

namespace sysex {
namespace {

// In MIDI, bit 7 marks a status byte, so a data byte that kept it would break the message. Excess
// bits are dropped silently: 85h becomes 05h.
uint8_t D7(int v) { return static_cast<uint8_t>(v & 0x7F); }

void Append(Bytes& m, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) m.push_back(b);
}

Bytes Simple(uint8_t channel, Fn fn, std::initializer_list<uint8_t> params) {
  Bytes m = Header(channel, fn);
  for (uint8_t b : params) m.push_back(b & 0x7F);
  m.push_back(kEnd);
  return m;
}

// A total is the 12-byte header, the packed data and F7: 2,140 bytes need 306 top-bits bytes, so
// 12 + 2140 + 306 + 1 = 2459. Kind 12h accepts three sizes, the last being the sum of the other
// two, but its total fits only the first. Size slots not listed are zero.
constexpr DumpKindInfo kDumpKinds[] = {
    {0x00, "one program", {2140}, 2459},
    {0x01, "one combination", {1980}, 2276},
    {0x02, "one multi record", {1980}, 2276},
    {0x03, "global data", {4988}, 5714},
    {0x04, "one drum kit", {8728}, 9988},
    {0x08, "the song data of one multi", {}, 6677},
    {0x09, "a second per-multi record", {}, 30},
    {0x0F, "one program bank", {273920}, 313065},
    {0x11, "one combination bank", {253440}, 289659},
    {0x12, "drum kits of bank 00, of bank 40h, or all", {366576, 139648, 506224}, 418957},
    {0x13, "announces the size of the next kind-14h dump", {}, 0},
    {0x14, "expansion-bank list", {}, 0},
    {0x15, "sample names of one expansion bank", {}, 0},
    {0x16, "one arpeggio pattern", {552}, 644},
    {0x17, "all arpeggio patterns", {706560}, 807511},
    {0x19, "one favorite", {16}, 32},
    {0x1A, "sixteen favorites", {256}, 306},
    {0x1B, "all favorites", {2048}, 2354},
    {0x1C, "system real-time control settings", {9}, 24},
};

// Minimum body lengths (without F7) of the messages the decoder accepts.
size_t MinBody(Fn fn) {
  // Each minimum covers at least the fixed offsets Decode reads for that function. A parameter
  // change needs 7 header bytes, 1 section, 4 parameter and 5 value bytes, 17 in all. Dumps may
  // end right after their raw header.
  switch (fn) {
    case Fn::kModeRequest: return 7;
    case Fn::kStatusReply: return 8;
    case Fn::kParameterChange:
    case Fn::kGlobalArrayParameter:
    case Fn::kDrumKitParameter: return 17;
    case Fn::kModeData: return 12;
    case Fn::kModeChange: return 8;
    case Fn::kArpPatternParameter: return 19;
    case Fn::kState: return 9;
    case Fn::kDumpRequest: return 11;
    case Fn::kDump: return 12;
    case Fn::kCurrentBufferRequest: return 8;
    case Fn::kCurrentBufferDump: return 9;
    case Fn::kStoreRequest: return 9;
    case Fn::kWriteRequest: return 11;
    case Fn::kNotification: return 11;
    case Fn::kFunction79: return 8;
  }
  // A code accepted by KnownFunction but absent above would get a minimum of 0, and Decode would
  // then read its fields without a length check.
  return 0;
}

bool KnownFunction(uint8_t b) {
  switch (static_cast<Fn>(b)) {
    case Fn::kModeRequest: case Fn::kStatusReply: case Fn::kParameterChange: case Fn::kModeData:
    case Fn::kModeChange: case Fn::kGlobalArrayParameter: case Fn::kDrumKitParameter:
    case Fn::kArpPatternParameter: case Fn::kState: case Fn::kDumpRequest: case Fn::kDump:
    case Fn::kCurrentBufferRequest: case Fn::kCurrentBufferDump: case Fn::kStoreRequest:
    case Fn::kWriteRequest: case Fn::kNotification: case Fn::kFunction79:
      return true;
  }
  return false;
}

// Bits 15 and 7 travel in bytes of their own, each ahead of the seven bits below it: 01 1A 01 05
// gives 8000h + 1A00h + 80h + 05h = 9A85h. ParameterMessage writes this layout.
uint16_t DecodeParameter16(const uint8_t* b) {
  return static_cast<uint16_t>((b[0] & 1) << 15 | (b[1] & 0x7F) << 8 | (b[2] & 1) << 7 | (b[3] & 0x7F));
}

}  // namespace

Bytes Header(uint8_t channel, Fn fn) {
  Bytes m;
  m.reserve(24);
  Append(m, {kStart, kManufacturer, static_cast<uint8_t>(0x30 | (channel & 0x0F)), kModel[0], kModel[1], kModel[2],
             static_cast<uint8_t>(fn)});
  return m;
}

bool IsOwnMessage(View msg, uint8_t channel) {
  // Six bytes are compared but seven demanded, so the function byte can be read after a true
  // result.
  return msg.size() >= kHeaderLength && msg[0] == kStart && msg[1] == kManufacturer &&
         msg[2] == (0x30 | (channel & 0x0F)) && msg[3] == kModel[0] && msg[4] == kModel[1] && msg[5] == kModel[2];
}

View Body(View msg) {
  if (!msg.empty() && msg.back() == kEnd) return msg.first(msg.size() - 1);
  return msg;
}

bool MatchesTemplate(View msg, View pattern) {
  // Bytes beyond the pattern are ignored. An empty pattern matches any message here, whereas
  // CSysExRequest::Matches refuses it.
  if (msg.size() < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != 0xFF && pattern[i] != msg[i]) return false;
  }
  return true;
}

LinkStatus StatusByteToLinkStatus(uint8_t status) {
  switch (status) {
    case 0x00: return linkstatus::kDone;
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x40:
      // The status byte stays readable below the base's two top bits, by which
      // CSysExRequest::MatchReply recognises an instrument status: 02h becomes C0000002h.
      return linkstatus::kDeviceStatusBase | status;
    default: return linkstatus::kDeviceStatusUnknown;
  }
}

// Four full bytes take 28 bits, leaving four for the first. 1000 becomes 00 00 00 07 68 (7 * 128 +
// 104), and FFFFFFFFh becomes 0F 7F 7F 7F 7F.
void EncodeValue32(uint32_t v, uint8_t* o) {
  o[0] = static_cast<uint8_t>((v >> 28) & 0x0F);
  o[1] = static_cast<uint8_t>((v >> 21) & 0x7F);
  o[2] = static_cast<uint8_t>((v >> 14) & 0x7F);
  o[3] = static_cast<uint8_t>((v >> 7) & 0x7F);
  o[4] = static_cast<uint8_t>(v & 0x7F);
}

uint32_t DecodeValue32(const uint8_t* b) {
  // The widening comes before the shift because 8 or more shifted left by 28 would run into the
  // sign bit of an int.
  return static_cast<uint32_t>(b[0] & 0x0F) << 28 | static_cast<uint32_t>(b[1] & 0x7F) << 21 |
         static_cast<uint32_t>(b[2] & 0x7F) << 14 | static_cast<uint32_t>(b[3] & 0x7F) << 7 | (b[4] & 0x7F);
}

Bytes BuildModeRequest(uint8_t channel) { return Simple(channel, Fn::kModeRequest, {}); }
Bytes BuildModeChange(uint8_t channel, uint8_t mode) { return Simple(channel, Fn::kModeChange, {mode}); }

namespace {
// Bytes 8-11 hold the parameter and 12-16 the value, the offsets Decode reads back. 41h and 4Fh
// differ only in the function code.
Bytes ParameterMessage(uint8_t channel, Fn fn, uint8_t section, uint16_t p, uint32_t value) {
  Bytes m = Header(channel, fn);
  Append(m, {D7(section), static_cast<uint8_t>((p >> 15) & 1), static_cast<uint8_t>((p >> 8) & 0x7F),
                     static_cast<uint8_t>((p >> 7) & 1), static_cast<uint8_t>(p & 0x7F)});
  uint8_t v[5];
  EncodeValue32(value, v);
  m.insert(m.end(), v, v + 5);
  m.push_back(kEnd);
  return m;
}
}  // namespace

Bytes BuildParameterChange(uint8_t channel, uint8_t section, uint16_t parameter, uint32_t value) {
  return ParameterMessage(channel, Fn::kParameterChange, section, parameter, value);
}

Bytes BuildGlobalArrayParameter(uint8_t channel, uint16_t parameter, uint32_t value, uint8_t section) {
  return ParameterMessage(channel, Fn::kGlobalArrayParameter, section, parameter, value);
}

Bytes BuildDrumKitParameter(uint8_t channel, uint8_t section, int kit, uint8_t parameter, uint32_t value) {
  auto k = EncodeDrumKit(kit);
  // The kit is encoded before anything is built, so a bad number gives an empty vector and not a
  // partial message.
  if (!k) return {};
  Bytes m = Header(channel, Fn::kDrumKitParameter);
  Append(m, {D7(section), (*k)[0], (*k)[1], 0x00, D7(parameter)});
  uint8_t v[5];
  EncodeValue32(value, v);
  m.insert(m.end(), v, v + 5);
  m.push_back(kEnd);
  return m;
}

Bytes BuildArpPatternParameter(uint8_t channel, uint8_t selector, int pattern, int step, int kind, uint32_t value) {
  if (pattern < 0 || pattern > 1279 || kind < 0 || kind > 0x3FFF || step < 0 || step > 0x7F) return {};
  Bytes m = Header(channel, Fn::kArpPatternParameter);
  // At most one of the two step bytes is filled; kinds outside 6-22 send both as 0, although the
  // step is still range-checked. Pattern 300, kind 6, step 5 gives 02 2C (2 * 128 + 44), then 00
  // 05, then 00 06.
  uint8_t stepKinds7to22 = (kind >= 7 && kind <= 22) ? D7(step) : 0;
  uint8_t stepKind6 = kind == 6 ? D7(step) : 0;
  Append(m, {D7(selector), D7(pattern >> 7), D7(pattern), stepKinds7to22, stepKind6, D7(kind >> 7), D7(kind)});
  uint8_t v[5];
  EncodeValue32(value, v);
  m.insert(m.end(), v, v + 5);
  m.push_back(kEnd);
  return m;
}

Bytes BuildStateQuery(uint8_t channel) { return Simple(channel, Fn::kState, {kStateQuery, 0x00}); }
Bytes BuildStateSet(uint8_t channel, uint8_t value) { return Simple(channel, Fn::kState, {kStateSet, value}); }

Bytes BuildDumpRequest(uint8_t channel, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3) {
  return Simple(channel, Fn::kDumpRequest, {kind, p1, p2, p3});
}

Bytes BuildDumpHeader(uint8_t channel, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3) {
  Bytes m = Header(channel, Fn::kDump);
  // F7 is left out so that the header can serve as a request's message, with
  // CSysExRequest::FillBlock packing the raw data behind it, or be completed by WithPackedData.
  Append(m, {D7(kind), D7(p1), D7(p2), D7(p3), kDumpMarker});
  return m;
}

namespace {
Bytes WithPackedData(Bytes header, View data) {
  // The vector grows once to its final size and the data is packed in place. The write pointer is
  // taken after the resize, which may move the storage. Empty data leaves just the header and F7.
  size_t at = header.size();
  header.resize(at + PackedLength(data.size()) + 1);
  Pack(data.data(), data.size(), header.data() + at);
  header.back() = kEnd;
  return header;
}
}  // namespace

Bytes BuildDump(uint8_t channel, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3, View data) {
  return WithPackedData(BuildDumpHeader(channel, kind, p1, p2, p3), data);
}

Bytes BuildCurrentBufferRequest(uint8_t channel, uint8_t buffer) {
  return Simple(channel, Fn::kCurrentBufferRequest, {buffer});
}

Bytes BuildCurrentBufferHeader(uint8_t channel, uint8_t buffer) {
  Bytes m = Header(channel, Fn::kCurrentBufferDump);
  Append(m, {D7(buffer), kDumpMarker});
  return m;
}

Bytes BuildCurrentBufferDump(uint8_t channel, uint8_t buffer, View data) {
  return WithPackedData(BuildCurrentBufferHeader(channel, buffer), data);
}

Bytes BuildStoreRequest(uint8_t channel, uint8_t kind, uint8_t bank) {
  return Simple(channel, Fn::kStoreRequest, {kind, bank});
}

Bytes BuildWriteRequest(uint8_t channel, uint8_t kind, uint8_t bank, uint8_t number) {
  return Simple(channel, Fn::kWriteRequest, {kind, bank, 0x00, number});
}

Bytes BuildFunction79(uint8_t channel, uint8_t value) { return Simple(channel, Fn::kFunction79, {value}); }

Bytes BuildStatusReply(uint8_t channel, uint8_t status) { return Simple(channel, Fn::kStatusReply, {status}); }

Bytes BuildModeData(uint8_t channel, uint8_t mode, const std::array<uint8_t, 3>& d, uint8_t flags) {
  return Simple(channel, Fn::kModeData, {mode, d[0], d[1], d[2], flags});
}

Bytes BuildStateReply(uint8_t channel, uint8_t state) {
  return Simple(channel, Fn::kState, {kStateReply, state});
}

Bytes BuildNotification(uint8_t channel, uint8_t code, uint8_t value) {
  // Decode reads only code and value, but without the two zero bytes the body would be 9 bytes
  // long and fail its minimum of 11.
  return Simple(channel, Fn::kNotification, {code, value, 0x00, 0x00});
}

Bytes BuildExBankCount(uint8_t channel, uint8_t count) {
  Bytes m = BuildDumpHeader(channel, 0x13, 0, 0, 0);
  // The count takes byte 12, where packed data would start, so Decode returns it as the single
  // byte of Dump::packed.
  m.push_back(D7(count));
  m.push_back(kEnd);
  return m;
}

std::optional<std::array<uint8_t, 2>> EncodeDrumKit(int kit) {
  if (kit < 0 || kit > 57) return std::nullopt;
  if (kit < 42) return std::array<uint8_t, 2>{0x00, static_cast<uint8_t>(kit)};
  return std::array<uint8_t, 2>{static_cast<uint8_t>(0x40 + ((kit - 42) >> 4)), static_cast<uint8_t>((kit - 42) & 0x0F)};
}

std::optional<int> DecodeDrumKit(uint8_t b8, uint8_t b9) {
  // Both numberings are accepted for the upper kits: 40 05 and 00 2F each mean kit 47.
  if (b8 & 0x40) {
    if (b9 > 15) return std::nullopt;
    return 42 + b9;
  }
  if (b9 > 57) return std::nullopt;
  return b9;
}

std::optional<int> DecodeCombinationBank(uint8_t code) {
  int bank = (code & 0x40) ? (code & 0x7F) - 57 : code;
  if (bank < 0 || bank > 6) return std::nullopt;
  return bank;
}

int DecodeDrumKitBank(uint8_t code) { return code == 0x40 ? 1 : code; }

const DumpKindInfo* FindDumpKind(uint8_t kind) {
  // The result points into the static table, so it stays valid for the whole run and the caller
  // must not free it.
  for (const auto& k : kDumpKinds) {
    if (k.kind == kind) return &k;
  }
  return nullptr;
}

std::span<const DumpKindInfo> DumpKinds() { return kDumpKinds; }

uint32_t CurrentBufferDataSize(uint8_t buffer) {
  switch (buffer) {
    case kCurrentProgram: return 2140;
    case kCurrentCombination:
    case kCurrentMulti: return 1980;
    default: return 0;
  }
}

uint32_t AnnouncedExBankListPacked(int count) {
  if (count <= 0) return 0;
  // A count of 3 gives 80 * 3 + 80 = 320 bytes, which pack into 320 + 46 = 366. Negative counts
  // have already returned, so the cast cannot turn one into a huge size.
  uint32_t data = 80u * static_cast<uint32_t>(count) + 80u;
  return static_cast<uint32_t>(PackedLength(data));
}

const char* ParseErrorText(ParseError e) {
  switch (e) {
    case ParseError::kNone: return "no error";
    case ParseError::kTooShort: return "message too short";
    case ParseError::kNotOurs: return "not a message of this instrument and channel";
    case ParseError::kNotSevenBit: return "data byte with bit 7 set";
    case ParseError::kOutOfRange: return "field out of range";
    case ParseError::kUnknownFunction: return "unknown function code";
  }
  return "unknown error";
}

ParseError ErrorOf(const Message& m) {
  if (const auto* u = std::get_if<Undecoded>(&m)) return u->error;
  return ParseError::kNone;
}

Message Decode(View msg, uint8_t channel) {
  View b = Body(msg);
  // Five bytes let the universal checks below read offsets 1 to 4. A shorter body is too short if
  // it is empty or opens with F0, otherwise not ours; a lone F7 counts as empty.
  if (b.size() < 5 || b[0] != kStart) return Undecoded{b.empty() || b[0] == kStart ? ParseError::kTooShort : ParseError::kNotOurs};
  // This covers packed data too, so the fields below need no masking, and a stray F0 or F7 inside
  // the body is refused.
  for (size_t i = 1; i < b.size(); ++i) {
    if (b[i] & 0x80) return Undecoded{ParseError::kNotSevenBit};
  }
  // IsOwnMessage masks the channel itself, but the master-volume check compares it directly with
  // the device byte.
  channel &= 0x0F;

  // Universal messages.
  if (b[1] == 0x7E && b.size() >= 5 && b[3] == 0x06 && b[4] == 0x02) {
    if (b.size() < 14) return Undecoded{ParseError::kTooShort};
    if (b[5] != kManufacturer || b[6] != 0x49 || b[7] != 0x01) return Undecoded{ParseError::kNotOurs};
    IdentityReply r;
    r.device = b[2];
    if (r.device <= 15) r.channel = r.device;
    for (size_t i = 0; i < 9; ++i) r.identity[i] = b[5 + i];
    r.version = static_cast<uint32_t>(b[10]) << 16 | static_cast<uint32_t>(b[11]) << 8 | b[12];
    return r;
  }
  if (b[1] == 0x7F && b[3] == 0x04) {
    // Channel and sub-code come before the length, so a short message for another channel is
    // reported as not ours.
    if (b[2] != channel || b[4] != 0x01) return Undecoded{ParseError::kNotOurs};
    if (b.size() < 7) return Undecoded{ParseError::kTooShort};
    return MasterVolume{static_cast<uint16_t>(b[5] << 7 | b[6])};
  }

  if (b.size() < kHeaderLength) return Undecoded{ParseError::kTooShort};
  if (!IsOwnMessage(b, channel)) return Undecoded{ParseError::kNotOurs};
  if (!KnownFunction(b[6])) return Undecoded{ParseError::kUnknownFunction};
  Fn fn = static_cast<Fn>(b[6]);
  // From here on the fixed offsets are within the body, and so are the subspan starts, which must
  // not lie past its end.
  if (b.size() < MinBody(fn)) return Undecoded{ParseError::kTooShort};

  switch (fn) {
    case Fn::kStatusReply:
      return StatusReply{b[7], StatusByteToLinkStatus(b[7])};
    case Fn::kModeData:
      return ModeData{b[7], {b[8], b[9], b[10]}, b[11]};
    case Fn::kParameterChange:
    case Fn::kGlobalArrayParameter:
      return ParameterChange{fn, b[7], DecodeParameter16(&b[8]), DecodeValue32(&b[12])};
    case Fn::kDrumKitParameter: {
      auto kit = DecodeDrumKit(b[8], b[9]);
      if (!kit) return Undecoded{ParseError::kOutOfRange};
      return DrumKitParameter{b[7], *kit, b[11], DecodeValue32(&b[12])};
    }
    case Fn::kArpPatternParameter: {
      ArpPatternParameter p;
      p.selector = b[7];
      p.pattern = b[8] << 7 | b[9];
      // Two seven-bit bytes can express up to 16383, far beyond the last pattern.
      if (p.pattern > 1279) return Undecoded{ParseError::kOutOfRange};
      p.kind = b[13];
      // Mirrors BuildArpPatternParameter: which byte holds the step depends on the kind, and for
      // kinds outside 6-22 both are ignored.
      p.step = p.kind == 6 ? b[11] : (p.kind >= 7 && p.kind <= 22 ? b[10] : 0);
      p.value = DecodeValue32(&b[14]);
      return p;
    }
    case Fn::kModeChange:
      return ModeChange{b[7]};
    case Fn::kState:
      return StateMessage{b[7], b[8]};
    case Fn::kDump: {
      // The packed view borrows from msg, so that buffer must outlive the Dump. Empty data is
      // refused only for kind 13h, which would lack its count.
      Dump d{b[7], b[8], b[9], b[10], b[11], b.subspan(kDumpHeaderLength)};
      if (d.kind == 0x13 && d.packed.empty()) return Undecoded{ParseError::kTooShort};
      return d;
    }
    case Fn::kCurrentBufferDump:
      return CurrentBufferDump{b[7], b.subspan(kCurrentBufferHeaderLength)};
    case Fn::kNotification:
      return Notification{b[7], b[8]};
    case Fn::kModeRequest:
    case Fn::kDumpRequest:
    case Fn::kCurrentBufferRequest:
    case Fn::kStoreRequest:
    case Fn::kWriteRequest:
    case Fn::kFunction79:
      return Request{fn, b.subspan(kHeaderLength)};
  }
  return Undecoded{ParseError::kUnknownFunction};
}

}  // namespace sysex
