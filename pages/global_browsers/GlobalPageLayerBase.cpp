/*
 * Builds what the Global pages have in common: the optional dump switch, group boxes, labels,
 * bound controls and the lower tab strip with its sub-pages. A page makes a box with AddBox, takes
 * from FactoryFor a factory that works in the box's coordinates, and hands the finished control to
 * Place, which adds it and can bind it to a parameter. Value changes come back through
 * OnControlValueChanged, which picks out the dump switch by its id and passes other changes on.
 */
#include "pages/global_browsers/GlobalPageLayerBase.h"

#include "controls/CTabControl.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/BackgroundLayer.h"
#include "editor/XEControlContainer.h"
#include "link/RemoteSynth.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/LayoutTable.h"

namespace {

constexpr int kDumpSwitchX = 698;
constexpr int kDumpSwitchY = 6;
constexpr int kOkCancel = 1;
constexpr int kOk = 1;
constexpr int kLabelHeight = 13;
constexpr int32_t kStripY = 130;
constexpr int32_t kTabWidth = 76;

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

}  // namespace

bool GlobalPageLayerBase::Attach() {
  if (hasDumpSwitch_) CreateDumpSwitch();
  return EditTabPageLayerBase::Attach();
}

// The factory's origin is (0, 0), so the coordinates are the page's own. The switch is placed
// without a section type and so stays unbound; only its id ties it to OnControlValueChanged.
void GlobalPageLayerBase::CreateDumpSwitch() {
  const XEControlCreater make(GetBackgroundBitmap(), 0, 0);
  Place(make.CreateSwitch(kDumpSwitchX, kDumpSwitchY, "Switch_GlobalDump", 1, dumpSwitchId_, 0));
}

CGsvControl* GlobalPageLayerBase::Place(CGsvControl* control, int32_t sectionType, int32_t id) {
  if (!control) return nullptr;
  if (!AddControl(control, false)) {
    // The page did not take the control, so it is still owned here and must be destroyed and
    // freed.
    control->Destroy();
    delete control;
    return nullptr;
  }
  control->SetListener(this);
  control->Show(false);
  if (sectionType >= 0) {
    BindControlToParam(control, sectionType, id);
    RefreshControl(control, true);
  }
  return control;
}

std::string GlobalPageLayerBase::DialogCaption() {
  CTabControl* strip = GetOwningTabControl();
  // Without a strip, or when the layer holding it is not a BackgroundLayer, the fixed name is
  // used.
  auto* root = strip ? dynamic_cast<BackgroundLayer*>(strip->GetLayer()) : nullptr;
  return root ? root->GetProductName() : std::string("PLIMB2 Plug-In Editor");
}

void GlobalPageLayerBase::DrawOverlay(CGsvOffscreenContext*) {
  for (XEControlContainer* box : GetContainers()) box->Draw();
}

void GlobalPageLayerBase::OnControlValueChanged(CGsvControl* control, int value) {
  if (hasDumpSwitch_ && control && control->GetId() == dumpSwitchId_) {
    // A value without the press mark is the release; returning here keeps it from the base handler
    // as well. A press goes on to that handler whether the question was confirmed or not.
    if ((static_cast<uint32_t>(value) & kGsvPressMark) == 0) return;
    const std::string caption = DialogCaption();
    if (GsvMessageBox(kDumpQuestion, caption.c_str(), GetWindow(), kOkCancel, 0) == kOk) {
      if (Q52730::IRemoteSynth* model = GetModel())
        model->ExecuteCommand(Q52730::kCmdTransmitGlobal, 0, 0, 0, 0, nullptr);
    }
  }
  XESynthLayer::OnControlValueChanged(control, value);
}

XEControlContainer* GlobalPageLayerBase::AddBox(const char* image, int x, int y, int width, int height) {
  auto* box = new XEControlContainer;
  box->layer = this;
  box->background = Bitmap(image);
  // Width and height fall back separately: a heading can give its own width and still take the
  // image's height.
  if (box->background && width == 0) width = box->background->GetWidth();
  if (box->background && height == 0) height = box->background->GetHeight();
  box->rect.Set(x, y, x + width, y + height);
  AddContainer(box);
  return box;
}

XEControlCreater GlobalPageLayerBase::FactoryFor(const XEControlContainer* box) {
  return XEControlCreater(box->background, box->rect.left, box->rect.top);
}

CGsvControl* GlobalPageLayerBase::Label(const XEControlContainer* box, int x, int y, const char* text, int width,
                                        int style, int32_t id) {
  return Place(FactoryFor(box).CreateLabel(x, y, text, width, kLabelHeight, style, 0, 1, id));
}

int GlobalPageLayerBase::ImageWidth(const char* name) {
  CGsvBmp* bmp = Bitmap(name);
  return bmp ? bmp->GetWidth() : 0;
}

int GlobalPageLayerBase::ImageHeight(const char* name) {
  CGsvBmp* bmp = Bitmap(name);
  return bmp ? bmp->GetHeight() : 0;
}

bool GlobalPageLayerBase::BuildLayoutSubPages(const char* tabImage, std::initializer_list<int32_t> layouts,
                                              int32_t sectionType, CTabPageLayer* (*make)(GlobalPageLayerBase*)) {
  if (!CreateLowerTabStrip(tabImage, kStripY, kTabWidth)) return false;
  CTabControl* strip = GetLowerTabStrip();
  const CLayoutTable* table = CLayoutTable::GetInstance();
  for (int32_t code : layouts) {
    const CLayoutItem* layout = table ? table->FindLayer(code) : nullptr;
    if (!layout || !strip) continue;
    CTabPageLayer* sub = make(this);
    sub->SetSectionType(sectionType);
    // A sub-page that cannot be built was not yet given to the strip, so it is deleted here and
    // the remaining layouts are still tried.
    if (!sub->CreateFromLayout(layout, GetWindow(), CTabPageLayer::kDefaultBackground)) {
      delete sub;
      continue;
    }
    strip->AddPage(GetWindow(), sub);
  }
  return true;
}
