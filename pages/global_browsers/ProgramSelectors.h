#pragma once
// The red selectors of a parameter that holds a stored sound (bank index x 128 + number): the
// stored programs by category and sub-category, the stored combinations, and the programs
// whose oscillator plays drums. A value below 0 (a section without the parameter) names no
// sound: no category is chosen and nothing is preselected.
//
// Main thread only.
#include <string>

#include "pages/global_browsers/RedBrowserBase.h"

class LoadProgramBrowser : public RedBrowserBase {
 public:
  static constexpr int kCategoryId = 256, kSubCategoryId = 258;
  static constexpr int kDrumCategory = 10;
  static constexpr int kUserCategory = 11;

  // kind 2 programs, 0 combinations; a, b, c: the category row, the sub-category row, drums only.
  LoadProgramBrowser(Q52730::IRemoteSynth* model, int section, int kind, uint32_t paramId, const std::string& title,
                     int a, int b, int c);

  int GetKind() const { return kind_; }
  // The three trailing constructor arguments.
  int GetExtra(int i) const { return i >= 0 && i < 3 ? extra_[i] : 0; }
  int32_t GetCategoryFilter() const { return category_; }
  int32_t GetSubCategoryFilter() const { return subCategory_; }
  XEDropdownList* GetCategoryList() const { return categoryList_; }
  XEDropdownList* GetSubCategoryList() const { return subCategoryList_; }

  bool Attach() override;
  void OnIdle(uint32_t elapsedMs) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void FillList() override;
  virtual void RebuildSubCategoryList();

 protected:
  // The list of stored sounds under the filters, in the kind's bank order.
  void FillSounds();
  // For an opening value in the GM banks whose slot is missing, a listed stand-in.
  void SelectSubstitute();

  int kind_;
  int extra_[3];
  int32_t category_ = -1;
  int32_t startCategory_ = -1;
  int32_t subCategory_ = -1;
  bool categoryChanged_ = false;
  XEDropdownList* categoryList_ = nullptr;
  XEDropdownList* subCategoryList_ = nullptr;
};

class LoadCombinationBrowser : public LoadProgramBrowser {
 public:
  using LoadProgramBrowser::LoadProgramBrowser;
};

// The programs whose oscillator mode is drums, counted as they are listed; no filters.
class LoadDrumKitProgramBrowser : public LoadProgramBrowser {
 public:
  LoadDrumKitProgramBrowser(Q52730::IRemoteSynth* model, int section, int kind, uint32_t paramId,
                            const std::string& title)
      : LoadProgramBrowser(model, section, kind, paramId, title, 0, 0, 0) {}
  bool Attach() override;
  void FillList() override;
};
