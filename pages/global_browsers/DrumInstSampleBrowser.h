#pragma once
// The drum-track instrument row's key selector: lists the keys of the current drums program's
// kit with the sample on each ("005 (F-1) <sample>"), all of them or only those of the row's
// instrument group that are on. The group filter is the row's own parameter (the key's id + 1):
// it is written and sent when changed, and Cancel writes its opening value back.
//
// Main thread only.
#include <string>

#include "pages/global_browsers/RedBrowserBase.h"

class DrumInstSampleBrowser : public RedBrowserBase {
 public:
  static constexpr int kRowCount = 12;

  DrumInstSampleBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title);

  bool Attach() override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void FillList() override;

  int32_t GetRow() const { return row_; }
  int32_t GetGroup() const { return group_; }
  int32_t GetOpeningFilter() const { return openingFilter_; }
  XEDropdownList* GetFilter() const { return filter_; }

 protected:
  void Revert() override;

 private:
  int32_t row_ = 0;
  int32_t openingFilter_ = 0;
  int32_t group_ = -1;
  std::string instrument_;
  XEDropdownList* filter_ = nullptr;
};
