/*
 * Lays out two columns of name fields, binds each field to a parameter of the global section and
 * moves those bindings when the mode or the chosen category changes. The state is mode_ and
 * category_; categoryBase_ and subCategoryBase_ are derived from them and must be recomputed
 * before a Rebind method runs. Value changes and clicks update this state and rebind, while
 * entered text is fitted to the name length and written to the bound parameter.
 */
#include "pages/global_browsers/GlobalCategoryNameLayer.h"

#include <algorithm>

#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/NamingHelpers.h"
#include "toolkit/GsvCharEditText.h"

namespace categorynames {

int32_t CategoryBase(int32_t mode) { return static_cast<int32_t>(mode <= 0 ? 0x90000000u : 0x90000100u); }

// Each category owns eight consecutive ids, so category 3 of the combinations starts at 0x90000120
// + 24 = 0x90000138. The clamp keeps a category out of range inside the block: the last program id
// is 0x90000078 + 7 = 0x9000007F, below the combination ids.
int32_t SubCategoryBase(int32_t mode, int32_t category) {
  const uint32_t base = mode <= 0 ? 0x90000020u : 0x90000120u;
  return static_cast<int32_t>(base + 8u * static_cast<uint32_t>(std::clamp(category, 0, kCategoryCount - 1)));
}

// The blanks after the program title bring it to the 30 characters of the combination title.
std::string CategoryTitle(int32_t mode) {
  return mode <= 0 ? "Main Category of [Program]    " : "Main Category of [Combination]";
}

std::string SubCategoryTitle(int32_t category, const std::string& name) {
  std::string shown = name.substr(0, std::min(name.size(), kNameLength));
  // For a name of blanks only, find_last_not_of gives npos and npos + 1 wraps to 0, so the whole
  // text is erased. Category 3 with "Bass   " ends as "Sub Category of [03: Bass]".
  shown.erase(shown.find_last_not_of(' ') + 1);
  const std::string number = std::to_string(std::clamp(category, 0, 99));
  return "Sub Category of [" + std::string(number.size() < 2 ? "0" : "") + number + ": " + shown + "]";
}

std::string Fit(const std::string& text) {
  std::string out = text.substr(0, std::min(text.size(), kNameLength));
  out.resize(kNameLength, ' ');
  return out;
}

}  // namespace categorynames

namespace {

namespace cn = categorynames;

constexpr const char* kHeading = "Container_Horizontal_1";
constexpr const char* kBase = "Container_Base";
constexpr int kModeListStyle = 1;  // "DropdownList_154X13"
constexpr int kTitleStyle = 2;
constexpr int32_t kGlobal = GlobalPageLayerBase::kGlobalSection;

constexpr int32_t kMenu[] = {1064, kPageMenuSeparatorId, 1008, 1009, kPageMenuSeparatorId, 1010, 1011,
                             kPageMenuSeparatorId, 1012, 1013, 1045, 1046};

}  // namespace

bool GlobalCategoryNameLayer::Attach() {
  BuildControls();
  return GlobalPageLayerBase::Attach();
}

bool GlobalCategoryNameLayer::Detach() {
  // The raw pointers are dropped before the base class detaches, so the getters return null from
  // here until the next Attach.
  categoryFields_ = {};
  subFields_ = {};
  categoryTitle_ = subTitle_ = nullptr;
  return GlobalPageLayerBase::Detach();
}

void GlobalCategoryNameLayer::BuildControls() {
  const int w = ImageWidth(kBase);
  Label(AddBox(kHeading, 9, 5), 5, 5, "Category Name", 120, 1);
  XEControlContainer* modeBox = AddBox(kBase, 9, 25, 0, 32);
  Label(modeBox, 10, 9, "Mode", 60, kTitleStyle);
  Place(FactoryFor(modeBox).CreateDropdownList(70, 11, kModeListStyle, kModeId), kGlobal, kModeId);

  // Detach leaves mode_ and category_ alone, so a page attached again binds its fields to the
  // choice it had before.
  categoryBase_ = cn::CategoryBase(mode_);
  subCategoryBase_ = cn::SubCategoryBase(mode_, category_);
  XEControlContainer* left = AddBox(kBase, 9, 58, w / 2 - 1, 335);
  categoryTitle_ = Label(left, 10, 7, cn::CategoryTitle(mode_).c_str(), 190, kTitleStyle);
  for (int i = 0; i < cn::kCategoryCount; ++i) {
    const std::string number = std::to_string(i);
    Label(left, 50, 27 + 24 * i, number.c_str(), 16);
    CGsvControl* field = Place(FactoryFor(left).CreateEditTextBySize(70, 27 + 24 * i, 154, 13, categoryBase_ + i, false),
                               kGlobal, categoryBase_ + i);
    categoryFields_[static_cast<size_t>(i)] = field;
    std::string name;
    GetDefaultCategoryName(name, nullptr, mode_ == 0 ? 2 : 0, i, true);
    if (field) field->SetData(name.c_str(), false);
  }
  XEControlContainer* right = AddBox(kBase, w / 2 + 9, 58, w / 2, 335);
  // The title starts empty; RebindSubCategoryFields at the end of this method fills it from the
  // text of the category field, which therefore has to exist first.
  subTitle_ = Label(right, 10, 7, "", 244, kTitleStyle);
  for (int i = 0; i < cn::kSubCategoryCount; ++i) {
    const std::string number = std::to_string(i);
    Label(right, 50, 27 + 24 * i, number.c_str(), 12);
    subFields_[static_cast<size_t>(i)] = Place(
        FactoryFor(right).CreateEditTextBySize(70, 27 + 24 * i, 154, 13, subCategoryBase_ + i, false), kGlobal,
        subCategoryBase_ + i);
  }
  RebindSubCategoryFields();
}

void GlobalCategoryNameLayer::RebindCategoryFields() {
  for (int i = 0; i < cn::kCategoryCount; ++i) {
    CGsvControl* field = categoryFields_[static_cast<size_t>(i)];
    if (!field) continue;
    // The binding moves first, so that the refresh works with the new parameter and not the old
    // one.
    RebindControl(field, kGlobal, categoryBase_ + i);
    RefreshControl(field, true);
  }
  if (categoryTitle_) categoryTitle_->SetData(cn::CategoryTitle(mode_).c_str(), true);
}

void GlobalCategoryNameLayer::RebindSubCategoryFields() {
  for (int i = 0; i < cn::kSubCategoryCount; ++i) {
    CGsvControl* field = subFields_[static_cast<size_t>(i)];
    if (!field) continue;
    RebindControl(field, kGlobal, subCategoryBase_ + i);
    RefreshControl(field, true);
  }
  // The name in the title is taken from the category field, not from the model. When the mode
  // changes, RebindCategoryFields must therefore run first, or the title would show a name of the
  // other mode.
  CGsvControl* category = categoryFields_[static_cast<size_t>(category_)];
  const std::string name = category && category->GetData() ? category->GetData() : "";
  if (subTitle_) subTitle_->SetData(cn::SubCategoryTitle(category_, name).c_str(), true);
}

void GlobalCategoryNameLayer::OnControlValueChanged(CGsvControl* control, int value) {
  if (control && control->GetId() == kModeId) {
    mode_ = std::clamp(value, 0, 1);
    // The selection starts again at category 0 in the new mode, and both bases follow before any
    // field is rebound.
    category_ = 0;
    categoryBase_ = cn::CategoryBase(mode_);
    subCategoryBase_ = cn::SubCategoryBase(mode_, 0);
    RebindCategoryFields();
    RebindSubCategoryFields();
  }
  GlobalPageLayerBase::OnControlValueChanged(control, value);
}

bool GlobalCategoryNameLayer::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  const auto it = std::find(categoryFields_.begin(), categoryFields_.end(), control);
  // The null check matters: a field that could not be created is stored as null, and a null
  // control would match it.
  if (control && it != categoryFields_.end()) {
    // The category comes from the field's binding, not its position. In combination mode a field
    // bound to 0x90000105 gives category 5, and the right column moves to 0x90000120 + 40 =
    // 0x90000148.
    const int32_t p = FindControlBinding(control).id;
    if (p >= categoryBase_ && p < categoryBase_ + cn::kCategoryCount) {
      category_ = p - categoryBase_;
      subCategoryBase_ = cn::SubCategoryBase(mode_, category_);
      RebindSubCategoryFields();
    }
  }
  return GlobalPageLayerBase::OnControlClicked(control, x, y, modifiers);
}

void GlobalCategoryNameLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  const Binding binding = FindControlBinding(control);
  if (!control || !binding.section || !data) return;
  const std::string text = cn::Fit(static_cast<const char*>(data));
  control->SetData(text.c_str(), true);
  SetParamText(kGlobal, binding.id, text.c_str());
  // Renaming the selected category also changes the title over the right column, so that column is
  // rebound and its title rebuilt.
  if (control == categoryFields_[static_cast<size_t>(category_)]) RebindSubCategoryFields();
}

void GlobalCategoryNameLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  if (!out) return;
  for (int32_t id : kMenu) out->push_back(FindPageMenuCommand(id));
}
