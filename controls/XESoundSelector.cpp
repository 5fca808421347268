#include "controls/XESoundSelector.h"

#include "controls/XEPaint.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvTextFit.h"

XESoundSelector::~XESoundSelector() {
  if (IsCreated()) Destroy();
}

bool XESoundSelector::Create(const CSoundSelectorParams* p, int id, int tag) {
  if (!p || !p->lcdImage) return false;
  selectorKind_ = p->selectorKind;
  font_ = p->font;
  if (!font_)
    if (CFontRegistry* fonts = CFontRegistry::GetInstance()) font_ = fonts->FindFont("FontGeneva9");
  colour_ = p->colour;
  lcdImage_ = p->lcdImage;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  textInset_ = p->textInset;
  stripPrefix_ = p->stripPrefix;
  text_.clear();
  pressed_ = false;
  CGsvControl::Create(p->x, p->y, lcdImage_->GetWidth(), lcdImage_->GetHeight(), id);
  SetTag(tag);
  Enable(false);
  return true;
}

std::string XESoundSelector::StripPrefix(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return text;
  size_t from = colon + 1;
  // One blank after the colon belongs to the prefix; a colon at the end leaves nothing.
  if (from < text.size() && text[from] == ' ') ++from;
  return text.substr(from);
}

std::string XESoundSelector::DrawnText() const {
  return font_ ? GsvFitTextToWidth(font_, ShownText(), GetRect().Width() - 2 * textInset_) : ShownText();
}

void XESoundSelector::SetData(const char* text, bool redraw) {
  text_ = text ? text : "";
  if (redraw) SetDirty(true);
}

void XESoundSelector::SetValue(int value, bool redraw) {
  CGsvControl::SetValue(value >= GetMin() && value <= GetMax() ? value : -1, redraw);
  if (redraw) SetDirty(true);
}

bool XESoundSelector::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  pressed_ = true;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  GetDragSpeedFactor();  // the press's time, from which a drag's speed counts
  if (TakesFocusOnClick())
    SetKeyFocus(0);
  else
    KillKeyFocus(nullptr);
  return true;
}

bool XESoundSelector::OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  pressed_ = false;
  if (CGsvControlListener* l = GetListener()) l->OnControlButtonUp(this, x, y, modifiers);
  CGsvMouse* m = mouse ? mouse : CGsvMouse::GetInstance();
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

void XESoundSelector::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, background_, backgroundX_, backgroundY_);
  if (lcdImage_) {
    const CGsvRect image{r.left, r.top, r.left + lcdImage_->GetWidth(), r.top + lcdImage_->GetHeight()};
    if (IsEnabled())
      offscreen->DrawBitmap(image, lcdImage_, 0, 0);
    else
      offscreen->DrawBitmapAlpha(image, lcdImage_, GetDisabledOpacity(), 0, 0);
  }
  if (font_) {
    const std::string text = DrawnText();
    const uint32_t colour = IsEnabled() ? colour_ : XEDimmed(colour_, GetDisabledOpacity());
    offscreen->DrawFontText(r.left + textInset_, r.top + (r.Height() - font_->textHeight) / 2, text.c_str(),
                            r.Width() - 2 * textInset_, font_, colour, false);
  }
  if (HasKeyFocus()) DrawFocusFrame(offscreen);
}
