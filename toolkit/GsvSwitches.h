#pragma once
#include <cstdint>
#include <string>

#include "toolkit/GsvControl.h"

class CGsvBmp;
struct CGsvBitmapFont;

// The switches: controls that show one picture of a vertical strip of frames (frame k at
// (0, k x frame height)) and report what the user picked. None of them changes its own value in
// answer to the mouse: a gesture reports to the listener, which decides and calls SetValue.
//
// Bit 31 of a reported value marks a press (kGsvPressMark).
//
// Life: constructed -> Create (created, enabled, hidden) -> added to a layer and shown by the
// owner -> Destroy (also from the destructor) leaves the layer.
//
// Main thread only.

inline constexpr uint32_t kGsvPressMark = 0x80000000u;

struct CGsvSwitchParams {
  int32_t x = 0, y = 0;
  // 0: the strip's width, respectively the strip's height / its image count.
  int32_t w = 0, h = 0;
  CGsvBmp* strip = nullptr;  // required
  // Copied under the switch before it draws (the area at backgroundX, backgroundY); may be null.
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t stateCount = 1;  // at least 1; the value range is 0 .. stateCount - 1
  // 1: one image per state; 0: two per state, the normal one and the pressed one.
  uint8_t singleImage = 1;
  // 1: one more image (or pair) after the state images, shown whenever the switch is disabled.
  uint8_t hasDisabledImage = 0;
};

// A button or multi-state switch. A left press reports value | kGsvPressMark, the release the
// value; the space bar (while the switch holds the key focus and not the mouse) reports
// value | kGsvPressMark. Without a listener presses are ignored.
class CGsvCtrlSwitch : public CGsvControl {
 public:
  CGsvCtrlSwitch() = default;
  ~CGsvCtrlSwitch() override;

  // false for a null record, no strip or stateCount < 1 (nothing changes). Range 0 ..
  // stateCount - 1, id and tag, created and enabled, still hidden.
  bool Create(const CGsvSwitchParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Pressed look off, then the value and the end of tracking are reported.
  bool OnCaptureLost(CGsvMouse* mouse) override;
  // Forgets strip, background, counts, flags and the pressed mark.
  void Reset() override;
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Bit 31 sets (or clears) the pressed look; the value is then clamped as a signed number, so
  // a value with bit 31 set becomes the minimum. Dirty when redraw and something changed.
  void SetValue(int value, bool redraw) override;
  // Character 32 with the space-bar flag; never consumed.
  bool DoChar(int ch) override;

  bool IsPressed() const { return pressed_ != 0; }
  int GetStateCount() const { return stateCount_; }
  int GetImageCount() const { return imageCount_; }
  int GetFrameHeight() const { return frameHeight_; }
  void SetSpaceBarEnabled(bool enabled) { spaceBar_ = enabled; }

 protected:
  // The strip image of the current state (what Draw copies while enabled).
  int ImageIndex() const;
  // Steps 3 and 4 of drawing: the background (or a cleared rectangle) and the state image.
  void DrawImage(CGsvOffscreenContext* offscreen);

 private:
  bool Press(CGsvMouse* mouse, int x, int y, uint32_t modifiers);

  CGsvBmp* strip_ = nullptr;
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
  int32_t stateCount_ = 0;
  uint8_t singleImage_ = 1;
  uint8_t hasDisabledImage_ = 0;
  int32_t imageCount_ = 0;
  int32_t frameHeight_ = 0;
  bool spaceBar_ = false;
  uint32_t pressed_ = 0;
};

struct CGsvTextSwitchParams : CGsvSwitchParams {
  const CGsvBitmapFont* font = nullptr;
  const char* text = nullptr;  // required, copied
  uint32_t colour = 0xFF000000;
  int32_t hAlign = 1;  // 0 left, 1 centred, 2 right
  int32_t hMargin = 0;
  int32_t vAlign = 1;  // 0 top, 1 centred, 2 bottom
  int32_t vOffset = 0;
};

// Where a text switch puts its text inside the control (offsets from its top left).
struct GsvTextPlacement {
  int x = 0;
  int y = 0;
  int widthLimit = 0;
};

// A switch that also draws a text in a bitmap font; the editor's dropdown list derives from it.
class CGsvCtrlTextSwitch : public CGsvCtrlSwitch {
 public:
  CGsvCtrlTextSwitch() = default;
  ~CGsvCtrlTextSwitch() override;

  // false for a null record or a null text; then as CGsvCtrlSwitch::Create.
  bool Create(const CGsvTextSwitchParams* params, int id, int tag);

  void Draw(CGsvOffscreenContext* offscreen) override;
  // A null text leaves the text as it is.
  void SetData(const char* text, bool redraw) override;
  const char* GetData() const override { return text_.c_str(); }
  virtual void DrawText(CGsvOffscreenContext* offscreen);

  // Placement of a text tw pixels wide in a w x h control with a font of glyph height fh.
  static GsvTextPlacement PlaceText(int hAlign, int hMargin, int vAlign, int vOffset, int w, int h, int tw, int fh);

  const CGsvBitmapFont* GetFont() const { return font_; }
  uint32_t GetColour() const { return colour_; }
  void SetColour(uint32_t colour) { colour_ = colour; }

 private:
  const CGsvBitmapFont* font_ = nullptr;
  std::string text_;
  uint32_t colour_ = 0;
  int32_t hAlign_ = 1, hMargin_ = 0, vAlign_ = 1, vOffset_ = 0;
};

struct CGsvSlideSwitchParams {
  int32_t x = 0, y = 0;
  // 0: the strip's width, respectively the strip's height / positions.
  int32_t w = 0, h = 0;
  CGsvBmp* strip = nullptr;  // required
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t positions = 1;  // at least 1; the range is 0 .. positions - 1
};

// A slider with a fixed number of positions, vertical or horizontal: the band under the pointer
// picks the position, the top (left) band being the maximum. A press and every drag report the
// position when it differs from the value. The vertical one dims while disabled, the horizontal
// one has no dimmed look. Neither takes the key focus. The two classes share this base and
// neither derives from the other (owners tell them apart by class).
class CGsvSlideSwitchBase : public CGsvControl {
 public:
  ~CGsvSlideSwitchBase() override;

  // false for a null record, no strip or positions < 1.
  bool Create(const CGsvSlideSwitchParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Tracking ends however the capture goes.
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void SetValue(int value, bool redraw) override;

  // The position for a local point (the band under it), 0 .. positions - 1.
  int PositionAt(int x, int y) const;
  int GetPositions() const { return positions_; }
  bool IsHorizontal() const { return horizontal_; }

 protected:
  explicit CGsvSlideSwitchBase(bool horizontal) : horizontal_(horizontal) {}

 private:
  void Track(int x, int y);

  bool horizontal_;
  CGsvBmp* strip_ = nullptr;
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
  int32_t positions_ = 0;
  int32_t frameWidth_ = 0, frameHeight_ = 0;
  CGsvPoint pressPoint_;
};

class CGsvCtrlSlideSwitch : public CGsvSlideSwitchBase {
 public:
  CGsvCtrlSlideSwitch() : CGsvSlideSwitchBase(false) {}
};

class CGsvCtrlHorizontalSlideSwitch : public CGsvSlideSwitchBase {
 public:
  CGsvCtrlHorizontalSlideSwitch() : CGsvSlideSwitchBase(true) {}
};
