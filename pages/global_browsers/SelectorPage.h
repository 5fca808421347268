#pragma once
// The page every selector of one parameter derives from: the section type and the parameter it
// was opened with.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"

class SelectorPage : public CTabPageLayer {
 public:
  // The page edits parameters of section (its section type from now on).
  SelectorPage(Q52730::IRemoteSynth* model, int section, uint32_t paramId, const std::string& title)
      : CTabPageLayer(model, title), section_(section), paramId_(paramId) {
    SetSectionType(section);
  }

  // What the page was opened with (the request's section).
  int GetSelectorSection() const { return section_; }
  uint32_t GetSelectorParamId() const { return paramId_; }

 private:
  int section_;
  uint32_t paramId_;
};
