#pragma once
// The red selectors that list every value of one parameter by its text: drum samples and
// multisamples (with a category filter for the Mono and Stereo banks), effect types (with a
// category filter and the types each effect may take), drum kits, drum patterns and arpeggio
// patterns.
//
// Main thread only.
#include <string>

#include "pages/global_browsers/RedBrowserBase.h"

struct SelectorCategoryTable;

// A sample selector: the sample bank is the parameter just before the sample number.
class SampleSelectorBase : public RedBrowserBase {
 public:
  SampleSelectorBase(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title,
                     const SelectorCategoryTable& table, bool withFilter);
  bool Attach() override;
  void FillList() override;
  int32_t GetSampleBank() const { return bank_; }
  XEDropdownList* GetFilter() const { return filter_; }

 protected:
  virtual int FilterStyle() const = 0;
  const SelectorCategoryTable& table_;
  int32_t bank_;
  bool withFilter_;
  XEDropdownList* filter_ = nullptr;
  std::string enables_;  // the filter reads them at every popup
};

class DrumSampleBrowser : public SampleSelectorBase {
 public:
  DrumSampleBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title);
  int GetPreviewMode() override { return 3; }

 protected:
  int FilterStyle() const override { return 14; }
};

class MultisampleBrowser : public SampleSelectorBase {
 public:
  MultisampleBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title, bool drums);
  bool IsDrums() const { return drums_; }

 protected:
  int FilterStyle() const override { return 18; }

 private:
  bool drums_;
};

class EffectBrowser : public RedBrowserBase {
 public:
  EffectBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title);
  bool Attach() override;
  void FillList() override;
  XEDropdownList* GetFilter() const { return filter_; }

 private:
  XEDropdownList* filter_ = nullptr;
};

class DrumKitBrowser : public RedBrowserBase {
 public:
  DrumKitBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title)
      : RedBrowserBase(model, section, paramId, title, false) {}
  void FillList() override;
  int GetPreviewMode() override { return 3; }
};

class DrumPatternBrowser : public RedBrowserBase {
 public:
  DrumPatternBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title)
      : RedBrowserBase(model, section, paramId, title, false) {}
  void FillList() override;
};

class ArpeggioPatternBrowser : public RedBrowserBase {
 public:
  ArpeggioPatternBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title)
      : RedBrowserBase(model, section, paramId, title, false) {}
  void FillList() override;
};
