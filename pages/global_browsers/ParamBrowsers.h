#pragma once
// The parameter selectors the root layer opens on its modal stack. For now each is an empty page
// that keeps what it was opened with; a click beside it (or Close) finishes its modal layer.
//
// Main thread only.
#include "pages/global_browsers/SoundBrowsers.h"

class ParamBrowser : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};

class ParamBrowserForAMSSource : public SelectorPage {
 public:
  using SelectorPage::SelectorPage;
};

// The global section's parameters (section type 6).
class GlobalParamBrowser : public SelectorPage {
 public:
  GlobalParamBrowser(Q52730::IRemoteSynth* model, uint32_t paramId, const std::string& title)
      : SelectorPage(model, 6, paramId, title) {}
};

// The user arpeggio pattern's parameters (section type 10).
class GlobalArpParamBrowser : public SelectorPage {
 public:
  GlobalArpParamBrowser(Q52730::IRemoteSynth* model, uint32_t paramId, const std::string& title)
      : SelectorPage(model, 10, paramId, title) {}
};
