#pragma once
// The sound selector's data: the category and bank filters, the start category of the big
// selector, the list of open selectors and the current one. The root layer registers it as a
// model sink, lets it take its events on every idle tick and clears its list when the modal
// stack closes. For now it keeps the choices and the list; the selectors' own data comes later.
//
// Main thread only (the model calls its sink part on its dispatcher, which is the main thread).
#include <cstdint>
#include <vector>

#include "link/RemoteSynth.h"

class CTabPageLayer;

class BlueBrowserData : public Q52730::IRemoteSynthSink {
 public:
  explicit BlueBrowserData(Q52730::IRemoteSynth* model);
  ~BlueBrowserData() override;

  // Carries out the model events that arrived since the last call.
  void ProcessEvents();
  void UpdateBrowsers(int a, int b);
  // Stores the category; 0-11 also become the model's browser category of the sound mode
  // (combination in mode 0, program in mode 2).
  void SelectBank(int category);
  void SelectCategory(int category);
  void SetBankFilter(int bank);
  void SetStartCategory(int category);

  // Appends the selector and makes it the current one.
  void AddBrowser(CTabPageLayer* browser);
  // The list and the current selector are emptied.
  void ClearBrowsers();
  CTabPageLayer* GetCurrentBrowser() const;
  // Whether the current selector is in the middle of work that closing it would cut short.
  bool IsCurrentBrowserBusy() const;

  int GetCategory() const { return category_; }
  int GetStartCategory() const { return startCategory_; }
  int GetBankFilter() const { return bankFilter_; }
  int GetCategoryFilter() const { return categoryFilter_; }
  const std::vector<CTabPageLayer*>& GetBrowsers() const { return browsers_; }

  // IRemoteSynthSink
  void OnConnectionChanged(Q52730::IRemoteSynth*, bool, bool) override {}
  void OnNotifyType5(Q52730::IRemoteSynth*, const uint8_t*) override {}
  void OnMasterVolumeChanged(Q52730::IRemoteSynth*, int32_t) override {}
  void OnModeChanged(Q52730::IRemoteSynth*, int32_t) override {}
  void OnCurrentSoundChanged(Q52730::IRemoteSynth*, const uint8_t*) override {}
  void OnDataReceived(Q52730::IRemoteSynth*, int32_t, const uint8_t*) override {}
  void OnPreviewStateChanged(Q52730::IRemoteSynth*, bool) override {}
  void OnNotifyType12(Q52730::IRemoteSynth*, int32_t) override {}
  void OnNotifyType13(Q52730::IRemoteSynth*) override {}
  void OnNotifyType14(Q52730::IRemoteSynth*, bool) override {}
  void OnRunningChanged(Q52730::IRemoteSynth*, bool) override {}
  void OnAutomationParamChanged(Q52730::IRemoteSynth*, int32_t) override {}

 private:
  Q52730::IRemoteSynth* model_;
  int category_ = 0;
  int startCategory_ = 0;
  int bankFilter_ = -1;
  int categoryFilter_ = -1;
  std::vector<CTabPageLayer*> browsers_;
  CTabPageLayer* current_ = nullptr;
};
