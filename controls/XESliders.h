#pragma once
#include <cstdint>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// Two horizontal controls that pages build themselves: the arpeggio length bar (0 .. 127, a
// filled bar over "HorizontalValueBar_ArpLength_Back") and a slider (0 .. 100, the handle
// "Image_RedArrow_Up_W6" over a background). Both set the value under the pointer at a press
// and at every drag step and report it; the page loads the images, sets value, minimum and
// maximum, places the control and enables it.
//
// Neither has a timed part: their page's idle tick refreshes them through OnIdle.
//
// Main thread only.

struct CArpLengthBarParams {
  int32_t x = 0, y = 0;
  CGsvBmp* back = nullptr;  // required; the bar has its size
  // What lies under the bar (its box's picture, the area at backgroundX, backgroundY): a
  // disabled bar draws its dimmed picture over it, never over a cleared hole.
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
};

class XEArpLengthBar : public CGsvControl {
 public:
  static constexpr uint32_t kBarColour = 0xFF4E62DB;
  static constexpr uint32_t kDisabledBarColour = 0x804E62DB;
  static constexpr float kDisabledAlpha = 0.25f;

  XEArpLengthBar() = default;
  ~XEArpLengthBar() override;

  // false for a null record or one without its image. Created, hidden, not yet enabled.
  bool Create(const CArpLengthBarParams* params, int id, int tag);

  // The listener first; then the capture and the value under x, stored and reported.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // With the capture: the value under x, reported at every step.
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Stored as it comes; dirty with redraw.
  void SetValue(int value, bool redraw) override;

  // x (w - 2) pixels of bar hold max - min + 1 values; held to the range. A bar of 2 pixels or
  // less, or an empty range, gives the minimum.
  int ValueAt(int x) const;
  // The filled width for the current value, within the bar's inner width.
  int FillWidth() const;

 private:
  void Track(int x);

  CArpLengthBarParams params_;
};

struct CSliderParams {
  int32_t x = 0, y = 0, w = 0, h = 0;
  CGsvBmp* handle = nullptr;  // "Image_RedArrow_Up_W6"
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
};

class XESlider : public CGsvControl {
 public:
  XESlider() = default;
  ~XESlider() override;

  // false for a null record. Created, hidden, not yet enabled.
  bool Create(const CSliderParams* params, int id, int tag);

  // Press and drag: the listener first; then (the drag only with the capture) the value under
  // x, stored and reported at every step.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void SetValue(int value, bool redraw) override;

  // w pixels hold max - min + 1 values; held to the range, so a drag beyond an end gives that
  // end. A slider without width, or an empty range, gives the minimum.
  int ValueAt(int x) const;
  // The handle's left edge from the control's left for the current value (held to the range).
  int HandleX() const;

 private:
  void Track(int x);

  CSliderParams params_;
};
