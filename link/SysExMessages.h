#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "link/LinkStatus.h"

// The instrument's System Exclusive protocol: F0 42 3n 00 01 49 <function> ... F7, n being the
// link's global channel. Builders return whole messages (with F7); an argument out of range
// gives an empty message. Parsers take a message with or without its trailing F7.
namespace sysex {

using Bytes = std::vector<uint8_t>;
using View = std::span<const uint8_t>;

constexpr uint8_t kStart = 0xF0;
constexpr uint8_t kEnd = 0xF7;
constexpr uint8_t kManufacturer = 0x42;
constexpr uint8_t kModel[3] = {0x00, 0x01, 0x49};
constexpr uint8_t kDumpMarker = 0x25;  // p4 of every dump the editor sends
constexpr size_t kHeaderLength = 7;    // up to and with the function byte
constexpr size_t kDumpHeaderLength = 12;
constexpr size_t kCurrentBufferHeaderLength = 9;

enum class Fn : uint8_t {
  kModeRequest = 0x12,
  kStatusReply = 0x24,
  kParameterChange = 0x41,
  kModeData = 0x42,
  kModeChange = 0x4E,
  kGlobalArrayParameter = 0x4F,
  kDrumKitParameter = 0x53,
  kArpPatternParameter = 0x54,
  kState = 0x55,
  kDumpRequest = 0x72,
  kDump = 0x73,
  kCurrentBufferRequest = 0x74,
  kCurrentBufferDump = 0x75,
  kStoreRequest = 0x76,
  kWriteRequest = 0x77,
  kNotification = 0x78,
  kFunction79 = 0x79,
};

// Current-buffer numbers of 74h/75h.
enum CurrentBuffer : uint8_t { kCurrentProgram = 0, kCurrentCombination = 1, kCurrentMulti = 2 };

// State sub-codes of 55h.
enum StateSub : uint8_t { kStateQuery = 0, kStateReply = 1, kStateSet = 2 };

// ---- header ----

// F0 42 3n 00 01 49 <fn>; the channel is masked to 0-15.
Bytes Header(uint8_t channel, Fn fn);
// Bytes 0-5 are the header for this channel and the message has at least 7 bytes.
bool IsOwnMessage(View msg, uint8_t channel);
// The message without a trailing F7.
View Body(View msg);
// A byte string where FFh matches any byte; true when msg begins with the template.
bool MatchesTemplate(View msg, View pattern);

// ---- status ----

// 00 -> done; 01-05 and 40h -> 0xC00000xx; any other byte -> 0xC00000FF.
LinkStatus StatusByteToLinkStatus(uint8_t status);

// ---- builders: editor to instrument ----

Bytes BuildModeRequest(uint8_t channel);
Bytes BuildModeChange(uint8_t channel, uint8_t mode);
// 41h; the section code keeps bits 0-6.
Bytes BuildParameterChange(uint8_t channel, uint8_t section, uint16_t parameter, uint32_t value);
// 4Fh; the editor sends section 00.
Bytes BuildGlobalArrayParameter(uint8_t channel, uint16_t parameter, uint32_t value, uint8_t section = 0);
// 53h; kit 0-57.
Bytes BuildDrumKitParameter(uint8_t channel, uint8_t section, int kit, uint8_t parameter, uint32_t value);
// 54h; pattern 0-1279, parameter kind 0-16383; the step goes to byte 10 for kinds 7-22, to byte
// 11 for kind 6.
Bytes BuildArpPatternParameter(uint8_t channel, uint8_t selector, int pattern, int step, int kind, uint32_t value);
Bytes BuildStateQuery(uint8_t channel);
Bytes BuildStateSet(uint8_t channel, uint8_t value);
Bytes BuildDumpRequest(uint8_t channel, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3);
// The 12-byte raw header of a dump (p4 = 25h); the packed data and F7 follow it.
Bytes BuildDumpHeader(uint8_t channel, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3);
// A whole dump: header, packed data, F7.
Bytes BuildDump(uint8_t channel, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3, View data);
Bytes BuildCurrentBufferRequest(uint8_t channel, uint8_t buffer);
// The 9-byte raw header of a current-buffer dump (byte 8 = 25h).
Bytes BuildCurrentBufferHeader(uint8_t channel, uint8_t buffer);
Bytes BuildCurrentBufferDump(uint8_t channel, uint8_t buffer, View data);
// kind 00 with a program bank, 01 with a combination bank, 02, 04, 17h, 19h, 1Bh with bank 00.
Bytes BuildStoreRequest(uint8_t channel, uint8_t kind, uint8_t bank);
// kind 00 program or 01 combination.
Bytes BuildWriteRequest(uint8_t channel, uint8_t kind, uint8_t bank, uint8_t number);
Bytes BuildFunction79(uint8_t channel, uint8_t value);

// ---- builders: instrument to editor (for the simulated instrument and tests) ----

Bytes BuildStatusReply(uint8_t channel, uint8_t status);
Bytes BuildModeData(uint8_t channel, uint8_t mode, const std::array<uint8_t, 3>& details, uint8_t flags);
Bytes BuildStateReply(uint8_t channel, uint8_t state);
Bytes BuildNotification(uint8_t channel, uint8_t code, uint8_t value);
// Kind 13h: the count byte in place of packed data.
Bytes BuildExBankCount(uint8_t channel, uint8_t count);

// ---- encodings ----

// Kits 0-41 as 00, kit; kits 42-57 as 40h + ((kit - 42) >> 4), (kit - 42) & 0Fh.
std::optional<std::array<uint8_t, 2>> EncodeDrumKit(int kit);
// 42 + b9 (b9 at most 15) when bit 6 of b8 is set, else b9 (at most 57); empty when out of range.
std::optional<int> DecodeDrumKit(uint8_t b8, uint8_t b9);
// A received combination bank code: bit 6 set -> (code & 7Fh) - 57, else the code; only banks
// 0-6 are valid.
std::optional<int> DecodeCombinationBank(uint8_t code);
// A received drum-kit bank code: 40h -> bank 1, any other code itself.
int DecodeDrumKitBank(uint8_t code);
// The 32-bit value in five 7-bit bytes: bits 28-31, 21-27, 14-20, 7-13, 0-6.
void EncodeValue32(uint32_t value, uint8_t* out5);
uint32_t DecodeValue32(const uint8_t* in5);

// ---- dump kinds ----

struct DumpKindInfo {
  uint8_t kind;
  const char* content;
  // Accepted unpacked data sizes (0 entries: variable).
  std::array<uint32_t, 3> dataSizes;
  // The whole message length the link expects for the first data size (0: none given).
  uint32_t total;
};
const DumpKindInfo* FindDumpKind(uint8_t kind);
std::span<const DumpKindInfo> DumpKinds();
// 12 + PackedLength(n) + 1.
constexpr size_t DumpTotal(size_t dataBytes);
// 9 + PackedLength(n) + 1.
constexpr size_t CurrentBufferTotal(size_t dataBytes);
// Unpacked data size of a current buffer (00 2,140; 01 and 02 1,980), 0 for others.
uint32_t CurrentBufferDataSize(uint8_t buffer);
// The packed length of the kind-14h dump that a kind-13h count announces (0 for none).
uint32_t AnnouncedExBankListPacked(int count);

// ---- parsed messages ----

enum class ParseError {
  kNone,
  kTooShort,
  kNotOurs,         // not this instrument, not this channel, or not a message we know
  kNotSevenBit,     // a data byte with bit 7 set
  kOutOfRange,      // a field outside its range
  kUnknownFunction,
};
const char* ParseErrorText(ParseError e);

struct IdentityReply {
  uint8_t device = 0;
  // The device byte as a global channel: only 0-15 ever become one.
  std::optional<uint8_t> channel;
  std::array<uint8_t, 9> identity{};  // bytes 5-13: manufacturer, family, member, version
  uint32_t version = 0;               // first << 16 | second << 8 | third version byte
};
struct MasterVolume {
  uint16_t value = 0;  // first data byte << 7 | second
};
struct ModeData {
  uint8_t mode = 0;
  std::array<uint8_t, 3> details{};
  uint8_t flags = 0;
};
struct StatusReply {
  uint8_t status = 0;
  LinkStatus result = 0;
};
struct ParameterChange {
  Fn fn = Fn::kParameterChange;  // 41h or 4Fh
  uint8_t section = 0;
  uint16_t parameter = 0;
  uint32_t value = 0;
};
struct DrumKitParameter {
  uint8_t section = 0;
  int kit = 0;
  uint8_t parameter = 0;
  uint32_t value = 0;
};
struct ArpPatternParameter {
  uint8_t selector = 0;
  int pattern = 0;
  int step = 0;
  int kind = 0;  // byte 13 alone
  uint32_t value = 0;
};
struct ModeChange {
  uint8_t mode = 0;
};
struct StateMessage {
  uint8_t sub = 0;
  uint8_t value = 0;
};
struct Dump {
  uint8_t kind = 0;
  uint8_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;
  View packed;  // the data after the 12-byte header, without F7 (for kind 13h the count byte)
};
struct CurrentBufferDump {
  uint8_t buffer = 0;
  View packed;
};
struct Notification {
  uint8_t code = 0;
  uint8_t value = 0;
};
// A request that only the editor sends (12h, 72h, 74h, 76h, 77h, 79h): its bytes after the
// function byte.
struct Request {
  Fn fn = Fn::kModeRequest;
  View params;
};
struct Undecoded {
  ParseError error = ParseError::kNotOurs;
};

using Message = std::variant<Undecoded, IdentityReply, MasterVolume, ModeData, StatusReply, ParameterChange,
                             DrumKitParameter, ArpPatternParameter, ModeChange, StateMessage, Dump,
                             CurrentBufferDump, Notification, Request>;

// Decodes one complete received message (F0 ... with or without F7) for the link's channel.
// Views in the result point into msg.
Message Decode(View msg, uint8_t channel);
// The error of an Undecoded result, kNone for a decoded message.
ParseError ErrorOf(const Message& m);

constexpr size_t DumpTotal(size_t dataBytes) { return kDumpHeaderLength + dataBytes + (dataBytes + 6) / 7 + 1; }
constexpr size_t CurrentBufferTotal(size_t dataBytes) {
  return kCurrentBufferHeaderLength + dataBytes + (dataBytes + 6) / 7 + 1;
}

}  // namespace sysex
