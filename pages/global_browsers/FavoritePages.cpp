// The pages of the favorites strip.
#include "pages/global_browsers/FavoritePages.h"

#include "controls/CMMPCtrlList.h"
#include "controls/XEDropdownList.h"
#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/PageMenuCommands.h"
#include "editor/XEControlContainer.h"
#include "model/FavoriteHelpers.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "model/SoundLibrary.h"
#include "pages/global_browsers/FavoriteText.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvList.h"

namespace {

// Parameter ids of the favorites section. The panel binds its controls to them, and OnSynthEvent15
// uses them to tell which edits change an item's text.
constexpr int32_t kSourceParam = 1, kKindParam = 2, kSoundParam = 4;
constexpr int32_t kChannelParam = 5, kProgramParam = 6, kSendBankSelectParam = 7;
constexpr int32_t kMsbParam = 8, kLsbParam = 9;
constexpr int32_t kBankAndSoundParam = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kCombinationKind = 0, kProgramKind = 2, kFavoriteKind = 8;
// As the index in a data notice, this stands for all entries instead of a single one.
constexpr uint8_t kWholeBank = 0xFF;
constexpr int kPanelX = 595, kPanelWidth = 212;
constexpr int kBlueScheme = 0;
constexpr int kFavoriteSelectorKind = 7;
constexpr int kSelectorStyle = 7;
constexpr int kDropdownSource = 6, kDropdownKind = 7, kDropdownChannel = 8;

constexpr int32_t kMenu[] = {
    1042, kPageMenuSeparatorId, 1008, 1009, kPageMenuSeparatorId, 1010, 1011,
    kPageMenuSeparatorId, 1012, 1013, 1043, 1044,
};

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

// The creator gets the box's left and top, so the coordinates in the build methods are relative to
// the box.
XEControlCreater FactoryFor(const XEControlContainer* box) {
  return XEControlCreater(box->background, box->rect.left, box->rect.top);
}

// Gives null for a null model as well as for one that is not a sound library, so callers need only
// the one test.
Q52730::ISoundLibrary* Library(Q52730::IRemoteSynth* model) { return dynamic_cast<Q52730::ISoundLibrary*>(model); }

}  // namespace

FavoriteMainLayer::FavoriteMainLayer(Q52730::IRemoteSynth* model, int first, int count)
    : EditTabPageLayerBase(model, kSectionType), first_(first), count_(count) {}

// Called here and not left to the base destructor, because virtual calls made during Destroy still
// reach this class's overrides at this point.
FavoriteMainLayer::~FavoriteMainLayer() { Destroy(); }

// ---- building ----

XEControlContainer* FavoriteMainLayer::AddBox(const char* image, int x, int y, int w, int h) {
  auto* box = new XEControlContainer;
  box->layer = this;
  box->background = Bitmap(image);
  // A height of 0 means the height of the background image; without the bitmap it stays 0.
  if (box->background && h == 0) h = box->background->GetHeight();
  box->rect.Set(x, y, x + w, y + h);
  AddContainer(box);
  return box;
}

// Takes over the control: if the layer refuses it, it is destroyed and deleted here and the caller
// gets null. An accepted control starts hidden and reports to this layer. With an id it is also
// bound to the favorites section and refreshed at once, so OnControlUpdated can run before the
// caller has stored the returned pointer.
CGsvControl* FavoriteMainLayer::Place(CGsvControl* control, int32_t id) {
  if (!control) return nullptr;
  if (!AddControl(control, false)) {
    control->Destroy();
    delete control;
    return nullptr;
  }
  control->SetListener(this);
  control->Show(false);
  if (id != kNoBinding) {
    BindControlToParam(control, kSectionType, id);
    RefreshControl(control, true);
  }
  return control;
}

void FavoriteMainLayer::BuildEditPanel() {
  XEControlContainer* box = AddBox("Container_Horizontal_1", kPanelX, 10, kPanelWidth, 0);
  XEControlCreater f = FactoryFor(box);
  Place(f.CreateLabel(5, 5, "EDIT FAVORITE", 200, 13, 1, 0, 0, -1));
  // The last argument, 0, is a real parameter id here, since only kNoBinding (-1) leaves a control
  // unbound.
  numberText_ =
      Place(f.CreateStaticTextNamedFont(100, 3, 37, 13, "", "FontArialB12", 0xFF202020, 0, 0, kNumberTextId), 0);

  box = AddBox("Container_Base", kPanelX, 30, kPanelWidth, 53);
  f = FactoryFor(box);
  Place(f.CreateLabel(10, 9, "Mode", 60, 13, 0, 0, 0, -1));
  Place(f.CreateDropdownList(70, 9, kDropdownSource, kSourceParam), kSourceParam);

  box = AddBox("Container_Base", kPanelX, 84, kPanelWidth, 89);
  f = FactoryFor(box);
  Place(f.CreateLabel(10, 9, "Internal", 100, 13, 2, 0, 0, -1));
  Place(f.CreateLabel(10, 27, "Voice Mode ", 60, 13, 0, 0, 0, -1));
  Place(f.CreateDropdownList(70, 27, kDropdownKind, kKindParam), kKindParam);
  Place(f.CreateLabel(10, 45, "Sound", 30, 13, 0, 0, 0, -1));
  Place(f.CreateSoundSelector(70, 45, kFavoriteSelectorKind, kSelectorStyle, kBankAndSoundParam, 0),
        kBankAndSoundParam);
  // Placed without a binding: no single parameter holds the category, so UpdateCategoryImage sets
  // it by hand.
  categoryImage_ = Place(f.CreateSwitch(50, 45, "Image_Category", 20, kCategoryImageId, 0));

  box = AddBox("Container_Base", kPanelX, 174, kPanelWidth, 125);
  f = FactoryFor(box);
  Place(f.CreateLabel(10, 9, "External MIDI", 100, 13, 2, 0, 0, -1));
  Place(f.CreateLabel(10, 27, "MIDI Ch", 60, 13, 0, 0, 0, -1));
  Place(f.CreateDropdownList(70, 27, kDropdownChannel, kChannelParam), kChannelParam);
  Place(f.CreateLabel(10, 45, "Prog", 60, 13, 0, 0, 0, -1));
  Place(f.CreateEditTextBySize(70, 45, 53, 13, kProgramParam, false), kProgramParam);
  Place(f.CreateCheckBox(10, 63, kSendBankSelectParam, 0), kSendBankSelectParam);
  Place(f.CreateLabel(28, 63, "Send Bank Select", 100, 13, 0, 0, 0, -1));
  Place(f.CreateLabel(10, 81, "MSB", 60, 13, 0, 0, 0, -1));
  Place(f.CreateEditTextBySize(40, 81, 53, 13, kMsbParam, false), kMsbParam);
  Place(f.CreateLabel(110, 81, "LSB", 100, 13, 0, 0, 0, -1));
  Place(f.CreateEditTextBySize(140, 81, 53, 13, kLsbParam, false), kLsbParam);
}

void FavoriteMainLayer::BuildList() {
  XEControlContainer* box = AddBox("Container_Favorite_List_Base", 10, 10, 580, 380);
  const XEControlCreater f = FactoryFor(box);
  for (int i = 0; i < kColumns; ++i) {
    Place(f.CreateLabel(42 + 140 * i, 10, GetColumnTitle(i).c_str(), 100, 13, 1, 0, 0, -1));
    Place(f.CreateLabel(42 + 140 * i, 28, GetColumnRange(i).c_str(), 100, 13, 0, 0, 0, -1));
  }
  list_ = static_cast<CMMPCtrlList*>(Place(f.CreateList(12, 55, 560, 320, kBlueScheme, kColumns, kRows, true, kListId)));
  if (!list_) return;
  // Items are added in favorite order, so an item's position is its favorite less first_, which
  // RebuildItem relies on. The data value holds the absolute number: on the E-H page item 0
  // carries 64.
  for (int f2 = first_; f2 < first_ + count_; ++f2) {
    CGsvCtrlListItem* item = list_->AddItem();
    if (!item) break;
    item->SetText(GetItemText(f2).c_str());
    item->SetVisible(true);
    item->SetData(static_cast<uint32_t>(f2));
  }
  list_->SetTopLine(0);
  // Without a favorites section this is -1, which matches no item, and nothing is marked.
  const int current = CurrentFavorite();
  for (int i = 0; i < list_->GetItemCount(); ++i)
    if (CGsvCtrlListItem* item = list_->GetItem(i); item && static_cast<int>(item->GetData()) == current) {
      item->SetSelected(true);
      break;
    }
  list_->Enable(true);
}

bool FavoriteMainLayer::Attach() {
  BuildEditPanel();
  BuildList();
  // Needs both build steps done, as it writes to the image control that BuildEditPanel created.
  UpdateCategoryImage();
  return EditTabPageLayerBase::Attach();
}

bool FavoriteMainLayer::Detach() {
  // The methods that use these pointers test them for null, so an event that comes after this
  // point leaves the controls alone.
  list_ = nullptr;
  categoryImage_ = nullptr;
  numberText_ = nullptr;
  return EditTabPageLayerBase::Detach();
}

void FavoriteMainLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  if (!out) return;
  for (int32_t id : kMenu) out->push_back(FindPageMenuCommand(id));
}

// ---- the list ----

int FavoriteMainLayer::CurrentFavorite() {
  Q52730::IRemoteSynth* model = GetModel();
  Q52730::IGlobalArraySection* favorites = model ? model->GetFavoriteSection() : nullptr;
  return favorites ? favorites->GetCurrentIndex() : -1;
}

std::string FavoriteMainLayer::GetItemText(int favorite) { return favoritetext::ItemText(Library(GetModel()), favorite); }

void FavoriteMainLayer::RebuildItem(int favorite) {
  // Favorite 70 on the page starting at 64 is item 6. The data check below makes sure that the
  // item found really stands for this favorite.
  CGsvCtrlListItem* item = list_ ? list_->GetItem(favorite - first_) : nullptr;
  if (item && static_cast<int>(item->GetData()) == favorite) item->SetText(GetItemText(favorite).c_str());
}

bool FavoriteMainLayer::SelectFavoriteItem(CGsvCtrlListItem* item) {
  Q52730::IRemoteSynth* model = GetModel();
  if (!item || !model || model->GetLinkMode() != kFavoritesMode) return false;
  const int favorite = static_cast<int>(item->GetData());
  // Beyond keeping to the page, this range keeps the number within 0-127, so the cast to uint8_t
  // below loses nothing.
  if (favorite < first_ || favorite >= first_ + count_) return false;
  model->SelectSound(Q52730::SoundRef{0, static_cast<uint8_t>(favorite)});
  return true;
}

// Handles only selection requests of the list, where data is the clicked item and a value of 0
// asks to clear its mark. Such a request counts as handled even when the instrument is not in
// favorites mode and nothing was selected.
bool FavoriteMainLayer::OnControlNotify(CGsvControl* control, int code, int value, void* data) {
  if (!control || control != list_ || code != kGsvListSelectRequest || !data) return false;
  auto* item = static_cast<CGsvCtrlListItem*>(data);
  // The mark follows the instrument: a click that selects nothing marks nothing.
  if (value == 0)
    item->SetSelected(false);
  else if (SelectFavoriteItem(item))
    item->SetSelected(true);
  return true;
}

// Sets the mark of every item, not just the new one, so the previous favorite loses its mark in
// the same pass. If the current favorite is on the other page, no item stays marked.
void FavoriteMainLayer::MarkCurrentFavorite() {
  if (!list_) return;
  const int current = CurrentFavorite();
  for (int i = 0; i < list_->GetItemCount(); ++i)
    if (CGsvCtrlListItem* item = list_->GetItem(i)) item->SetSelected(static_cast<int>(item->GetData()) == current);
}

void FavoriteMainLayer::UpdateCategoryImage() {
  Q52730::IRemoteSynth* model = GetModel();
  Q52730::ISoundLibrary* library = Library(model);
  Q52730::IGlobalArraySection* favorites = model ? model->GetFavoriteSection() : nullptr;
  const uint8_t* record = favorites ? favorites->GetCurrentData() : nullptr;
  // Without a control, a record or a library the image keeps what it last showed.
  if (!categoryImage_ || !record || !library) return;
  const FavoriteFields favorite = ReadFavorite(record);
  // When the model has no bank list for the favorite's mode, the category cannot be looked up and
  // the image is left as it is.
  if (!library->GetBankList(favorite.Mode())) return;
  const uint8_t ref[2] = {favorite.bank, favorite.number};
  categoryImage_->SetValue(GetStoredSoundCategory(library, favorite.Mode(), ref, nullptr), true);
}

void FavoriteMainLayer::OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) {
  // Also while the text is being placed, before numberText_ is known.
  if (control && section && control->GetId() == kNumberTextId && dynamic_cast<XEStaticText*>(control))
    control->SetData(FormatFavoriteNumber(section->GetValue(id)).c_str(), true);
}

// ---- notices ----

void FavoriteMainLayer::OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* code) {
  HandleDataNotice(kind, code);
  XERemoteSynthEventHandler::OnDataReceived(model, kind, code);
}

void FavoriteMainLayer::HandleDataNotice(int32_t kind, const uint8_t* code) {
  // A notice that arrives from inside Draw is only counted. OnIdle later replays it as a refresh
  // of all favorites, whatever its kind was.
  if (drawing_) {
    ++pendingRefresh_;
    return;
  }
  // Keeps OnIdle from starting another refresh or a draw should it run while this one is still at
  // work.
  busy_ = true;
  redrawDelay_ = 0;
  RefreshAllControls(true);
  // A notice without a code is treated as one for the whole bank.
  const uint8_t index = code ? code[1] : kWholeBank;
  // New programs or combinations can change the names shown in many items. The rebuild is left to
  // OnIdle, which clears the count in one go, so several banks received together cost a single
  // rebuild.
  if ((kind == kCombinationKind || kind == kProgramKind) && index == kWholeBank) ++pendingRefresh_;
  if (kind == kFavoriteKind) {
    UpdateCategoryImage();
    // Read as signed, 0xFF becomes -1 and takes the branch for all items, while 0-127 names one
    // favorite. Index 70 is therefore rebuilt only by the layer whose range starts at 64.
    const int f = static_cast<int8_t>(index);
    if (f >= first_ && f < first_ + count_) {
      RebuildItem(f);
      if (IsVisible()) redrawDelay_ = kRedrawDelayTicks;
    } else if (f < 0) {
      // All the texts are rebuilt right below, which also covers any refresh still waiting.
      pendingRefresh_ = 0;
      if (list_)
        for (int p = 0; p < list_->GetItemCount(); ++p)
          if (CGsvCtrlListItem* item = list_->GetItem(p)) item->SetText(GetItemText(first_ + p).c_str());
      if (IsVisible()) redrawDelay_ = kRedrawDelayTicks;
    }
  }
  busy_ = false;
}

// Each tick does at most one job, with a waiting refresh going first. On a visible page the first
// tick rebuilds the texts and sets the delay to 2, the second lowers it to 1, and the third
// reaches 0 and draws. A further favorite notice for this page restarts the countdown, so a run of
// them ends in one draw.
void FavoriteMainLayer::OnIdle(uint32_t elapsedMs) {
  if (!busy_) {
    if (pendingRefresh_ > 0) {
      pendingRefresh_ = 0;
      redrawDelay_ = 0;
      const uint8_t all[2] = {0, kWholeBank};
      HandleDataNotice(kFavoriteKind, all);
    } else if (redrawDelay_ > 0 && --redrawDelay_ == 0) {
      // Set around Draw so that HandleDataNotice postpones its work instead of changing items
      // while they are drawn.
      drawing_ = true;
      Draw();
      drawing_ = false;
    }
  }
  EditTabPageLayerBase::OnIdle(elapsedMs);
}

bool FavoriteMainLayer::Show(bool now) {
  // Drops only the delayed draw. A waiting refresh stays counted and is still carried out by
  // OnIdle.
  redrawDelay_ = 0;
  return EditTabPageLayerBase::Show(now);
}

bool FavoriteMainLayer::Hide(bool now) {
  redrawDelay_ = 0;
  return EditTabPageLayerBase::Hide(now);
}

void FavoriteMainLayer::OnSynthEvent4(void* model, const uint8_t* bankNumber) {
  EditTabPageLayerBase::OnSynthEvent4(model, bankNumber);
  // A newly selected sound moves the current favorite, so the mark, the category image and the
  // number are all brought up to date here.
  MarkCurrentFavorite();
  UpdateCategoryImage();
  if (numberText_) numberText_->SetData(FormatFavoriteNumber(CurrentFavorite()).c_str(), true);
  if (list_) list_->SetDirty(true);
  SetRedraw(true);
}

void FavoriteMainLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  EditTabPageLayerBase::OnSynthEvent15(section, id);
  Q52730::IRemoteSynth* model = GetModel();
  Q52730::IGlobalArraySection* favorites = model ? model->GetFavoriteSection() : nullptr;
  if (!favorites || section != favorites || model->GetLinkMode() != kFavoritesMode) return;
  const uint8_t* record = favorites->GetCurrentData();
  if (!record) return;
  // Comes before the range check because the edit panel shows the current favorite even when it
  // belongs to the other page's list.
  UpdateCategoryImage();
  const int f = favorites->GetCurrentIndex();
  if (f < first_ || f >= first_ + count_) return;
  const FavoriteFields favorite = ReadFavorite(record);
  const bool external = favorite.external, sendsBankSelect = favorite.sendBankSelect;
  // Only edits that show in the item's text lead to a rebuild. The program number counts only for
  // an external favorite, and MSB and LSB only if it also sends the bank select, since the text
  // otherwise has dashes in their place. The MIDI channel is not part of the text.
  const bool changesText = id == kSourceParam || id == kKindParam || id == kSoundParam ||
                           (external && (id == kProgramParam || id == kSendBankSelectParam)) ||
                           (external && sendsBankSelect && (id == kMsbParam || id == kLsbParam));
  if (!changesText) return;
  RebuildItem(f);
  if (list_) list_->SetDirty(true);
  SetRedraw(true);
}

// Reports every wheel movement as handled without passing it to the base.
bool FavoriteMainLayer::RouteMouseWheel(CGsvMouse*, int, int, int, int, uint32_t) { return true; }

// ---- the two halves ----

std::string FavoriteMainADLayer::GetColumnTitle(int column) {
  return column >= 0 && column < kColumns ? std::string("Bank ") + static_cast<char>('A' + column) : std::string();
}
// Column 1 gives "B01-B16"; a column outside the list gives an empty text.
std::string FavoriteMainADLayer::GetColumnRange(int column) {
  if (column < 0 || column >= kColumns) return {};
  const char bank = static_cast<char>('A' + column);
  return std::string(1, bank) + "01-" + bank + "16";
}
std::string FavoriteMainEHLayer::GetColumnTitle(int column) {
  // The letters start at E because the 64 favorites before this page fill four banks of 16.
  return column >= 0 && column < kColumns ? std::string("Bank ") + static_cast<char>('E' + column) : std::string();
}
std::string FavoriteMainEHLayer::GetColumnRange(int column) {
  if (column < 0 || column >= kColumns) return {};
  const char bank = static_cast<char>('E' + column);
  return std::string(1, bank) + "01-" + bank + "16";
}
