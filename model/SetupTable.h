#pragma once
#include <cstdint>

#include "model/ParamRow.h"

// The editor's own settings: the parameter table of the setup section and its default block.

constexpr int32_t kSetupBlockSize = 404;

// Row ids (the row names are the preference keys).
enum SetupParamId : uint32_t {
  kSetupAllSw = 0x80008100u,
  kSetupProgSw = 0x80008200u,
  kSetupProgASw = 0x80008300u,  // program banks A to UD: 0x80008300 to 0x80008C00
  kSetupProgBSw = 0x80008400u,
  kSetupProgCSw = 0x80008500u,
  kSetupProgDSw = 0x80008600u,
  kSetupProgESw = 0x80008700u,
  kSetupProgFSw = 0x80008800u,
  kSetupProgUASw = 0x80008900u,
  kSetupProgUBSw = 0x80008A00u,
  kSetupProgUCSw = 0x80008B00u,
  kSetupProgUDSw = 0x80008C00u,
  kSetupProgNum = 0x80009000u,
  kSetupCombiSw = 0x80009100u,
  kSetupCombiASw = 0x80009200u,  // combination banks A to UD: 0x80009200 to 0x80009800
  kSetupCombiBSw = 0x80009300u,
  kSetupCombiCSw = 0x80009400u,
  kSetupCombiUASw = 0x80009500u,
  kSetupCombiUBSw = 0x80009600u,
  kSetupCombiUCSw = 0x80009700u,
  kSetupCombiUDSw = 0x80009800u,
  kSetupCombiNum = 0x8000A000u,
  kSetupMultiSw = 0x8000A100u,
  kSetupMultiNum = 0x8000A200u,
  kSetupDrumkitSw = 0x8000A300u,
  kSetupDrumkitNum = 0x8000A400u,
  kSetupArpPatSw = 0x8000A500u,
  kSetupArpPatNum = 0x8000A600u,
  kSetupFavoriteSw = 0x8000A700u,
  kSetupGlobalSw = 0x8000A800u,
  kSetupAutoLocalCtrl = 0x8000A900u,
  kSetupAutoLoadData = 0x8000AB00u,
  kSetupAutoLoadFileName = 0x8000AC00u,
  kSetupMidiInName = 0x8000AD00u,
  kSetupMidiOutName = 0x8000AE00u,
  kSetupPlugInMidiOut = 0x8000B000u,
  kSetupPrgChgToGui = 0x8000B200u,
};

constexpr int32_t SetupId(SetupParamId id) { return static_cast<int32_t>(id); }
constexpr int32_t kSetupProgBankCount = 10;
constexpr int32_t kSetupCombiBankCount = 7;
constexpr int32_t SetupProgBankId(int32_t bank) { return SetupId(kSetupProgASw) + 0x100 * bank; }
constexpr int32_t SetupCombiBankId(int32_t bank) { return SetupId(kSetupCombiASw) + 0x100 * bank; }

// The placeholder of the auto-load file name.
extern const char kSetupNoAutoLoadFile[];

// The static table: 38 rows, the first an empty label row.
const ParamTableDesc& SetupParamTable();
// The 404 bytes of default values.
const uint8_t* SetupDefaultBlock();
