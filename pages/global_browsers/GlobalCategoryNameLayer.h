#pragma once
// The category name page: the names of the eight sub-categories of each of the twelve program
// or combination categories (global section), beside the category names. The mode list chooses
// programs or combinations; a click into a category field chooses whose sub-categories the right
// column edits. Names are 24 characters, stored blank-padded.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pages/global_browsers/GlobalPageLayerBase.h"

namespace categorynames {

inline constexpr int32_t kCategoryCount = 12;
inline constexpr int32_t kSubCategoryCount = 8;
inline constexpr size_t kNameLength = 24;

int32_t CategoryBase(int32_t mode);
int32_t SubCategoryBase(int32_t mode, int32_t category);
std::string CategoryTitle(int32_t mode);
// "Sub Category of [cc: NAME]": the category in two digits, its name without trailing blanks.
std::string SubCategoryTitle(int32_t category, const std::string& name);
// The text cut or filled with blanks to 24 characters.
std::string Fit(const std::string& text);

}  // namespace categorynames

class GlobalCategoryNameLayer : public GlobalPageLayerBase {
 public:
  static constexpr int32_t kModeId = static_cast<int32_t>(0x88000000u);

  explicit GlobalCategoryNameLayer(Q52730::IRemoteSynth* model) : GlobalPageLayerBase(model) { UseDumpSwitch(); }
  ~GlobalCategoryNameLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;

  int32_t GetMode() const { return mode_; }
  int32_t GetSelectedCategory() const { return category_; }
  int32_t GetSubCategoryBase() const { return subCategoryBase_; }
  CGsvControl* GetCategoryField(int i) const { return categoryFields_[static_cast<size_t>(i)]; }
  CGsvControl* GetSubCategoryField(int i) const { return subFields_[static_cast<size_t>(i)]; }
  CGsvControl* GetSubCategoryTitleLabel() const { return subTitle_; }

 protected:
  virtual void BuildControls();
  virtual void RebindCategoryFields();
  virtual void RebindSubCategoryFields();

 private:
  int32_t mode_ = 0;
  int32_t categoryBase_ = static_cast<int32_t>(0x90000000u);
  int32_t category_ = 0;
  int32_t subCategoryBase_ = static_cast<int32_t>(0x90000020u);
  std::array<CGsvControl*, categorynames::kCategoryCount> categoryFields_{};
  std::array<CGsvControl*, categorynames::kSubCategoryCount> subFields_{};
  CGsvControl* categoryTitle_ = nullptr;
  CGsvControl* subTitle_ = nullptr;
};
