#include "editor/XELayerBase.h"

#include <algorithm>
#include <utility>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPixelOps.h"

bool XELayerBase::AddControl(CGsvControl* control, bool redraw) {
  if (!control) return false;
  CGsvLockGuard guard(registryLock_);
  if (static_cast<uint32_t>(control->GetId()) != kUnregisteredId) {
    for (int i = 0; i < GetControlCount(); ++i)
      if (GetControl(i) == control) return false;
    registry_[RegistryKey(control->GetId(), control->GetTag())] = control;
  }
  return CGsvWindowLayer::AddControl(control, redraw);
}

bool XELayerBase::RemoveControl(CGsvControl* control) {
  if (!control) return false;
  CGsvLockGuard guard(registryLock_);
  auto found = registry_.find(RegistryKey(control->GetId(), control->GetTag()));
  if (found != registry_.end() && found->second == control) registry_.erase(found);
  return CGsvWindowLayer::RemoveControl(control);
}

void XELayerBase::RemoveAllControls(bool destroy) {
  while (GetControlCount() > 0) {
    CGsvControl* control = GetControl(0);
    RemoveControl(control);
    if (destroy) {
      control->Destroy();
      delete control;
    }
  }
}

CGsvControl* XELayerBase::FindControl(int32_t id, int32_t tag) {
  if (static_cast<uint32_t>(id) == kUnregisteredId) return nullptr;
  auto found = registry_.find(RegistryKey(id, tag));
  return found == registry_.end() ? nullptr : found->second;
}

void XELayerBase::GetControls(std::vector<CGsvControl*>* out) const {
  if (!out) return;
  out->clear();
  for (int i = 0; i < GetControlCount(); ++i) out->push_back(GetControl(i));
}

void XELayerBase::Tick(uint32_t elapsedMs) {
  OnIdle(elapsedMs);
  if (redraw_) {
    redraw_ = false;
    Draw();
  }
}

void XELayerBase::Draw() {
  if (!IsVisible()) return;
  CGsvOffscreenContext* offscreen = GetOffscreen();
  if (offscreen) {
    DrawBackground(offscreen);
    DrawOverlay(offscreen);
  }
  UpdateAllControls();
  Invalidate(false);
}

void XELayerBase::DrawBackground(CGsvOffscreenContext* offscreen) { PaintBackground(offscreen); }

// Whether bitmap's pixels fill the w x h area at its top left and are all opaque: drawn there,
// they replace every pixel.
static bool CoversOpaque(const CGsvBmp* bitmap, int w, int h) {
  if (!bitmap || !bitmap->HasPixels() || bitmap->GetWidth() < w || bitmap->GetHeight() < h) return false;
  if (bitmap->IsOpaque()) return true;
  const uint8_t* pixels = bitmap->GetData();
  for (int y = 0; y < h; ++y)
    if (!gsv_pixels::RowIsOpaque(reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * bitmap->GetRowBytes()), w))
      return false;
  return true;
}

const CGsvBmp* XELayerBase::BackgroundToShare() const {
  return background_ && background_->IsOpaque() && CoversOpaque(background_, GetWidth(), GetHeight()) ? background_
                                                                                                     : nullptr;
}

void XELayerBase::PaintBackground(CGsvOffscreenContext* offscreen) {
  if (!offscreen) return;
  const int w = GetWidth(), h = GetHeight();
  CGsvBmp* pixels = offscreen->GetBitmap();
  const bool fresh = std::exchange(freshOffscreen_, false);
  if (pixels && pixels->IsViewOf(background_)) {
    // A fresh view holds the background already. Comparing would read, and so map, every page,
    // and then each page a control writes would cost a copy-on-write fault that interrupts every
    // core running another thread of the process (to flush the old mapping); a page first touched
    // by a write costs only its copy.
    if (fresh) return;
  } else if (pixels) {
    // Every pixel is written below: a fresh offscreen's pages are made in one call rather than
    // one fault each.
    pixels->PopulatePixels();
  }
  // A clear under an opaque background would write every pixel twice (a fresh offscreen's
  // pages faulted in only to be overwritten).
  if (!CoversOpaque(background_, w, h)) offscreen->ClearRect(0, 0, w, h);
  if (background_) {
    offscreen->DrawBitmap(0, 0, w, h, background_, 0, 0);
  } else {
    offscreen->SetFillColor(kPlainFill);
    offscreen->FillRect(0, 0, w, h);
  }
}

void XELayerBase::UpdateAllControls() {
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->Update(true, false);
}
