#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/XETickable.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvEditTextEngine.h"

class CGsvBmp;
struct CGsvBitmapFont;

// The editor's rotary knob: a meter ring lit from an origin value to the current value, the
// value's text in a small box inside the knob, vertical dragging, arrow keys and typed entry
// after a double-click. CMMPCtrlKnob carries the behaviour, XEKnob draws.
//
// Like every control the knob never applies a value itself: drags and keys report the wanted
// value (OnControlValueChanged), typed entry reports its text (OnControlTextEntered, codes 2 and
// 4 in the first place turned into '+' and '-'), and the page converts the text with the bound
// parameter's text-to-value and answers with SetValue and SetData.
//
// Tick: driven by the idle tick of the page that holds the knob (XETickControl); it blinks the
// caret while typed entry is open.
//
// Angles are radians on a y-up plane (0 right, pi / 2 up); the minimum sits at startAngle, the
// maximum at endAngle.
//
// Main thread only.

struct CKnobMeterParams {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t backgroundX = 0, backgroundY = 0;
  CGsvBmp* background = nullptr;
  int32_t min = 0, max = 100, origin = 0;
  float centreX = 0, centreY = 0, radius = 0;
  float startAngle = 0, endAngle = 0;
  float minArcHalfWidth = 0;
  uint32_t colours[4] = {};  // not drawn by XEKnob
  CGsvBmp* ringImage = nullptr;
  CGsvBmp* backImage = nullptr;
  CGsvBmp* minImage = nullptr;
  int32_t ringX = 0, ringY = 0;
  int32_t cellW = 0, cellH = 0;  // 0: from the glyph strip
  CGsvBmp* glyphStrip = nullptr;
  int32_t valueTextX = 0, valueTextY = 0, maxChars = 0;
  float sensitivity = 1.0f, fineSensitivity = 0.1f;
  int32_t keyStep = 1;
  bool offAtMinimum = false;
  bool proportional = false;
  const CGsvBitmapFont* font = nullptr;
  uint32_t textColour = 0xFF000000;
};

// The angles a and b between which the ring stays lit, for value in min..max: from the origin to
// the value, always covering the value's own step, and never narrower than 2 x minArcHalfWidth
// (widened about its middle). lit is false for min = max.
struct XEKnobArc {
  bool lit = false;
  double a = 0, b = 0;
};
XEKnobArc XEKnobArcFor(int value, int min, int max, int origin, double startAngle, double endAngle,
                       double minArcHalfWidth);

class CMMPCtrlKnob : public CGsvControl, public CGsvEditTextEngineListener, public IXETickable {
 public:
  // Where a press landed.
  enum PressZone { kZoneNone = 0, kZoneRing = 1, kZoneText = 2 };
  // Key focus parts: the knob, its value-text box while typed entry is open.
  static constexpr int kFocusKnob = 0;
  static constexpr int kFocusText = 1;
  // The engine's text starts this far in from the knob's left edge.
  static constexpr int kEditInset = 5;

  CMMPCtrlKnob();
  ~CMMPCtrlKnob() override;

  // The behaviour part of a knob's creation: range, drag and key settings, the ring area, the
  // value-text box (a buffer of maxChars + 1 bytes when there is a glyph strip and maxChars >
  // 0) and the engine's font. false for a null record.
  bool Create(const CKnobMeterParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  // Ends typed entry quietly, frees the value-text buffer, then the base's Destroy.
  void Destroy() override;
  void DrawFocusFrame(CGsvOffscreenContext* offscreen) override;
  // Clamped to the range; dirty with redraw when it changed.
  void SetValue(int value, bool redraw) override;
  // At most maxChars characters into the value-text box (also the engine's text while editing).
  void SetData(const char* text, bool redraw) override;
  const char* GetData() const override;
  void OnKillFocus() override;
  // Typed entry takes keys below 32 and 127 (consumed); otherwise the arrows step by keyStep.
  // Nothing while the knob holds the mouse.
  bool DoKeyDown(int ch, int virtualKey, uint32_t modifiers) override;
  bool DoChar(int ch) override;

  virtual void Invalidate() { SetDirty(true); }
  // Engine reports: a redraw marks the knob dirty; return commits, escape cancels.
  void OnEditRedraw(CGsvEditTextEngine*) override { Invalidate(); }
  void OnEditCommit(CGsvEditTextEngine*) override;
  void OnEditCancel(CGsvEditTextEngine*) override { EndEdit(); }
  void Tick(int elapsedMs) override;

  // Typed entry with the current value text, all of it selected.
  void BeginEdit();
  void EndEdit();

  bool IsEditing() const { return editing_; }
  int GetPressZone() const { return pressZone_; }
  int GetOrigin() const { return origin_; }
  int GetMaxChars() const { return maxChars_; }
  CGsvRect GetRingArea() const { return {ringX_, ringY_, ringX_ + ringW_, ringY_ + ringH_}; }
  // Control-local box of the value text (maxChars cells).
  CGsvRect GetValueTextBox() const;
  CGsvEditTextEngine* GetEngine() const { return engine_.get(); }

 protected:
  // Moves the value-text box; a new empty buffer of maxChars + 1 bytes.
  void SetTextLayout(int x, int y, int maxChars);
  void SetFont(bool proportional, const CGsvBitmapFont* font, CGsvBmp* glyphStrip);
  bool HasTextBox() const { return glyphStrip_ && maxChars_ > 0 && !text_.empty(); }
  const char* Text() const { return text_.empty() ? "" : text_.data(); }

  int32_t origin_ = 0;
  float sensitivity_ = 1.0f, fineSensitivity_ = 0.1f;
  int32_t keyStep_ = 1;
  bool proportional_ = false;
  const CGsvBitmapFont* font_ = nullptr;
  uint32_t textColour_ = 0xFF000000;
  float centreX_ = 0, centreY_ = 0, radius_ = 0;
  float startAngle_ = 0, endAngle_ = 0, minArcHalfWidth_ = 0;
  CGsvBmp* ringImage_ = nullptr;
  int32_t ringX_ = 0, ringY_ = 0, ringW_ = 0, ringH_ = 0;
  int32_t cellW_ = 0, cellH_ = 0;
  CGsvBmp* glyphStrip_ = nullptr;
  int32_t valueTextX_ = 0, valueTextY_ = 0, maxChars_ = 0;

 private:
  void StartEngine();

  std::vector<char> text_;
  bool editing_ = false;
  std::unique_ptr<CGsvEditTextEngine> engine_;
  int32_t trackValue_ = 0;
  double accumulator_ = 0;
  int32_t lastX_ = 0, lastY_ = 0;
  uint32_t lastTime_ = 0;
  int32_t pressZone_ = kZoneNone;
};

class XEKnob : public CMMPCtrlKnob {
 public:
  static constexpr uint32_t kDisabledTextColour = 0xFF808080;

  XEKnob() = default;
  ~XEKnob() override;

  // false for a null record. Every field from the record (the ring's size from ringImage),
  // rectangle (x, y, x + w, y + h), a w or h of 0 the ring's; created, enabled, dirty, hidden.
  bool Create(const CKnobMeterParams* params, int id, int tag);

  void Draw(CGsvOffscreenContext* offscreen) override;
  // Stored, dirty; the knob restores it behind itself.
  void SetBackground(CGsvBmp* background, bool redraw) override;
  void SetValueTextLayout(int x, int y, int maxChars) { SetTextLayout(x, y, maxChars); }
  // The value the lit arc starts from.
  void SetArcOrigin(int origin) {
    origin_ = origin;
    SetDirty(true);
  }
  // Nothing when proportional and font are the stored ones and a strip is set.
  void SetValueFont(bool proportional, const CGsvBitmapFont* font, CGsvBmp* glyphStrip);

  // The ring as drawn for the current value (lit part only), at the ring image's size.
  virtual void DrawRing(CGsvOffscreenContext* offscreen);
  virtual void DrawValueText(CGsvOffscreenContext* offscreen);

  bool IsOffAtMinimum() const { return offAtMinimum_; }

 private:
  CGsvBmp* background_ = nullptr;
  int32_t backgroundX_ = 0, backgroundY_ = 0;
  CGsvBmp* backImage_ = nullptr;
  CGsvBmp* minImage_ = nullptr;
  bool offAtMinimum_ = false;
};
