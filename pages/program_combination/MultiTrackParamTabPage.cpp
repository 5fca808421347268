#include "pages/program_combination/MultiTrackParamTabPage.h"

void CMultiTrackParamTabPageLayer::OnSynthEvent11(void* model, bool running) {
  CTabPageLayer::OnSynthEvent11(model, running);
  // Showing refreshes every control; a page behind another tab stays hidden.
  if (IsVisible()) Show(true);
}

CTabPageLayer* MakeMultiTrackParamPage(Q52730::IRemoteSynth* model) { return new CMultiTrackParamTabPageLayer(model); }
