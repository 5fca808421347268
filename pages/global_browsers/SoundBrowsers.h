#pragma once
// The sound selectors the root layer opens on its modal stack: the big blue selector and the
// selectors of one selector parameter, each in a header of its own.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"
#include "pages/global_browsers/DrumInstSampleBrowser.h"
#include "pages/global_browsers/ProgramSelectors.h"
#include "pages/global_browsers/SampleEffectSelectors.h"
#include "pages/global_browsers/SelectorPage.h"

class BlueBrowserData;
class ModalLayer;

class BigBlueBrowserLayer : public CTabPageLayer {
 public:
  BigBlueBrowserLayer(Q52730::IRemoteSynth* model, BlueBrowserData* data, const std::string& title)
      : CTabPageLayer(model, title), data_(data) {}

  BlueBrowserData* GetBrowserData() const { return data_; }
  // The modal layer the page sits on (set by the root layer).
  void SetModalLayer(ModalLayer* modal) { modal_ = modal; }
  ModalLayer* GetModalLayer() const { return modal_; }
  // Work that closing the page would cut short; the root layer waits while it lasts.
  bool IsBusy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }

 private:
  BlueBrowserData* data_;
  ModalLayer* modal_ = nullptr;
  bool busy_ = false;
};
