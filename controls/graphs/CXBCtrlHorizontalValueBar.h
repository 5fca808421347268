#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/GsvControl.h"
#include "toolkit/GsvEditTextEngine.h"

class CGsvBmp;
struct CGsvBitmapFont;

struct CValueBarParams {
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;  // 0: the skin image's size
  int32_t backgroundX = 0, backgroundY = 0;
  CGsvBmp* pageBackground = nullptr;  // required
  int32_t barX = 0, barY = 0;
  int32_t barWidth = 0, barHeight = 0;  // 0: the bar image's size
  CGsvBmp* barImage = nullptr;          // the completely filled bar; required
  int32_t numberX = 0, numberY = 0;
  int32_t numberWidth = 0, numberHeight = 0;  // kept; the box is digitCount x cell width by cell height
  int32_t digitCount = 0;
  int32_t reserved = 0;
  int32_t cellWidth = 0, cellHeight = 0;  // 0: the strip's width, its height / 128
  CGsvBmp* digitStrip = nullptr;
  int32_t minimum = 0, maximum = 127;
  int32_t origin = 0;
  float valueStep = 1.0f;
  float dragResolution = 10.0f;
  float fineDragResolution = 1.0f;
  float reservedFloat = 0.0f;
  int32_t fontKind = 0;  // non-zero: the proportional font below
  const CGsvBitmapFont* font = nullptr;
  uint32_t textColour = 0xFF000000;
  uint8_t showNumber = 0;
  uint8_t randomAtMinimum = 0;  // the minimum shows "HorizontalValueBar_RND"
  CGsvBmp* skin = nullptr;
};

// Where the fill of a value bar lies: start and length in pixels from the bar's left edge.
struct ValueBarFill {
  int start = 0;
  int length = 0;
};
// The fill for value v of lo..hi with origin o on a bar w pixels wide.
ValueBarFill ValueBarFillOf(int v, int lo, int hi, int o, int w);

// A horizontal bar whose filled length shows an integer value, with a number box beside it that
// shows the page's display text and takes typed entry. Pressing or dragging in the bar, dragging
// vertically in the number box, the arrow keys and typing a number all report the wanted value;
// the bar shows only what the page sets back.
//
// Main thread only.
class CXBCtrlHorizontalValueBar : public CGsvControl, public CGsvEditTextEngineListener {
 public:
  static constexpr int kBarFocusPart = 1024;
  static constexpr int kNumberFocusPart = 1;
  static constexpr int kShownChars = 30;

  CXBCtrlHorizontalValueBar();
  ~CXBCtrlHorizontalValueBar() override;

  bool Create(const CValueBarParams* params, int controlId, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void DrawFocusFrame(CGsvOffscreenContext* offscreen) override;
  // Clamped to the range; an unchanged value does nothing.
  void SetValue(int value, bool redraw) override;
  // The display text of the number box; null is ignored.
  void SetData(const char* text, bool redraw) override;
  const char* GetData() const override { return text_.c_str(); }
  void OnKillFocus() override;
  bool DoKeyDown(int ch, int virtualKey, uint32_t modifiers) override;
  bool DoChar(int ch) override;
  // While editing, one caret step (the page's idle tick drives it).
  void OnIdle() override;

  void Invalidate() { SetDirty(true); }
  void CommitEdit();
  void EndEdit();
  void OnCaretTimer(uint32_t time);

  void OnEditRedraw(CGsvEditTextEngine*) override { SetDirty(true); }
  void OnEditCommit(CGsvEditTextEngine*) override { CommitEdit(); }
  void OnEditCancel(CGsvEditTextEngine*) override { EndEdit(); }

  // The value for a control-local x in the bar (a bar without width gives the minimum).
  int BarValueAt(int x) const;
  bool InBar(int x, int y) const;
  bool InNumber(int x, int y) const;
  bool IsEditing() const { return editing_; }
  void SetTypedEntryAllowed(bool allowed) { typedEntryAllowed_ = allowed; }
  CGsvEditTextEngine* GetEngine() const { return engine_.get(); }
  const CValueBarParams& GetParams() const { return params_; }
  // The value the fill starts from.
  void SetOrigin(int origin) { params_.origin = origin; }
  int GetMode() const { return mode_; }

 private:
  void BarPress(CGsvMouse* mouse, int x, int y);
  void FocusPart(int part);
  void Report(int value);

  CValueBarParams params_;
  std::string text_;
  int mode_ = 0;  // 0 none, 1 bar press, 2 number press
  int lastX_ = 0, lastY_ = 0;
  int reported_ = 0;
  float accumulator_ = 0;
  uint32_t pressTime_ = 0;
  std::unique_ptr<CGsvEditTextEngine> engine_;
  bool editing_ = false;
  bool typedEntryAllowed_ = true;
};
