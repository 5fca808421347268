#include "pages/program_combination/EffectEditBoxes.h"

#include "editor/XEControlContainer.h"
#include "editor/XESynthLayer.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"

namespace pagebox {

namespace {

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

}  // namespace

XEControlContainer* AddBox(XESynthLayer& page, const char* image, int x, int y, int w, int h) {
  auto* box = new XEControlContainer;
  box->layer = &page;
  box->background = Bitmap(image);
  if (box->background && w == 0) w = box->background->GetWidth();
  if (box->background && h == 0) h = box->background->GetHeight();
  box->rect.Set(x, y, x + w, y + h);
  page.AddContainer(box);
  return box;
}

XEControlCreater In(const XEControlContainer* box) {
  return XEControlCreater(box->background, box->rect.left, box->rect.top);
}

void AddHeader(XESynthLayer& page, const char* title, int x, int y, int w) {
  XEControlContainer* header = AddBox(page, "Container_Horizontal_1", x, y, w);
  Place(page, In(header).CreateLabel(5, 5, title, 100, 13, 1, 0, 1, -1));
}

CGsvControl* Place(XESynthLayer& page, CGsvControl* control, int32_t sectionType, int32_t id) {
  if (!control) return nullptr;
  if (!page.AddControl(control, false)) {
    control->Destroy();
    delete control;
    return nullptr;
  }
  control->Show(false);
  if (sectionType >= 0) {
    control->SetListener(&page);
    page.BindControlToParam(control, sectionType, id);
    page.RefreshControl(control, true);
  }
  return control;
}

CGsvControl* Label(XESynthLayer& page, const XEControlCreater& make, int x, int y, const char* text, int w,
                   int32_t id) {
  return Place(page, make.CreateLabel(x, y, text, w, 13, 0, 0, 1, id));
}

int ImageWidth(const char* image) {
  CGsvBmp* bmp = Bitmap(image);
  return bmp ? bmp->GetWidth() : 0;
}

}  // namespace pagebox
