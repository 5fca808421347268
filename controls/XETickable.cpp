#include "controls/XETickable.h"

#include "toolkit/GsvControl.h"

void XETickControl(CGsvControl* control, int elapsedMs) {
  if (!control) return;
  if (auto* ticked = dynamic_cast<IXETickable*>(control))
    ticked->Tick(elapsedMs);
  else
    control->OnIdle();
}
