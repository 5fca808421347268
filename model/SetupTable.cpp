/*
 * Describes the editor's settings as rows of a constant table and derives the default block from
 * those same rows. Small constexpr helpers make the rows; MakeDefaults then merges the enum and
 * number defaults into their bits and fills the text fields by hand. The text offsets in the rows
 * and in MakeDefaults must therefore change together.
 */
#include "model/SetupTable.h"

#include <array>
#include <cstring>

#include "model/AccessorFactory.h"
#include "model/RowHelpers.h"

// The header declares this array without a size, so sizeof, which MakeDefaults relies on, works
// only after this definition.
const char kSetupNoAutoLoadFile[] = "(no file. Do \"Select Auto Load File\" menu)";

namespace {

using rows::Bit;
using rows::Byte;

constexpr const char* kAllNumber = "-1\tAll\n0~127\t%.0f,v";

// An "Off"/"On" switch under its preference key.
constexpr CParamRow Switch(const char* key, SetupParamId id, rows::CField field,
                           int32_t defaultValue) {
  // SetupId turns the unsigned id into an int32_t, so 0x80008100 becomes negative; compare row ids
  // after the same conversion.
  return rows::Switch(SetupId(id), field, {.label = key, .defaultValue = defaultValue});
}
// A bank switch: one bit, on by default.
constexpr CParamRow BankBit(const char* key, SetupParamId id, int32_t byte, uint16_t bit) {
  return Switch(key, id, Bit(byte, bit), 1);
}
// "All" (-1) or a number, in a signed byte.
constexpr CParamRow Number(const char* key, SetupParamId id, int32_t byte) {
  return rows::Number(SetupId(id), Byte(byte), {-1, 127}, kAllNumber,
                      {.label = key, .defaultValue = -1});
}
constexpr CParamRow Text(const char* key, SetupParamId id, int32_t type, int32_t byte) {
  return CParamRow{.label = key, .id = SetupId(id), .kind = kParamString, .type = type,
                   .offset = byte};
}

// Byte 16 holds three switches: "Filter.GlobalSw" keeps bit 0 so that editing it leaves
// "PlugInMIDIOut" (bit 1) and "PrgChgToGUI" (bit 4) alone.
constexpr CParamRow kRows[] = {
    CParamRow{},
    Switch("Filter.AllSw", kSetupAllSw, Byte(0), 1),
    Switch("Filter.ProgSw", kSetupProgSw, Byte(1), 1),
    BankBit("Filter.ProgASw", kSetupProgASw, 2, 0),
    BankBit("Filter.ProgBSw", kSetupProgBSw, 2, 1),
    BankBit("Filter.ProgCSw", kSetupProgCSw, 2, 2),
    BankBit("Filter.ProgDSw", kSetupProgDSw, 2, 3),
    BankBit("Filter.ProgESw", kSetupProgESw, 2, 4),
    BankBit("Filter.ProgFSw", kSetupProgFSw, 2, 5),
    BankBit("Filter.ProgUASw", kSetupProgUASw, 2, 6),
    BankBit("Filter.ProgUBSw", kSetupProgUBSw, 3, 0),
    BankBit("Filter.ProgUCSw", kSetupProgUCSw, 3, 1),
    BankBit("Filter.ProgUDSw", kSetupProgUDSw, 3, 2),
    Number("Filter.ProgNum", kSetupProgNum, 4),
    Switch("Filter.CombiSw", kSetupCombiSw, Byte(5), 1),
    BankBit("Filter.CombiASw", kSetupCombiASw, 6, 0),
    BankBit("Filter.CombiBSw", kSetupCombiBSw, 6, 1),
    BankBit("Filter.CombiCSw", kSetupCombiCSw, 6, 2),
    BankBit("Filter.CombiUASw", kSetupCombiUASw, 6, 3),
    BankBit("Filter.CombiUBSw", kSetupCombiUBSw, 6, 4),
    BankBit("Filter.CombiUCSw", kSetupCombiUCSw, 6, 5),
    BankBit("Filter.CombiUDSw", kSetupCombiUDSw, 6, 6),
    Number("Filter.CombiNum", kSetupCombiNum, 8),
    Switch("Filter.MultiSw", kSetupMultiSw, Byte(9), 1),
    Number("Filter.MultiNum", kSetupMultiNum, 10),
    Switch("Filter.DrumkitSw", kSetupDrumkitSw, Byte(11), 1),
    // A signed byte holds at most 127: kit numbers up to 143 would be stored as negatives.
    Number("Filter.DrumkitNum", kSetupDrumkitNum, 12),
    Switch("Filter.ArpPatSw", kSetupArpPatSw, Byte(13), 1),
    Number("Filter.ArpPatNum", kSetupArpPatNum, 14),
    Switch("Filter.FavoriteSw", kSetupFavoriteSw, Byte(15), 1),
    Switch("Filter.GlobalSw", kSetupGlobalSw, Bit(16, 0), 0),
    Switch("AutoLocalCtrl", kSetupAutoLocalCtrl, Bit(17, 0), 1),
    Switch("AutoLoadData", kSetupAutoLoadData, Bit(18, 0), 0),
    Text("AutoLoadFileName", kSetupAutoLoadFileName, kAccStrV256, 19),
    Text("MIDIInName", kSetupMidiInName, kAccStrVZ32, 275),
    Text("MIDIOutName", kSetupMidiOutName, kAccStrVZ32, 307),
    Switch("PlugInMIDIOut", kSetupPlugInMidiOut, Bit(16, 1), 0),
    Switch("PrgChgToGUI", kSetupPrgChgToGui, Bit(16, 4), 0),
};

constexpr ParamTableDesc kTable{kRows, sizeof kRows / sizeof kRows[0]};

std::array<uint8_t, kSetupBlockSize> MakeDefaults() {
  std::array<uint8_t, kSetupBlockSize> block{};
  for (const CParamRow& row : kRows) {
    if (row.kind == kParamEnum || row.kind == kParamNumber) {
      // With firstBit and lastBit both 4 the mask is ((1 << 1) - 1) << 4 = 0x10, so a default of 1
      // sets that bit and keeps the other seven. Over bits 0 to 7 the mask is 0xFF, and a default
      // of -1 is stored as 0xFF.
      const uint32_t mask = ((1u << (row.lastBit - row.firstBit + 1)) - 1) << row.firstBit;
      uint8_t& byte = block[static_cast<size_t>(row.offset)];
      byte = static_cast<uint8_t>((byte & ~mask) |
                                  ((static_cast<uint32_t>(row.defaultValue) << row.firstBit) & mask));
    }
  }
  // Blanks go in first and the placeholder is copied without its NUL, so its 42 characters are
  // followed by 214 blanks up to byte 274.
  std::memset(&block[19], ' ', 256);
  std::memcpy(&block[19], kSetupNoAutoLoadFile, sizeof kSetupNoAutoLoadFile - 1);
  // The two 32-byte names are adjacent, 275 to 306 and 307 to 338, so one fill blanks both. The
  // bytes from 339 on keep the zeros of the initializer.
  std::memset(&block[275], ' ', 64);
  return block;
}

}  // namespace

const ParamTableDesc& SetupParamTable() { return kTable; }

const uint8_t* SetupDefaultBlock() {
  // Built on the first call and shared by later ones, so a caller that wants to edit the values
  // needs its own copy.
  static const std::array<uint8_t, kSetupBlockSize> block = MakeDefaults();
  return block.data();
}
