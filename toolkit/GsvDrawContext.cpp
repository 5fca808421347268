#include "toolkit/GsvDrawContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/PagePopulate.h"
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

  // cairo composites premultiplied colour. Opaque rows are premultiplied as they stand and are
  // copied straight from the bitmap; the others are premultiplied into a scratch image, reused
  // from call to call, and blended. At full strength the area goes in runs of rows of one kind (a
  // page's layer is opaque but for a few rows), at once otherwise.
  const uint8_t* pixels = src->GetData();
  auto sourceRow = [&](int row) {
    return reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(top + row) * src->GetRowBytes()) + left;
  };
  const bool copyable = opacity >= 1.0f && src->GetSurface() != cairo_get_target(cr_);
  for (int first = 0; first < hi;) {
    const bool opaque = copyable && gsv_pixels::RowIsOpaque(sourceRow(first), wi);
    int end = first + 1;
    if (copyable)
      while (end < hi && gsv_pixels::RowIsOpaque(sourceRow(end), wi) == opaque) ++end;
    else
      end = hi;
    DrawRows(dx, dy, wi, first, end - first, opaque, opacity, src, left, top);
    first = end;
  }
}

// Rows [first, first + count) of the area of src at (left, top), width wide, drawn at (dx, dy).
void CGsvDrawContext::DrawRows(double dx, double dy, int width, int first, int count, bool opaque, float opacity,
                               const CGsvBmp* src, int left, int top) {
  cairo_surface_t* image = nullptr;
  double originX = dx, originY = dy + first;
  if (opaque) {
    image = cairo_surface_reference(src->GetSurface());
    originX = dx - left;
    originY = dy - top;
  } else {
    static thread_local std::vector<uint32_t> scratch;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(count);
    if (scratch.size() < size) {
      scratch = std::vector<uint32_t>();
      scratch.reserve(size);
      PopulatePages(scratch.data(), size * sizeof(uint32_t));  // written whole next
      scratch.resize(size);
    }
    const size_t rowBytes = static_cast<size_t>(src->GetRowBytes());
    const uint8_t* from = src->GetData() + static_cast<size_t>(top + first) * rowBytes;
    for (int row = 0; row < count; ++row)
      gsv_pixels::PremultiplyRow(scratch.data() + static_cast<size_t>(row) * width,
                                 reinterpret_cast<const uint32_t*>(from + static_cast<size_t>(row) * rowBytes) + left,
                                 width);
    image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(scratch.data()), CAIRO_FORMAT_ARGB32,
                                                width, count, width * 4);
  }
  const double y = dy + first;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, dx, y, width, count);
  cairo_clip(cr_);
  cairo_set_source_surface(cr_, image, originX, originY);
  if (opaque) {
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);  // the same as OVER for opaque pixels, and a plain copy
    cairo_paint(cr_);
  } else {
    StraightArea area(cr_, dx, y, dx + width, y + count);
    cairo_paint_with_alpha(cr_, opacity);
  }
  cairo_restore(cr_);
  if (!opaque) cairo_surface_finish(image);
  cairo_surface_destroy(image);
}

void CGsvDrawContext::Flush() {
  if (cr_) cairo_surface_flush(cairo_get_target(cr_));
}
