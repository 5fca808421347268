#pragma once
// The multi's master effects page: the combination's over the multi's master effects.
#include "pages/program_combination/CombiMasterFXLayer.h"

class MultiMasterFXLayer : public CombiMultiMasterFXLayer {
 public:
  explicit MultiMasterFXLayer(Q52730::IRemoteSynth* model) : CombiMultiMasterFXLayer(model, kMultiSection) {}
};
