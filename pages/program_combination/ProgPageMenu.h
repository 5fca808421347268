#pragma once
// The page menus of the program pages: the write entry, the page's utility entries, then the
// file and transfer entries every program page offers.
#include <cstdint>
#include <vector>

#include "editor/PageMenuCommands.h"
#include "link/RemoteSynth.h"

namespace progmenu {

// "Write/Initialize Program..." while the current program is in a user bank (UA to UD), else
// "Write Program..."; then utilities, then the common entries.
void Fill(std::vector<const CPageMenuCommand*>* out, Q52730::IRemoteSynth* model,
          const std::vector<int32_t>& utilities);

}  // namespace progmenu
