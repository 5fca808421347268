#include "pages/program_combination/CombiPageMenu.h"

namespace combimenu {

namespace {

constexpr int32_t kWriteCombination = 1031;
constexpr int32_t kWriteInitializeCombination = 1032;
constexpr int32_t kWriteSeq = 1038;
constexpr int32_t kFirstInitializableBank = 3;
constexpr int32_t kLastInitializableBank = 6;

constexpr int32_t kFiles[] = {
    kPageMenuSeparatorId, 1008, 1009,  // Load, Save
    kPageMenuSeparatorId, 1010, 1011,  // Import, Export
    kPageMenuSeparatorId, 1012, 1013,  // Receive All, Transmit All
};
constexpr int32_t kCombinationTransfers[] = {1021, 1022, 1025, 1026, 1023, 1024};
constexpr int32_t kMultiTransfers[] = {1027, 1028, 1029, 1030};

}  // namespace

void Fill(std::vector<const CPageMenuCommand*>* out, Q52730::IRemoteSynth* model, bool multi,
          const std::vector<int32_t>& entries) {
  if (!out) return;
  if (multi) {
    out->push_back(FindPageMenuCommand(kWriteSeq));
  } else {
    const int32_t bank = model ? model->GetCurrentBankIndex().bank : -1;
    const bool initializable = bank >= kFirstInitializableBank && bank <= kLastInitializableBank;
    out->push_back(FindPageMenuCommand(initializable ? kWriteInitializeCombination : kWriteCombination));
  }
  for (int32_t id : entries) out->push_back(FindPageMenuCommand(id));
  for (int32_t id : kFiles) out->push_back(FindPageMenuCommand(id));
  if (multi)
    for (int32_t id : kMultiTransfers) out->push_back(FindPageMenuCommand(id));
  else
    for (int32_t id : kCombinationTransfers) out->push_back(FindPageMenuCommand(id));
}

}  // namespace combimenu
