/*
 * Appends a program page's menu to the caller's list in a fixed order: one write entry chosen by
 * the current bank, the page's own utility ids, then the shared entries, each id looked up as a
 * command.
 */
#include "pages/program_combination/ProgPageMenu.h"

namespace progmenu {

namespace {

constexpr int32_t kWrite = 1000;
constexpr int32_t kWriteInitialize = 1001;
constexpr int32_t kFirstUserBank = 6;  // UA
constexpr int32_t kLastUserBank = 9;   // UD

constexpr int32_t kCommon[] = {
    kPageMenuSeparatorId, 1008, 1009,  // Load, Save
    kPageMenuSeparatorId, 1010, 1011,  // Import, Export
    kPageMenuSeparatorId, 1012, 1013, 1014, 1015, 1018, 1019, 1016, 1017,  // receive and transmit
};

}  // namespace

void Fill(std::vector<const CPageMenuCommand*>* out, Q52730::IRemoteSynth* model,
          const std::vector<int32_t>& utilities) {
  if (!out) return;
  // Without a model the bank is -1, outside 6 to 9, so the plain write entry is chosen.
  const int32_t bank = model ? model->GetCurrentBankIndex().bank : -1;
  const bool user = bank >= kFirstUserBank && bank <= kLastUserBank;
  out->push_back(FindPageMenuCommand(user ? kWriteInitialize : kWrite));
  for (int32_t id : utilities) out->push_back(FindPageMenuCommand(id));
  for (int32_t id : kCommon) out->push_back(FindPageMenuCommand(id));
}

}  // namespace progmenu
