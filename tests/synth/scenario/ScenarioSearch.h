#pragma once
// The scenario search: RapidCheck's stateful check draws sequences of steps (rc::state commands,
// one per step), runs each sequence in a fresh world with the oracle's checks, and shrinks a
// sequence that breaks the rule to a short one.
//
// The commands' model is the little a step's validity depends on (how many projects, presets
// and files were saved, whether an instance exists); what the musician has lives in the runner,
// because it follows what the system did, which a model updated apart from the system cannot know.
//
// Threads: the test's thread.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/synth/scenario/ScenarioStep.h"

namespace scenario {

struct SearchOptions {
  uint64_t seed = 1;
  int count = 10;          // sequences drawn
  int maxSteps = 40;       // the longest sequence drawn
  int shrinkMinutes = 20;  // after a break: how long shrinking may go on
  bool verbose = false;    // print every sequence's run
  // Steps whose text holds one of these are not drawn (to look past breaks already known).
  std::vector<std::string> without;
  // A break whose report holds one of these ends its sequence as if it kept the rule (to look
  // past breaks already known that any step may meet).
  std::vector<std::string> past;
};

struct SearchResult {
  bool passed = true;
  int sequences = 0;        // run, shrinking included
  int steps = 0;            // run, shrinking included
  int lookedPast = 0;       // sequences that ended at a break looked past
  double seconds = 0;
  std::string stepsText;    // the shortest failing sequence, as Describe prints it
  std::string report;       // its run: the steps with their notes, and the breaks
};

SearchResult Search(const SearchOptions& options);

}  // namespace scenario
