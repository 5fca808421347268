#pragma once
// The parameter selectors the root layer opens on its modal stack: a value list selector in the
// parameter colours that lists a parameter's display texts. ParamBrowser previews the current
// sound, GlobalParamBrowser a global parameter without preview, GlobalArpParamBrowser the user
// arpeggio page's parameters (held in the global section) with the pattern preview, and
// ParamBrowserForAMSSource an alternate-modulation source, listing the sources the destination
// refuses disabled. Cancel ends an active preview; without one the last pick stays.
//
// Main thread only.
#include <string>

#include "pages/global_browsers/ValueListSelector.h"

class ParamBrowserBase : public ValueListSelector {
 public:
  ParamBrowserBase(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title);

 protected:
  void Preselect() override;
  void Revert() override;
};

class ParamBrowser : public ParamBrowserBase {
 public:
  ParamBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title)
      : ParamBrowserBase(model, section, paramId, title) {}
  void FillList() override;
};

// The global section's parameters (section type 6).
class GlobalParamBrowser : public ParamBrowser {
 public:
  GlobalParamBrowser(Q52730::IRemoteSynth* model, int32_t paramId, const std::string& title)
      : ParamBrowser(model, 6, paramId, title) {}
  int GetPreviewMode() override { return 0; }
};

// The user arpeggio page's parameters: opened for section type 10, edited in the global section.
class GlobalArpParamBrowser : public ParamBrowser {
 public:
  GlobalArpParamBrowser(Q52730::IRemoteSynth* model, int32_t paramId, const std::string& title);
  int GetPreviewMode() override { return 4; }
};

class ParamBrowserForAMSSource : public ParamBrowser {
 public:
  using ParamBrowser::ParamBrowser;
  void FillList() override;
};
