#pragma once
#include "model/ParamRow.h"

// The combination table: 368 rows over the 1,980-byte combination record (effect routing with
// the effects' MIDI channels, audio inputs, drum track, step sequencer, tempo, arpeggiators A
// and B, combination common). Ids: model/combination/CombiIds.h. Built once, on first use;
// callable from any thread.
const ParamTableDesc& CombiTable();
