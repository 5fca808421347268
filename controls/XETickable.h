#pragma once

class CGsvControl;

// A control with a part that runs on time: the knob's caret blink, the flash indicator's decay,
// the scroll bar's button repeat. Nothing drives it but the idle tick of the page (layer) that
// holds the control: that tick calls Tick with the milliseconds since its previous tick instead
// of the control's OnIdle. Tick ends with the control's Refresh, so a ticked control also redraws
// when dirty.
//
// Main thread only.
class IXETickable {
 public:
  virtual ~IXETickable() = default;
  virtual void Tick(int elapsedMs) = 0;
};

// One idle step of a page's control: Tick for a control with a timed part, else OnIdle.
void XETickControl(CGsvControl* control, int elapsedMs);
