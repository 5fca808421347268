/*
 * Runs the behaviour shared by the category browser pages: filling the sound list, following the
 * previewed sound and closing through OK or Cancel. A pick arrives in OnControlNotify, goes
 * through PreviewSound to the shared BlueBrowserData, and comes back as a SyncSelection on each
 * open browser, so the pages never mark a pick by themselves. Filter changes take the same round
 * trip through UpdateBrowsers. Controls are created by separate calls and may be null, so the
 * methods test the pointers before use. OnOK and OnCancel both settle the preview in the data
 * first and close the page last.
 */
#include "pages/global_browsers/BlueBrowserBase.h"

#include <cstdio>
#include <vector>

#include "controls/CMMPCtrlList.h"
#include "controls/CMMPCtrlScrollBar.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/CommandFailure.h"
#include "editor/ModalLayer.h"
#include "model/Section.h"
#include "pages/global_browsers/BlueBrowserData.h"
#include "pages/global_browsers/BlueBrowserList.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"

namespace {

constexpr int32_t kSongMode = 4;
constexpr uint32_t kSongProtectParam = 0x80000209u;
constexpr int32_t kCreateSongArea = 4;
constexpr int32_t kAllFlags = 255;
// Status byte 02h of the instrument's reply: the memory is protected.
constexpr LinkStatus kWriteProtectedStatus = linkstatus::kDeviceStatusBase | 0x02;
constexpr int kMessageOkCancel = 1, kPressedOk = 1;
constexpr const char* kAskNewSong = "Create New Song?";
constexpr const char* kWriteProtected = "Create New Song Error\nWrite Protected.";
constexpr const char* kCreateFailed = "Create New Song Error";

// One OK at a time in the whole process: a second arriving from the nested loop of the first
// returns at once.
bool okRunning = false;

// Tests the flag before setting it, so only the instance that found it clear counts as entered.
// Only that instance clears the flag again; a nested guard going out of scope must leave it set,
// or a third OK could run inside the first.
class OkGuard {
 public:
  OkGuard() : entered_(!okRunning) { okRunning = true; }
  ~OkGuard() {
    if (entered_) okRunning = false;
  }
  OkGuard(const OkGuard&) = delete;
  OkGuard& operator=(const OkGuard&) = delete;
  bool Entered() const { return entered_; }

 private:
  bool entered_;
};

// The mask keeps the number within 0-255, so the text is four characters at most three digits long
// and fits the buffer: 7 gives "S007".
std::string SongCaption(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "S%03d", number & 0xFF);
  return text;
}

}  // namespace

// The data is shared with the other browsers and only borrowed; the destructor does not delete it.
BlueBrowserBase::BlueBrowserBase(Q52730::IRemoteSynth* model, BlueBrowserData* data, const std::string& title)
    : CTabPageLayer(model, title), data_(data) {}

BlueBrowserBase::~BlueBrowserBase() = default;

// ---- building ----

bool BlueBrowserBase::PlaceControl(CGsvControl* control) {
  // A null from the factory ends here, which lets the Create methods pass its result straight in.
  // A control the page refuses has no other owner, so it is destroyed and deleted before the
  // caller gets false.
  if (!control) return false;
  if (!AddControl(control, false)) {
    control->Destroy();
    delete control;
    return false;
  }
  control->SetListener(this);
  control->Show(false);
  return true;
}

void BlueBrowserBase::CreateOKSwitch(const XEControlCreater& factory) {
  ok_ = Place(factory.CreateSwitch(140, 385, "Switch_Blue_OK", 2, kOkId, 0));
  // OK stays disabled until SyncSelection finds a previewed sound. SetEnabled accepts the null
  // that Place returns on failure.
  SetEnabled(ok_, false, 0);
}

void BlueBrowserBase::CreateCancelSwitch(const XEControlCreater& factory) {
  cancel_ = Place(factory.CreateSwitch(49, 385, "Switch_Blue_Cancel", 2, kCancelId, 0));
  SetEnabled(cancel_, true, 1);
}

// Only nulls the pointers and deletes nothing. The null tests in the other methods then turn late
// calls into no-ops.
void BlueBrowserBase::ForgetControls() {
  list_ = nullptr;
  scrollBar_ = nullptr;
  ok_ = nullptr;
  cancel_ = nullptr;
  selected_ = nullptr;
}

void BlueBrowserBase::SetEnabled(CGsvControl* control, bool enabled, int value) {
  if (!control) return;
  control->SetValue(value, true);
  if (enabled)
    control->Enable(true);
  else
    control->Disable(true);
}

// ---- the list ----

void BlueBrowserBase::FillList() {
  if (!list_ || !data_) return;
  const bluebrowser::Filters filters{data_->GetBankFilter(), data_->GetCategoryFilter(),
                                     data_->GetSubCategoryFilter()};
  std::vector<bluebrowser::Item> items;
  // The items are gathered in a local vector before the list is touched, so a failure here leaves
  // the old rows in place.
  if (!bluebrowser::ListItems(GetModel(), filters, &items)) return;
  list_->RemoveAllItems();
  // The pointer referred to a row that has just been removed. No row is selected here;
  // UpdateBrowsers calls SyncSelection after the refill for that.
  selected_ = nullptr;
  for (const bluebrowser::Item& entry : items) {
    CGsvCtrlListItem* item = list_->AddItem();
    if (!item) break;
    item->SetData(entry.data);
    item->SetText(entry.text.c_str());
    item->SetVisible(true);
  }
  if (scrollBar_) {
    // Counts the rows actually in the list, not the gathered items, because the loop stops early
    // when AddItem returns null.
    scrollBar_->SetMax(bluebrowser::ScrollMaximum(list_->GetItemCount(), rowsPerColumn_, columns_), true);
    scrollBar_->SetValue(0, true);
  }
  list_->SetTopLine(0);
}

// Compares packed values, so callers must build data with bluebrowser::Pack, whose layout
// ListItems also uses for the rows.
int BlueBrowserBase::FindItem(uint32_t data) const {
  if (!list_) return -1;
  for (int i = 0; i < list_->GetItemCount(); ++i)
    if (const CGsvCtrlListItem* item = list_->GetItem(i); item && item->GetData() == data) return i;
  return -1;
}

// Does not deselect the former item; SyncSelection does that before calling. An index without an
// item changes nothing.
void BlueBrowserBase::SelectAndReveal(int index) {
  CGsvCtrlListItem* item = list_ ? list_->GetItem(index) : nullptr;
  if (!item) return;
  item->SetSelected(true);
  selected_ = item;
  list_->EnsureVisible(index, 0);
  // EnsureVisible may have moved the list, so the bar takes the resulting top line and not the
  // index.
  if (scrollBar_) scrollBar_->SetValue(list_->GetTopLine(), true);
}

void BlueBrowserBase::SyncSelection() {
  if (!list_ || !data_) return;
  const Q52730::SoundRef sound = data_->GetPreviewedSound();
  // Asks the list for its selection instead of relying on selected_, so whatever row the list
  // holds as selected is cleared before the new one is marked.
  selected_ = list_->GetSelectedItem();
  if (selected_) selected_->SetSelected(false);
  if (sound == bluebrowser::kNoSound) {
    SetEnabled(ok_, false, 0);
  } else {
    if (const int index = FindItem(bluebrowser::Pack(sound)); index >= 0) SelectAndReveal(index);
    // OK depends on there being a previewed sound, not on finding its row. A sound hidden by the
    // filters has no selected row but can still be confirmed.
    SetEnabled(ok_, true, 1);
  }
  SetEnabled(cancel_, true, 1);
  list_->SetDirty(true);
  SetRedraw(true);
}

void BlueBrowserBase::PreviewSound(Q52730::SoundRef sound) {
  if (!data_) return;
  BusyScope busy(*this);
  data_->Preview(sound);
  // Walks a copy of the browser list, so a change to the registered browsers during a sync cannot
  // invalidate the loop.
  const std::vector<CTabPageLayer*> browsers = data_->GetBrowsers();
  for (CTabPageLayer* page : browsers)
    if (auto* browser = dynamic_cast<BlueBrowserBase*>(page)) browser->SyncSelection();
}

// ---- filters ----

void BlueBrowserBase::SetCategory(int category) {
  if (!data_) return;
  data_->SelectCategory(category);
  // A sub-category left from the former category would go on filtering the new one's sounds, so it
  // is widened before the lists are refilled.
  data_->SetSubCategoryFilter(BlueBrowserData::kAll);
  data_->UpdateBrowsers(false);
}

void BlueBrowserBase::SetSubCategory(int subCategory) {
  if (!data_) return;
  data_->SetSubCategoryFilter(subCategory);
  data_->UpdateBrowsers(false);
}

// The data's setter only stores the bank; the UpdateBrowsers call is what refills each browser,
// this one included.
void BlueBrowserBase::SetBankFilter(int bank) {
  if (!data_) return;
  data_->SetBankFilter(bank);
  data_->UpdateBrowsers(false);
}

// ---- OK and Cancel ----

void BlueBrowserBase::DisableControls(bool detachList) {
  if (list_) {
    list_->Disable(true);
    if (detachList) list_->SetListener(nullptr);
  }
  if (scrollBar_) scrollBar_->Disable(true);
  if (ok_) ok_->Disable(true);
  if (cancel_) cancel_->Disable(true);
}

// Relies on OnOK having checked data_ and the model. It returns silently when nothing is picked or
// the slot already holds a valid song. Whatever the outcome, including a refusal or an error
// alert, OnOK goes on to commit the preview and close the page.
void BlueBrowserBase::OfferNewSong() {
  Q52730::IRemoteSynth* model = GetModel();
  const Q52730::SoundRef song = data_->GetPreviewedSound();
  if (song == bluebrowser::kNoSound || model->IsValidSound(kSongMode, song.bank, song.number)) return;
  const std::string caption = SongCaption(song.number);
  Q52730::ISection* global = model->GetGlobalSection();
  // Without a global section this early test is skipped; a protected memory is then reported
  // through the status of the create command.
  if (global && global->GetValue(static_cast<int32_t>(kSongProtectParam)) != 0) {
    TellCommandFailure(kWriteProtected, caption, GetWindow(), 0);
    return;
  }
  if (GsvMessageBox(kAskNewSong, caption.c_str(), GetWindow(), kMessageOkCancel, 0) != kPressedOk) return;
  DisableControls(false);
  LinkStatus status = linkstatus::kDone;
  // The name is set between two create commands that differ in their fourth argument, 1 and then
  // 0. Only the first one's result decides between success and the alert.
  if (model->ExecuteCommand(Q52730::kCmdCreateSong, kCreateSongArea, song.number, 1, kAllFlags, &status)) {
    model->SetSongName(song.number, kNewSongName);
    model->ExecuteCommand(Q52730::kCmdCreateSong, kCreateSongArea, song.number, 0, kAllFlags, nullptr);
    model->MarkSongUsed(song.number);
    model->SelectSound(song);
    return;
  }
  const char* text = status == kWriteProtectedStatus ? kWriteProtected : kCreateFailed;
  TellCommandFailure(text, caption, GetWindow(), 0);
}

void BlueBrowserBase::OnOK() {
  OkGuard guard;
  if (!guard.Entered() || !data_) return;
  BusyScope busy(*this);
  Q52730::IRemoteSynth* model = GetModel();
  if (model && model->GetMode() == kSongMode)
    OfferNewSong();
  else
    DisableControls(true);
  data_->CommitPreview();
  Close();
}

// Puts the remembered category back into both the filter and the model's browser category, then
// ends the preview. The lists are not refilled, since this page closes next.
void BlueBrowserBase::OnCancel() {
  if (!data_) return;
  BusyScope busy(*this);
  data_->SelectCategory(data_->GetRememberedCategory());
  data_->SetSubCategoryFilter(BlueBrowserData::kAll);
  data_->CancelPreview();
  Close();
}

// ---- events ----

bool BlueBrowserBase::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  // A null control becomes id 0, which matches neither switch. The base class receives the click
  // in every case, even after OK or Cancel has closed the page.
  const int32_t id = control ? control->GetId() : 0;
  if (id == kOkId)
    OnOK();
  else if (id == kCancelId)
    OnCancel();
  return CTabPageLayer::OnControlClicked(control, x, y, modifiers);
}

void BlueBrowserBase::OnControlValueChanged(CGsvControl* control, int value) {
  if (control && control == scrollBar_) {
    // The bar's value is used directly as the list's top line, the same unit SelectAndReveal
    // writes back to the bar.
    if (list_) list_->SetTopLine(value);
    scrollBar_->SetValue(value, true);
    return;
  }
  CTabPageLayer::OnControlValueChanged(control, value);
}

bool BlueBrowserBase::OnControlKeyDown(CGsvControl*, int, int virtualKey, uint32_t) {
  if (virtualKey != kEscapeKey) return false;
  OnCancel();
  return true;
}

bool BlueBrowserBase::OnControlNotify(CGsvControl* control, int code, int value, void* data) {
  // Notifications from other controls are answered with true and otherwise ignored.
  if (!control || control != list_) return true;
  switch (code) {
    case kGsvListSelectRequest: {
      auto* item = static_cast<CGsvCtrlListItem*>(data);
      // Only a request with value 1 and an item becomes a preview; others are answered with false.
      // The row is marked by the SyncSelection that PreviewSound triggers, not here.
      if (value != 1 || !item) return false;
      PreviewSound(bluebrowser::Unpack(item->GetData()));
      return true;
    }
    case kGsvListActivate: OnOK(); return true;
    case kGsvListMovedOutOfView:
      list_->EnsureVisible(value, 0);
      if (scrollBar_) scrollBar_->SetValue(list_->GetTopLine(), true);
      return true;
    default: return true;
  }
}

bool BlueBrowserBase::RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // The layer set by the root layer takes precedence, and a lookup by page stands in when none was
  // set. Once that layer has finished, the press is not routed, so no control can start new work
  // on a closing page.
  const ModalLayer* modal = modal_ ? modal_ : ModalLayer::OfPage(this);
  if (modal && modal->IsFinished()) return false;
  BusyScope busy(*this);
  // Straight to the controls: the page's own preview must outlive a press on the page.
  return CGsvWindowLayer::RouteLButtonDown(mouse, x, y, modifiers);
}
