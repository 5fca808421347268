#pragma once
#include <cairo.h>

#include <cstdint>

#include "toolkit/GsvGeometry.h"

class CGsvBmp;

// Drawing in toolkit coordinates (origin at the top left, y growing downwards) on a cairo
// context. Angles are in radians and measured as on a y-up plane: 0 points right, pi/2 up; a
// counter-clockwise arc (clockwise false) turns from right towards up on screen.
//
// Colours are colour words (GsvColour.h). A primitive writes a colour's bytes in memory order,
// and the target keeps straight alpha throughout: cairo's premultiplied blending runs on the
// touched pixels made premultiplied for the moment. DrawImage takes straight-alpha bitmaps. Without a cairo context
// every operation does nothing. The context is never destroyed by this object.
//
// Main thread only; holds no lock.
class CGsvDrawContext {
 public:
  CGsvDrawContext() = default;
  explicit CGsvDrawContext(cairo_t* cr) : cr_(cr) {}
  virtual ~CGsvDrawContext() = default;
  CGsvDrawContext(const CGsvDrawContext&) = delete;
  CGsvDrawContext& operator=(const CGsvDrawContext&) = delete;

  virtual void MoveTo(float x, float y);
  virtual void MoveTo(int x, int y);
  // Strokes a line from the current point with the stroke colour and line width, then moves
  // there: a run of LineTo calls draws a polyline. Points are pixel centres (+0.5).
  virtual void LineTo(float x, float y);
  virtual void LineTo(int x, int y);
  // One antialiased path through count points (x, y pairs, pixel centres as LineTo) with the
  // stroke colour and line width and round joins, so a translucent curve has no darker joints.
  // The pen ends on the last point; fewer than two points draw nothing.
  virtual void StrokePolyline(const float* xy, int count);
  // Every pixel of the rectangle becomes 0.
  virtual void ClearRect(float x, float y, float w, float h);
  virtual void ClearRect(int x, int y, int w, int h);
  virtual void ClearRect(const CGsvRect& r);
  virtual void FillRect(float x, float y, float w, float h);
  virtual void FillRect(int x, int y, int w, int h);
  virtual void FillRect(const CGsvRect& r);
  // A frame on the rectangle's inner edge (one pixel wide with line width 1).
  virtual void FrameRect(float x, float y, float w, float h);
  virtual void FrameRect(int x, int y, int w, int h);
  virtual void FrameRect(const CGsvRect& r);
  virtual void FillCircle(float cx, float cy, float r);
  virtual void FrameCircle(float cx, float cy, float r);
  // The wedge from the centre along the arc from start to end in the given direction, filled.
  virtual void FillPie(bool clockwise, float cx, float cy, float r, float start, float end);
  // FillPie from start to start - sweep, clockwise exactly when sweep >= 0.
  virtual void FillPieSweep(float cx, float cy, float r, float start, float sweep);
  // The arc alone, stroked around the pixel centre (cx + 0.5, cy + 0.5).
  virtual void StrokeArc(bool clockwise, float cx, float cy, float r, float start, float end);
  virtual void StrokeArcSweep(float cx, float cy, float r, float start, float sweep);
  // Every pixel inside the wedge becomes 0.
  virtual void ClearPie(bool clockwise, float cx, float cy, float r, float start, float end);
  virtual void ClearPieSweep(float cx, float cy, float r, float start, float sweep);
  // Here the platform image drawing (DrawImage); the offscreen context blends in software.
  virtual void DrawBitmap(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY);
  virtual void DrawBitmap(const CGsvRect& dst, const CGsvBmp* src, int srcX, int srcY);
  virtual void DrawBitmapAlpha(int x, int y, int w, int h, const CGsvBmp* src, float alpha, int srcX, int srcY);
  virtual void DrawBitmapAlpha(const CGsvRect& dst, const CGsvBmp* src, float alpha, int srcX, int srcY);
  // Nothing here; the offscreen context takes the per-channel maximum.
  virtual void DrawBitmapLighten(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY);
  // Global opacity of the primitives and of DrawImage (not of the software operations).
  virtual void SetAlpha(float alpha);
  // Draws the w x h area at (srcX, srcY) of src, clipped to src, upright at (x, y) with cairo's
  // OVER (the area's top-left pixel lands where the clipped area starts).
  virtual void DrawImage(int x, int y, int w, int h, const CGsvBmp* src, int srcX, int srcY);
  // The same with every source alpha scaled by alpha (0..1).
  virtual void DrawImageAlpha(int x, int y, int w, int h, const CGsvBmp* src, float alpha, int srcX, int srcY);

  void SetFillColor(uint32_t colour) { fill_ = colour; }
  void SetStrokeColor(uint32_t colour) { stroke_ = colour; }
  void SetLineWidth(float width) { lineWidth_ = width; }
  void Flush();

  // Set by the window when it wraps the view's context for one redraw.
  void SetTargetSize(int width, int height) {
    targetWidth_ = width;
    targetHeight_ = height;
  }
  int GetTargetWidth() const { return targetWidth_; }
  int GetTargetHeight() const { return targetHeight_; }
  uint32_t GetFillColor() const { return fill_; }
  uint32_t GetStrokeColor() const { return stroke_; }
  float GetLineWidth() const { return lineWidth_; }
  float GetAlpha() const { return alpha_; }
  cairo_t* GetContext() const { return cr_; }

 protected:
  void SetContext(cairo_t* cr) { cr_ = cr; }

 private:
  void UseColour(uint32_t colour);
  void WedgePath(bool clockwise, float cx, float cy, float r, float start, float end);
  void ArcPath(bool clockwise, float cx, float cy, float r, float start, float end);

  cairo_t* cr_ = nullptr;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  uint32_t fill_ = 0;
  uint32_t stroke_ = 0;
  float lineWidth_ = 1.0f;
  float alpha_ = 1.0f;
  float penX_ = 0;
  float penY_ = 0;
  bool hasPen_ = false;
};
