#include "toolkit/GsvDrawContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvColour.h"
#include "toolkit/GsvPixelOps.h"

namespace {

constexpr float kFullCircle = 6.2831855f;

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

// cairo composites premultiplied colour; the toolkit's bitmaps hold straight alpha (the window
// composes them so, and the software operations read them so). While one cairo operation runs,
// the target pixels it may touch are held premultiplied, then made straight again. Opaque pixels
// are the same either way, so only partly transparent ones change.
class StraightArea {
 public:
  // x1, y1, x2, y2: the operation's extents in user space.
  StraightArea(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || !(x1 < x2 && y1 < y2))
      return;
    double cx1, cy1, cx2, cy2;
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    x1 = std::max(x1, cx1), y1 = std::max(y1, cy1), x2 = std::min(x2, cx2), y2 = std::min(y2, cy2);
    if (!(x1 < x2 && y1 < y2)) return;
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    for (int i = 0; i < 4; ++i) {
      cairo_user_to_device(cr, &xs[i], &ys[i]);
      left = std::min(left, xs[i]), right = std::max(right, xs[i]);
      top = std::min(top, ys[i]), bottom = std::max(bottom, ys[i]);
    }
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    left_ = static_cast<int>(std::clamp(std::floor(left) - 1, 0.0, static_cast<double>(width)));
    top_ = static_cast<int>(std::clamp(std::floor(top) - 1, 0.0, static_cast<double>(height)));
    right_ = static_cast<int>(std::clamp(std::ceil(right) + 1, 0.0, static_cast<double>(width)));
    bottom_ = static_cast<int>(std::clamp(std::ceil(bottom) + 1, 0.0, static_cast<double>(height)));
    if (left_ >= right_ || top_ >= bottom_) return;
    target_ = target;
    Convert(gsv_pixels::PremultiplyRow);
  }
  ~StraightArea() {
    if (target_) Convert(gsv_pixels::UnpremultiplyRow);
  }
  StraightArea(const StraightArea&) = delete;
  StraightArea& operator=(const StraightArea&) = delete;

 private:
  void Convert(void (*row)(uint32_t*, const uint32_t*, int)) {
    cairo_surface_flush(target_);
    unsigned char* data = cairo_image_surface_get_data(target_);
    const int stride = cairo_image_surface_get_stride(target_);
    for (int y = top_; y < bottom_; ++y) {
      uint32_t* pixels = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride) + left_;
      row(pixels, pixels, right_ - left_);
    }
    cairo_surface_mark_dirty_rectangle(target_, left_, top_, right_ - left_, bottom_ - top_);
  }

  cairo_surface_t* target_ = nullptr;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// The largest scratch image of DrawImage's premultiplied bands: 64 KiB.
constexpr int kScratchPixels = 16384;
// Below 0: copy the opaque pixels (the same as blending them at full strength).
constexpr float kCopy = -1.0f;

// Paints image, its origin at (originX, originY), over the x, y, width x height area: copied
// (opacity kCopy) or blended at opacity.
void PaintRows(cairo_t* cr, cairo_surface_t* image, double originX, double originY, double x, double y, double width,
               double height, float opacity) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_set_source_surface(cr, image, originX, originY);
  if (opacity == kCopy) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // the same as OVER for opaque pixels, and a plain copy
    cairo_paint(cr);
  } else {
    cairo_paint_with_alpha(cr, opacity);
  }
  cairo_restore(cr);
}

// The path's fill or stroke, with the target's pixels straight before and after.
void StraightFill(cairo_t* cr) {
  double x1, y1, x2, y2;
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  StraightArea area(cr, x1, y1, x2, y2);
  cairo_fill(cr);
}

void StraightStroke(cairo_t* cr) {
  double x1, y1, x2, y2;
  cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
  StraightArea area(cr, x1, y1, x2, y2);
  cairo_stroke(cr);
}

}  // namespace

void CGsvDrawContext::UseColour(uint32_t colour) {
  cairo_set_source_rgba(cr_, GsvColourByte(colour, 2) / 255.0, GsvColourByte(colour, 1) / 255.0,
                        GsvColourByte(colour, 0) / 255.0, GsvColourByte(colour, 3) / 255.0 * alpha_);
}

void CGsvDrawContext::MoveTo(float x, float y) {
  penX_ = x;
  penY_ = y;
  hasPen_ = true;
}

void CGsvDrawContext::MoveTo(int x, int y) { MoveTo(static_cast<float>(x), static_cast<float>(y)); }

void CGsvDrawContext::LineTo(float x, float y) {
  if (cr_ && hasPen_) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, penX_ + 0.5, penY_ + 0.5);
    cairo_line_to(cr_, x + 0.5, y + 0.5);
    cairo_close_path(cr_);
    UseColour(stroke_);
    cairo_set_line_width(cr_, lineWidth_);
    StraightStroke(cr_);
    cairo_restore(cr_);
  }
  MoveTo(x, y);
}

void CGsvDrawContext::LineTo(int x, int y) { LineTo(static_cast<float>(x), static_cast<float>(y)); }

void CGsvDrawContext::StrokePolyline(const float* xy, int count) {
  if (!xy || count < 2) return;
  if (cr_) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, xy[0] + 0.5, xy[1] + 0.5);
    for (int i = 1; i < count; ++i) cairo_line_to(cr_, xy[2 * i] + 0.5, xy[2 * i + 1] + 0.5);
    UseColour(stroke_);
    cairo_set_line_width(cr_, lineWidth_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    StraightStroke(cr_);
    cairo_restore(cr_);
  }
  MoveTo(xy[2 * count - 2], xy[2 * count - 1]);
}

void CGsvDrawContext::ClearRect(float x, float y, float w, float h) {
  if (!cr_) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void CGsvDrawContext::ClearRect(int x, int y, int w, int h) {
  ClearRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CGsvDrawContext::ClearRect(const CGsvRect& r) { ClearRect(r.left, r.top, r.Width(), r.Height()); }

void CGsvDrawContext::FillRect(float x, float y, float w, float h) {
  if (!cr_) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  UseColour(fill_);
  StraightFill(cr_);
  cairo_restore(cr_);
}

void CGsvDrawContext::FillRect(int x, int y, int w, int h) {
  FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CGsvDrawContext::FillRect(const CGsvRect& r) { FillRect(r.left, r.top, r.Width(), r.Height()); }

void CGsvDrawContext::FrameRect(float x, float y, float w, float h) {
  if (!cr_) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x + 0.5, y + 0.5, w - 1, h - 1);
  UseColour(stroke_);
  cairo_set_line_width(cr_, lineWidth_);
  StraightStroke(cr_);
  cairo_restore(cr_);
}

void CGsvDrawContext::FrameRect(int x, int y, int w, int h) {
  FrameRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CGsvDrawContext::FrameRect(const CGsvRect& r) { FrameRect(r.left, r.top, r.Width(), r.Height()); }

// Angles are y-up: on cairo's y-down plane angle t is -t, and a counter-clockwise turn on a
// y-up plane is a turn towards decreasing cairo angles.
void CGsvDrawContext::ArcPath(bool clockwise, float cx, float cy, float r, float start, float end) {
  if (clockwise)
    cairo_arc(cr_, cx, cy, r, -start, -end);
  else
    cairo_arc_negative(cr_, cx, cy, r, -start, -end);
}

void CGsvDrawContext::WedgePath(bool clockwise, float cx, float cy, float r, float start, float end) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, cx, cy);
  ArcPath(clockwise, cx, cy, r, start, end);
  cairo_close_path(cr_);
}

void CGsvDrawContext::FillCircle(float cx, float cy, float r) { FillPie(false, cx, cy, r, 0, kFullCircle); }

void CGsvDrawContext::FrameCircle(float cx, float cy, float r) { StrokeArc(false, cx, cy, r, 0, kFullCircle); }

void CGsvDrawContext::FillPie(bool clockwise, float cx, float cy, float r, float start, float end) {
  if (!cr_) return;
  cairo_save(cr_);
  WedgePath(clockwise, cx, cy, r, start, end);
  UseColour(fill_);
  StraightFill(cr_);
  cairo_restore(cr_);
}

void CGsvDrawContext::FillPieSweep(float cx, float cy, float r, float start, float sweep) {
  FillPie(sweep >= 0, cx, cy, r, start, start - sweep);
}

void CGsvDrawContext::StrokeArc(bool clockwise, float cx, float cy, float r, float start, float end) {
  if (!cr_) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  ArcPath(clockwise, cx + 0.5f, cy + 0.5f, r, start, end);
  UseColour(stroke_);
  cairo_set_line_width(cr_, lineWidth_);
  StraightStroke(cr_);
  cairo_restore(cr_);
}

void CGsvDrawContext::StrokeArcSweep(float cx, float cy, float r, float start, float sweep) {
  StrokeArc(sweep >= 0, cx, cy, r, start, start - sweep);
}

void CGsvDrawContext::ClearPie(bool clockwise, float cx, float cy, float r, float start, float end) {
  if (!cr_) return;
  cairo_save(cr_);
  WedgePath(clockwise, cx, cy, r, start, end);
  cairo_clip(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void CGsvDrawContext::ClearPieSweep(float cx, float cy, float r, float start, float sweep) {
  ClearPie(sweep >= 0, cx, cy, r, start, start - sweep);
}

void CGsvDrawContext::DrawBitmap(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY) {
  DrawImage(x, y, w, h, src, srcX, srcY);
}

void CGsvDrawContext::DrawBitmap(const CGsvRect& dst, const CGsvBmp* src, int srcX, int srcY) {
  DrawBitmap(dst.left, dst.top, dst.Width(), dst.Height(), src, srcX, srcY);
}

void CGsvDrawContext::DrawBitmapAlpha(int x, int y, int w, int h, const CGsvBmp* src, float alpha, int srcX, int srcY) {
  DrawImageAlpha(x, y, w, h, src, alpha, srcX, srcY);
}

void CGsvDrawContext::DrawBitmapAlpha(const CGsvRect& dst, const CGsvBmp* src, float alpha, int srcX, int srcY) {
  DrawBitmapAlpha(dst.left, dst.top, dst.Width(), dst.Height(), src, alpha, srcX, srcY);
}

void CGsvDrawContext::DrawBitmapLighten(int, int, int, int, const CGsvBmp*, int, int) {}

void CGsvDrawContext::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

void CGsvDrawContext::DrawImage(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY) {
  DrawImageAlpha(x, y, w, h, src, 1.0f, srcX, srcY);
}

void CGsvDrawContext::DrawImageAlpha(int x, int y, int w, int h, const CGsvBmp* src, float alpha, int srcX, int srcY) {
  if (!cr_ || !src || !src->HasPixels()) return;
  // Clipped to the source only; cairo clips the target.
  const int64_t gx = std::min(srcX, 0), gy = std::min(srcY, 0);
  const int64_t width = int64_t{w} + gx - std::max<int64_t>(int64_t{srcX} + w - src->GetWidth(), 0);
  const int64_t height = int64_t{h} + gy - std::max<int64_t>(int64_t{srcY} + h - src->GetHeight(), 0);
  if (width <= 0 || height <= 0) return;
  const int left = std::max(srcX, 0), top = std::max(srcY, 0);

  const double dx = static_cast<double>(int64_t{x} - gx), dy = static_cast<double>(int64_t{y} - gy);
  const float opacity = Clamp01(alpha) * alpha_;
  if (opacity <= 0.0f) return;
  const int wi = static_cast<int>(width), hi = static_cast<int>(height);

  // cairo composites premultiplied colour. An opaque area is premultiplied as it stands and is
  // copied straight from the bitmap. Any other is blended a band of rows at a time, each band
  // premultiplied into a small scratch image reused from call to call (a page-sized scratch
  // would cost its fresh pages and stay); within it, a run of opaque rows drawn at full strength
  // is copied from the bitmap too.
  const uint8_t* pixels = src->GetData();
  auto sourceRow = [&](int row) {
    return reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(top + row) * src->GetRowBytes()) + left;
  };
  const bool intoItself = src->GetSurface() == cairo_get_target(cr_);
  const bool full = opacity >= 1.0f && !intoItself;
  bool opaque = full;
  for (int row = 0; opaque && row < hi; ++row) opaque = gsv_pixels::RowIsOpaque(sourceRow(row), wi);

  if (opaque) return PaintRows(cr_, src->GetSurface(), dx - left, dy - top, dx, dy, width, height, kCopy);
  // The source's rows row to end, premultiplied into buffer (grown to hold them).
  auto premultiply = [&](std::vector<uint32_t>& buffer, int row, int end) {
    const size_t count = static_cast<size_t>(wi) * static_cast<size_t>(end - row);
    if (buffer.size() < count) buffer.resize(count);
    for (int r = row; r < end; ++r)
      gsv_pixels::PremultiplyRow(buffer.data() + static_cast<size_t>(r - row) * wi, sourceRow(r), wi);
  };
  // Those rows of buffer blended over the area's rows row to end.
  auto blend = [&](std::vector<uint32_t>& buffer, int row, int end) {
    cairo_surface_t* band = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(buffer.data()),
                                                                CAIRO_FORMAT_ARGB32, wi, end - row, wi * 4);
    PaintRows(cr_, band, dx, dy + row, dx, dy + row, width, end - row, opacity);
    cairo_surface_finish(band);
    cairo_surface_destroy(band);
  };
  if (intoItself) {
    // The source is read whole before anything is written, and before the target's pixels (its
    // own) are premultiplied for the blend.
    std::vector<uint32_t> whole;
    premultiply(whole, 0, hi);
    StraightArea area(cr_, dx, dy, dx + width, dy + height);
    return blend(whole, 0, hi);
  }
  StraightArea area(cr_, dx, dy, dx + width, dy + height);
  static thread_local std::vector<uint32_t> scratch;
  const int bandRows = std::max(1, kScratchPixels / wi);
  for (int row = 0; row < hi;) {
    int end = row + 1;
    if (full && gsv_pixels::RowIsOpaque(sourceRow(row), wi)) {
      while (end < hi && gsv_pixels::RowIsOpaque(sourceRow(end), wi)) ++end;
      PaintRows(cr_, src->GetSurface(), dx - left, dy - top, dx, dy + row, width, end - row, kCopy);
    } else {
      while (end < hi && end - row < bandRows && !(full && gsv_pixels::RowIsOpaque(sourceRow(end), wi))) ++end;
      premultiply(scratch, row, end);
      blend(scratch, row, end);
    }
    row = end;
  }
}

void CGsvDrawContext::Flush() {
  if (cr_) cairo_surface_flush(cairo_get_target(cr_));
}
