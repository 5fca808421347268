/*
 * Keeps the filters and the sound preview that all open browsers share, and tells those browsers
 * when either changes. Preview records a pick at once in previewed_ and as a held pick; SendHeld
 * passes it to the model when the interval allows, and ProcessEvents tries again later. saved_
 * keeps the sound from before the first pick, so that ending a preview can return to it. The
 * filter setters only store values, so UpdateBrowsers must follow before the lists show them.
 */
#include "pages/global_browsers/BlueBrowserData.h"

#include "editor/CTabPageLayer.h"
#include "pages/global_browsers/BlueBrowserBase.h"
#include "toolkit/GsvPlatform.h"

namespace {

constexpr int32_t kCombinationMode = 0;
constexpr int32_t kProgramMode = 2;
constexpr int32_t kSoundPreview = 1;
constexpr int kLastCategory = 11;

// One FFh byte is enough: bank 3 with number FFh counts as no sound, the same rule as in
// bluebrowser::Pack.
bool IsNone(Q52730::SoundRef sound) { return sound.bank == 0xFF || sound.number == 0xFF; }

}  // namespace

BlueBrowserData::BlueBrowserData(Q52730::IRemoteSynth* model) : model_(model) {}
BlueBrowserData::~BlueBrowserData() = default;

void BlueBrowserData::ProcessEvents() {
  XERemoteSynthEventHandler::ProcessEvents();
  // Runs after the events, so an event that ends the preview drops the held pick before it could
  // be sent.
  SendHeld(false);
}

void BlueBrowserData::UpdateBrowsers(bool reset) {
  // A browser's update may reach back into the list; walk a copy.
  const std::vector<CTabPageLayer*> browsers = browsers_;
  for (CTabPageLayer* page : browsers)
    if (auto* browser = dynamic_cast<BlueBrowserBase*>(page)) {
      // The refill replaces the rows, so the selection has to be looked up afterwards. Pages that
      // are not a BlueBrowserBase are skipped.
      browser->UpdateList(reset);
      browser->SyncSelection();
    }
}

void BlueBrowserData::SyncBrowsers() {
  const std::vector<CTabPageLayer*> browsers = browsers_;
  for (CTabPageLayer* page : browsers)
    if (auto* browser = dynamic_cast<BlueBrowserBase*>(page)) browser->SyncSelection();
}

// The value is stored even when out of range; only 0-11 go on to the model. SelectCategory works
// alike but stores the filter instead.
void BlueBrowserData::SelectBank(int category) {
  category_ = category;
  if (!model_ || category < 0 || category > kLastCategory) return;
  switch (model_->GetMode()) {
    case kCombinationMode: model_->SetCombiBrowserCategory(category); break;
    case kProgramMode: model_->SetProgramBrowserCategory(category); break;
    default: break;
  }
}

void BlueBrowserData::SelectCategory(int category) {
  categoryFilter_ = category;
  if (!model_ || category < 0 || category > kLastCategory) return;
  switch (model_->GetMode()) {
    case kCombinationMode: model_->SetCombiBrowserCategory(category); break;
    case kProgramMode: model_->SetProgramBrowserCategory(category); break;
    default: break;
  }
}

void BlueBrowserData::ResetFilters() {
  bankFilter_ = kAll;
  categoryFilter_ = kAll;
  subCategoryFilter_ = kAll;
}

// ---- previews ----

void BlueBrowserData::Preview(Q52730::SoundRef sound) {
  if (IsNone(sound)) {
    previewed_ = Q52730::SoundRef{};
    DropHeld();
    return;
  }
  // Picking the sound already previewed does nothing, so repeated clicks neither restart the
  // preview nor send again.
  if (sound == previewed_ || !model_) return;
  if (!model_->IsPreviewActive()) {
    model_->BeginPreview(kSoundPreview);
    // Taken only when a preview begins; later picks in the same preview leave it alone, so Cancel
    // returns to the sound before the first one. Clearing sent_ and sentOnce_ lets the first pick
    // go out without waiting.
    saved_ = previewed_;
    sent_ = Q52730::SoundRef{};
    sentOnce_ = false;
  }
  previewed_ = sound;
  heldSound_ = sound;
  held_ = true;
  SendHeld(false);
}

void BlueBrowserData::SendHeld(bool force) {
  if (!held_ || !model_) return;
  const uint32_t now = GsvGetTickCount();
  // With picks at ticks 1000, 1050 and 1150, the first is sent, the second is held and the third
  // replaces it, going out with the first ProcessEvents from tick 1200 on. The unsigned difference
  // stays right when the tick counter wraps: from FFFFFFF0h to 50h is 96 ms.
  if (!force && sentOnce_ && now - sentAt_ < kPreviewIntervalMs) return;
  held_ = false;
  // The instrument already plays it (a pick that came back to the sound last sent).
  if (heldSound_ == sent_) return;
  sent_ = heldSound_;
  sentAt_ = now;
  sentOnce_ = true;
  // Called last, with the state already updated, so a call that leads back here finds nothing held
  // and does not send twice.
  model_->SelectSound(heldSound_);
}

void BlueBrowserData::EndPreviewRestoring() {
  // Dropped even when no preview is active, so no old pick can be sent after the end.
  DropHeld();
  if (!model_ || !model_->IsPreviewActive()) return;
  model_->EndPreview(0);
  previewed_ = saved_;
}

// Without an active preview only the held pick is dropped, and the browsers are not told.
// previewed_ is restored before SyncBrowsers because the browsers read it there.
void BlueBrowserData::CancelPreview() {
  DropHeld();
  if (!model_ || !model_->IsPreviewActive()) return;
  Preview(Q52730::SoundRef{});
  model_->EndPreview(0);
  previewed_ = saved_;
  SyncBrowsers();
}

void BlueBrowserData::CommitPreview() {
  if (!model_) return;
  // The last pick reaches the instrument before the preview ends on it.
  SendHeld(true);
  // Read after the forced send and before the preview ends, so that the sound chosen last can be
  // selected again once EndPreview has run.
  const Q52730::SoundRef current = model_->GetCurrentBankIndex();
  Preview(Q52730::SoundRef{});
  model_->EndPreview(1);
  previewed_ = saved_;
  model_->SelectSound(current);
  const std::vector<CTabPageLayer*> browsers = browsers_;
  for (CTabPageLayer* page : browsers)
    if (auto* browser = dynamic_cast<BlueBrowserBase*>(page)) browser->PreviewSound(Q52730::SoundRef{});
}

// ---- browsers ----

void BlueBrowserData::AddBrowser(CTabPageLayer* browser) {
  if (!browser) return;
  browsers_.push_back(browser);
  current_ = browser;
}

void BlueBrowserData::ClearBrowsers() {
  browsers_.clear();
  current_ = nullptr;
}

bool BlueBrowserData::IsCurrentBrowserBusy() const {
  // With no current browser the cast yields null and the answer is false.
  const auto* browser = dynamic_cast<const BlueBrowserBase*>(current_);
  return browser && browser->IsBusy();
}

// ---- model events ----

void BlueBrowserData::ResetAfterModelChange() {
  CancelPreview();
  ResetFilters();
  UpdateBrowsers(true);
}

void BlueBrowserData::OnSynthEvent0(void*, bool, bool) { ResetAfterModelChange(); }
void BlueBrowserData::OnSynthEvent3(void*, int32_t) { ResetAfterModelChange(); }
void BlueBrowserData::OnSynthEvent5(void*, int32_t, const uint8_t*) { ResetAfterModelChange(); }

void BlueBrowserData::OnSynthEvent6(void*, bool active) {
  // A preview that has begun again since (the report is late) keeps its sound.
  if (active || (model_ && model_->IsPreviewActive())) return;
  // The preview was ended elsewhere, so the pick is cleared instead of returning to saved_, and a
  // held one must not be sent any more.
  previewed_ = Q52730::SoundRef{};
  DropHeld();
  SyncBrowsers();
}
