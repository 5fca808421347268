#pragma once
#include <cstdint>

#include "controls/XETickable.h"
#include "toolkit/GsvControl.h"

class CGsvBmp;

// The scroll bar beside the browsers' lists: two arrow buttons cut from one image, a track and a
// thumb drawn in colours, page steps in the track. Like every control it only asks: a new
// position goes to the listener (OnControlValueChanged(bar, value)), which answers with SetValue.
//
// The buttons' image holds four frames stacked vertically, each buttonSize high: decrement,
// decrement pressed, increment, increment pressed. Positions along the bar are control-local (y
// when vertical, x when horizontal).
//
// Tick: driven by the idle tick of the page that holds the bar (XETickControl). A held button
// or page area steps again after 500 ms and then every 30 ms.
//
// Main thread only.

struct CScrollBarParams {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t backgroundX = 0, backgroundY = 0;
  CGsvBmp* background = nullptr;
  CGsvBmp* buttonsImage = nullptr;
  bool vertical = true;
  uint32_t thumbColour = 0xFF808080;
  uint32_t reserved = 0;
  uint32_t trackColour = 0;  // alpha 0: no track drawn
  int32_t min = 0, max = 0, pageSize = 1;
  int32_t leftInset = 0, topInset = 0, rightInset = 0, bottomInset = 0;
};

class CMMPCtrlScrollBar : public CGsvControl, public IXETickable {
 public:
  enum State { kIdle = 0, kDragThumb = 1, kIncrement = 2, kDecrement = 3, kPageBack = 4, kPageForward = 5 };
  // Zones of HitZone use the same numbers (1 thumb, 2 increment, 3 decrement, 4 before the
  // thumb, 5 after it).
  static constexpr int kFirstRepeatMs = 500;
  static constexpr int kRepeatMs = 30;
  static constexpr int kMinThumb = 10;

  CMMPCtrlScrollBar() = default;
  ~CMMPCtrlScrollBar() override;

  // false for a null record. Range min .. max with the value at min; enabled, dirty, created,
  // hidden; the thumb's geometry computed.
  bool Create(const CScrollBarParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  // Idle, not enabled, not dirty, not created.
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Clamped to min .. max; dirty with redraw when it changed.
  void SetValue(int value, bool redraw) override;
  // Without a redraw argument the bar redraws (the base's signature).
  void SetMin(int value) override { SetMin(value, true); }
  void SetMax(int value) override { SetMax(value, true); }
  void SetMin(int value, bool redraw);
  void SetMax(int value, bool redraw);
  // Below 1 counts as 1.
  void SetPageSize(int size, bool redraw);
  // Clamped; false when it is the current value, else the listener is asked to apply it.
  bool ScrollTo(int value);
  void Tick(int elapsedMs) override;

  // Geometry, all along the bar.
  void RecalcThumb(bool redraw);
  int ThumbPos(int value) const;
  int HitZone(int p) const;
  // The value a thumb top at t stands for; false when the thumb cannot travel.
  bool ValueAtThumb(int t, int* value) const;
  bool ThumbFillsTrack() const { return thumbLength_ >= trackLength_; }

  int GetButtonSize() const { return buttonSize_; }
  int GetRangeCount() const { return rangeCount_; }
  int GetTrackLength() const { return trackLength_; }
  int GetThumbLength() const { return thumbLength_; }
  int GetThumbThickness() const { return thumbThickness_; }
  int GetTravel() const { return travel_; }
  int GetState() const { return state_; }
  int GetPageSize() const { return params_.pageSize; }
  const CScrollBarParams& GetParams() const { return params_; }

 private:
  bool Press(CGsvMouse* mouse, int x, int y);
  int Along(int x, int y) const { return params_.vertical ? y : x; }
  int LeadingInset() const { return params_.vertical ? params_.topInset : params_.leftInset; }

  CScrollBarParams params_;
  int32_t buttonSize_ = 0;
  int32_t rangeCount_ = 1;
  int32_t trackLength_ = 0, thumbLength_ = 0, thumbThickness_ = 0, travel_ = 0;
  int32_t state_ = kIdle;
  int32_t anchor_ = 0;
  int32_t dragThumbPos_ = 0;
  int32_t repeatTimer_ = 0;
};
