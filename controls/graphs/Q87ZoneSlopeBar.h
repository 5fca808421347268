#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/GsvControl.h"
#include "toolkit/GsvEditTextEngine.h"

class CGsvBmp;

struct CZoneSlopeBarParams {
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;  // 0: the background image's size
  int32_t backgroundX = 0, backgroundY = 0;
  CGsvBmp* background = nullptr;  // required
  int32_t barX = 0, barY = 0;
  int32_t barWidth = 0, barHeight = 0;  // 0: the zone image's size
  CGsvBmp* zone = nullptr;              // required
  CGsvBmp* slope = nullptr;
  uint32_t markInside = 0xFF003983;
  uint32_t markOutside = 0xFFDB0330;
  int32_t minimum = 0, maximum = 127;
  float dragResolution = 10.0f;
};

// SetData's record: command 0..3 set zone bottom, zone top, slope bottom, slope top; 4 marks a
// value, 5 releases it, 6 clears every mark.
struct CZoneSlopeCommand {
  int32_t command = 0;
  int32_t value = 0;
};

// What the bar reports (OnControlTextEntered, data pointing at this record).
struct CZoneSlopeReport {
  int32_t part = 0;  // 0 zone bottom, 1 zone top, 2 slope bottom, 3 slope top
  int32_t value = 0;
};

// A key or velocity zone: bottom and top with a slope at each end, drawn as coloured bars over a
// strip, and marks for single values (held keys). The user grabs one of the four handles and
// drags it; the bar reports {part, value} and shows what the page sets back. Dragged values are
// not clamped: the page's parameter limits apply.
//
// Main thread only.
class Q87ZoneSlopeBar : public CGsvControl, public CGsvEditTextEngineListener {
 public:
  enum Part { kNone = 0, kZoneBottom = 1, kZoneTop = 2, kSlopeBottom = 3, kSlopeTop = 4 };

  Q87ZoneSlopeBar() = default;
  ~Q87ZoneSlopeBar() override;

  bool Create(const CZoneSlopeBarParams* params, int controlId, int tag);
  void SetZoneBottom(int value, bool redraw);
  void SetZoneTop(int value, bool redraw);
  void SetSlopeBottom(int value, bool redraw);
  void SetSlopeTop(int value, bool redraw);
  // A zone edge without a slope of its own: the zone's and the slope's top (or bottom) together.
  void SetEdge(bool top, int value, bool redraw);
  // data: a CZoneSlopeCommand.
  void SetData(const char* data, bool redraw) override;
  void Command(const CZoneSlopeCommand& command, bool redraw);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void RefreshNow() { Refresh(); }

  // The part a press at control-local x grabs, and the value under it.
  Part PickPart(int x, int* valueOut) const;
  bool InBar(int x, int y) const;
  int GetZoneBottom() const { return zoneBottom_; }
  int GetZoneTop() const { return zoneTop_; }
  int GetSlopeBottom() const { return slopeBottom_; }
  int GetSlopeTop() const { return slopeTop_; }
  int GetMark(int value) const;
  Part GetGrabbed() const { return grabbed_; }
  const CZoneSlopeBarParams& GetParams() const { return params_; }

 private:
  int Count() const { return GetMax() - GetMin() + 1; }
  int HandleX(int v) const;
  void Report(int part, int value);
  void DrawRange(CGsvOffscreenContext* offscreen, int from, int to, bool withSlope);

  CZoneSlopeBarParams params_;
  int zoneBottom_ = 0, zoneTop_ = 0, slopeBottom_ = 0, slopeTop_ = 0;
  std::vector<int32_t> marks_;
  Part grabbed_ = kNone;
  int lastX_ = 0;
  int current_ = 0;
  float accumulator_ = 0;
  uint32_t pressTime_ = 0;
};
