#include "link/DumpAddress.h"

#include <cstdio>

#include "link/SysExMessages.h"

namespace dumpaddress {
namespace {

// The values one address byte may hold.
struct Range {
  uint8_t least = 0, most = 0;
  uint8_t also = 0xFF;  // one more value allowed outside the range (FFh: none)
  bool Holds(uint8_t b) const { return (b >= least && b <= most) || b == also; }
};
constexpr Range kZero{0, 0};
constexpr Range kAny{0, 0x7F};          // the decoder hands it on, or all of it is an index
constexpr Range kBit7{0, 1};            // bit 7 of an index whose bits 0-6 follow
constexpr Range kListSelect{0, 0, 0x40};  // 00 or 40h
constexpr Range kPatternHigh{0, 9};     // bits 7-13 of a pattern 0-1279

struct Rule {
  uint8_t kind;
  Range p1, p2, p3;
};

// As the dump table gives them.
constexpr Rule kRules[] = {
    {.kind = 0x00, .p1 = kAny, .p2 = kZero, .p3 = kAny},          // program bank, program
    {.kind = 0x01, .p1 = kAny, .p2 = kZero, .p3 = kAny},          // combination bank code, combination
    {.kind = 0x02, .p1 = kZero, .p2 = kBit7, .p3 = kAny},         // multi
    {.kind = 0x03, .p1 = kZero, .p2 = kZero, .p3 = kZero},        // global data
    {.kind = 0x04, .p1 = kAny, .p2 = kZero, .p3 = kAny},          // drum-kit bank code, kit
    {.kind = 0x08, .p1 = kZero, .p2 = kBit7, .p3 = kAny},         // song of a multi
    {.kind = 0x09, .p1 = kZero, .p2 = kBit7, .p3 = kAny},         // second record of a multi
    {.kind = 0x0F, .p1 = kAny, .p2 = kZero, .p3 = kZero},         // program bank
    {.kind = 0x11, .p1 = kAny, .p2 = kZero, .p3 = kZero},         // combination bank code
    {.kind = 0x12, .p1 = kAny, .p2 = kZero, .p3 = kZero},         // drum-kit bank code
    {.kind = 0x13, .p1 = kZero, .p2 = kZero, .p3 = kZero},        // expansion-bank count
    {.kind = 0x14, .p1 = kListSelect, .p2 = kZero, .p3 = kZero},  // expansion-bank list
    {.kind = 0x15, .p1 = kListSelect, .p2 = kBit7, .p3 = kAny},   // sample names of a bank
    {.kind = 0x16, .p1 = kZero, .p2 = kPatternHigh, .p3 = kAny},  // arpeggio pattern
    {.kind = 0x17, .p1 = kZero, .p2 = kZero, .p3 = kZero},        // all arpeggio patterns
    {.kind = 0x19, .p1 = kZero, .p2 = kZero, .p3 = kAny},         // favorite
    {.kind = 0x1A, .p1 = kAny, .p2 = kZero, .p3 = kZero},         // first favorite / 16
    {.kind = 0x1B, .p1 = kZero, .p2 = kZero, .p3 = kZero},        // all favorites
    {.kind = 0x1C, .p1 = kZero, .p2 = kZero, .p3 = kZero},        // real-time control settings
};

std::string Expected(const Range& r) {
  char text[32];
  if (r.least == r.most && r.also == 0xFF)
    std::snprintf(text, sizeof text, "%02X", r.least);
  else if (r.also != 0xFF)
    std::snprintf(text, sizeof text, "%02X or %02X", r.least, r.also);
  else
    std::snprintf(text, sizeof text, "%02X to %02X", r.least, r.most);
  return text;
}

}  // namespace

std::string Fault(std::span<const uint8_t> header) {
  if (header.size() < 11 || header[6] != static_cast<uint8_t>(sysex::Fn::kDump)) return {};
  const uint8_t kind = header[7];
  const Rule* rule = nullptr;
  for (const Rule& r : kRules)
    if (r.kind == kind) rule = &r;
  if (!rule) return {};
  const Range* ranges[3] = {&rule->p1, &rule->p2, &rule->p3};
  for (int i = 0; i < 3; ++i) {
    const uint8_t b = header[8 + i];
    if (ranges[i]->Holds(b)) continue;
    const sysex::DumpKindInfo* info = sysex::FindDumpKind(kind);
    char text[192];
    std::snprintf(text, sizeof text, "dump 73 %02X %02X %02X %02X (%s): address byte %d is %02X, not %s", kind,
                  header[8], header[9], header[10], info ? info->content : "?", i + 1, b, Expected(*ranges[i]).c_str());
    return text;
  }
  return {};
}

}  // namespace dumpaddress
