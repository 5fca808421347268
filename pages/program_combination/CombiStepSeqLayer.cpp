#include "pages/program_combination/CombiStepSeqLayer.h"

#include "editor/XEControlContainer.h"
#include "pages/program_combination/CombiPageMenu.h"
#include "pages/program_combination/EffectEditBoxes.h"
#include "toolkit/GsvControl.h"

using namespace stepseq;

namespace {

constexpr int kSmallDropdown = 8;  // "DropdownList_40X13"
constexpr int kSelector96 = 4;     // "SoundSelector_LCD_96X13"
constexpr int kSelector79 = 2;     // "SoundSelector_LCD_79X13"
constexpr int kDrumProgramKind = 11;
constexpr int kResolutionKind = 13;
constexpr int kBoxHeight = 98;

// Items 0-14 as offsets from the step sequencer's block; the control ids 11-13 and the on/off
// switch are no offsets.
constexpr int kFirstToneItem = 15, kFirstStepItem = 51;
constexpr int kProgramItem = 0, kMuteItem = 1, kVolumeItem = 2, kPanItem = 3, kResolutionItem = 8;
constexpr int kStepsPerBeatItem = 9, kLengthItem = 10, kOnOffItem = 14;
constexpr int32_t kTimbre16 = 0x1000;  // timbre/track 16's block, from the step sequencer's
constexpr int32_t kBlockOffsets[kFirstToneItem] = {
    kTimbre16 + 0x00, kTimbre16 + 0x21, kTimbre16 + 0x02, kTimbre16 + 0x01,  // program, mute, volume, pan
    -0x1FF, -0x1FF, -0x1FE, -0x1FD,                                          // velocity (twice), swing, accent
    -0x100, 0x00, 0x01,                                                      // resolution, steps per beat, length
    0, 0, 0, 0,
};
constexpr int32_t kControlItems[] = {CombiMultiStepSeqLayer::kLengthBar, CombiMultiStepSeqLayer::kSlider,
                                     CombiMultiStepSeqLayer::kStepField};
constexpr int32_t kCombinationOnOff = 0x010E, kMultiOnOff = 0x000B;

// The items greyed out while the step sequencer is off, besides the grid (items 51 on).
constexpr int kSwitchedItems[] = {0, 1, 2, 3, 4, 11, 12, 13, 14};

GridPlace Grid() {
  GridPlace g;
  g.gridX = CombiMultiStepSeqLayer::kGridX, g.gridY = CombiMultiStepSeqLayer::kGridY;
  g.cellTop = 39, g.accentTop = 124, g.sliderTop = 275;
  g.stepLabelX = 20, g.stepLabelY = 147, g.stepFieldX = 80, g.stepFieldY = 147;
  g.velocityLabelX = 20, g.velocityLabelY = 165, g.velocityFieldX = 80, g.velocityFieldY = 165;
  return g;
}

const GridPlace kGrid = Grid();

}  // namespace

CombiMultiStepSeqLayer::CombiMultiStepSeqLayer(Q52730::IRemoteSynth* model, int32_t sectionType)
    : CombiMultiLayerBase(model, sectionType, false), base_(sectionType == kMultiSection ? 0x0700 : 0x0800) {
  SetFollowsCurrentTrack(false);
  ids_.sectionType = sectionType;
  ids_.block = base_;
  ids_.length = GetParamId(kLengthItem);
  ids_.firstNote = GetParamId(kFirstToneItem), ids_.firstGroup = GetParamId(kFirstToneItem + 1);
  ids_.firstSelector = kFirstSelector, ids_.selectorStride = 1;
  ids_.firstVelocity = GetParamId(kFirstStepItem), ids_.firstPattern = GetParamId(kFirstStepItem + 1);
  ids_.firstAccent = GetParamId(kFirstStepItem + 2);
  for (int i = 0; i < 3; ++i) ids_.modulation[i] = GetParamId(5 + i);
  ids_.lengthBar = kLengthBar, ids_.slider = kSlider, ids_.stepField = kStepField, ids_.velocityField = kVelocityField;
}

int32_t CombiMultiStepSeqLayer::GetParamId(int item) const {
  if (item < 0 || item >= kItems) return -1;
  if (item >= kFirstStepItem) return base_ + 0x1A + (item - kFirstStepItem);
  if (item >= kFirstToneItem) {
    const int t = (item - kFirstToneItem) / 3, k = (item - kFirstToneItem) % 3;
    return k == 2 ? kFirstSelector + t : base_ + 0x02 + 2 * t + k;
  }
  if (item == kOnOffItem) return GetSectionType() == kMultiSection ? kMultiOnOff : kCombinationOnOff;
  if (item >= 11) return kControlItems[item - 11];
  return base_ + kBlockOffsets[item];
}

bool CombiMultiStepSeqLayer::Attach() {
  BuildBasic();
  BuildInst();
  BuildStepEditControls();
  SelectStep(0);
  UpdateControlStates();
  return CombiMultiLayerBase::Attach();
}

void CombiMultiStepSeqLayer::BuildBasic() {
  const int32_t type = GetSectionType();
  const auto item = [this, type](CGsvControl* control, int i) { return pagebox::Place(*this, control, type, GetParamId(i)); };
  pagebox::AddHeader(*this, "BASIC", 9, 5, 480);
  XEControlContainer* first = pagebox::AddBox(*this, "Container_Base", 9, 25, 240, kBoxHeight);
  XEControlCreater make = pagebox::In(first);
  if (CGsvControl* mute = item(make.CreateSwitch(20, 9, "Switch_Mute", 2, GetParamId(kMuteItem), 0), kMuteItem))
    first->AddControl(mute);
  pagebox::Label(*this, make, 20, 27, "Program", 90);
  item(make.CreateSoundSelector(80, 27, kDrumProgramKind, kSelector96, GetParamId(kProgramItem), 0), kProgramItem);
  pagebox::Label(*this, make, 20, 45, "Volume", 60);
  item(make.CreateValueBar(80, 45, 0, 100, 0, GetParamId(kVolumeItem), false), kVolumeItem);
  pagebox::Label(*this, make, 20, 63, "Pan", 60);
  item(make.CreateHorizontalValueBar(80, 63, 88, 0, 100, 0, GetParamId(kPanItem), true), kPanItem);

  XEControlContainer* second = pagebox::AddBox(*this, "Container_Base", 249, 25, 240, kBoxHeight);
  make = pagebox::In(second);
  pagebox::Label(*this, make, 20, 27, "Resolution", 80);
  item(make.CreateSoundSelector(100, 27, kResolutionKind, kSelector79, GetParamId(kResolutionItem), 0),
       kResolutionItem);
  pagebox::Label(*this, make, 20, 45, "Length", 100);
  item(make.CreateValueBar(100, 45, 1, 64, 1, GetParamId(kLengthItem), false), kLengthItem);
  pagebox::Label(*this, make, 20, 63, "Steps per Beat", 80);
  item(make.CreateDropdownList(100, 63, kSmallDropdown, GetParamId(kStepsPerBeatItem)), kStepsPerBeatItem);

  BuildMod(*this, ids_, kBoxHeight);
}

void CombiMultiStepSeqLayer::BuildInst() {
  pagebox::AddHeader(*this, "INST", 491, 126, 316);
  BuildToneRows(*this, ids_, pagebox::AddBox(*this, "Container_Base", 491, 146, 316, 248));
}

void CombiMultiStepSeqLayer::BuildStepEditControls() {
  pagebox::AddHeader(*this, "EDIT", 9, 126, 480);
  BuildGrid(*this, ids_, kGrid, pagebox::AddBox(*this, "Container_Base", 9, 146, 480, 248));
}

void CombiMultiStepSeqLayer::SelectStep(int32_t index) { step_ = ShowStep(*this, ids_, index); }

void CombiMultiStepSeqLayer::DrawOverlay(CGsvOffscreenContext* offscreen) { DrawToneNames(offscreen, kGrid); }

void CombiMultiStepSeqLayer::UpdateControlStates() {
  XESynthLayer::RefreshAllControls(true);
  const bool off = GetParamValue(GetSectionType(), GetParamId(kOnOffItem)) != 0;
  const auto follow = [off](CGsvControl* control) {
    if (!control) return;
    if (off)
      control->Disable(true);
    else
      control->Enable(true);
  };
  for (int item : kSwitchedItems) follow(FindControl(GetParamId(item), 0));
  for (int item = kFirstStepItem; item < kItems; ++item) follow(FindControl(GetParamId(item), 0));
  follow(FindControl(kVelocityField, 0));
  SetRedraw(true);
}

void CombiMultiStepSeqLayer::OnControlValueChanged(CGsvControl* control, int value) {
  if (control && (control->GetId() == kSlider || control->GetId() == kStepField)) {
    SelectStep(value);
    return;
  }
  CombiMultiLayerBase::OnControlValueChanged(control, value);
}

void CombiMultiStepSeqLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  const char* text = static_cast<const char*>(data);
  if (!control) return;
  if (control->GetId() == kStepField) {
    SelectStep(TypedStep(text, step_));
    return;
  }
  if (EnterNote(*this, ids_, control, text)) return;
  CombiMultiLayerBase::OnControlTextEntered(control, data);
}

void CombiMultiStepSeqLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  CombiMultiLayerBase::OnSynthEvent15(section, id);
  const int32_t type = GetSectionType();
  if (const std::optional<int32_t> step = StepOfGridId(id, base_); step && section == GetSection(type, id)) {
    SelectStep(*step);
    return;
  }
  const int32_t program = GetParamId(kProgramItem), onOff = GetParamId(kOnOffItem);
  if (id != program || !section || section != GetSection(type, program)) return;
  // Timbre 16's program plays the step sequencer while it is on: the tone rows name the new kit.
  Q52730::ISection* sound = GetSection(type, onOff);
  if (!sound || sound->GetStoredValue(onOff) != 0) return;
  for (int32_t t = 0; t < kTones; ++t) PostParamChanged(sound, ids_.firstNote + 2 * t);
}

void CombiMultiStepSeqLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  combimenu::Fill(out, GetModel(), GetSectionType() == kMultiSection, {1041});
}
