#pragma once
// What the root layer asks of the category browser's state. The pages make it (IPageMaker); the
// root layer owns it for the life of its editor, keeps it registered with the model, lets it
// take its events on every idle tick and clears its browsers when the modal stack closes.
//
// Main thread only.
class CTabPageLayer;

namespace Q52730 {
class IRemoteSynthSink;
}

class IBrowserData {
 public:
  virtual ~IBrowserData() = default;

  // The sink the root layer registers with the model.
  virtual Q52730::IRemoteSynthSink* GetSink() = 0;
  virtual void ProcessEvents() = 0;
  virtual void UpdateBrowsers(bool reset) = 0;
  virtual void SelectBank(int category) = 0;
  virtual void SelectCategory(int category) = 0;
  virtual void SetBankFilter(int bank) = 0;
  virtual void SetStartCategory(int category) = 0;
  virtual void AddBrowser(CTabPageLayer* browser) = 0;
  virtual void ClearBrowsers() = 0;
  virtual CTabPageLayer* GetCurrentBrowser() const = 0;
  virtual bool IsCurrentBrowserBusy() const = 0;
};
