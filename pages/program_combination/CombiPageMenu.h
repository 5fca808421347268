#pragma once
// The page menus of the combination and sequencer pages: the write entry, the page's own
// entries, then the file and transfer entries of the section.
#include <cstdint>
#include <vector>

#include "editor/PageMenuCommands.h"
#include "link/RemoteSynth.h"

namespace combimenu {

// Combination: "Write/Initialize Combination..." while the current combination is in bank code 3
// to 6, else "Write Combination..."; multi: "Write SEQ...".
void Fill(std::vector<const CPageMenuCommand*>* out, Q52730::IRemoteSynth* model, bool multi,
          const std::vector<int32_t>& entries);

}  // namespace combimenu
