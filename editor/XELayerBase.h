#pragma once
// The base of every page, browser and dialog layer: a registry that finds a control by its
// (id, tag), a tick that the editor drives, and the standard painting (background bitmap or a
// translucent white, overlay, controls).
//
// Main thread only. AddControl and RemoveControl take the registry's lock; FindControl reads
// without it.
#include <cstdint>
#include <map>
#include <vector>

#include "toolkit/GsvListeners.h"
#include "toolkit/GsvLock.h"
#include "toolkit/GsvWindowLayer.h"

class CGsvBmp;
class CGsvOffscreenContext;

class XELayerBase : public CGsvWindowLayer, public CGsvControlListener {
 public:
  static constexpr uint32_t kUnregisteredId = 0xFFFFFFFFu;
  static constexpr uint32_t kPlainFill = 0x80FFFFFFu;

  XELayerBase() = default;
  ~XELayerBase() override = default;

  static uint64_t RegistryKey(int32_t id, int32_t tag) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) | static_cast<uint32_t>(tag);
  }

  // A control already in the layer: false, nothing changes. Otherwise (id, tag) names the
  // control from now on (replacing an earlier one of the pair) unless its id is 0xFFFFFFFF; then
  // it joins the layer.
  bool AddControl(CGsvControl* control, bool redraw) override;
  // Forgets the registry entry of the control's pair when it names this control, then the
  // control leaves the layer.
  bool RemoveControl(CGsvControl* control) override;
  using CGsvWindowLayer::RemoveAllControls;
  // Every control, first to last, through RemoveControl; with destroy each is also destroyed and
  // deleted.
  void RemoveAllControls(bool destroy);
  // Null for the id 0xFFFFFFFF and for a pair no control has.
  virtual CGsvControl* FindControl(int32_t id, int32_t tag);
  void GetControls(std::vector<CGsvControl*>* out) const;

  // OnIdle, then, when the redraw flag is set, the flag is cleared and Draw runs.
  virtual void Tick(uint32_t elapsedMs);
  virtual void OnIdle(uint32_t /*elapsedMs*/) {}
  // Visible only: background, overlay, every control (forced, not at once), the layer into the
  // window's dirty set.
  virtual void Draw();
  // Shown with a fresh offscreen: the whole layer draws.
  void OnOffscreenMade() override {
    freshOffscreen_ = true;
    Draw();
    freshOffscreen_ = false;
  }
  // Clears the layer, then the background bitmap over it, or without one a translucent white.
  virtual void DrawBackground(CGsvOffscreenContext* offscreen);
  virtual void DrawOverlay(CGsvOffscreenContext* /*offscreen*/) {}

  void SetBackgroundBitmap(CGsvBmp* bitmap) { background_ = bitmap; }
  CGsvBmp* GetBackgroundBitmap() const { return background_; }
  void SetRedraw(bool redraw) { redraw_ = redraw; }
  bool NeedsRedraw() const { return redraw_; }

 protected:
  // For OffscreenStart: the background, when it is opaque and covers the layer (the first Draw
  // paints it whole first). A layer whose drawing leaves most of its background as it is gains by
  // it; elsewhere each page drawn into costs a copy-on-write fault more than a fresh page would.
  const CGsvBmp* BackgroundToShare() const;
  // The background painting of DrawBackground, for layers that draw on their own.
  void PaintBackground(CGsvOffscreenContext* offscreen);
  void UpdateAllControls();

 private:
  CGsvBmp* background_ = nullptr;
  bool redraw_ = false;
  // From the offscreen's making until the first background painting of the Draw that follows.
  bool freshOffscreen_ = false;
  std::map<uint64_t, CGsvControl*> registry_;
  CGsvCriticalSection registryLock_;
};
