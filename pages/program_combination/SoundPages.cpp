// The program, combination and sequencer pages.
#include "pages/program_combination/SoundPages.h"

#include "controls/CTabControl.h"

std::vector<int32_t> ProgBasicLayer::UtilityMenuEntries() {
  std::vector<int32_t> entries = {1002, 1003};
  // The arpeggiator and drum-track tabs add their copy entries.
  const CTabControl* lower = GetLowerTabStrip();
  const int tab = lower ? lower->GetCurrentIndex() : -1;
  if (tab == 2) entries.push_back(1039);
  if (tab == 3) entries.push_back(1040);
  return entries;
}
