/*
 * Keeps a group of controls and its box in step, shown or hidden together, and paints the box into
 * the layer's offscreen.
 */
#include "editor/XEControlContainer.h"

#include <algorithm>

#include "toolkit/GsvControl.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindowLayer.h"

void XEControlContainer::AddControl(CGsvControl* control) {
  if (control && std::find(controls_.begin(), controls_.end(), control) == controls_.end())
    controls_.push_back(control);
}

void XEControlContainer::ShowControls(bool redraw) {
  visible = true;
  // Controls switch even without a layer; only the redraw of the box's area needs one.
  for (CGsvControl* control : controls_) control->Show(redraw);
  if (redraw && layer) layer->InvalidateRect(&rect, false);
}

void XEControlContainer::HideControls(bool redraw) {
  visible = false;
  for (CGsvControl* control : controls_) control->Hide(redraw);
  if (redraw && layer) layer->InvalidateRect(&rect, false);
}

void XEControlContainer::Draw() {
  if (!layer || !visible) return;
  CGsvOffscreenContext* offscreen = layer->GetOffscreen();
  if (!offscreen) return;
  // The bitmap wins over the fill colour; with neither, the page's own pixels stay.
  if (background) {
    offscreen->DrawBitmap(rect, background, 0, 0);
  } else if (fillColour != 0) {
    offscreen->SetFillColor(fillColour);
    offscreen->FillRect(rect);
  }
  // Drawn last, or the background would cover the frame.
  if (highlightable && highlighted) {
    offscreen->SetStrokeColor(kHighlightColour);
    offscreen->FrameRect(rect);
  }
}
