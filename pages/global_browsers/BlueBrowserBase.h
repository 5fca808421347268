#pragma once
// The base of the category browsers: a modal page with the list of sounds (id 1005), its scroll
// bar (1006) and the OK (1015) and Cancel (1016) switches. A click on an item previews that sound
// at once; OK keeps it (in sequencer mode offering to create a song in an empty slot), Cancel or
// Escape returns to the sound from before the first click. The filters and the preview live in
// BlueBrowserData, which every open browser shares.
//
// The page is busy while a press is routed and across every call that may run a nested loop (the
// alerts, the model's preview and song commands); the root layer does not close it meanwhile.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "editor/CTabPageLayer.h"
#include "editor/ModalLayer.h"
#include "link/RemoteSynth.h"

class BlueBrowserData;
class CGsvCtrlListItem;
class CGsvCtrlSwitch;
class CMMPCtrlList;
class CMMPCtrlScrollBar;
class XEControlCreater;

class BlueBrowserBase : public CTabPageLayer {
 public:
  static constexpr int32_t kListId = 1005;
  static constexpr int32_t kScrollBarId = 1006;
  static constexpr int32_t kOkId = 1015;
  static constexpr int32_t kCancelId = 1016;
  static constexpr int kEscapeKey = 27;
  static constexpr const char* kNewSongName = "NEW SONG";

  // Marks the page and its modal layer busy for the scope's life; nests. The counts are shared
  // with the scope, so a scope that outlives its page touches no freed memory.
  class BusyScope {
   public:
    explicit BusyScope(BlueBrowserBase& page) : busy_(page.busy_), modal_(&page) { ++*busy_; }
    ~BusyScope() { --*busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    std::shared_ptr<int> busy_;
    ModalBusyScope modal_;
  };

  BlueBrowserBase(Q52730::IRemoteSynth* model, BlueBrowserData* data, const std::string& title);
  ~BlueBrowserBase() override;

  virtual void UpdateList(bool reset) = 0;
  // The list's selection, the scroll position and OK follow the previewed sound.
  virtual void SyncSelection();
  virtual int GetPreviewMode() { return 0; }
  bool OnControlKeyDown(CGsvControl* control, int ch, int virtualKey, uint32_t modifiers) override;
  virtual void OnOK();
  virtual void OnCancel();
  virtual void SetCategory(int category);
  virtual void SetSubCategory(int subCategory);
  virtual void SetBankFilter(int bank);
  bool OnControlNotify(CGsvControl* control, int code, int value, void* data) override;
  virtual void RefreshCategoryButtons(bool reset) = 0;
  virtual void RefreshSubCategoryButtons(bool reset) = 0;
  virtual void OnFiltersRefreshed(bool reset) = 0;

  bool RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;

  // Refills the list from the model's banks under the data's filters; without a bank list the
  // list keeps its items.
  void FillList();
  // Previews a sound picked on this page; every browser's selection follows at once.
  void PreviewSound(Q52730::SoundRef sound);

  BlueBrowserData* GetBrowserData() const { return data_; }
  // The modal layer the page sits on (set by the root layer).
  void SetModalLayer(ModalLayer* modal) { modal_ = modal; }
  ModalLayer* GetModalLayer() const { return modal_; }
  bool IsBusy() const { return marked_ || *busy_ > 0; }
  // A busy mark of the caller's own, beside the scopes.
  void SetBusy(bool busy) { marked_ = busy; }

  CMMPCtrlList* GetList() const { return list_; }
  CMMPCtrlScrollBar* GetScrollBar() const { return scrollBar_; }
  CGsvCtrlSwitch* GetOkSwitch() const { return ok_; }
  CGsvCtrlSwitch* GetCancelSwitch() const { return cancel_; }
  bool AreCategoriesShown() const { return categoriesShown_; }
  bool IsListDirty() const { return listDirty_; }

 protected:
  // Two-frame switches on the blue skin, the page as listener, shown: OK at (140, 385) starts
  // disabled at 0, Cancel at (49, 385) enabled at 1.
  void CreateOKSwitch(const XEControlCreater& factory);
  void CreateCancelSwitch(const XEControlCreater& factory);
  // The control joins the page, shown, with the page as listener; null stays null.
  template <class Control>
  Control* Place(Control* control) {
    return PlaceControl(control) ? control : nullptr;
  }
  // false (the control deleted) when the page refuses it.
  bool PlaceControl(CGsvControl* control);
  // The controls go with Detach; the pointers are forgotten.
  void ForgetControls();
  void SetEnabled(CGsvControl* control, bool enabled, int value);
  // The first item carrying data, or -1.
  int FindItem(uint32_t data) const;
  // The item becomes the only selected one and is brought into view with the least scrolling;
  // the scroll bar follows.
  void SelectAndReveal(int index);

  CMMPCtrlList* list_ = nullptr;
  CMMPCtrlScrollBar* scrollBar_ = nullptr;
  CGsvCtrlSwitch* ok_ = nullptr;
  CGsvCtrlSwitch* cancel_ = nullptr;
  CGsvCtrlListItem* selected_ = nullptr;
  bool listDirty_ = false;
  int rowsPerColumn_ = 1;
  int columns_ = 1;
  bool categoriesShown_ = true;

 private:
  // OK in sequencer mode: offers a new song in an empty slot.
  void OfferNewSong();
  void DisableControls(bool detachList);

  BlueBrowserData* data_;
  ModalLayer* modal_ = nullptr;
  std::shared_ptr<int> busy_ = std::make_shared<int>(0);
  bool marked_ = false;
};
