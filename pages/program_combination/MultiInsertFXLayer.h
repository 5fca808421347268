#pragma once
// The multi's insert effects page: the combination's over the multi's tracks and insert
// effects, its timbre groups two of eight.
#include "pages/program_combination/CombiInsertFXLayer.h"

class MultiInsertFXLayer : public CombiMultiInsertFXLayerBase {
 public:
  explicit MultiInsertFXLayer(Q52730::IRemoteSynth* model) : CombiMultiInsertFXLayerBase(model, kMultiSection) {}
};
