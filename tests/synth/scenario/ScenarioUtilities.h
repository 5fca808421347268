#pragma once
// The utility steps: how a musician runs each (the mode it needs, what is selected first, the
// command and its arguments) and what it may leave in the records it writes, as shapes built from
// the records' contents: a copy of its source, its target with a part rearranged or rewritten, a
// template. A record the musician lacks is the instrument's: a utility over it starts from the
// instrument's copy, never from whatever the editor held.
// Pure data and functions: any thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/synth/scenario/ScenarioOracle.h"
#include "tests/synth/scenario/ScenarioStep.h"

namespace scenario {

struct UtilityCall {
  int32_t mode = -1;                  // the mode the musician changes to first; -1: any
  int32_t kit = -1;                   // the drum kit selected first
  int32_t pattern = -1, step = -1;    // the arpeggio pattern (as the commands number it) and step
  int32_t command = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0;
};
UtilityCall CallOf(const Step& step);

// The contents a record may start from: the musician's, or the instrument's where they may lack it.
using ContentsOf = std::function<std::vector<Content>(size_t record)>;

struct UtilityResult {
  size_t record;
  std::vector<Shape> shapes;
};
// The records the utility may write, each with the shapes it may leave; playing: the program the
// instrument plays (bank -1: none of its user banks); song: the song the sequencer has (-1: none).
std::vector<UtilityResult> ResultsOf(const Step& step, const ContentsOf& contents, int32_t playingBank,
                                     int32_t playingNumber, int32_t song = -1);

// The records a utility reads besides those it writes: its source, and for a utility on the
// current multi, the song the sequencer has (song; -1: none). The editor receives first those it
// does not hold whole.
std::vector<size_t> ReadRecordsOf(const Step& step, int32_t song);

}  // namespace scenario
