#include "pages/program_combination/EffectEditLayer.h"

#include <cstring>

#include "controls/factory/FactoryControls.h"
#include "controls/factory/XEControlCreater.h"
#include "model/ParamRow.h"
#include "model/effects/EffectTables.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"

using Q52730::ISection;

namespace effectedit {

namespace {

constexpr const char* kTitleFrame = "Container_Horizontal_Sub1";
constexpr const char* kBodyFrame = "Container_SubTab_Base";
constexpr int kLabelHeight = 13;
constexpr int kNameWidth = 83;
constexpr int kCheckNameWidth = 120;
constexpr int kCheckNameOffset = 18;
constexpr int kTextWidth = 188;
constexpr int kWideTextWidth = 376;
constexpr int kNarrowBarWidth = 88;
constexpr int kDropdownStyle = 5;  // "DropdownList_96X13"
constexpr int kSelectorKind = 13;  // the parameter browser
constexpr int kSelectorStyle = 3;  // "SoundSelector_LCD_96X13"

// A frame's rectangle by style: the image, how far below the row it starts (with the stacked
// alternative when its row is not the first below the title), and what it takes off the full
// columns and lines.
struct FrameStyle {
  const char* image;
  int top, stackedTop;
  int widthLess;
  int heightLess, stackedHeightLess;
};
constexpr FrameStyle kFrameStyles[] = {
    {kTitleFrame, 4, 4, 3, 1, 1}, {kTitleFrame, 4, 4, 1, 1, 1}, {kBodyFrame, 5, 7, 3, 1, 3},
    {kBodyFrame, 5, 7, 1, 1, 3},  {kBodyFrame, 5, 5, 3, 1, 1},  {kBodyFrame, 5, 5, 1, 1, 1},
    {kBodyFrame, 5, 5, 0, 1, 1},  {kBodyFrame, 5, 5, 3, 3, 3},  {kBodyFrame, 5, 5, 0, 3, 3},
};

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

bool IsColumnBreak(const CParamRow& row) { return row.kind == kText && std::strcmp(row.label, "\n") == 0; }

}  // namespace

bool FrameFor(uint32_t style, int columns, int lines, int columnX, int row, FrameBox* out) {
  if (!out || style >= std::size(kFrameStyles)) return false;
  const FrameStyle& s = kFrameStyles[style];
  const bool stacked = row != 1;
  const int y0 = row * kRowHeight;
  out->image = s.image;
  out->x = columnX - 5;
  out->y = y0 + (stacked ? s.stackedTop : s.top);
  out->w = kColumnWidth * columns - s.widthLess;
  out->h = kRowHeight * lines - (stacked ? s.stackedHeightLess : s.heightLess);
  return true;
}

std::string LabelText(const CParamRow& row) {
  std::string text = row.label ? row.label : "";
  if (row.unit && *row.unit) text += std::string(" [") + row.unit + "]";
  return text;
}

}  // namespace effectedit

using namespace effectedit;

EffectEditLayer::EffectEditLayer(Q52730::IRemoteSynth* model, int32_t sectionType, int32_t effectIndex)
    : EditTabPageLayerBase(model, sectionType), effectIndex_(effectIndex) {}

EffectEditLayer::~EffectEditLayer() { Destroy(); }

int32_t EffectEditLayer::GetEffectTypeParamId(int32_t sectionType, int32_t k) {
  if (k < 0) return -1;
  int32_t insert = 0, master = 0;
  switch (sectionType) {
    case 2: insert = 0x0A00, master = 0x1000; break;
    case 0: insert = 0x1900, master = 0x1F00; break;
    case 4: insert = 0x1800, master = 0x1E00; break;
    default: return 0;
  }
  if (k > kLastEffect) return -1;
  return k < kFirstMasterEffect ? insert + k : master + k - kFirstMasterEffect;
}

ISection* EffectEditLayer::GetEffectSection() {
  Q52730::IRemoteSynth* model = GetModel();
  auto* sound = dynamic_cast<Q52730::ISoundSection*>(model ? model->GetSoundSection(GetSectionType()) : nullptr);
  if (!sound) return nullptr;
  switch (effectIndex_) {
    case 0: return sound->GetIFX1Section();
    case 1: return sound->GetIFX2Section();
    case 2: return sound->GetIFX3Section();
    case 3: return sound->GetIFX4Section();
    case 4: return sound->GetIFX5Section();
    case 5: return sound->GetMFX1Section();
    case 6: return sound->GetMFX2Section();
    default: return nullptr;
  }
}

bool EffectEditLayer::IsShownEffect() {
  // Insert effect 1 and master effect 1 start their groups; nothing before them can take their
  // place.
  if (effectIndex_ <= 0 || effectIndex_ == kFirstMasterEffect || effectIndex_ > kLastEffect) return true;
  const int32_t previous = GetEffectTypeParamId(GetSectionType(), effectIndex_ - 1);
  return ClassifyEffectType(GetParamValue(GetSectionType(), previous)) < 2;
}

bool EffectEditLayer::PlaceSubTabFrame(CGsvWindow* window) {
  CTabPagePlacement placement;
  placement.background = Bitmap(kBackground);
  {
    CGsvLockGuard guard(lock_);
    dirty_ = false;
  }
  if (ISection* fx = GetEffectSection()) fx->AddSink(this);
  return PlaceInParent(placement, window);
}

void EffectEditLayer::RequestRebuild() {
  CGsvLockGuard guard(lock_);
  dirty_ = true;
  SetRedraw(true);
}

bool EffectEditLayer::IsRebuildPending() {
  CGsvLockGuard guard(lock_);
  return dirty_;
}

bool EffectEditLayer::Detach() {
  if (ISection* fx = GetEffectSection()) fx->RemoveSink(this);
  return EditTabPageLayerBase::Detach();
}

bool EffectEditLayer::OnLButtonDown(CGsvMouse*, int, int, uint32_t) {
  KillKeyFocus(nullptr);
  return true;
}

bool EffectEditLayer::OnLButtonDblClk(CGsvMouse*, int, int, uint32_t) {
  KillKeyFocus(nullptr);
  return true;
}

void EffectEditLayer::OnSynthEvent13(ISection* section) {
  if (section) RequestRebuild();
}

void EffectEditLayer::OnPreviewStateChanged(Q52730::IRemoteSynth* model, bool active) {
  if (!active) RequestRebuild();
  EditTabPageLayerBase::OnPreviewStateChanged(model, active);
}

void EffectEditLayer::Draw() {
  if (!IsVisible()) return;
  {
    CGsvLockGuard guard(lock_);
    if (dirty_) Rebuild();
  }
  EditTabPageLayerBase::Draw();
}

CGsvControl* EffectEditLayer::Place(CGsvControl* control, int32_t id) {
  if (!control) return nullptr;
  if (!AddControl(control, false)) {
    control->Destroy();
    delete control;
    return nullptr;
  }
  control->Show(false);
  if (id != kNoParam) {
    control->SetListener(this);
    BindControlToParam(control, GetSectionType(), id);
    RefreshControl(control, true);
  }
  return control;
}

void EffectEditLayer::Rebuild() {
  UnbindAllControls();
  RemoveAllControls(true);
  frames_.clear();
  dirty_ = false;
  ISection* fx = GetEffectSection();
  if (!fx) return;
  if (IsShownEffect()) {
    int x = kFirstColumnX, line = 0;
    // The count is read again for every row: a row's rule may change the table.
    for (int32_t i = 0; i < fx->GetParamCount(); ++i) {
      CParamRow row;
      if (!fx->GetParamInfoByIndex(i, row)) continue;
      if (IsColumnBreak(row)) {
        x += kColumnWidth;
        line = 0;
        continue;
      }
      BuildRow(row, fx->GetParamId(i), x, line);
      if (row.kind != kFrame) ++line;
    }
  }
  // The unbinding may have dropped the page from the sub-section's sinks.
  fx->AddSink(this);
}

void EffectEditLayer::BuildRow(const CParamRow& row, int32_t id, int x, int line) {
  const int y = line * kRowHeight + kRowTop;
  // Each control restores the part of the image it stands on: the last frame placed that holds
  // the point, else the page's background; its factory places it in that image.
  const auto factoryAt = [this](int px, int py, int* ox, int* oy) {
    for (auto f = frames_.rbegin(); f != frames_.rend(); ++f)
      if (px >= f->x && px < f->x + f->w && py >= f->y && py < f->y + f->h) {
        *ox = f->x, *oy = f->y;
        return XEControlCreater(Bitmap(f->image), f->x, f->y);
      }
    *ox = *oy = 0;
    return XEControlCreater(GetBackgroundBitmap(), 0, 0);
  };
  const int32_t labelId = id != kNoParam ? id + kCompanionIdOffset : static_cast<int32_t>(kUnregisteredId);
  if (row.kind == kFrame) {
    // Behind the rows that follow: added first, so drawn first.
    FrameBox box;
    if (!FrameFor(row.flags, row.minimum, row.maximum, x, line, &box)) return;
    int fx = 0, fy = 0;
    const XEControlCreater beneath = factoryAt(box.x + box.w / 2, box.y + box.h / 2, &fx, &fy);
    Place(beneath.CreateStaticBitmap(box.x - fx, box.y - fy, box.w, box.h, box.image,
                                     static_cast<int32_t>(kUnregisteredId)),
          kNoParam);
    frames_.push_back(box);
  }
  int ox = 0, oy = 0;
  const XEControlCreater make = factoryAt(x + kControlX / 2, y + kLabelHeight / 2, &ox, &oy);
  const int lx = x - ox, ly = y - oy, cx = x + kControlX - ox;
  // A wide text is its own label: a name label under it would show the text twice.
  if (row.kind > kWideText) {
    const std::string text = LabelText(row);
    const bool check = row.kind == kCheckBox;
    Place(make.CreateLabel(check ? lx + kCheckNameOffset : lx, ly, text.c_str(), check ? kCheckNameWidth : kNameWidth,
                           kLabelHeight, 0, 0, 1, labelId),
          kNoParam);
  }
  switch (row.kind) {
    case kText:
      if (row.label && *row.label)
        Place(make.CreateLabel(lx, ly, row.label, kTextWidth, kLabelHeight, 1, 0, 1, -1), kNoParam);
      break;
    case kHeading: Place(make.CreateLabel(lx, ly, row.label, kTextWidth, kLabelHeight, 2, 0, 1, -1), kNoParam); break;
    case kWideText:
      Place(make.CreateLabel(lx, ly, row.label, kWideTextWidth, kLabelHeight, 1, 0, 1, -1), kNoParam);
      break;
    case kValueBar:
      Place(make.CreateValueBar(cx, ly, row.minimum, row.maximum, row.defaultValue, id, false), id);
      break;
    case kList: Place(make.CreateDropdownList(cx, ly, kDropdownStyle, id), id); break;
    case kSelector: Place(make.CreateSoundSelector(cx, ly, kSelectorKind, kSelectorStyle, id, 0), id); break;
    case kCheckBox: Place(make.CreateCheckBox(lx, ly, id, 0), id); break;
    case kNarrowBar:
      Place(make.CreateHorizontalValueBar(cx, ly, kNarrowBarWidth, row.minimum, row.maximum, row.defaultValue, id,
                                          false),
            id);
      break;
    case kEditText: Place(make.CreateEditTextBySize(cx, ly, 40, kLabelHeight, id, false), id); break;
    default: break;  // frames, names only and unknown kinds: the label alone
  }
}
