#pragma once
// The category browser the root layer opens from its browse switch and its category pop-up: a
// column of category buttons (twelve categories and ALL), a column of sub-category buttons (ALL
// and the eight names of the chosen category), a three-column list of the sounds that pass, a
// horizontal scroll bar, the selected sound's number, name, category and sub-category, and OK and
// Cancel. Filter changes mark the list, and the next idle tick refills it keeping the selection;
// a refill that drops the previewed sound ends the preview.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "pages/global_browsers/BlueBrowserBase.h"

class CGsvCtrlTextSwitch;
class XEStaticText;

class BigBlueBrowserLayer : public BlueBrowserBase {
 public:
  static constexpr int32_t kCategoryButtonId = 1001;
  static constexpr int32_t kSubCategoryButtonId = 1003;
  static constexpr int32_t kSoundTextId = 1007;
  static constexpr int32_t kPositionTextId = 1008;
  static constexpr int32_t kCategoryTextId = 1009;
  static constexpr int32_t kSubCategoryTextId = 1010;
  static constexpr int kCategoryButtons = 13;     // 0-11, then ALL
  static constexpr int kSubCategoryButtons = 9;   // ALL, then 0-7
  static constexpr int kAllCategoriesButton = 12;
  static constexpr int kRows = 23;
  static constexpr int kColumns = 3;
  static constexpr uint32_t kTextColour = 0xFF6178C2;

  BigBlueBrowserLayer(Q52730::IRemoteSynth* model, BlueBrowserData* data, const std::string& title);
  ~BigBlueBrowserLayer() override;

  bool Attach() override;
  bool Detach() override;
  void OnIdle(uint32_t elapsedMs) override;
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;

  void UpdateList(bool reset) override;
  void SyncSelection() override;
  void RefreshCategoryButtons(bool reset) override;
  void RefreshSubCategoryButtons(bool reset) override;
  void OnFiltersRefreshed(bool) override {}

  CGsvCtrlTextSwitch* GetCategoryButton(int i) const { return i >= 0 && i < kCategoryButtons ? buttons_[i] : nullptr; }
  CGsvCtrlTextSwitch* GetSubCategoryButton(int i) const {
    return i >= 0 && i < kSubCategoryButtons ? buttons_[kCategoryButtons + i] : nullptr;
  }

 private:
  void BuildControls();
  void OpenOnRequestedCategory();
  void ShowSelectedSound();
  XEStaticText* Text(int x, int y, int w, const char* text, const char* font, int32_t id);
  void SetText(XEStaticText* text, const std::string& value);

  std::array<CGsvCtrlTextSwitch*, kCategoryButtons + kSubCategoryButtons> buttons_{};
  XEStaticText* soundText_ = nullptr;
  XEStaticText* positionText_ = nullptr;
  XEStaticText* categoryText_ = nullptr;
  XEStaticText* subCategoryText_ = nullptr;
};
