/*
 * Holds the ids and the arithmetic of the play pages as constants and stateless functions, whose
 * results depend on their arguments alone. ParamId goes from an item and a number to an id, and
 * TimbreOfId from an id back to its timbre, which ClampProgram needs to recognise a program.
 * BoxTarget separately maps a click's height to a page.
 */
#include "pages/program_combination/CombiMultiPlayRules.h"

namespace combiplay {

const Variant kCombination = {
    .sectionType = 0,
    .firstBlock = 0x0900,
    .arpBlocks = {0x0300, 0x0400},
    .insertTypes = 0x1900,
    .insertOn = 0x1905,
    .masterTypes = 0x1F00,
    .masterOn = 0x1F02,
    .clampStatus = 3,
    .stepSeqSwitch = 0x010E,
    .navigationMode = 0,
    .targetMode = 1,
    .lowerTabImage = "Tab_Low_Combi_Play",
    .subPageLayouts = {1072, 1074, 1073, 1034},
};

// The timbre, arpeggiator and effect blocks lie 0x100 below the combination's, but clampStatus and
// stepSeqSwitch do not follow that shift.
const Variant kMulti = {
    .sectionType = 4,
    .firstBlock = 0x0800,
    .arpBlocks = {0x0200, 0x0300},
    .insertTypes = 0x1800,
    .insertOn = 0x1805,
    .masterTypes = 0x1E00,
    .masterOn = 0x1E02,
    .clampStatus = 4,
    .stepSeqSwitch = 0x000B,
    .navigationMode = 4,
    .targetMode = 4,
    .lowerTabImage = "Tab_Low_Seq_Play",
    .subPageLayouts = {1090, 1092, 1091, 1034},
};

namespace {

constexpr int32_t kBlockSize = 0x100;
constexpr int32_t kLastProgram = 127;
constexpr int32_t kStepSeqOn = 0;
constexpr int kInsertEffects = 5;
constexpr int kMasterEffects = 2;

// Pages of the main tab.
constexpr int kCommonPage = 3;
constexpr int kInsertFxPage = 6;
constexpr int kMasterFxPage = 7;
// The effect box: five insert-effect rows of 17 pixels, a gap, two master-effect rows of 16.
constexpr int kInsertRows = 83;
constexpr int kMasterTop = 87;
constexpr int kMasterBottom = 116;

}  // namespace

int32_t ParamId(const Variant& v, int item, int n) {
  const bool timbre = n >= 0 && n < kTimbres;
  switch (item) {
    // Volume of timbre 3 in the combination is 0x0900 + 0x300 + 2 = 0x0C02.
    case 0: case 1: case 2: return timbre ? v.firstBlock + kBlockSize * n + item : -1;
    case 3: return n >= 0 && n < kInsertEffects ? v.insertTypes + n : -1;
    case 4: return n >= 0 && n < kMasterEffects ? v.masterTypes + n : -1;
    case 5: return n >= 0 && n < kInsertEffects ? v.insertOn + n : -1;
    case 6: return n >= 0 && n < kMasterEffects ? v.masterOn + n : -1;
    default: return -1;
  }
}

int TimbreOfId(const Variant& v, int32_t id) {
  const int32_t block = id & ~0xFF;
  // The combination's timbre blocks run from 0x0900 to 0x1800; 0x1900, where its insert types
  // start, is already outside.
  if (id < 0 || block < v.firstBlock || block >= v.firstBlock + kBlockSize * kTimbres) return -1;
  return (block - v.firstBlock) / kBlockSize;
}

std::optional<int32_t> ClampProgram(const Variant& v, int32_t id, int32_t value, int32_t status, int32_t stepSeq) {
  // Effect types and arpeggiator patterns also sit at a block's first id and run past 127.
  const int timbre = TimbreOfId(v, id);
  if (timbre < 0 || (id & 0xFF) != 0) return std::nullopt;
  if (status != v.clampStatus || value <= kLastProgram) return std::nullopt;
  if (timbre == kTimbres - 1 && stepSeq == kStepSeqOn) return std::nullopt;
  return kLastProgram;
}

Target BoxTarget(int containerId, int dy) {
  if (containerId == 0 || containerId == 1) return {kCommonPage, containerId};
  if (containerId != 2 || dy < 0) return {};
  // Sub-tabs of the single insert effects start at 2: a dy of 20 gives 2 + 1 = 3, and 82 gives 6.
  if (dy < kInsertRows) return {kInsertFxPage, 2 + dy / 17};
  // The gap between the rows opens sub-tab 1 of the insert page.
  if (dy < kMasterTop) return {kInsertFxPage, 1};
  // The bottom limit keeps the result to 0 or 1, as (116 - 87) / 16 is 1.
  if (dy <= kMasterBottom) return {kMasterFxPage, (dy - kMasterTop) / 16};
  return {};
}

}  // namespace combiplay
