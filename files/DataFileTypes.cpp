/*
 * Ties each native type id to its tag, file extension and sizes in one constant table, and
 * translates wrapped types to the native type they contain. Both lookups scan the table and return
 * a pointer into it, so the result stays valid for the whole run and must not be freed.
 */
#include "files/DataFileTypes.h"

#include <cstring>

namespace Q52730::datafile {
namespace {

// The two sizes differ in just two rows: all data stores 5993346 but is accepted from 5993344, and
// a favorite stores 52 but is accepted from 44.
constexpr NativeType kTypes[] = {
    {kAllData, "tra ", "*.PMB2all", 5993346, 5993344},
    {kSelectedParts, "trx ", "", 0, 0},
    {kAllPrograms, "trpa", "*.PMB2apr", 2739228, 2739228},
    {kAllCombinations, "trca", "*.PMB2acm", 1774108, 1774108},
    {kAllMultis, "trma", "*.PMB2asq", 253980, 253980},
    {kProgramBank, "trpb", "*.PMB2bpr", 273948, 273948},
    {kCombinationBank, "trcb", "*.PMB2bcm", 253468, 253468},
    {kProgram, "trp ", "*.PMB2pr", 2176, 2176},
    {kCombination, "trc ", "*.PMB2cm", 2016, 2016},
    {kMulti, "trm ", "*.PMB2sq", 2016, 2016},
    {kAllDrumKits, "trda", "*.PMB2adk", 506252, 506252},
    {kAllArpPatterns, "trua", "*.PMB2aap", 706588, 706588},
    {kAllFavorites, "trfa", "*.PMB2afr", 2076, 2076},
    {kDrumKit, "trd ", "*.PMB2dk", 8756, 8756},
    {kArpPattern, "tru ", "*.PMB2ap", 580, 580},
    {kFavorite, "trf ", "*.PMB2fr", 52, 44},
};

}  // namespace

const NativeType* FindNativeType(int32_t type) {
  for (const NativeType& t : kTypes)
    if (t.type == type) return &t;
  return nullptr;
}

// Exactly four bytes are compared, so tag needs no terminator and the trailing space counts: "trp
// " is a program, "trpa" all programs.
const NativeType* FindNativeTag(const uint8_t tag[4]) {
  for (const NativeType& t : kTypes)
    if (std::memcmp(t.tag, tag, 4) == 0) return &t;
  return nullptr;
}

std::string VersionRefusal(uint32_t version) {
  static_assert(kFileVersion == 1, "the text names the versions read");
  return "its version " + std::to_string(version) + " is unknown: this editor reads versions 0 and 1";
}

int32_t WrappedNativeType(int32_t type) {
  switch (type) {
    case kWrappedSelectedParts: return kSelectedParts;
    case kWrappedProgram: return kProgram;
    case kWrappedCombination: return kCombination;
    case kWrappedMulti: return kMulti;
    case kWrappedFavorite: return kFavorite;
    default: return 0;
  }
}

}  // namespace Q52730::datafile
