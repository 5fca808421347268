#pragma once
// The multi play page's mixer sub-page: a layout sub-page that shows itself again when the
// sequencer starts or stops, so that its tracks' values are read anew.
//
// Main thread only.
#include "editor/CTabPageLayer.h"

class CMultiTrackParamTabPageLayer : public CTabPageLayer {
 public:
  explicit CMultiTrackParamTabPageLayer(Q52730::IRemoteSynth* model) : CTabPageLayer(model, std::string()) {}
  ~CMultiTrackParamTabPageLayer() override { Destroy(); }

 protected:
  void OnSynthEvent11(void* model, bool running) override;
};

CTabPageLayer* MakeMultiTrackParamPage(Q52730::IRemoteSynth* model);
