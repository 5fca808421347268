#pragma once
#include <cstdint>

#include "toolkit/GsvGeometry.h"
#include "toolkit/GsvListeners.h"

class CGsvBmp;
class CGsvOffscreenContext;
class CGsvWindowLayer;

// The base of every control: a rectangle in its layer (layer coordinates) with an int and a float
// value and range, created, visible, enabled and dirty flags, an optional key-focus frame and a
// cursor. It draws into its layer's offscreen and tells the layer which area changed. Every
// gesture is reported to the listener (its page), which sees each event first: a true answer
// consumes it.
//
// Life: constructed (not created, hidden, disabled, dirty) -> Create (created, still hidden and
// disabled) -> the concrete control enables itself -> CGsvWindowLayer::AddControl -> Show by the
// page -> Update draws it while dirty -> Destroy (leaves its layer) -> deleted by its page. Only
// created, visible and enabled controls get routed mouse events; created and visible ones get
// drags. Operations on a control that is not created do nothing.
//
// Main thread only; no lock of its own.
class CGsvControl : public CGsvMouseListener, public CGsvKeyFocusListener, public CGsvDragListener {
 public:
  static constexpr uint32_t kDefaultFocusColour = 0xFFBDFF00;
  static constexpr float kDefaultDisabledOpacity = 0.5f;

  CGsvControl() = default;
  // Destroy when created; a control never stays listed in a layer or as the mouse's capture
  // target or listener after it is deleted.
  ~CGsvControl() override;
  CGsvControl(const CGsvControl&) = delete;
  CGsvControl& operator=(const CGsvControl&) = delete;

  // Window forms (screen points), by which a control holding the capture gets releases and
  // drags: the point moved into the control, then the local form. Presses and releases answer
  // false while disabled; drags do not ask.
  bool OnWindowLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnWindowMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;

  // Releases a concrete control's resources; nothing here.
  virtual void Reset() {}
  // Releases the key focus if held, the capture if held, leaves the layer; rectangle 0, not
  // created.
  virtual void Destroy();
  // Keep the size (MoveTo) or the top-left corner (SizeTo); with redraw, in a layer, dirty.
  virtual void MoveTo(int x, int y, bool redraw);
  virtual void SizeTo(int width, int height, bool redraw);
  // Clears the rectangle while visible; concrete controls draw themselves.
  virtual void Draw(CGsvOffscreenContext* offscreen);
  // Corner ticks (margin 0) or margin nested frames fading inwards, in the focus colour; only
  // when created, visible and the colour is not 0. Concrete controls call it from Draw.
  virtual void DrawFocusFrame(CGsvOffscreenContext* offscreen);
  // Clears the area of a hidden control; nothing here.
  virtual void Erase(CGsvOffscreenContext* /*offscreen*/) {}
  // A visible control draws when dirty (or forced), a hidden one that needs it erases; then the
  // drawn area (outer rectangle with a focus margin) is invalidated in the layer (now: at once).
  virtual void Update(bool force, bool now);
  virtual void SetDirty(bool dirty) { dirty_ = dirty; }
  virtual bool IsDirty() const { return dirty_; }
  // The pages' periodic tick: Refresh.
  virtual void OnIdle() { Refresh(); }
  virtual void Refresh() { Update(false, false); }
  virtual void SetBackground(CGsvBmp* /*background*/, bool /*redraw*/) {}
  virtual void Show(bool redraw);
  virtual void Hide(bool redraw);

  // Key focus events: the listener first (OnControl...), then the control's own Do... handling.
  void OnFocusGained(CGsvKeyFocus* sender) override;
  void OnFocusLost(CGsvKeyFocus* sender) override;
  bool OnKeyDown(CGsvKeyFocus* sender, int ch, int virtualKey, uint32_t modifiers) override;
  bool OnKeyUp(CGsvKeyFocus* sender, int ch, int virtualKey, uint32_t modifiers) override;
  bool OnChar(CGsvKeyFocus* sender, int ch) override;
  // Whether the screen point lies in the control.
  bool HitTest(int x, int y) override;

  virtual float GetFloatValue() const { return floatValue_; }
  virtual void SetFloatValue(float value) { floatValue_ = value; }
  virtual float GetFloatMin() const { return floatMin_; }
  virtual void SetFloatMin(float value) { floatMin_ = value; }
  virtual float GetFloatMax() const { return floatMax_; }
  virtual void SetFloatMax(float value) { floatMax_ = value; }
  // The base only stores (concrete controls clamp and redraw).
  virtual int GetValue() const { return value_; }
  virtual void SetValue(int value, bool /*redraw*/) { value_ = value; }
  virtual int GetMin() const { return min_; }
  virtual void SetMin(int value) { min_ = value; }
  virtual int GetMax() const { return max_; }
  virtual void SetMax(int value) { max_ = value; }
  // The text of text-bearing controls.
  virtual const char* GetData() const { return nullptr; }
  virtual void SetData(const char* /*text*/, bool /*redraw*/) {}
  // The layer lets the control go: the owning layer becomes null.
  virtual void DetachFromLayer(CGsvWindowLayer* /*layer*/) { layer_ = nullptr; }

  // Called by the layer's drag routing (control points); false here.
  bool OnDragEnter(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override { return false; }
  bool OnDragOver(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override { return false; }
  bool OnDragLeave(CGsvDropTarget*) override { return false; }
  bool OnDrop(CGsvDropTarget*, CGsvDragInfo*, int, int, uint32_t, int*) override { return false; }

  // Hooks of Enable, Disable and of gaining and losing the key focus.
  virtual void OnEnable(bool /*redraw*/) {}
  virtual void OnDisable(bool /*redraw*/) {}
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  // The control's own key handling after the listener declined.
  virtual bool DoKeyDown(int /*ch*/, int /*virtualKey*/, uint32_t /*modifiers*/) { return false; }
  virtual bool DoKeyUp(int /*ch*/, int /*virtualKey*/, uint32_t /*modifiers*/) { return false; }
  virtual bool DoChar(int /*ch*/) { return false; }

  // Created, hidden, dirty, at (x, y, x + width, y + height); enabled is left as it is.
  bool Create(int x, int y, int width, int height, int id);
  void Enable(bool redraw);
  void Disable(bool redraw);
  // part -1 releases the key focus if this control holds it; any other part takes it. Created
  // and in a layer only.
  void SetKeyFocus(int part);
  // The layer's KillKeyFocus (holder; null: whoever holds it); focus part -1.
  void KillKeyFocus(CGsvKeyFocusListener* holder);
  bool HasKeyFocus() const;
  // Called by the layer when it lets the control go: releases the key focus if this control
  // holds it; focus part -1, dirty.
  void ReleaseKeyFocusState();
  // margin below 0 counts as 0.
  void SetFocusMargin(int margin);
  // Sets the control's cursor (GsvSetCursor) when it has one; controls call it when a press
  // starts a gesture.
  void ApplyCursor();
  // 1.0 for calls up to 100 ms apart, else 50 / min(elapsed ms, 1600): slow drags move finer.
  float GetDragSpeedFactor();
  bool ClientToScreen(CGsvPoint& point) const;

  const CGsvRect& GetRect() const { return rect_; }
  const CGsvRect& GetOuterRect() const { return outerRect_; }
  int GetWidth() const { return rect_.Width(); }
  int GetHeight() const { return rect_.Height(); }
  int32_t GetId() const { return id_; }
  int32_t GetTag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }
  CGsvControlListener* GetListener() const { return listener_; }
  void SetListener(CGsvControlListener* listener) { listener_ = listener; }
  CGsvWindowLayer* GetLayer() const { return layer_; }
  void SetLayer(CGsvWindowLayer* layer) { layer_ = layer; }
  bool IsCreated() const { return created_; }
  bool IsVisible() const { return visible_; }
  bool IsEnabled() const { return enabled_; }
  bool NeedsErase() const { return needsErase_; }
  bool TakesFocusOnClick() const { return takesFocusOnClick_; }
  void SetTakesFocusOnClick(bool takes) { takesFocusOnClick_ = takes; }
  int32_t GetCursorId() const { return cursorId_; }
  void SetCursorId(int32_t id) { cursorId_ = id; }
  bool IsDragHover() const { return dragHover_; }
  void SetDragHover(bool hover) { dragHover_ = hover; }
  uint32_t GetFocusColour() const { return focusColour_; }
  void SetFocusColour(uint32_t colour) { focusColour_ = colour; }
  int32_t GetFocusPart() const { return focusPart_; }
  float GetDisabledOpacity() const { return disabledOpacity_; }
  void SetDisabledOpacity(float opacity) { disabledOpacity_ = opacity; }
  int32_t GetFocusMargin() const { return focusMargin_; }

 protected:
  void SetFocusPart(int32_t part) { focusPart_ = part; }

 private:
  void UpdateOuterRect();
  // The screen point in the control's own coordinates; false without a layer.
  bool ToControl(int& x, int& y) const;

  CGsvRect rect_;
  CGsvRect outerRect_;
  int32_t id_ = 0;
  int32_t tag_ = 0;
  CGsvControlListener* listener_ = nullptr;
  CGsvWindowLayer* layer_ = nullptr;
  float floatValue_ = 0.0f, floatMin_ = 0.0f, floatMax_ = 1.0f;
  int32_t value_ = 0, min_ = 0, max_ = 1;
  bool created_ = false, visible_ = false, enabled_ = false;
  bool takesFocusOnClick_ = false;
  bool dirty_ = true;
  bool needsErase_ = false;
  int32_t cursorId_ = -1;
  bool dragHover_ = false;
  uint32_t focusColour_ = kDefaultFocusColour;
  int32_t focusPart_ = -1;
  float disabledOpacity_ = kDefaultDisabledOpacity;
  uint32_t dragTime_ = 0;
  int32_t focusMargin_ = 0;
};
