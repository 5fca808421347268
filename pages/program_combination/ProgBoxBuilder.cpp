#include "pages/program_combination/ProgBoxBuilder.h"

#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/XEControlContainer.h"
#include "editor/XESynthLayer.h"
#include "pages/program_combination/ProgEditLayer.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"

namespace progboxes {

namespace {
constexpr int kOffPage = 1000;
}  // namespace

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

int ImageWidth(const char* name) {
  CGsvBmp* bmp = Bitmap(name);
  return bmp ? bmp->GetWidth() : 0;
}

int ImageHeight(const char* name) {
  CGsvBmp* bmp = Bitmap(name);
  return bmp ? bmp->GetHeight() : 0;
}

XEControlContainer* Builder::Box(const char* image, int x, int y, int w, int h) {
  auto* box = new XEControlContainer;
  box->layer = &page_;
  box->background = Bitmap(image);
  if (box->background && w == 0) w = box->background->GetWidth();
  if (box->background && h == 0) h = box->background->GetHeight();
  box->rect.Set(x, y, x + w, y + h);
  page_.AddContainer(box);
  return box;
}

XEControlCreater Builder::Factory(const XEControlContainer* box) const {
  return box ? XEControlCreater(box->background, box->rect.left, box->rect.top) : XEControlCreater();
}

XEControlContainer* Builder::Header(int x, int y, int w, const char* title, int labelWidth) {
  XEControlContainer* box = Box("Container_Horizontal_1", x, y, w);
  Label(box, 5, 5, title, labelWidth, 1);
  return box;
}

void Builder::Label(XEControlContainer* box, int x, int y, const char* text, int w, int style, int h) {
  Place(Factory(box).CreateLabel(x, y, text, w, h, style, 0, 0, -1));
}

CGsvControl* Builder::Place(CGsvControl* control, int32_t sectionType, int32_t id) {
  if (!control) return nullptr;
  if (!page_.AddControl(control, false)) {
    control->Destroy();
    delete control;
    return nullptr;
  }
  control->SetListener(&page_);
  control->Show(false);
  if (id != -1) {
    page_.BindControlToParam(control, sectionType == -1 ? page_.GetSectionType() : sectionType, id);
    page_.RefreshControl(control, true);
  }
  return control;
}

CGsvControl* Builder::Driver(CGsvControl* control, int32_t sectionType, int32_t id) {
  if (!control) return nullptr;
  control->MoveTo(kOffPage, kOffPage, false);
  control->Hide(false);
  control->Disable(false);
  if (!page_.AddControl(control, false)) {
    control->Destroy();
    delete control;
    return nullptr;
  }
  page_.MarkDriver(control);
  control->SetListener(&page_);
  page_.BindControlToParam(control, sectionType == -1 ? page_.GetSectionType() : sectionType, id);
  page_.RefreshControl(control, true);
  return control;
}

void OrderKeyTrack(XESynthLayer& page, int32_t sectionType, int32_t base, int32_t id) {
  const int which = id - base;
  if (which < 0 || which > 2) return;
  const KeyTriple keys{page.GetParamValue(sectionType, base), page.GetParamValue(sectionType, base + 1),
                       page.GetParamValue(sectionType, base + 2)};
  const int32_t current = which == 0 ? keys.low : which == 1 ? keys.centre : keys.high;
  const int32_t ordered = OrderKeyTriple(keys, which, current);
  if (ordered != current) page.SetParamValue(sectionType, id, ordered);
}

void SetEnabled(XESynthLayer& page, int32_t id, bool enabled) {
  CGsvControl* control = page.FindControl(id, 0);
  if (!control) return;
  if (enabled)
    control->Enable(true);
  else
    control->Disable(true);
}

}  // namespace progboxes
