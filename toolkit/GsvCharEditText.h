#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/GsvControl.h"
#include "toolkit/GsvEditTextEngine.h"

class CGsvBmp;
struct CGsvBitmapFont;

struct CGsvEditTextParams {
  int32_t x = 0, y = 0;
  // 0: computed (columns x cell width + 1, or - 1 with a proportional font; rows x cell height).
  int32_t w = 0, h = 0;
  CGsvBmp* strip = nullptr;  // required: the fixed-cell glyph strip (128 cells)
  // Copied under the field and its focus margin (the area at backgroundX, backgroundY); may be
  // null.
  CGsvBmp* background = nullptr;
  // The field's frame picture, drawn at the top left of the focus margin; may be null.
  CGsvBmp* frameImage = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t cellWidth = 0, cellHeight = 0;  // 0: the strip's width, respectively its height / 128
  int32_t rows = 1, columns = 1;          // both at least 1
  int32_t minimum = 0, maximum = 127;
  int32_t keyStep = 1;
  uint32_t selectionColour = 0xFF3F3F7F;
  uint32_t fillColour = 0;  // the area without a background, when not 0
  uint32_t caretColour = 0xFFFFFFFF;
  // Value per pixel of vertical drag without and with shift.
  double dragFactor = 1.0, fineDragFactor = 0.1;
  uint8_t proportional = 0;
  const CGsvBitmapFont* font = nullptr;  // proportional mode
  uint32_t textColour = 0xFF000000;      // proportional mode
};

// The edit field: a control that shows a text (the grid, set by its owner with SetData) over a
// framed background, changes an int value by vertical dragging and by the arrow keys, and
// switches to typed entry with the edit engine on a double-click. Typed entry ends by return
// (the text is reported with OnControlTextEntered), escape, the loss of the key focus (nothing
// reported, unless the focus-loss-cancels flag is cleared) or Destroy. The text typed reaches
// the grid only through the owner, which answers the report with SetData.
//
// SetValue is the base's: the value is stored as it comes, not clamped, not drawn.
//
// Main thread only.
class CGsvCtrlCharEditText : public CGsvControl, public CGsvEditTextEngineListener {
 public:
  static constexpr int kFocusMargin = 3;

  CGsvCtrlCharEditText();
  ~CGsvCtrlCharEditText() override;

  // false (not created, nothing kept) for a null record, no strip, rows or columns below 1.
  // Focus margin 3, a click takes the key focus; the engine's length limit is columns (off until
  // the owner switches it on). Dirty, enabled and created.
  bool Create(const CGsvEditTextParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnRButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  // Ends editing, releases the key focus, frees the grid.
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // The frame area (the rectangle with its focus margin) cleared and its background restored.
  void Erase(CGsvOffscreenContext* offscreen) override;
  // While editing, one blink step first.
  void Refresh() override;
  // Hiding or disabling the field ends typed entry without a report.
  void Hide(bool redraw) override;
  void OnDisable(bool redraw) override;
  // The grid text ("" before Create).
  const char* GetData() const override;
  // At most columns characters into the grid (and, while editing, into the engine).
  void SetData(const char* text, bool redraw) override;
  void OnKillFocus() override;
  // Consumed always; ignored while the mouse holds the field.
  bool DoKeyDown(int ch, int virtualKey, uint32_t modifiers) override;
  bool DoChar(int ch) override;

  virtual void Invalidate() { SetDirty(true); }
  // Reports the engine's text, then ends editing.
  virtual void CommitEdit();
  // Ends editing without a report.
  virtual void CancelEdit();
  virtual void DisableAndUpdate(bool redraw);

  // The engine's reports: a redraw marks the field dirty; return commits, escape cancels.
  void OnEditRedraw(CGsvEditTextEngine*) override { Invalidate(); }
  void OnEditCommit(CGsvEditTextEngine*) override { CommitEdit(); }
  void OnEditCancel(CGsvEditTextEngine*) override { CancelEdit(); }

  CGsvEditTextEngine* GetEngine() const { return engine_.get(); }
  bool IsEditing() const { return editing_; }
  void SetDoubleClickEdits(bool on) { doubleClickEdits_ = on; }
  bool DoubleClickEdits() const { return doubleClickEdits_; }
  void SetFocusLossCancels(bool on) { focusLossCancels_ = on; }
  bool FocusLossCancels() const { return focusLossCancels_; }
  const CGsvEditTextParams& GetParams() const { return params_; }

 protected:
  // The mouse after the listener's filters.
  virtual bool OnFieldLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool OnFieldLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool OnFieldButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool OnFieldMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers);
  virtual bool OnFieldCaptureLost(CGsvMouse* mouse);

 private:
  void DrawFrameArea(CGsvOffscreenContext* offscreen);
  void DrawGrid(CGsvOffscreenContext* offscreen);
  void EndEditing();
  char* Row(int row) { return grid_.data() + static_cast<size_t>(row) * (params_.columns + 1); }
  const char* Row(int row) const { return grid_.data() + static_cast<size_t>(row) * (params_.columns + 1); }

  std::unique_ptr<CGsvEditTextEngine> engine_;
  CGsvEditTextParams params_;
  std::vector<char> grid_;
  int32_t cellW_ = 0, cellH_ = 0;
  int32_t pressValue_ = 0;
  double accumulator_ = 0;
  int32_t lastReported_ = 0;
  CGsvPoint last_;
  bool editing_ = false;
  bool doubleClickEdits_ = true;
  bool focusLossCancels_ = true;
};
