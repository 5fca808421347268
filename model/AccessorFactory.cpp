/*
 * Turns a row's accessor type, kind, bit range and rule into the object that reads and writes its
 * field, and answers questions about a type's name and size. CreateAccessor sends string rows to
 * four static objects; number and enumeration rows go through a locked cache keyed by what their
 * construction depends on. On a miss MakeNumber or MakeEnum builds the object and the cache keeps
 * it, so callers must not delete the pointer. The functions here rely on the numbering of the
 * types, so a new type must be checked against each of them.
 */
#include "model/AccessorFactory.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "model/AccessorBitField.h"
#include "model/AccessorExBank.h"
#include "model/AccessorString.h"
#include "model/ParamRow.h"
#include "model/StringConverterEnum.h"

// Types 17 and 18 share a class and so a name, as do 20 and 21. Enumeration rows get the plain
// class name too, even where MakeEnum builds a CAccessorMapped of it. Numbers 33 and 34 fall to
// the default.
const char* AccessorClassName(int32_t type) {
  switch (type) {
    case kAccStr16: return "CAccessorStr<16>";
    case kAccUBF8: return "CAccessorUBF8";
    case kAccUBF8SF2: return "CAccessorUBF8SF2";
    case kAccUBF8DP: return "CAccessorUBF8DP";
    case kAccUBF8DM: return "CAccessorUBF8DM";
    case kAccCMBSTS: return "CAccessorCMBSTS";
    case kAccSBF8: return "CAccessorSBF8";
    case kAccSBF8C64: return "CAccessorSBF8C64";
    case kAccSBF8C2: return "CAccessorSBF8C2";
    case kAccFXBUS1: return "CAccessorUBF8FXBUS1";
    case kAccFXBUS2: return "CAccessorUBF8FXBUS2";
    case kAccFXBUS3: return "CAccessorUBF8FXBUS3";
    case kAccFOOTSW: return "CAccessorUBF8FOOTSW";
    case kAccFOOTPEDAL: return "CAccessorUBF8FOOTPEDAL";
    case kAccMFX1TYPE: return "CAccessorUBF8MFX1TYPE";
    case kAccMFX2TYPE: return "CAccessorUBF8MFX2TYPE";
    case kAccExBankOsc:
    case kAccExBankDrum: return "CAccessorU8ExBank";
    case kAccSampleNumDKit: return "CAcccessorU16SampleNumWithDKIT";
    case kAccExSampleOsc:
    case kAccExSampleDrum: return "CAcccessorU16ExBankSampleNum";
    case kAccUBF16B: return "CAccessorUBF16B";
    case kAccSBF16B: return "CAccessorSBF16B";
    case kAccUBF24B: return "CAccessorUBF24B";
    case kAccUBF32B: return "CAccessorUBF32B";
    case kAccUBF32BSF4: return "CAccessorUBF32BSF4";
    case kAccSBF32B: return "CAccessorSBF32B";
    case kAccBNKPGM: return "CAccessorBNKPGM";
    case kAccUBF16L: return "CAccessorUBF16L";
    case kAccSBF16L: return "CAccessorSBF16L";
    case kAccUBF24L: return "CAccessorUBF24L";
    case kAccSBF24L: return "CAccessorSBF24L";
    case kAccStr24: return "CAccessorStr<24>";
    case kAccStrVZ32: return "CAccessorStrVZ<32>";
    case kAccStrV256: return "CAccessorStrV<256>";
    default: return nullptr;
  }
}

uint32_t AccessorWidth(int32_t type) {
  switch (type) {
    case kAccStr16: return 16;
    case kAccStr24: return 24;
    case kAccStrVZ32: return 32;
    case kAccStrV256: return 256;
    default: break;
  }
  // These tests use the order of the enum values, so a type inserted inside a range takes that
  // range's width. Type 31 passes this range and the next one by and gets 3.
  if (type >= kAccUBF8 && type <= kAccExBankDrum) return 1;
  if (type >= kAccSampleNumDKit && type <= kAccSBF16B) return 2;
  if (type == kAccUBF24B || type == kAccUBF24L || type == kAccSBF24L) return 3;
  if (type >= kAccUBF32B && type <= kAccSBF32B) return 4;
  if (type == kAccBNKPGM || type == kAccUBF16L || type == kAccSBF16L) return 2;
  return 0;
}

int32_t AccessorMirrorDistance(int32_t type) {
  if (type == kAccUBF8DP) return CAccessorUBF8DP::kMirrorDistance;
  if (type == kAccUBF8DM) return CAccessorUBF8DM::kMirrorDistance;
  return 0;
}

uint32_t AccessorWordBits(int32_t type) {
  // Type 28 lies inside the range tested below and is 2 bytes wide, so without this line it would
  // report 16 bits. Type 31 gives 8 x 3 = 24.
  if (type == kAccBNKPGM) return 0;
  return type >= kAccUBF8 && type <= kAccSBF24L ? 8 * AccessorWidth(type) : 0;
}

namespace {

using Made = std::unique_ptr<IAccessor>;

template <typename T>
Made Mapped(uint32_t first, uint32_t last, const std::vector<int32_t>& codes) {
  return std::make_unique<CAccessorMapped<T>>(first, last, codes);
}

template <typename T>
Made Plain(uint32_t first, uint32_t last) {
  return std::make_unique<T>(first, last);
}

// Gives null for the string types and for 33 and 34. Type 28 is the one case that takes the
// variant, cut to 8 bits, in place of the bit range.
Made MakeNumber(int32_t type, uint32_t f, uint32_t l, uint32_t variant) {
  switch (type) {
    case kAccUBF8: return Plain<CAccessorUBF8>(f, l);
    case kAccUBF8SF2: return Plain<CAccessorUBF8SF2>(f, l);
    case kAccUBF8DP: return Plain<CAccessorUBF8DP>(f, l);
    case kAccUBF8DM: return Plain<CAccessorUBF8DM>(f, l);
    case kAccCMBSTS: return Plain<CAccessorCMBSTS>(f, l);
    case kAccSBF8: return Plain<CAccessorSBF8>(f, l);
    case kAccSBF8C64: return Plain<CAccessorSBF8C64>(f, l);
    case kAccSBF8C2: return Plain<CAccessorSBF8C2>(f, l);
    case kAccFXBUS1: return Plain<CAccessorUBF8FXBUS1>(f, l);
    case kAccFXBUS2: return Plain<CAccessorUBF8FXBUS2>(f, l);
    case kAccFXBUS3: return Plain<CAccessorUBF8FXBUS3>(f, l);
    case kAccFOOTSW: return Plain<CAccessorUBF8FOOTSW>(f, l);
    case kAccFOOTPEDAL: return Plain<CAccessorUBF8FOOTPEDAL>(f, l);
    case kAccMFX1TYPE: return Plain<CAccessorUBF8MFX1TYPE>(f, l);
    case kAccMFX2TYPE: return Plain<CAccessorUBF8MFX2TYPE>(f, l);
    case kAccExBankOsc:
    case kAccExBankDrum: return Plain<CAccessorU8ExBank>(f, l);
    case kAccSampleNumDKit: return Plain<CAcccessorU16SampleNumWithDKIT>(f, l);
    case kAccExSampleOsc:
    case kAccExSampleDrum: return Plain<CAcccessorU16ExBankSampleNum>(f, l);
    case kAccUBF16B: return Plain<CAccessorUBF16B>(f, l);
    case kAccSBF16B: return Plain<CAccessorSBF16B>(f, l);
    case kAccUBF24B: return Plain<CAccessorUBF24B>(f, l);
    case kAccUBF32B: return Plain<CAccessorUBF32B>(f, l);
    case kAccUBF32BSF4: return Plain<CAccessorUBF32BSF4>(f, l);
    case kAccSBF32B: return Plain<CAccessorSBF32B>(f, l);
    case kAccBNKPGM: return std::make_unique<CAccessorBNKPGM>(static_cast<uint8_t>(variant));
    case kAccUBF16L: return Plain<CAccessorUBF16L>(f, l);
    case kAccSBF16L: return Plain<CAccessorSBF16L>(f, l);
    case kAccUBF24L: return Plain<CAccessorUBF24L>(f, l);
    case kAccSBF24L: return Plain<CAccessorSBF24L>(f, l);
    default: return nullptr;
  }
}

// Enumerations: the mapped form of the type; the expansion-bank types keep their own class.
Made MakeEnum(int32_t type, uint32_t f, uint32_t l, const std::vector<int32_t>& c) {
  // The codes reach the mapped forms alone. Types 17, 18, 20 and 21 drop them, since a bank list
  // supplies their values, while type 19 is mapped. Types 24 and 28 work as numbers but give an
  // enumeration row no accessor.
  switch (type) {
    case kAccUBF8: return Mapped<CAccessorUBF8>(f, l, c);
    case kAccUBF8SF2: return Mapped<CAccessorUBF8SF2>(f, l, c);
    case kAccUBF8DP: return Mapped<CAccessorUBF8DP>(f, l, c);
    case kAccUBF8DM: return Mapped<CAccessorUBF8DM>(f, l, c);
    case kAccCMBSTS: return Mapped<CAccessorCMBSTS>(f, l, c);
    case kAccSBF8: return Mapped<CAccessorSBF8>(f, l, c);
    case kAccSBF8C64: return Mapped<CAccessorSBF8C64>(f, l, c);
    case kAccSBF8C2: return Mapped<CAccessorSBF8C2>(f, l, c);
    case kAccFXBUS1: return Mapped<CAccessorUBF8FXBUS1>(f, l, c);
    case kAccFXBUS2: return Mapped<CAccessorUBF8FXBUS2>(f, l, c);
    case kAccFXBUS3: return Mapped<CAccessorUBF8FXBUS3>(f, l, c);
    case kAccFOOTSW: return Mapped<CAccessorUBF8FOOTSW>(f, l, c);
    case kAccFOOTPEDAL: return Mapped<CAccessorUBF8FOOTPEDAL>(f, l, c);
    case kAccMFX1TYPE: return Mapped<CAccessorUBF8MFX1TYPE>(f, l, c);
    case kAccMFX2TYPE: return Mapped<CAccessorUBF8MFX2TYPE>(f, l, c);
    case kAccExBankOsc:
    case kAccExBankDrum: return Plain<CAccessorU8ExBank>(f, l);
    case kAccSampleNumDKit: return Mapped<CAcccessorU16SampleNumWithDKIT>(f, l, c);
    case kAccExSampleOsc:
    case kAccExSampleDrum: return Plain<CAcccessorU16ExBankSampleNum>(f, l);
    case kAccUBF16B: return Mapped<CAccessorUBF16B>(f, l, c);
    case kAccSBF16B: return Mapped<CAccessorSBF16B>(f, l, c);
    case kAccUBF32B: return Mapped<CAccessorUBF32B>(f, l, c);
    case kAccUBF32BSF4: return Mapped<CAccessorUBF32BSF4>(f, l, c);
    case kAccSBF32B: return Mapped<CAccessorSBF32B>(f, l, c);
    case kAccUBF16L: return Mapped<CAccessorUBF16L>(f, l, c);
    case kAccSBF16L: return Mapped<CAccessorSBF16L>(f, l, c);
    case kAccUBF24L: return Mapped<CAccessorUBF24L>(f, l, c);
    case kAccSBF24L: return Mapped<CAccessorSBF24L>(f, l, c);
    default: return nullptr;  // 1, 24, 28, 33 to 37
  }
}

// These objects take no bit range or codes, so one per type is enough. Function-local statics are
// built once even when threads race for the first call, so this path needs no lock.
IAccessor* StringAccessor(int32_t type) {
  static CAccessorStr<16> str16;
  static CAccessorStr<24> str24;
  static CAccessorStrVZ<32> strVZ32;
  static CAccessorStrV<256> strV256;
  switch (type) {
    case kAccStr16: return &str16;
    case kAccStr24: return &str24;
    case kAccStrVZ32: return &strVZ32;
    case kAccStrV256: return &strV256;
    default: return nullptr;
  }
}

// The key: variant, kind, type, last and first bit, then (enumerations) the codes. Kept as
// separate numbers so that no field can spill into another.
struct Cache {
  std::mutex lock;
  // Owns the accessors. Nothing here erases an entry, and the objects keep their address as the
  // map grows, so pointers handed out stay valid until the cache is destroyed at program exit.
  std::map<std::vector<int64_t>, Made> accessors;
};

// Built on the first call, so it is ready even if another static's initialiser asks for an
// accessor.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

IAccessor* CreateAccessor(uint32_t variant, uint32_t kind, int32_t type, uint32_t firstBit,
                          uint32_t lastBit, std::string_view rule) {
  if (kind == kParamString) return StringAccessor(type);
  if (!IsEnumKind(static_cast<int32_t>(kind)) && !IsNumberKind(static_cast<int32_t>(kind)))
    return nullptr;
  // With the type in the key, types 17 and 18 get separate objects although they share a class,
  // and a bank list bound to one does not reach the other. Rows with equal keys share one object,
  // and with it any bank or drum-kit state set on it.
  std::vector<int64_t> key{variant, kind, type, lastBit, firstBit};
  std::vector<int32_t> codes;
  const bool isEnum = IsEnumKind(static_cast<int32_t>(kind));
  if (isEnum) {
    // The codes go last in the key because their number varies. Number rows skip this step, so two
    // that differ only in their rule share an accessor.
    codes = ParseEnumCodes(rule);
    key.insert(key.end(), codes.begin(), codes.end());
  }
  Cache& cache = TheCache();
  // Held from the lookup to the insertion. If it were released in between, two threads could build
  // the same key, and the later one would return an object that emplace had not kept.
  std::lock_guard<std::mutex> guard(cache.lock);
  auto found = cache.accessors.find(key);
  if (found != cache.accessors.end()) return found->second.get();
  Made made = isEnum ? MakeEnum(type, firstBit, lastBit, codes)
                     : MakeNumber(type, firstBit, lastBit, variant);
  // A type that cannot be built is not cached, so the next call tries again.
  if (!made) return nullptr;
  // Taken before the move below, which leaves made empty.
  IAccessor* accessor = made.get();
  cache.accessors.emplace(std::move(key), std::move(made));
  return accessor;
}

size_t AccessorCacheSize() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  return cache.accessors.size();
}
