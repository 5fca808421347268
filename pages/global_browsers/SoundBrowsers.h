#pragma once
// The sound selectors the root layer opens on its modal stack: the big blue selector and the
// selectors of one selector parameter. Those not built yet are empty pages that keep what they
// were opened with; a click beside one (or Close) finishes its modal layer.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"
#include "pages/global_browsers/BigBlueBrowserLayer.h"
#include "pages/global_browsers/SampleEffectSelectors.h"
#include "pages/global_browsers/SelectorPage.h"

class BlueBrowserData;
class ModalLayer;

class LoadProgramBrowser : public SelectorPage {
 public:
  LoadProgramBrowser(Q52730::IRemoteSynth* model, int section, int kind, uint32_t paramId, const std::string& title,
                     int a, int b, int c)
      : SelectorPage(model, section, paramId, title), kind_(kind), extra_{a, b, c} {}

  int GetKind() const { return kind_; }
  // The three trailing constructor arguments.
  int GetExtra(int i) const { return i >= 0 && i < 3 ? extra_[i] : 0; }

 private:
  int kind_;
  int extra_[3];
};

class LoadCombinationBrowser : public LoadProgramBrowser {
 public:
  using LoadProgramBrowser::LoadProgramBrowser;
};

// A program selector limited to drum-kit programs.
class LoadDrumKitProgramBrowser : public LoadProgramBrowser {
 public:
  LoadDrumKitProgramBrowser(Q52730::IRemoteSynth* model, int section, int kind, uint32_t paramId,
                            const std::string& title)
      : LoadProgramBrowser(model, section, kind, paramId, title, 0, 0, 0) {}
};

class DrumInstSampleBrowser : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};
