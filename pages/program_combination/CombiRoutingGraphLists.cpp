#include "pages/program_combination/CombiRoutingGraphLists.h"

namespace {

constexpr int kLists = 15;
constexpr int kEffects = 5;
constexpr int kTimbres = 16;
constexpr int32_t kNone = -1;

struct Blocks {
  int32_t effects;      // the insert effects' block
  int32_t firstTimbre;  // timbre 0's block; timbre n's is 0x100 further per n
};

// Parameter numbers within the blocks.
constexpr int32_t kType = 0x00, kOn = 0x05, kBus = 0x0F, kChain = 0x28, kChainTo = 0x2C;
constexpr int32_t kBusSelect = 0x2B, kDrumKitPatch = 0x2F;

XEIdList Run(int32_t first, int count) {
  XEIdList ids;
  for (int i = 0; i < count; ++i) ids.push_back(first + i);
  return ids;
}

XEIdList OfEachTimbre(const Blocks& b, int32_t param) {
  XEIdList ids;
  for (int n = 0; n < kTimbres; ++n) ids.push_back(b.firstTimbre + 0x100 * n + param);
  return ids;
}

}  // namespace

std::vector<XEIdList> CombiRoutingGraphLists(int32_t sectionType) {
  if (sectionType != 0 && sectionType != 4) return std::vector<XEIdList>(kLists);
  const Blocks b = sectionType == 0 ? Blocks{0x1900, 0x0900} : Blocks{0x1800, 0x0800};
  std::vector<XEIdList> lists = {
      Run(b.effects + kType, kEffects),
      Run(b.effects + kOn, kEffects),
      Run(b.effects + kChainTo, 3),  // effects 1 to 3
      Run(b.effects + kChain, 4),    // effects 1 to 4
      Run(b.effects + kBus, kEffects),
      {kNone, kNone},                // no program's drum-kit setting
      OfEachTimbre(b, kBusSelect),
      {kNone},                       // no single program: the sources are the timbres
  };
  for (int k = 0; k < kEffects; ++k) lists.push_back(OfEachTimbre(b, kDrumKitPatch + k));
  lists.push_back({kNone});  // no drum track bus
  lists.push_back({kNone});  // no step sequencer bus
  return lists;
}
