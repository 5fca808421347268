#include "controls/XETabPage.h"

#include "toolkit/GsvControl.h"
#include "toolkit/GsvWindowLayer.h"

void XETabPage::MarkFullRedraw() {
  CGsvWindowLayer* layer = GetPageLayer();
  if (!layer) return;
  for (int i = 0; i < layer->GetControlCount(); ++i)
    if (CGsvControl* c = layer->GetControl(i)) c->SetDirty(true);
  layer->Invalidate(false);
}
