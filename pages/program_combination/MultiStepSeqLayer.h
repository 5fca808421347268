#pragma once
// The multi's step-sequencer page: the step sequencer of the current multi on track 16.
//
// Main thread only.
#include "pages/program_combination/CombiStepSeqLayer.h"

class MultiStepSeqLayer : public CombiMultiStepSeqLayer {
 public:
  explicit MultiStepSeqLayer(Q52730::IRemoteSynth* model) : CombiMultiStepSeqLayer(model, kMultiSection) {}
};
