#pragma once
#include <cstdint>
#include <optional>

#include "model/AccessorFactory.h"
#include "model/ParamRow.h"
#include "model/SharedLists.h"

// The words every parameter table is written in. Each helper returns one CParamRow, so that a
// table reads like the tables of its section's description; lists of items come from
// model/SharedLists.h, repeated blocks from CTableBuilder (model/TableBuilder.h).
//
// Fields (where a value lives in the section's block):
//   Byte(92)              byte 92, bits 0-7
//   Bit(89, 6)            byte 89, bit 6
//   Bits(93, 0, 3)        bits 0-3 of the word at byte 93 (the accessor type sets its width)
// Values (id first, then the field, then what the row needs):
//   Switch(0x0A05, Bit(89, 6))                          "Off" / "On"
//   Enum(0x0A1E, Bits(93, 4, 5), "Off\nFC1\nFC2")       an enumeration of a rule
//   Number(0x0A14, Byte(94), {0, 127}, lists::kThreeDigitsRule)   a continuous number
//   Note(0x205, Byte(656))                              key "C-1" to "G9", typed as a number first
//   BankProgram(0x800, 1266)                            bank and program of the 21 program banks
//   Pan(0x0A0A, Byte(92)), PanRnd(0x01, Byte(14))       L000 C064 R127, and with 0 "RND"
//   WetDry(9, Bits(0, 1, 7))                            Dry, 1:99 to 99:1, Wet
//   Bpm(0, Bits(3, 5, 19)), Tempo(0x600, Bits(1236, 0, 15))  3999 "MIDI", 40.00 to 300.00
//   Bus(BusKind::kIfx, 0x1303, Byte(624))               an effect bus: flag, accessor type, labels
//   Text24(0x9000, 334), RecordName()                   24-character names
// Layout rows (no value; the table-driven effect page draws them):
//   Frame({.columns = 2, .lines = 1, .style = 0})       kind 3
//   Title("Compressor - Parametric 4-Band EQ")          kind 2, across both columns
//   Caption("LFO")                                      kind 1
//   TextLine("Stereo Compressor"), NextColumn(), BlankLine()   kind 0: text, "\n", ""
//   Placeholder()                                       kind 0, id 0 (sound, global, setup tables)
// Every value helper takes optional extras last, by name:
//   Number(1, Bits(3, 6, 12), {1, 100}, "%.0f,v", {.label = "Sensitivity", .defaultValue = 1})
// Without .type the accessor type follows from the field's last bit and, for numbers, the sign
// of the range: UBF8 or SBF8 to bit 7, UBF16L or SBF16L to bit 15, UBF24L or SBF24L above.
namespace rows {

struct CField {
  int32_t offset = 0;
  uint16_t firstBit = 0;
  uint16_t lastBit = 7;
};
constexpr CField Byte(int32_t offset) { return {offset, 0, 7}; }
constexpr CField Bit(int32_t offset, uint16_t bit) { return {offset, bit, bit}; }
constexpr CField Bits(int32_t offset, uint16_t first, uint16_t last) { return {offset, first, last}; }

struct CRange {
  int32_t minimum = 0;
  int32_t maximum = 0;
};

// What a row may add to what its helper gives; fields left out keep the helper's choice.
struct CRowExtras {
  const char* label = " ";
  const char* unit = "";
  int32_t kind = 0;  // e.g. kParamEnumSwitch or kParamNumberNarrow for the effect page's controls
  int32_t type = 0;
  std::optional<int32_t> defaultValue = std::nullopt;
  uint32_t flags = 0;  // added to the helper's own flags
};

// The plain accessor type of a field (see above).
constexpr int32_t PlainType(CField field, bool isSigned) {
  if (field.lastBit <= 7) return isSigned ? kAccSBF8 : kAccUBF8;
  if (field.lastBit <= 15) return isSigned ? kAccSBF16L : kAccUBF16L;
  return isSigned ? kAccSBF24L : kAccUBF24L;
}

constexpr CParamRow ValueRow(int32_t id, int32_t kind, int32_t type, CField field, CRange range,
                             const char* rule, uint32_t flags, const CRowExtras& extras,
                             int32_t defaultValue = 0) {
  return CParamRow{.label = extras.label,
                   .unit = extras.unit,
                   .id = id,
                   .kind = extras.kind ? extras.kind : kind,
                   .type = extras.type ? extras.type : type,
                   .offset = field.offset,
                   .firstBit = field.firstBit,
                   .lastBit = field.lastBit,
                   .defaultValue = extras.defaultValue.value_or(defaultValue),
                   .minimum = range.minimum,
                   .maximum = range.maximum,
                   .flags = flags | extras.flags,
                   .rule = rule};
}

// Enumerations: the range comes from the rule when the table is built.
constexpr CParamRow Enum(int32_t id, CField field, const char* rule, const CRowExtras& extras = {}) {
  return ValueRow(id, kParamEnum, PlainType(field, false), field, {}, rule, 0, extras);
}
constexpr CParamRow Switch(int32_t id, CField field, const CRowExtras& extras = {}) {
  return Enum(id, field, lists::kOffOnRule, extras);
}
constexpr CParamRow Number(int32_t id, CField field, CRange range, const char* rule,
                           const CRowExtras& extras = {}, int32_t defaultValue = 0) {
  return ValueRow(id, kParamNumber, PlainType(field, range.minimum < 0), field, range, rule, 0,
                  extras, defaultValue);
}
// A key shown by its note name; typed text is taken as a note number first (flag 0x100).
inline CParamRow Note(int32_t id, CField field, const CRowExtras& extras = {}) {
  return ValueRow(id, kParamEnum, PlainType(field, false), field, {}, lists::NoteNameRule(),
                  kFlagNumberFirst, extras);
}
// Bank x 128 + program over two bytes (BNKPGM), banks by their list index 0 to 20.
inline CParamRow BankProgram(int32_t id, int32_t offset, const CRowExtras& extras = {}) {
  return ValueRow(id, kParamNumber, kAccBNKPGM, Bits(offset, 0, 15),
                  {0, lists::kBankProgramBanks * 128 - 1}, lists::BankProgramRule(), 0, extras);
}
// Centre (64) unless the extras say otherwise.
constexpr CParamRow Pan(int32_t id, CField field, const CRowExtras& extras = {}) {
  return Number(id, field, {0, 127}, lists::kPanRule, extras, 64);
}
constexpr CParamRow PanRnd(int32_t id, CField field, const CRowExtras& extras = {}) {
  return Number(id, field, {0, 127}, lists::kPanRndRule, extras, 64);
}
constexpr CParamRow WetDry(int32_t id, CField field, const CRowExtras& extras = {}) {
  return Number(id, field, {0, 100}, lists::kWetDryRule, extras);
}
// 3999 follows the sound's tempo; 4000 to 30000 are hundredths of a beat per minute. 120.00
// unless the extras say otherwise.
constexpr CParamRow Bpm(int32_t id, CField field, const CRowExtras& extras = {}) {
  return Number(id, field, {3999, 30000}, lists::kBpmRule, extras, 12000);
}
constexpr CParamRow Tempo(int32_t id, CField field, const CRowExtras& extras = {}) {
  return Number(id, field, {4000, 30000}, lists::kTempoRule, extras, 12000);
}
constexpr CParamRow Text24(int32_t id, int32_t offset, const CRowExtras& extras = {}) {
  return ValueRow(id, kParamString, kAccStr24, Byte(offset), {}, "", 0, extras);
}
// The 24-character name at byte 0 of a record.
constexpr CParamRow RecordName() { return Text24(kRecordNameId, 0); }

// Effect buses. Each kind pairs a row flag with its accessor type, its labels and the code that
// its "Off" has on the wire; the sections map values with BusValueToSend / BusValueReceived and
// the lint checks that flag and type agree.
enum class BusKind {
  kOutput,   // flag 0x1000, type 10: "L/R", "Off" (sent as 7)
  kIfx,      // flag 0x2000, type 11: "L/R", "IFX1" to "IFX5", "Off" (sent as 12)
  kDrumKit,  // flag 0x4000, type 12: "DKit", "L/R", "IFX1" to "IFX5", "Off" (sent as 13)
};
struct CBusKindInfo {
  BusKind kind;
  uint32_t flag;
  int32_t type;
  const char* rule;
  int32_t offValue;  // the editor's value of "Off"
  int32_t offCode;   // the code the synthesizer knows it by
};
const CBusKindInfo& BusInfo(BusKind kind);
// The bus kind that a row's flags name; null when they name none.
const CBusKindInfo* BusInfoOfFlags(uint32_t flags);
// The bus kind served by an accessor type; null for other types.
const CBusKindInfo* BusInfoOfType(int32_t type);
// A row's raw value as the synthesizer takes it, and a received code as the row stores it. Rows
// of no bus kind pass values unchanged.
int32_t BusValueToSend(uint32_t flags, int32_t raw);
int32_t BusValueReceived(uint32_t flags, int32_t code);

CParamRow Bus(BusKind kind, int32_t id, CField field, const CRowExtras& extras = {});

// Layout rows.
struct CFrame {
  int32_t columns = 1;
  int32_t lines = 1;
  uint32_t style = 0;  // 0 to 8
};
constexpr CParamRow Frame(CFrame frame) {
  return CParamRow{.kind = kParamFrame, .minimum = frame.columns,
                   .maximum = frame.lines, .flags = frame.style};
}
constexpr CParamRow Title(const char* text) {
  return CParamRow{.label = text, .kind = kParamTitle};
}
constexpr CParamRow Caption(const char* text) {
  return CParamRow{.label = text, .kind = kParamCaption};
}
constexpr CParamRow TextLine(const char* text) {
  return CParamRow{.label = text, .kind = kParamPlaceholder};
}
constexpr CParamRow NextColumn() { return TextLine("\n"); }
constexpr CParamRow BlankLine() { return TextLine(""); }
constexpr CParamRow Placeholder() {
  return CParamRow{.id = 0, .kind = kParamPlaceholder};
}

}  // namespace rows
