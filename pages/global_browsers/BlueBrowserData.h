#pragma once
// The category browser's state, owned by the root layer for the life of its editor: the filters,
// the category a browser opens with, the sound being previewed and the one from before the
// preview, and the open browsers. It is a model sink of its own: a connection change, a mode
// change or received data ends the preview and resets the filters; the end of a preview elsewhere
// clears the previewed sound. The root layer keeps it registered, lets it take its events on every
// idle tick and clears its list when the modal stack closes.
//
// Previews reach the instrument at most once per kPreviewIntervalMs: a pick inside the interval
// is kept and sent by a later ProcessEvents, and a newer pick replaces it, so the view follows at
// once and the last pick wins. Nothing waits.
//
// Main thread only, except the event posting of XERemoteSynthEventHandler.
#include <cstdint>
#include <vector>

#include "editor/IBrowserData.h"
#include "editor/XERemoteSynthEventHandler.h"
#include "link/RemoteSynth.h"
#include "pages/global_browsers/BlueBrowserList.h"

class CTabPageLayer;
class BlueBrowserBase;

class BlueBrowserData : public XERemoteSynthEventHandler, public IBrowserData {
 public:
  static constexpr uint32_t kPreviewIntervalMs = 200;
  static constexpr int kAll = bluebrowser::kAll;

  explicit BlueBrowserData(Q52730::IRemoteSynth* model);
  ~BlueBrowserData() override;

  // The queued model events, then a held preview whose interval has passed.
  void ProcessEvents() override;
  // Every registered browser in order: UpdateList(reset), then SyncSelection.
  void UpdateBrowsers(bool reset) override;

  // Stores the category as the browser category of the sound mode: 0-11 become the model's
  // combination category in mode 0 and its program category in mode 2.
  void SelectBank(int category) override;
  // The category filter; 0-11 also become the model's browser category as with SelectBank.
  void SelectCategory(int category) override;
  void SetSubCategoryFilter(int subCategory) { subCategoryFilter_ = subCategory; }
  void SetBankFilter(int bank) override { bankFilter_ = bank; }
  // The category the next browser opens with; negative in sequencer mode.
  void SetStartCategory(int category) override { startCategory_ = category; }
  void SetRememberedCategory(int category) { rememberedCategory_ = category; }
  void ResetFilters();
  Q52730::IRemoteSynthSink* GetSink() override { return this; }

  // The preview protocol. Preview starts the model's preview at the first pick and selects the
  // sound (now or, inside the interval, later); {FFh, FFh} only clears the previewed sound.
  void Preview(Q52730::SoundRef sound);
  // An active preview ends, restoring the sound from before it; the browsers follow.
  void CancelPreview();
  // The previewed sound is kept and becomes the model's current sound; the browsers follow.
  void CommitPreview();
  // An active preview ends restoring the former sound, without telling the browsers.
  void EndPreviewRestoring();

  // Appends the browser and makes it the current one.
  void AddBrowser(CTabPageLayer* browser) override;
  // The list and the current browser are emptied.
  void ClearBrowsers() override;
  CTabPageLayer* GetCurrentBrowser() const override { return current_; }
  // Whether the current browser is in the middle of work that closing it would cut short.
  bool IsCurrentBrowserBusy() const override;

  int GetCategory() const { return category_; }
  int GetStartCategory() const { return startCategory_; }
  int GetRememberedCategory() const { return rememberedCategory_; }
  int GetBankFilter() const { return bankFilter_; }
  int GetCategoryFilter() const { return categoryFilter_; }
  int GetSubCategoryFilter() const { return subCategoryFilter_; }
  Q52730::SoundRef GetPreviewedSound() const { return previewed_; }
  Q52730::SoundRef GetSavedSound() const { return saved_; }
  // A pick not yet sent to the instrument.
  bool HasHeldPreview() const { return held_; }
  const std::vector<CTabPageLayer*>& GetBrowsers() const { return browsers_; }
  Q52730::IRemoteSynth* GetModel() const { return model_; }

 protected:
  void OnSynthEvent0(void* model, bool connected, bool connectFinished) override;
  void OnSynthEvent3(void* model, int32_t mode) override;
  void OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) override;
  void OnSynthEvent6(void* model, bool active) override;

 private:
  void ResetAfterModelChange();
  void SyncBrowsers();
  // Sends the held pick when its interval has passed (or at once with force).
  void SendHeld(bool force);
  void DropHeld() { held_ = false; }

  Q52730::IRemoteSynth* model_;
  int category_ = kAll;
  int rememberedCategory_ = kAll;
  int categoryFilter_ = kAll;
  int subCategoryFilter_ = kAll;
  int bankFilter_ = kAll;
  int startCategory_ = kAll;
  Q52730::SoundRef previewed_;
  Q52730::SoundRef saved_;
  // The pick waiting for its interval, and what the instrument was last sent in this preview.
  Q52730::SoundRef heldSound_;
  bool held_ = false;
  Q52730::SoundRef sent_;
  uint32_t sentAt_ = 0;
  bool sentOnce_ = false;
  std::vector<CTabPageLayer*> browsers_;
  CTabPageLayer* current_ = nullptr;
};
