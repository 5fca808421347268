#include "controls/XEStaticControls.h"

#include <algorithm>

#include "controls/XEPaint.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

// --- XEStaticText ---

XEStaticText::~XEStaticText() {
  if (IsCreated()) Destroy();
}

bool XEStaticText::Create(const CStaticTextParams* p, int id, int tag) {
  if (!p) return false;
  font_ = p->font;
  text_ = p->text ? p->text : "";
  colour_ = p->colour;
  hAlign_ = p->hAlign;
  hMargin_ = p->hMargin;
  vAlign_ = p->vAlign;
  vMargin_ = p->vMargin;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  const int h = p->h != 0 ? p->h : (font_ ? font_->cellHeight : 0);
  CGsvControl::Create(p->x, p->y, p->w, h, id);
  SetTag(tag);
  return true;
}

bool XEStaticText::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t modifiers) {
  CGsvControlListener* l = GetListener();
  return l && l->OnControlClicked(this, x, y, modifiers);
}

void XEStaticText::SetData(const char* text, bool) {
  if (!text) return;
  text_ = text;
  SetDirty(true);
}

XEStaticTextPlacement XEStaticText::Place(int hAlign, int m, int vAlign, int vm, int w, int h, int tw, int fh) {
  XEStaticTextPlacement p;
  p.width = w;
  switch (hAlign) {
    case 2:
      p.width = w - m;
      p.x = p.width - tw;
      break;
    case 1:
      p.x = (w - tw) / 2 + m;
      break;
    case 0:
      p.x = m;
      p.width = w - m;
      break;
    default:
      p.x = 0;
      break;
  }
  switch (vAlign) {
    case 0:
      p.y = vm;
      break;
    case 1:
      p.y = (h - fh) / 2 + vm;
      break;
    case 2:
      p.y = h - fh - vm;
      break;
    default:
      p.y = 0;
      break;
  }
  // A text wider than its room starts at the left edge.
  p.x = std::max(p.x, 0);
  p.y = std::max(p.y, 0);
  return p;
}

int XEStaticText::RestoredHeight() const {
  const int h = GetHeight();
  if (vAlign_ != 1) return h;
  const int fh = font_ ? font_->textHeight : 0;
  return h + vMargin_ + (h - fh) / 2;
}

void XEStaticText::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  int bandBottom = r.top + std::max(RestoredHeight(), 0);
  // Below the control the band is restored only as far as the background reaches: past a box's
  // edge the pixels of what lies beside the box stay.
  if (background_ && bandBottom > r.bottom)
    bandBottom = std::max<int>(r.bottom, std::min<int>(bandBottom, r.top + background_->GetHeight() - backgroundY_));
  GsvCopyArea(offscreen, {r.left, r.top, r.right, bandBottom}, background_, backgroundX_, backgroundY_);
  if (!font_ || text_.empty()) return;
  const XEStaticTextPlacement p = TextPlacement();
  const uint32_t colour = IsEnabled() ? colour_ : XEDimmed(colour_, GetDisabledOpacity());
  offscreen->DrawFontText(r.left + p.x, r.top + p.y, text_.c_str(), p.width, font_, colour, false);
}

XEStaticTextPlacement XEStaticText::TextPlacement() const {
  const CGsvRect& r = GetRect();
  return Place(hAlign_, hMargin_, vAlign_, vMargin_, r.Width(), r.Height(),
               font_ ? GsvGetTextWidth(font_, text_.c_str()) : 0, font_ ? font_->textHeight : 0);
}

// --- XEStaticBmp ---

XEStaticBmp::~XEStaticBmp() {
  if (IsCreated()) Destroy();
}

bool XEStaticBmp::Create(const CStaticBmpParams* p, int id, int tag) {
  if (!p) return false;
  bitmap_ = p->bitmap;
  srcX_ = p->srcX;
  srcY_ = p->srcY;
  background_ = p->background;
  backgroundX_ = p->backgroundX;
  backgroundY_ = p->backgroundY;
  CGsvControl::Create(p->x, p->y, p->w, p->h, id);
  SetTag(tag);
  SetDirty(true);
  Enable(false);
  return true;
}

void XEStaticBmp::CopyImage(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !bitmap_) return;
  if (!background_) {
    GsvCopyArea(offscreen, GetRect(), bitmap_, srcX_, srcY_);
    return;
  }
  // Only the part the background covers is restored: a picture reaching past the box it stands
  // in keeps what was drawn beside the box.
  const CGsvRect& r = GetRect();
  const int left = std::max(0, -backgroundX_), top = std::max(0, -backgroundY_);
  const int right = std::min(r.Width(), background_->GetWidth() - backgroundX_);
  const int bottom = std::min(r.Height(), background_->GetHeight() - backgroundY_);
  if (right > left && bottom > top)
    GsvCopyArea(offscreen, {r.left + left, r.top + top, r.left + right, r.top + bottom}, background_,
                backgroundX_ + left, backgroundY_ + top);
  offscreen->DrawBitmap(r, bitmap_, srcX_, srcY_);
}

void XEStaticBmp::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  CopyImage(offscreen);
  if (!IsEnabled()) GsvFillStraight(offscreen, GetRect(), kVeilColour);
}

void XEStaticBmp::Erase(CGsvOffscreenContext* offscreen) { CopyImage(offscreen); }
