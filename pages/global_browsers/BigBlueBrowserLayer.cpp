/*
 * Builds the browser's controls and keeps its buttons, list and texts in step with the filters and
 * preview held by the browser data. Attach creates the controls, sets the opening filters, fills
 * the list and then shows the selection. Later, UpdateList only sets listDirty_, and OnIdle does
 * the refill. Both button columns live in one array, categories first, and a button's tag is its
 * position within its own column.
 */
#include "pages/global_browsers/BigBlueBrowserLayer.h"

#include "controls/CMMPCtrlList.h"
#include "controls/CMMPCtrlScrollBar.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "model/NamingHelpers.h"
#include "model/StoredSoundCategory.h"
#include "pages/global_browsers/BlueBrowserData.h"
#include "pages/global_browsers/BlueBrowserList.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvSwitches.h"

namespace {

constexpr int32_t kCombinationMode = 0;
constexpr int32_t kProgramMode = 2;
constexpr int32_t kSongMode = 4;
constexpr const char* kButtonImage = "Switch_Blue_106X17";
constexpr uint32_t kButtonTextColour = 0xFF000000;
constexpr int kButtonsTop = 30;
constexpr int kTextHeight = 13;
constexpr int kBlueScheme = 0;
constexpr int kHorizontal = 0;
constexpr int kScrollPage = 3;

// Gives null for a null model or for one without the library interface; the callers hand the
// result on unchecked.
Q52730::ISoundLibrary* Library(Q52730::IRemoteSynth* model) { return dynamic_cast<Q52730::ISoundLibrary*>(model); }

void SetButton(CGsvCtrlTextSwitch* button, const std::string& text, bool enabled) {
  if (!button) return;
  button->SetData(text.c_str(), true);
  if (enabled)
    button->Enable(true);
  else
    button->Disable(true);
}

// Only values above USER are folded; negative ones pass through unchanged.
int FoldedCategory(int category) {
  return category > bluebrowser::kUserCategory ? bluebrowser::kUserCategory : category;
}

}  // namespace

BigBlueBrowserLayer::BigBlueBrowserLayer(Q52730::IRemoteSynth* model, BlueBrowserData* data, const std::string& title)
    : BlueBrowserBase(model, data, title) {
  // The same constants size the list control in BuildControls, so the two describe one grid and
  // have to change together.
  rowsPerColumn_ = kRows;
  columns_ = kColumns;
}

// Virtual calls made by Destroy still reach this class's overrides here; from a base class
// destructor they no longer would.
BigBlueBrowserLayer::~BigBlueBrowserLayer() { Destroy(); }

// ---- building ----

XEStaticText* BigBlueBrowserLayer::Text(int x, int y, int w, const char* text, const char* font, int32_t id) {
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  return Place(factory.CreateStaticTextNamedFont(x, y, w, kTextHeight, text, font, kTextColour, 0, 0, id));
}

void BigBlueBrowserLayer::SetText(XEStaticText* text, const std::string& value) {
  if (text) text->SetData(value.c_str(), true);
}

void BigBlueBrowserLayer::BuildControls() {
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  Text(13, 19, 100, "CATEGORY", "FontGeneva10", -1);
  Text(123, 19, 100, "SUB CATEGORY", "FontGeneva10", -1);
  // Two frames per image; neighbouring buttons share one pixel row.
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* image = repository ? repository->GetBitmap(kButtonImage) : nullptr;
  // For an image 34 high, a frame is 17 and the step 16, so button 3 sits at y = 30 + 48 = 78.
  // Without the image the step is 0 and all buttons would share the top position.
  const int step = image ? image->GetHeight() / 2 - 1 : 0;
  const auto makeButtons = [&](int first, int count, int x, int32_t id) {
    for (int i = 0; i < count; ++i) {
      CGsvCtrlTextSwitch* button =
          factory.CreateTextSwitch(x, kButtonsTop + i * step, kButtonImage, 2, kButtonTextColour, id, 0);
      if (!button) continue;
      // OnControlClicked turns this tag back into a filter, and UpdateList compares it with the
      // category filter.
      button->SetTag(i);
      // A provisional state: when categories are shown, the refresh methods called from Attach set
      // it from the filters.
      button->SetValue(i == 0 ? 1 : 0, false);
      buttons_[static_cast<size_t>(first + i)] = Place(button);
    }
  };
  makeButtons(0, kCategoryButtons, 10, kCategoryButtonId);
  makeButtons(kCategoryButtons, kSubCategoryButtons, 120, kSubCategoryButtonId);

  list_ = Place(factory.CreateList(235, 20, 561, 353, kBlueScheme, kColumns, kRows, true, kListId));
  scrollBar_ = Place(factory.CreateScrollBar(236, 387, 561, kHorizontal, kBlueScheme, kScrollBarId));
  if (scrollBar_) {
    scrollBar_->Enable(false);
    scrollBar_->SetPageSize(kScrollPage, false);
  }

  soundText_ = Text(17, 314, 200, "", "FontHelvB11", kSoundTextId);
  positionText_ = Text(17, 327, 200, "", "FontGeneva9ForControls", kPositionTextId);
  Text(17, 344, 80, "Category", "FontGeneva9ForControls", -1);
  categoryText_ = Text(82, 344, 130, "", "FontGeneva9ForControls", kCategoryTextId);
  Text(17, 356, 80, "Sub Category", "FontGeneva9ForControls", -1);
  subCategoryText_ = Text(82, 356, 130, "", "FontGeneva9ForControls", kSubCategoryTextId);
  CreateCancelSwitch(factory);
  CreateOKSwitch(factory);
}

bool BigBlueBrowserLayer::Attach() {
  BuildControls();
  listDirty_ = false;
  Q52730::IRemoteSynth* model = GetModel();
  // This has to be set before the opening category is applied, since both refresh methods read it.
  // It follows GetMode, while names and filters go by GetLinkMode. Without a model the categories
  // count as shown.
  categoriesShown_ = !model || model->GetMode() != kSongMode;
  // The filters come before FillList, so that the first fill already uses them, and the selection
  // is synced only once the list has its items.
  OpenOnRequestedCategory();
  FillList();
  SyncSelection();
  return BlueBrowserBase::Attach();
}

void BigBlueBrowserLayer::OpenOnRequestedCategory() {
  BlueBrowserData* data = GetBrowserData();
  Q52730::IRemoteSynth* model = GetModel();
  if (!data) return;
  const int requested = data->GetStartCategory();
  // With no requested category or no model, the browser opens unfiltered and with no sound
  // previewed.
  if (requested < 0 || !model) {
    data->Preview(bluebrowser::kNoSound);
    data->ResetFilters();
    RefreshCategoryButtons(true);
    RefreshSubCategoryButtons(true);
    return;
  }
  const Q52730::SoundRef current = model->GetCurrentBankIndex();
  const int32_t mode = model->GetLinkMode();
  if (mode == kSongMode) {
    data->Preview(current);
  } else {
    data->SetBankFilter(BlueBrowserData::kAll);
    Q52730::ISoundLibrary* library = Library(model);
    // The current sound stays previewed only if it belongs to the requested category: its stored
    // category matches, or USER is requested and its bank is a user bank. Otherwise the preview
    // starts with no sound.
    const bool keep = requested == GetSoundCategory(library, mode) ||
                      (requested == bluebrowser::kUserCategory && IsCurrentBankUserBank(library, mode));
    data->SetRememberedCategory(requested);
    data->SelectCategory(requested);
    data->SetSubCategoryFilter(BlueBrowserData::kAll);
    data->Preview(keep ? current : bluebrowser::kNoSound);
  }
  // False keeps the filters chosen above; true would put them back to ALL.
  RefreshCategoryButtons(false);
  RefreshSubCategoryButtons(false);
  OnFiltersRefreshed(false);
}

bool BigBlueBrowserLayer::Detach() {
  if (BlueBrowserData* data = GetBrowserData()) data->EndPreviewRestoring();
  // SetText, SetButton and the button getters' callers skip null, so these members are cleared to
  // keep late calls away from controls that are gone.
  buttons_ = {};
  soundText_ = positionText_ = categoryText_ = subCategoryText_ = nullptr;
  ForgetControls();
  // The page's own handler leaves the model in XESynthLayer::Detach.
  return BlueBrowserBase::Detach();
}

// ---- the buttons ----

void BigBlueBrowserLayer::RefreshCategoryButtons(bool reset) {
  BlueBrowserData* data = GetBrowserData();
  if (!data) return;
  if (reset) data->SelectCategory(BlueBrowserData::kAll);
  // The blanked buttons are also disabled, so the column keeps its place but offers no choice.
  if (!categoriesShown_) {
    for (int i = 0; i < kCategoryButtons; ++i) SetButton(GetCategoryButton(i), " ", false);
    return;
  }
  Q52730::IRemoteSynth* model = GetModel();
  const int32_t mode = model ? model->GetLinkMode() : -1;
  SetButton(GetCategoryButton(kAllCategoriesButton), "ALL", true);
  for (int i = 0; i < kAllCategoriesButton; ++i) {
    std::string name;
    GetDefaultCategoryName(name, Library(model), mode, i, true);
    SetButton(GetCategoryButton(i), name, true);
  }
  for (int i = 0; i < kCategoryButtons; ++i)
    if (CGsvCtrlTextSwitch* button = GetCategoryButton(i)) button->SetValue(i == data->GetCategoryFilter() ? 1 : 0, true);
}

void BigBlueBrowserLayer::RefreshSubCategoryButtons(bool reset) {
  BlueBrowserData* data = GetBrowserData();
  if (!data) return;
  if (reset) data->SetSubCategoryFilter(BlueBrowserData::kAll);
  if (!categoriesShown_) {
    for (int i = 0; i < kSubCategoryButtons; ++i) SetButton(GetSubCategoryButton(i), " ", false);
    return;
  }
  Q52730::IRemoteSynth* model = GetModel();
  const int32_t mode = model ? model->GetLinkMode() : -1;
  const int category = data->GetCategoryFilter();
  // Sub-category names need one chosen category in combination or program mode. Otherwise the
  // eight buttons are cleared, unlit and disabled, and only ALL stays usable.
  const bool named = category >= 0 && category <= bluebrowser::kUserCategory &&
                     (mode == kCombinationMode || mode == kProgramMode);
  SetButton(GetSubCategoryButton(0), "ALL", true);
  for (int k = 1; k < kSubCategoryButtons; ++k) {
    CGsvCtrlTextSwitch* button = GetSubCategoryButton(k);
    if (!button) continue;
    if (named) {
      // Button 0 is ALL, so button k stands for sub-category k - 1: button 3 shows the name of
      // sub-category 2.
      SetButton(button, GetSubCategoryName(Library(model), mode, category, k - 1, true), true);
    } else {
      button->SetValue(0, true);
      SetButton(button, "", false);
    }
  }
  for (int k = 0; k < kSubCategoryButtons; ++k)
    if (CGsvCtrlTextSwitch* button = GetSubCategoryButton(k))
      button->SetValue(k == data->GetSubCategoryFilter() + 1 ? 1 : 0, true);
}

bool BigBlueBrowserLayer::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  // A null control gets id 0, which matches neither column, so it falls through to the base and
  // GetTag is not reached.
  const int32_t id = control ? control->GetId() : 0;
  if (id == kCategoryButtonId || id == kSubCategoryButtonId) {
    const bool categories = id == kCategoryButtonId;
    const int count = categories ? kCategoryButtons : kSubCategoryButtons;
    const int tag = control->GetTag();
    // Each column works as a radio group: the pressed button is lit and the rest go out before the
    // filter changes.
    for (int i = 0; i < count; ++i) {
      CGsvCtrlTextSwitch* button = categories ? GetCategoryButton(i) : GetSubCategoryButton(i);
      if (button) button->SetValue(i == tag ? 1 : 0, true);
    }
    if (categories)
      SetCategory(tag == kAllCategoriesButton ? BlueBrowserData::kAll : tag);
    else
      SetSubCategory(tag - 1);
    return true;
  }
  // Other controls (the list among them) go on with their own press unless the base takes it.
  return BlueBrowserBase::OnControlClicked(control, x, y, modifiers);
}

// ---- the list ----

void BigBlueBrowserLayer::UpdateList(bool reset) {
  if (reset) {
    RefreshCategoryButtons(true);
    OnFiltersRefreshed(true);
  }
  // Needed without a reset too, because the names in this column depend on the chosen category.
  RefreshSubCategoryButtons(false);
  if (BlueBrowserData* data = GetBrowserData())
    for (int i = 0; i < kAllCategoriesButton; ++i)
      if (CGsvCtrlTextSwitch* button = GetCategoryButton(i))
        button->SetValue(button->GetTag() == data->GetCategoryFilter() ? 1 : 0, true);
  // Several filter changes before the next idle tick cost a single refill.
  listDirty_ = true;
}

void BigBlueBrowserLayer::OnIdle(uint32_t elapsedMs) {
  if (listDirty_ && list_) {
    const CGsvCtrlListItem* before = list_->GetSelectedItem();
    const bool hadSelection = before != nullptr;
    // The packed sound is copied before the refill, so nothing relies on the old item pointer
    // afterwards. hadSelection is kept apart because 0 alone could not tell an empty selection
    // from an item whose data is 0.
    const uint32_t selected = hadSelection ? before->GetData() : 0;
    FillList();
    if (hadSelection)
      if (const int index = FindItem(selected); index >= 0) SelectAndReveal(index);
    // The selected sound no longer passes the filters. Cancel is disabled while the preview ends
    // and enabled again afterwards; OK stays off, as there is no sound to accept.
    if (!list_->GetSelectedItem()) {
      BusyScope busy(*this);
      SetEnabled(ok_, false, 0);
      SetEnabled(cancel_, false, 0);
      if (BlueBrowserData* data = GetBrowserData()) data->EndPreviewRestoring();
      SetEnabled(cancel_, true, 1);
    }
    // Cleared last, so a mark set while the list was being refilled does not cause a second
    // refill.
    listDirty_ = false;
    SetRedraw(true);
  }
  BlueBrowserBase::OnIdle(elapsedMs);
}

void BigBlueBrowserLayer::SyncSelection() {
  // The base goes first, because the texts are read from the item that is selected in the list.
  BlueBrowserBase::SyncSelection();
  ShowSelectedSound();
}

void BigBlueBrowserLayer::ShowSelectedSound() {
  if (!list_) return;
  Q52730::IRemoteSynth* model = GetModel();
  Q52730::ISoundLibrary* library = Library(model);
  const int32_t mode = model ? model->GetLinkMode() : -1;
  const CGsvCtrlListItem* item = list_->GetSelectedItem();
  const Q52730::SoundRef sound = item ? bluebrowser::Unpack(item->GetData()) : bluebrowser::kNoSound;
  const int index = sound.bank, number = sound.number;
  const bool programs = mode == kProgramMode;
  if (!item) {
    SetText(soundText_, "UNSELECTED");
    SetText(positionText_, "");
  } else if (mode == kCombinationMode || programs) {
    // In program mode the item holds a bank list index, which the naming helpers need converted to
    // a bank id; a combination's bank is used as it is.
    const int id = programs ? GetProgramBankId(index) : index;
    SetText(soundText_, FormatSoundNumber(library, mode, id, number, false) + " " +
                            FormatSoundName(library, mode, id, number, false, false));
    SetText(positionText_, "(" + FormatCategoryPosition(library, mode, id, number) + ")");
  } else {
    SetText(soundText_, FormatSoundNumber(library, mode, index, number, false) + " " +
                            FormatSoundName(library, mode, index, number, false, false));
    SetText(positionText_, "");
  }
  if (!categoriesShown_) return;
  if (!item) {
    SetText(categoryText_, "-----");
    SetText(subCategoryText_, "-----");
    return;
  }
  // The stored category of the sound; values above USER count as USER, as in the list.
  int32_t sub = -1;
  const int32_t category = GetStoredSoundCategoryAt(library, mode, programs ? GetProgramBankId(index) : index,
                                                    number, &sub);
  std::string name;
  GetDefaultCategoryName(name, library, mode, FoldedCategory(category), true);
  SetText(categoryText_, name);
  SetText(subCategoryText_, GetSubCategoryName(library, mode, FoldedCategory(category), sub, true));
}
