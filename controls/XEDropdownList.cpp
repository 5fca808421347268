/*
 * A box that shows one item of a list and lets a popup menu change it. The value and the item list
 * are tied by index = value - min, which SetValue checks, ShownText uses to find the text, and
 * OnLButtonDown uses to tick the current item and to turn the answer back into a value. A held
 * text takes precedence over the item's text until a menu choice clears it. Draw paints
 * background, skin, text and focus frame in that order.
 */
#include "controls/XEDropdownList.h"

#include <algorithm>

#include "controls/XEPaint.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPopupMenu.h"
#include "toolkit/GsvWindowLayer.h"

XEDropdownList::~XEDropdownList() {
  if (IsCreated()) Destroy();
}

bool XEDropdownList::Create(const CDropdownListParams* p, int id, int tag) {
  if (!p || !p->strip) return false;
  // A copy of the base part, so that a null text can be replaced without touching the caller's
  // record.
  CGsvTextSwitchParams record = *p;
  if (!record.text) record.text = "";
  if (!CGsvCtrlTextSwitch::Create(&record, id, tag)) return false;
  items_.clear();
  enableFlags_ = nullptr;
  enableCount_ = 0;
  rightInset_ = p->rightInset;
  skin_ = p->strip;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  hasDisabledImage_ = p->hasDisabledImage != 0;
  // The disabled frame follows the normal ones: with stateCount 1 it is frame 1 for a single
  // image, otherwise frame 2. Draw multiplies it by the frame height.
  disabledImage_ = p->singleImage ? p->stateCount : 2 * p->stateCount;
  font_ = p->font;
  hAlign_ = p->hAlign;
  hMargin_ = p->hMargin;
  vAlign_ = p->vAlign;
  vOffset_ = p->vOffset;
  // The base's SetValue is called directly, past the override's check against the items.
  CGsvControl::SetValue(kNoSelection, false);
  SetTakesFocusOnClick(true);
  SetSpaceBarEnabled(false);
  return true;
}

// --- items ---

void XEDropdownList::AddItemWithDisplayText(const char* menuText, const char* displayText, bool redraw) {
  Item item;
  item.menuText = menuText ? menuText : "";
  item.displayText = displayText ? displayText : item.menuText;
  items_.push_back(std::move(item));
  // Each added item puts min back to 0, so a different min has to be set after the last one.
  SetMin(0);
  SetMax(static_cast<int>(items_.size()) - 1);
  if (redraw) SetDirty(true);
}

void XEDropdownList::RemoveAllItems() {
  items_.clear();
  // The held text, the enable flags and the stored range are left as they are.
  CGsvControl::SetValue(-1, false);
  SetDirty(true);
}

bool XEDropdownList::GetItemText(std::string* out, int index) const {
  const bool ok = index >= 0 && index < GetItemCount();
  if (out) *out = ok ? items_[static_cast<size_t>(index)].menuText : std::string();
  return ok;
}

void XEDropdownList::SetItemEnables(const char* flags, int count) {
  enableFlags_ = flags;
  enableCount_ = flags ? std::max(count, 0) : 0;
}

bool XEDropdownList::IsItemEnabled(int index) const {
  if (!enableFlags_ || index < 0 || index >= enableCount_) return true;
  return enableFlags_[index] != 0;
}

// --- value ---

void XEDropdownList::SetValue(int value, bool redraw) {
  // 64-bit, because kNoSelection minus a positive min would overflow an int. With min 10 and 3
  // items, 10 to 12 are kept and 13 becomes kNoSelection.
  const int64_t index = int64_t{value} - GetMin();
  CGsvControl::SetValue(index >= 0 && index < GetItemCount() ? value : kNoSelection, redraw);
  if (redraw) SetDirty(true);
}

// --- the menu ---

bool XEDropdownList::OnLButtonDown(CGsvMouse*, int, int, uint32_t) {
  if (!IsEnabled()) return false;
  const CGsvRect& r = GetRect();
  CGsvWindowLayer* layer = GetLayer();
  // The control's rectangle is relative to its layer, so the layer's origin is added for the menu
  // position.
  const int px = r.left + (layer ? layer->GetRect().left : 0);
  const int py = r.bottom + (layer ? layer->GetRect().top : 0);
  if (TakesFocusOnClick())
    SetKeyFocus(0);
  else
    KillKeyFocus(nullptr);
  CGsvPopupMenu menu;
  menu.Create(GetId());
  // Items 0 .. max - min, never beyond the last one.
  const int64_t shown = std::min<int64_t>(int64_t{CGsvControl::GetMax()} - GetMin() + 1, GetItemCount());
  for (int i = 0; i < shown; ++i)
    menu.InsertItem(i, i + 1, items_[static_cast<size_t>(i)].menuText.c_str(), IsItemEnabled(i) ? 0 : kGsvMenuDisabled);
  // A held value is none of the items: none is checked.
  if (GetValue() != kNoSelection && heldText_.empty()) {
    const int64_t checked = int64_t{GetValue()} - GetMin();
    if (checked >= 0 && checked < shown) menu.CheckItem(static_cast<int>(checked), true);
  }
  const int chosen = menu.Popup(px, py, layer ? layer->GetWindow() : nullptr);
  // A dismissed menu (0) changes nothing; an id the menu was not given neither.
  if (chosen <= 0 || chosen > shown) return true;
  // Undoes the id offset: with min 10, the second item (id 2) gives 11.
  const int value = static_cast<int>(int64_t{GetMin()} + chosen - 1);
  // Dropped before the redraw, since ShownText would otherwise go on preferring it to the chosen
  // item.
  heldText_.clear();
  CGsvControl::SetValue(value, true);
  SetDirty(true);
  // Reported even when the chosen item was already the current one.
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, value);
  return true;
}

bool XEDropdownList::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  return OnLButtonDown(mouse, x, y, modifiers);
}

// --- drawing ---

void XEDropdownList::SetHeldText(const std::string& text) {
  if (text == heldText_) return;
  heldText_ = text;
  SetDirty(true);
}

std::string XEDropdownList::ShownText() const {
  const int64_t index = int64_t{GetValue()} - GetMin();
  std::string text;
  if (!heldText_.empty())
    text = heldText_;
  else if (GetValue() != kNoSelection && index >= 0 && index < GetItemCount())
    text = items_[static_cast<size_t>(index)].displayText;
  else
    return {};
  for (char& c : text) {
    // Unsigned, so that bytes from 128 up, negative in a signed char, are not taken for control
    // characters and blanked.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = ' ';
  }
  return text;
}

void XEDropdownList::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, background_, backgroundX_, backgroundY_);
  if (skin_) {
    // The first frame only: the pressed look is not used.
    if (IsEnabled())
      offscreen->DrawBitmap(r, skin_, 0, 0);
    else if (hasDisabledImage_)
      offscreen->DrawBitmapAlpha(r, skin_, 1.0f, 0, disabledImage_ * GetFrameHeight());
    else
      offscreen->DrawBitmapAlpha(r, skin_, GetDisabledOpacity(), 0, 0);
  }
  DrawText(offscreen);
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}

void XEDropdownList::DrawText(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !font_) return;
  const std::string text = ShownText();
  if (text.empty()) return;
  const CGsvRect& r = GetRect();
  const int tw = GsvGetTextWidth(font_, text.c_str());
  const int fh = font_->textHeight;
  // Worked case: width 100, right inset 10, margin 4 and a text 40 wide leave w = 90. Centred, x =
  // 4 + (90 - 8 - 40) / 2 = 25; right-aligned, w = 86 and x = 46.
  int w = r.Width() - rightInset_;
  int x = 0;
  switch (hAlign_) {
    case 0:
      x = hMargin_;
      w -= hMargin_;
      break;
    case 1: {
      const int centred = (w - 2 * hMargin_ - tw) / 2;
      x = centred > 0 ? hMargin_ + centred : hMargin_;
      break;
    }
    case 2:
      w -= hMargin_;
      x = w - tw;
      break;
    default:
      break;
  }
  // A right-aligned text wider than its room would start left of the box; it starts at the margin
  // instead, so its beginning stays in view.
  if (x < 0) x = hMargin_;
  int y = 0;
  switch (vAlign_) {
    case 0:
      y = vOffset_;
      break;
    case 1:
      y = (r.Height() - fh) / 2 + vOffset_;
      break;
    case 2:
      y = r.Height() - fh - vOffset_;
      break;
    default:
      break;
  }
  // A font taller than the box would give a negative y; the text then starts at the top edge.
  y = std::max(y, 0);
  const uint32_t colour = IsEnabled() ? GetColour() : XEDimmed(GetColour(), GetDisabledOpacity());
  offscreen->DrawFontText(r.left + x, r.top + y, text.c_str(), w, font_, colour, false);
}
