#include "toolkit/GsvOffscreenContext.h"

#include <algorithm>
#include <cstring>

#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvPixelOps.h"

CGsvOffscreenContext::CGsvOffscreenContext(int w, int h) : CGsvOffscreenContext(w, h, nullptr) {}

CGsvOffscreenContext::CGsvOffscreenContext(int w, int h, const CGsvBmp* start) : bitmap_(new CGsvBmp) {
  if (!(start && bitmap_->CreateViewOf(*start, w, h)) && !bitmap_->Create(w, h)) {
    GsvErrorLog("CGsvOffscreenContext - failed to create the bitmap.");
    bitmap_->Release();
    return;
  }
  SetContext(bitmap_->GetContext());
  created_ = true;
}

CGsvOffscreenContext::~CGsvOffscreenContext() {
  SetContext(nullptr);
  if (created_) bitmap_->Release();
}

template <class RowOp>
void CGsvOffscreenContext::SoftwareOp(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY, RowOp op) {
  if (!src || !bitmap_->HasPixels() || !src->HasPixels()) return;
  gsv_pixels::BlitArea area{x, y, w, h, srcX, srcY};
  if (!gsv_pixels::ClipBlit(area, bitmap_->GetWidth(), bitmap_->GetHeight(), src->GetWidth(), src->GetHeight())) return;
  uint8_t* dst = bitmap_->GetData();
  const uint8_t* from = src->GetData();
  const size_t dstRow = static_cast<size_t>(bitmap_->GetRowBytes()), srcRow = static_cast<size_t>(src->GetRowBytes());
  for (int row = 0; row < area.h; ++row)
    op(reinterpret_cast<uint32_t*>(dst + (area.y + row) * dstRow) + area.x,
       reinterpret_cast<const uint32_t*>(from + (area.srcY + row) * srcRow) + area.srcX, area.w);
  bitmap_->MarkDirty();
}

namespace {

// An opaque pixel blended at full strength replaces the one beneath, so the copy gives the
// blend's result bit for bit.
void CopyRow(uint32_t* dst, const uint32_t* src, int n) { std::memcpy(dst, src, static_cast<size_t>(n) * 4); }

// The same over pixels that may still share src's memory: only what differs is written, so a page
// that holds src's pixels stays shared.
void CopyChangedRow(uint32_t* dst, const uint32_t* src, int n) {
  constexpr int kBlock = 16;  // pixels: one cache line
  for (int i = 0; i < n; i += kBlock) {
    const size_t bytes = static_cast<size_t>(std::min(kBlock, n - i)) * 4;
    if (std::memcmp(dst + i, src + i, bytes) != 0) std::memcpy(dst + i, src + i, bytes);
  }
}

}  // namespace

void CGsvOffscreenContext::DrawBitmap(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY) {
  // A bitmap drawn into itself is blended as it stands: its pixels change under the copy.
  if (src && src->IsOpaque() && src != bitmap_.get())
    SoftwareOp(x, y, w, h, src, srcX, srcY, bitmap_->IsViewOf(src) ? CopyChangedRow : CopyRow);
  else
    SoftwareOp(x, y, w, h, src, srcX, srcY, gsv_pixels::BlendRow);
}

void CGsvOffscreenContext::DrawBitmapAlpha(int x, int y, int w, int h, const CGsvBmp* src, float alpha, int srcX,
                                           int srcY) {
  if (alpha >= 1.0f) return DrawBitmap(x, y, w, h, src, srcX, srcY);
  SoftwareOp(x, y, w, h, src, srcX, srcY,
             [alpha](uint32_t* d, const uint32_t* s, int n) { gsv_pixels::BlendRowAlpha(d, s, n, alpha); });
}

void CGsvOffscreenContext::DrawBitmapLighten(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY) {
  SoftwareOp(x, y, w, h, src, srcX, srcY, gsv_pixels::LightenRow);
}

void CGsvOffscreenContext::CopyRectWithin(const CGsvRect& src, int dx, int dy) {
  if (!bitmap_->HasPixels()) return;
  const int64_t W = bitmap_->GetWidth(), H = bitmap_->GetHeight();
  // The source clipped to the bitmap, then the destination too; the source follows it.
  int64_t l = std::max<int64_t>(src.left, 0), t = std::max<int64_t>(src.top, 0);
  int64_t r = std::min<int64_t>(src.right, W), b = std::min<int64_t>(src.bottom, H);
  l = std::max(l, -int64_t{dx});
  t = std::max(t, -int64_t{dy});
  r = std::min(r, W - dx);
  b = std::min(b, H - dy);
  if (r <= l || b <= t) return;
  const size_t bytes = static_cast<size_t>(r - l) * 4;
  uint8_t* base = bitmap_->GetData();
  const size_t rowBytes = static_cast<size_t>(bitmap_->GetRowBytes());
  auto copyRow = [&](int64_t y) {
    std::memmove(base + (y + dy) * rowBytes + (l + dx) * 4, base + y * rowBytes + l * 4, bytes);
  };
  // Rows in the order that never reads a row already written; memmove handles a row's overlap.
  if (dy >= 0)
    for (int64_t y = b - 1; y >= t; --y) copyRow(y);
  else
    for (int64_t y = t; y < b; ++y) copyRow(y);
  bitmap_->MarkDirty();
}

void CGsvOffscreenContext::BlitTo(CGsvDrawContext* dst) {
  BlitToArea(dst, 0, 0, bitmap_->GetWidth(), bitmap_->GetHeight(), 0, 0);
}

void CGsvOffscreenContext::BlitToArea(CGsvDrawContext* dst, int x, int y, int w, int h, int srcX, int srcY) {
  if (dst) dst->DrawBitmap(x, y, w, h, bitmap_.get(), srcX, srcY);
}

bool CGsvOffscreenContext::Resize(int w, int h) {
  SetContext(nullptr);
  bitmap_->Release();
  if (!bitmap_->Create(w, h)) {
    bitmap_->Release();
    GsvErrorLog("Failed to resize.");
    return false;
  }
  SetContext(bitmap_->GetContext());
  created_ = true;
  return true;
}
