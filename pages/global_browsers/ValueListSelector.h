#pragma once
// A modal page that edits one parameter by a pick from a scrolling list of its values, with the
// sound previewed on the instrument: the first pick begins the preview, every pick writes the
// value at once, OK keeps it, Cancel and Escape end the preview restoring the sound it saved.
// The red selectors and the parameter selectors differ only in their look (SelectorLook) and in
// what they list; members fill the list and may add filter dropdowns before Attach.
//
// Closing from outside (a click beside the page, a mode change, the editor closing) reverts as
// Cancel does, once, without closing again. After a first OK or Cancel the page ignores OK,
// Cancel and Escape. Every call that may run a nested loop (the preview's start and end, a
// write) holds the modal layer busy.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "pages/global_browsers/SelectorPage.h"

class CGsvCtrlListItem;
class CGsvCtrlSwitch;
class CMMPCtrlList;
class CMMPCtrlScrollBar;

struct SelectorLook {
  int scheme;               // list and scroll-bar colours: 1 red, 2 parameter
  const char* okImage;      // two-frame switches
  const char* cancelImage;
};

class ValueListSelector : public SelectorPage {
 public:
  static constexpr int kOkId = 0, kCancelId = 1, kListId = 2, kScrollBarId = 3, kFilterId = 4;
  static constexpr int kListX = 12, kListWidth = 200, kScrollBarX = 213, kPageSize = 23;
  static constexpr int kOkX = 140, kCancelX = 49, kButtonY = 385;
  static constexpr int kEscapeKey = 27;

  // filterRow / secondFilterRow: the member shows one or two rows of filters above the list.
  ValueListSelector(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title,
                    bool filterRow, bool secondFilterRow, const SelectorLook& look);
  ~ValueListSelector() override;

  // Empties the list and adds one item per selectable value, then calls EndFill.
  virtual void FillList() = 0;
  // The kind handed to BeginPreview.
  virtual int GetPreviewMode() { return 2; }
  virtual void SelectItem(CGsvCtrlListItem* item);
  virtual void OnOK();
  virtual void OnCancel();
  virtual void ApplyValue(int value);
  virtual void RestoreValue() {}

  // Selects the items carrying value and scrolls to them; exclusive deselects the others and
  // selects every match, otherwise the first match alone is selected.
  void SelectByValue(int value, bool exclusive);

  bool Attach() override;
  bool Detach() override;
  bool RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool RouteMouseWheel(CGsvMouse* mouse, int x, int y, int axis, int delta, uint32_t modifiers) override;
  void OnIdle(uint32_t elapsedMs) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;
  bool OnControlNotify(CGsvControl* control, int code, int value, void* data) override;
  bool OnControlKeyDown(CGsvControl* control, int ch, int virtualKey, uint32_t modifiers) override;
  bool OnKeyDown(CGsvKeyFocus* focus, int ch, int virtualKey, uint32_t modifiers) override;

  int32_t GetParamId() const { return paramId_; }
  int32_t GetOpeningValue() const { return openingValue_; }
  int GetRowsPerPage() const { return rows_; }
  bool HasFilterRow() const { return filterRow_ || secondFilterRow_; }
  bool IsRefillPending() const { return refill_; }
  bool IsOkPressed() const { return okPressed_; }
  bool IsCancelPressed() const { return cancelPressed_; }
  CMMPCtrlList* GetList() const { return list_; }
  CMMPCtrlScrollBar* GetScrollBar() const { return scrollBar_; }
  CGsvCtrlSwitch* GetOkSwitch() const { return ok_; }
  CGsvCtrlSwitch* GetCancelSwitch() const { return cancel_; }

 protected:
  // The list is filled again on the next idle tick, keeping the selection.
  void MarkRefill() { refill_ = true; }
  // A visible item with text carrying value; disabled items cannot be picked.
  CGsvCtrlListItem* AddValueItem(const std::string& text, int32_t value, bool enabled = true);
  // The scroll bar's range for the items added, at the top.
  void EndFill();
  // Scrolls the least amount that shows index (and the bar follows).
  void ScrollToShow(int index);
  // What Cancel undoes: the preview's sound. Members add their own.
  virtual void Revert();
  // The opening value's items selected when the list is first filled (every one of them).
  virtual void Preselect();
  // The opening value again, after a member changed the section type.
  void ReadOpeningValue();
  // Escape, Cancel: reverts and closes, once.
  void CancelOnce();

 private:
  void Pick(CGsvCtrlListItem* item);

  int32_t paramId_;
  int32_t openingValue_;
  bool filterRow_, secondFilterRow_;
  SelectorLook look_;
  int rows_ = 23;
  int columns_ = 1;
  CMMPCtrlList* list_ = nullptr;
  CMMPCtrlScrollBar* scrollBar_ = nullptr;
  CGsvCtrlSwitch* ok_ = nullptr;
  CGsvCtrlSwitch* cancel_ = nullptr;
  bool okPressed_ = false;
  bool cancelPressed_ = false;
  bool refill_ = false;
};
