/*
 * Dims the editor behind pop-up pages, decides when a click closes them, and paints the About box
 * on the same base. A closing press only marks the layer finished; removal is left to the root
 * layer, so no layer is deleted inside its own mouse handler. ModalBusyScope raises and lowers the
 * busy counter, finding the layer through the page's tab strip.
 */
#include "editor/ModalLayer.h"

#include "controls/CTabControl.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/CTabPageLayer.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvOffscreenContext.h"

bool ModalLayer::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t) {
  for (int i = 0; i < GetControlCount(); ++i) {
    // Right and bottom edges are exclusive: a control from 10 to 20 takes x 10 to 19, and a press
    // at 20 counts as beside it.
    const CGsvRect& r = GetControl(i)->GetRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return false;
  }
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->Hide(true);
  finished_ = true;
  return true;
}

ModalLayer* ModalLayer::OfPage(const CTabPageLayer* page) {
  CTabControl* strip = page ? page->GetOwningTabControl() : nullptr;
  return strip ? dynamic_cast<ModalLayer*>(strip->GetLayer()) : nullptr;
}

ModalBusyScope::ModalBusyScope(ModalLayer* modal) : busy_(modal ? modal->busy_ : nullptr) {
  if (busy_) ++*busy_;
}

ModalBusyScope::~ModalBusyScope() {
  if (busy_) --*busy_;
}

void ModalLayer::DrawBackground(CGsvOffscreenContext* offscreen) {
  if (!offscreen) return;
  offscreen->ClearRect(0, 0, GetWidth(), GetHeight());
  offscreen->SetFillColor(kDimColour);
  offscreen->FillRect(0, 0, GetWidth(), GetHeight());
}

AboutLayer::AboutLayer(const std::string& name, const std::string& version) : name_(name), version_(version) {
  if (CBitmapRepository* repository = CBitmapRepository::GetInstance()) image_ = repository->GetBitmap(kImageName);
}

AboutLayer::~AboutLayer() {
  // Runs while the object is still an AboutLayer, so virtual calls made during the teardown still
  // reach its own overrides.
  Destroy();
  if (CBitmapRepository* repository = CBitmapRepository::GetInstance()) repository->RemoveBitmap(kImageName);
}

std::string AboutLayer::AboutText(const std::string& name, const std::string& version) {
  return name + " (64-bit)" + " Ver. " + version;
}

// A 400-pixel picture in a 1000-pixel layer starts at 300; without a picture this is the layer's
// centre.
int AboutLayer::ImageLeft() const { return (GetWidth() - (image_ ? image_->GetWidth() : 0)) / 2; }
int AboutLayer::ImageTop() const { return (GetHeight() - (image_ ? image_->GetHeight() : 0)) / 2; }

bool AboutLayer::Attach() {
  const int imageWidth = image_ ? image_->GetWidth() : 0;
  const XEControlCreater factory(image_, ImageLeft(), ImageTop());
  const std::string text = AboutText(name_, version_);
  // With a 500-pixel picture the box spans 272 to 492, ending 8 pixels short of the picture's
  // right edge.
  if (XEStaticText* label =
          factory.CreateStaticTextNamedFont(imageWidth - 228, 171, 220, 13, text.c_str(), kFontName, kTextColour, 2, 0, -1)) {
    AddControl(label, false);
    label->Show(false);
  }
  return true;
}

bool AboutLayer::Detach() {
  RemoveAllControls(true);
  return true;
}

bool AboutLayer::OnLButtonDown(CGsvMouse*, int, int, uint32_t) {
  SetFinished(true);
  return true;
}

void AboutLayer::Draw() {
  if (!IsVisible()) return;
  if (CGsvOffscreenContext* offscreen = GetOffscreen()) {
    ModalLayer::DrawBackground(offscreen);
    if (image_) offscreen->DrawBitmap(ImageLeft(), ImageTop(), image_->GetWidth(), image_->GetHeight(), image_, 0, 0);
  }
  UpdateAllControls();
  Invalidate(false);
}
