/*
 * Runs a modal list page in which a pick is written to the parameter at once and OK or Cancel
 * settles whether it stays. Attach builds the list and scroll bar, has the derived class fill the
 * list, selects the opening value, then adds the buttons. List notifications lead to Pick, which
 * starts the preview before it writes; the buttons and Escape end in OnOK or OnCancel. okPressed_
 * and cancelPressed_ are set before the closing work starts, so the page is settled once even when
 * Detach follows. Filter changes just set refill_, and OnIdle rebuilds the list.
 */
#include "pages/global_browsers/ValueListSelector.h"

#include <algorithm>

#include "controls/CMMPCtrlList.h"
#include "controls/CMMPCtrlScrollBar.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/ModalLayer.h"
#include "link/RemoteSynth.h"
#include "toolkit/GsvList.h"
#include "toolkit/GsvSwitches.h"

namespace {

// Both layouts give 14 pixels a row: 322 for 23 rows, 350 for 25. They end at 373 and 371, above
// the buttons at 385.
constexpr int kTopWithFilters = 51, kHeightWithFilters = 322;
constexpr int kTopBare = 21, kHeightBare = 350;
// How far past a found item the list scrolls, so that it shows with some of what follows.
constexpr int kShowAhead = 15;
constexpr int kWheelLines = 2;

}  // namespace

ValueListSelector::ValueListSelector(Q52730::IRemoteSynth* model, int section, int32_t paramId,
                                     const std::string& title, bool filterRow, bool secondFilterRow,
                                     const SelectorLook& look)
    : SelectorPage(model, section, static_cast<uint32_t>(paramId), title),
      paramId_(paramId),
      filterRow_(filterRow),
      secondFilterRow_(secondFilterRow),
      look_(look) {
  openingValue_ = GetParamValue(section, paramId);
}

ValueListSelector::~ValueListSelector() { Destroy(); }

void ValueListSelector::ReadOpeningValue() { openingValue_ = GetParamValue(GetSectionType(), paramId_); }

void ValueListSelector::Preselect() { SelectByValue(openingValue_, true); }

void ValueListSelector::SelectItem(CGsvCtrlListItem* item) {
  if (item) ApplyValue(static_cast<int32_t>(item->GetData()));
}

void ValueListSelector::ApplyValue(int value) { SetParamValue(GetSectionType(), paramId_, value); }

// Nothing happens unless a preview is active, so cancelling with none running leaves the sound
// alone. RestoreValue runs after the preview has ended, still under the busy scope.
void ValueListSelector::Revert() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || !model->IsPreviewActive()) return;
  ModalBusyScope busy(this);
  model->EndPreview(0);
  RestoreValue();
}

void ValueListSelector::OnOK() {
  if (Q52730::IRemoteSynth* model = GetModel()) {
    ModalBusyScope busy(this);
    // No write is needed: each pick already wrote its value. The scope ends with this block,
    // before Close.
    model->EndPreview(1);
  }
  Close();
}

void ValueListSelector::OnCancel() {
  Revert();
  Close();
}

void ValueListSelector::CancelOnce() {
  if (okPressed_ || cancelPressed_) return;
  // Set before OnCancel, because ending the preview may run a nested loop that delivers another
  // Escape or click.
  cancelPressed_ = true;
  OnCancel();
}

CGsvCtrlListItem* ValueListSelector::AddValueItem(const std::string& text, int32_t value, bool enabled) {
  if (!list_) return nullptr;
  CGsvCtrlListItem* item = list_->AddItem();
  if (!item) return nullptr;
  item->SetText(text.c_str());
  item->SetVisible(true);
  item->SetData(static_cast<uint32_t>(value));
  if (!enabled) item->SetEnabled(false);
  return item;
}

void ValueListSelector::EndFill() {
  if (!list_) return;
  const int count = list_->GetItemCount();
  // In one column, 100 items on 23 rows give 77, the top line that puts the last item at the
  // bottom. 10 items give -13, raised to 0 below.
  const int maximum = columns_ > 1 ? (count + rows_ - 1) / rows_ - columns_ : count - rows_;
  if (scrollBar_) {
    scrollBar_->SetMax(std::max(0, maximum), false);
    scrollBar_->SetValue(0, true);
  }
  list_->SetTopLine(0);
}

void ValueListSelector::ScrollToShow(int index) {
  if (!list_) return;
  list_->EnsureVisible(index, 0);
  if (scrollBar_) scrollBar_->SetValue(list_->GetTopLine(), true);
}

void ValueListSelector::SelectByValue(int value, bool exclusive) {
  if (!list_) return;
  const int count = list_->GetItemCount();
  for (int i = 0; i < count; ++i) {
    CGsvCtrlListItem* item = list_->GetItem(i);
    if (!item) continue;
    if (static_cast<int32_t>(item->GetData()) == value) {
      item->SetSelected(true);
      // From the top of a 100-item list, item 40 asks for 55, which keeps 40 in view on 23 rows;
      // item 95 asks for 99, the last.
      ScrollToShow(std::min(i + kShowAhead, count - 1));
      if (!exclusive) return;
    } else if (exclusive) {
      item->SetSelected(false);
    }
  }
}

bool ValueListSelector::Attach() {
  CTabPageLayer::Attach();
  refill_ = false;
  int top = kTopWithFilters, height = kHeightWithFilters;
  if (!HasFilterRow()) {
    rows_ = 25;
    top = kTopBare;
    height = kHeightBare;
  }
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  list_ = factory.CreateList(kListX, top, kListWidth, height, look_.scheme, columns_, rows_, false, kListId);
  if (list_) {
    AddControl(list_, false);
    list_->SetListener(this);
    list_->Show(false);
  }
  scrollBar_ = factory.CreateScrollBar(kScrollBarX, top, height, 1, look_.scheme, kScrollBarId);
  if (scrollBar_) {
    AddControl(scrollBar_, false);
    scrollBar_->SetListener(this);
    scrollBar_->Enable(false);
    scrollBar_->Show(false);
    scrollBar_->SetPageSize(kPageSize, false);
  }
  // The list and scroll bar must exist first, since AddValueItem and EndFill skip missing ones,
  // and Preselect needs the items.
  FillList();
  Preselect();

  ok_ = factory.CreateSwitch(kOkX, kButtonY, look_.okImage, 2, kOkId, 0);
  if (ok_) {
    AddControl(ok_, false);
    ok_->Show(false);
    ok_->SetListener(this);
    ok_->Enable(false);
    ok_->SetValue(1, false);
  }
  cancel_ = factory.CreateSwitch(kCancelX, kButtonY, look_.cancelImage, 2, kCancelId, 0);
  if (cancel_) {
    AddControl(cancel_, false);
    cancel_->SetListener(this);
    cancel_->SetValue(1, false);
    // In a multi or a favorite the pick is the sound itself: there is nothing to go back to.
    if (GetSectionType() == 4 || GetSectionType() == 8)
      cancel_->Hide(false);
    else
      cancel_->Show(false);
  }
  SetKeyFocus(this);
  KillKeyFocus(this);
  return true;
}

bool ValueListSelector::Detach() {
  // Closed from outside: the sound goes back as for Cancel, without closing a second time.
  if (!okPressed_ && !cancelPressed_) {
    cancelPressed_ = true;
    Revert();
  }
  list_ = nullptr;
  scrollBar_ = nullptr;
  ok_ = cancel_ = nullptr;
  return CTabPageLayer::Detach();
}

bool ValueListSelector::RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // A press goes straight to the controls: unlike other pages, it does not end the preview.
  return XESynthLayer::RouteLButtonDown(mouse, x, y, modifiers);
}

bool ValueListSelector::RouteMouseWheel(CGsvMouse*, int, int, int, int delta, uint32_t) {
  // The step is fixed: the size of delta is ignored and its sign picks the direction, 0 counting
  // as down.
  if (scrollBar_) scrollBar_->ScrollTo(scrollBar_->GetValue() + (delta <= 0 ? kWheelLines : -kWheelLines));
  return true;
}

void ValueListSelector::OnIdle(uint32_t elapsedMs) {
  if (refill_ && list_) {
    // Cleared before the fill, so a MarkRefill made during it holds for the next tick.
    refill_ = false;
    CGsvCtrlListItem* selected = list_->GetSelectedItem();
    const bool had = selected != nullptr;
    // The value is copied because FillList empties the list, and the old item must not be used
    // after that. had tells a real -1 from no selection.
    const int32_t value = had ? static_cast<int32_t>(selected->GetData()) : -1;
    FillList();
    if (had) {
      for (int i = 0; i < list_->GetItemCount(); ++i) {
        CGsvCtrlListItem* item = list_->GetItem(i);
        if (item && static_cast<int32_t>(item->GetData()) == value) {
          item->SetSelected(true);
          ScrollToShow(i);
          break;
        }
      }
    }
  }
  CTabPageLayer::OnIdle(elapsedMs);
}

void ValueListSelector::OnControlValueChanged(CGsvControl* control, int value) {
  if (!control) return;
  switch (control->GetId()) {
    case kScrollBarId:
      if (list_) list_->SetTopLine(value);
      control->SetValue(value, true);
      return;
    case kFilterId:
      control->SetValue(value, true);
      // The fill waits for OnIdle, so several changes before the next tick cost one fill. The
      // control takes its value first, because a filtering FillList reads it from there.
      refill_ = true;
      return;
    default: return;
  }
}

bool ValueListSelector::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  if (control && control == ok_) {
    if (!okPressed_ && !cancelPressed_) {
      okPressed_ = true;
      OnOK();
    }
    return true;
  }
  if (control && control == cancel_) {
    CancelOnce();
    return true;
  }
  return CTabPageLayer::OnControlClicked(control, x, y, modifiers);
}

void ValueListSelector::Pick(CGsvCtrlListItem* item) {
  ModalBusyScope busy(this);
  if (ok_) {
    ok_->Enable(true);
    ok_->SetValue(1, true);
  }
  Q52730::IRemoteSynth* model = GetModel();
  // Must precede SelectItem: the preview saves the sound that Cancel brings back, so it has to
  // start before the new value is written. Later picks find it active and skip this.
  if (model && !model->IsPreviewActive()) model->BeginPreview(GetPreviewMode());
  SelectItem(item);
}

bool ValueListSelector::OnControlNotify(CGsvControl* control, int code, int value, void* data) {
  if (!control || control != list_ || okPressed_ || cancelPressed_) return false;
  auto* item = static_cast<CGsvCtrlListItem*>(data);
  switch (code) {
    case kGsvListSelectRequest:
      if (!item) return false;
      item->SetSelected(value == 1);
      if (value == 1) Pick(item);
      return false;
    case kGsvListActivate:
      // Activating an item counts as OK; the test at the top already ruled out an earlier OK or
      // Cancel.
      okPressed_ = true;
      OnOK();
      return false;
    case kGsvListMovedOutOfView: ScrollToShow(value); return false;
    default: return false;
  }
}

bool ValueListSelector::OnControlKeyDown(CGsvControl*, int, int virtualKey, uint32_t) {
  if (virtualKey != kEscapeKey) return false;
  CancelOnce();
  return true;
}

// Escape can arrive through a control or through the page's own key focus; CancelOnce makes both
// paths revert once.
bool ValueListSelector::OnKeyDown(CGsvKeyFocus*, int, int virtualKey, uint32_t) {
  if (virtualKey != kEscapeKey) return false;
  CancelOnce();
  return true;
}
