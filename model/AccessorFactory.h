#pragma once
#include <cstdint>
#include <string_view>

#include "model/Accessor.h"

// Accessor types 1 to 37.
enum AccessorType : int32_t {
  kAccStr16 = 1, kAccUBF8 = 2, kAccUBF8SF2 = 3, kAccUBF8DP = 4, kAccUBF8DM = 5, kAccCMBSTS = 6,
  kAccSBF8 = 7, kAccSBF8C64 = 8, kAccSBF8C2 = 9, kAccFXBUS1 = 10, kAccFXBUS2 = 11,
  kAccFXBUS3 = 12, kAccFOOTSW = 13, kAccFOOTPEDAL = 14, kAccMFX1TYPE = 15, kAccMFX2TYPE = 16,
  kAccExBankOsc = 17, kAccExBankDrum = 18, kAccSampleNumDKit = 19, kAccExSampleOsc = 20,
  kAccExSampleDrum = 21, kAccUBF16B = 22, kAccSBF16B = 23, kAccUBF24B = 24, kAccUBF32B = 25,
  kAccUBF32BSF4 = 26, kAccSBF32B = 27, kAccBNKPGM = 28, kAccUBF16L = 29, kAccSBF16L = 30,
  kAccUBF24L = 31, kAccSBF24L = 32, kAccStr24 = 35, kAccStrVZ32 = 36, kAccStrV256 = 37,
};

// The class that serves an accessor type ("CAccessorUBF8", "CAcccessorU16ExBankSampleNum",
// "CAccessorStr<24>"); null for numbers that name no accessor.
const char* AccessorClassName(int32_t type);

// The bytes an accessor type touches from the row's offset (0: no such type). Types 4 and 5
// also write the byte 264 after, respectively before, the offset.
uint32_t AccessorWidth(int32_t type);
// The mirror distance of types 4 and 5, else 0.
int32_t AccessorMirrorDistance(int32_t type);
// The bits of the word a bit-field type assembles (0 for types without a bit field).
uint32_t AccessorWordBits(int32_t type);

// The shared accessor of a row (rule already chosen for the variant), or null for rows without
// one. Number and enumeration accessors are built once per content and kept by a process-wide
// cache; the four string accessors exist once each. Safe to call from any thread.
IAccessor* CreateAccessor(uint32_t variant, uint32_t kind, int32_t type, uint32_t firstBit,
                          uint32_t lastBit, std::string_view rule);

// How many accessors the cache holds.
size_t AccessorCacheSize();
