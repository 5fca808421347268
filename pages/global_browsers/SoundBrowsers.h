#pragma once
// The sound selectors the root layer opens on its modal stack: the big blue selector and the
// selectors of one selector parameter. For now each is an empty page that keeps what it was
// opened with; a click beside it (or Close) finishes its modal layer.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"
#include "pages/global_browsers/BigBlueBrowserLayer.h"

class BlueBrowserData;
class ModalLayer;

// What a selector of one parameter was opened with.
class SelectorPage : public CTabPageLayer {
 public:
  SelectorPage(Q52730::IRemoteSynth* model, int section, uint32_t paramId, const std::string& title)
      : CTabPageLayer(model, title), section_(section), paramId_(paramId) {}

  int GetSelectorSection() const { return section_; }
  uint32_t GetSelectorParamId() const { return paramId_; }

 private:
  int section_;
  uint32_t paramId_;
};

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

class EffectBrowser : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};
class DrumSampleBrowser : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};
class DrumKitBrowser : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};
class ArpeggioPatternBrowser : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};
class DrumPatternBrowser : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};
class DrumInstSampleBrowser : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};

class MultisampleBrowser : public SelectorPage {
 public:
  MultisampleBrowser(Q52730::IRemoteSynth* model, int section, uint32_t paramId, const std::string& title, bool drums)
      : SelectorPage(model, section, paramId, title), drums_(drums) {}
  bool IsDrums() const { return drums_; }

 private:
  bool drums_;
};
