#pragma once
// A framed group box that a page draws behind a group of its controls; the page owns it
// (XESynthLayer::AddContainer). Main thread only.
#include <cstdint>
#include <vector>

#include "toolkit/GsvGeometry.h"

class CGsvBmp;
class CGsvControl;
class CGsvWindowLayer;

class XEControlContainer {
 public:
  static constexpr uint32_t kHighlightColour = 0xFFFF0000u;

  XEControlContainer() = default;
  virtual ~XEControlContainer() = default;

  // No duplicates; null is ignored.
  void AddControl(CGsvControl* control);
  const std::vector<CGsvControl*>& GetControls() const { return controls_; }
  // The container and each of its controls become visible, or hidden; redraw redraws the
  // controls and the container's area.
  void ShowControls(bool redraw);
  void HideControls(bool redraw);

  // Into the owning layer's offscreen: the background bitmap over the rectangle, else the fill
  // colour when it is not 0; a highlighted, highlightable container is framed in red. Nothing
  // without a layer or when hidden.
  virtual void Draw();

  CGsvWindowLayer* layer = nullptr;
  int32_t id = -1;  // what the page makes of a click on it
  CGsvRect rect;
  CGsvBmp* background = nullptr;
  uint32_t fillColour = 0;
  bool visible = true;
  bool highlighted = false;
  bool highlightable = false;

 private:
  std::vector<CGsvControl*> controls_;
};
