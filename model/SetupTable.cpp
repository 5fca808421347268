#include "model/SetupTable.h"

#include <array>
#include <cstring>

#include "model/AccessorFactory.h"

const char kSetupNoAutoLoadFile[] = "(no file. Do \"Select Auto Load File\" menu)";

namespace {

constexpr const char* kOffOn = "0\tOff\n1\tOn";
constexpr const char* kAllNumber = "-1\tAll\n0~127\t%.0f,v";

constexpr CParamRow Switch(const char* key, SetupParamId id, int32_t byte, uint16_t first,
                           uint16_t last, int32_t defaultValue) {
  return CParamRow{.label = key, .id = SetupId(id), .kind = kParamEnum, .type = kAccUBF8,
                   .offset = byte, .firstBit = first, .lastBit = last,
                   .defaultValue = defaultValue, .rule = kOffOn};
}
constexpr CParamRow Bit(const char* key, SetupParamId id, int32_t byte, uint16_t bit) {
  return Switch(key, id, byte, bit, bit, 1);
}
constexpr CParamRow Number(const char* key, SetupParamId id, int32_t byte, int32_t maximum,
                           const char* rule) {
  return CParamRow{.label = key, .id = SetupId(id), .kind = kParamNumber, .type = kAccSBF8,
                   .offset = byte, .firstBit = 0, .lastBit = 7, .defaultValue = -1,
                   .minimum = -1, .maximum = maximum, .rule = rule};
}
constexpr CParamRow Text(const char* key, SetupParamId id, int32_t type, int32_t byte) {
  return CParamRow{.label = key, .id = SetupId(id), .kind = kParamString, .type = type,
                   .offset = byte};
}

// Byte 16 holds three switches: "Filter.GlobalSw" keeps bit 0 so that editing it leaves
// "PlugInMIDIOut" (bit 1) and "PrgChgToGUI" (bit 4) alone.
constexpr CParamRow kRows[] = {
    CParamRow{},
    Switch("Filter.AllSw", kSetupAllSw, 0, 0, 7, 1),
    Switch("Filter.ProgSw", kSetupProgSw, 1, 0, 7, 1),
    Bit("Filter.ProgASw", static_cast<SetupParamId>(0x80008300u), 2, 0),
    Bit("Filter.ProgBSw", static_cast<SetupParamId>(0x80008400u), 2, 1),
    Bit("Filter.ProgCSw", static_cast<SetupParamId>(0x80008500u), 2, 2),
    Bit("Filter.ProgDSw", static_cast<SetupParamId>(0x80008600u), 2, 3),
    Bit("Filter.ProgESw", static_cast<SetupParamId>(0x80008700u), 2, 4),
    Bit("Filter.ProgFSw", static_cast<SetupParamId>(0x80008800u), 2, 5),
    Bit("Filter.ProgUASw", static_cast<SetupParamId>(0x80008900u), 2, 6),
    Bit("Filter.ProgUBSw", static_cast<SetupParamId>(0x80008A00u), 3, 0),
    Bit("Filter.ProgUCSw", static_cast<SetupParamId>(0x80008B00u), 3, 1),
    Bit("Filter.ProgUDSw", static_cast<SetupParamId>(0x80008C00u), 3, 2),
    Number("Filter.ProgNum", kSetupProgNum, 4, 127, kAllNumber),
    Switch("Filter.CombiSw", kSetupCombiSw, 5, 0, 7, 1),
    Bit("Filter.CombiASw", static_cast<SetupParamId>(0x80009200u), 6, 0),
    Bit("Filter.CombiBSw", static_cast<SetupParamId>(0x80009300u), 6, 1),
    Bit("Filter.CombiCSw", static_cast<SetupParamId>(0x80009400u), 6, 2),
    Bit("Filter.CombiUASw", static_cast<SetupParamId>(0x80009500u), 6, 3),
    Bit("Filter.CombiUBSw", static_cast<SetupParamId>(0x80009600u), 6, 4),
    Bit("Filter.CombiUCSw", static_cast<SetupParamId>(0x80009700u), 6, 5),
    Bit("Filter.CombiUDSw", static_cast<SetupParamId>(0x80009800u), 6, 6),
    Number("Filter.CombiNum", kSetupCombiNum, 8, 127, kAllNumber),
    Switch("Filter.MultiSw", kSetupMultiSw, 9, 0, 7, 1),
    Number("Filter.MultiNum", kSetupMultiNum, 10, 127, kAllNumber),
    Switch("Filter.DrumkitSw", kSetupDrumkitSw, 11, 0, 7, 1),
    // A signed byte holds at most 127: kit numbers up to 143 would be stored as negatives.
    Number("Filter.DrumkitNum", kSetupDrumkitNum, 12, 127, kAllNumber),
    Switch("Filter.ArpPatSw", kSetupArpPatSw, 13, 0, 7, 1),
    Number("Filter.ArpPatNum", kSetupArpPatNum, 14, 127, kAllNumber),
    Switch("Filter.FavoriteSw", kSetupFavoriteSw, 15, 0, 7, 1),
    Switch("Filter.GlobalSw", kSetupGlobalSw, 16, 0, 0, 0),
    Switch("AutoLocalCtrl", kSetupAutoLocalCtrl, 17, 0, 0, 1),
    Switch("AutoLoadData", kSetupAutoLoadData, 18, 0, 0, 0),
    Text("AutoLoadFileName", kSetupAutoLoadFileName, kAccStrV256, 19),
    Text("MIDIInName", kSetupMidiInName, kAccStrVZ32, 275),
    Text("MIDIOutName", kSetupMidiOutName, kAccStrVZ32, 307),
    Switch("PlugInMIDIOut", kSetupPlugInMidiOut, 16, 1, 1, 0),
    Switch("PrgChgToGUI", kSetupPrgChgToGui, 16, 4, 4, 0),
};

constexpr ParamTableDesc kTable{kRows, sizeof kRows / sizeof kRows[0]};

std::array<uint8_t, kSetupBlockSize> MakeDefaults() {
  std::array<uint8_t, kSetupBlockSize> block{};
  for (const CParamRow& row : kRows) {
    if (row.kind == kParamEnum || row.kind == kParamNumber) {
      const uint32_t mask = ((1u << (row.lastBit - row.firstBit + 1)) - 1) << row.firstBit;
      uint8_t& byte = block[static_cast<size_t>(row.offset)];
      byte = static_cast<uint8_t>((byte & ~mask) |
                                  ((static_cast<uint32_t>(row.defaultValue) << row.firstBit) & mask));
    }
  }
  std::memset(&block[19], ' ', 256);
  std::memcpy(&block[19], kSetupNoAutoLoadFile, sizeof kSetupNoAutoLoadFile - 1);
  std::memset(&block[275], ' ', 64);
  return block;
}

}  // namespace

const ParamTableDesc& SetupParamTable() { return kTable; }

const uint8_t* SetupDefaultBlock() {
  static const std::array<uint8_t, kSetupBlockSize> block = MakeDefaults();
  return block.data();
}
