#include "pages/program_combination/ProgStepSeqLayer.h"

#include <string>

#include "editor/XEControlContainer.h"
#include "pages/program_combination/EffectEditBoxes.h"
#include "pages/program_combination/ProgPageMenu.h"

using namespace stepseq;

namespace {

constexpr int kSmallDropdown = 8;   // "DropdownList_40X13"
constexpr int kSelector96 = 4;      // "SoundSelector_LCD_96X13"
constexpr int kSelector79 = 2;      // "SoundSelector_LCD_79X13"
constexpr int kDrumProgramKind = 11;
constexpr int kResolutionKind = 13;

Ids ProgramIds() {
  Ids ids;
  ids.sectionType = ProgStepSeqLayer::kSectionType;
  ids.block = kPatternBlock;
  ids.length = kLength;
  ids.firstNote = kFirstNote, ids.firstGroup = kFirstGroup;
  ids.firstSelector = kSelectorIdBase + kFirstNote, ids.selectorStride = 2;
  ids.firstVelocity = kFirstVelocity, ids.firstPattern = kFirstPattern, ids.firstAccent = kFirstAccent;
  ids.modulation[0] = 0x0301, ids.modulation[1] = 0x0302, ids.modulation[2] = 0x0303;
  ids.lengthBar = kSelectorIdBase + kLength;
  ids.slider = kSlider, ids.stepField = kStepField, ids.velocityField = kVelocityField;
  return ids;
}

const Ids kIds = ProgramIds();

constexpr GridPlace kGrid = {ProgStepSeqLayer::kGridX, ProgStepSeqLayer::kGridY, 19, 104, 241,
                             20, 117, 80, 117, 260, 117, 340, 117};

}  // namespace

ProgStepSeqLayer::ProgStepSeqLayer(Q52730::IRemoteSynth* model)
    : EditTabPageLayerBase(model, kSectionType), drumKit_(model ? model->GetDrumKitSection() : nullptr) {}

ProgStepSeqLayer::~ProgStepSeqLayer() { Destroy(); }

bool ProgStepSeqLayer::Attach() {
  BuildBasic();
  BuildInstAndBus();
  BuildEdit();
  SelectStep(0);
  return EditTabPageLayerBase::Attach();
}

void ProgStepSeqLayer::BuildBasic() {
  pagebox::AddHeader(*this, "BASIC", 9, 5, 480);
  XEControlContainer* first = pagebox::AddBox(*this, "Container_Base", 9, 25, 240, 84);
  XEControlCreater make = pagebox::In(first);
  CGsvControl* mute = pagebox::Place(*this, make.CreateSwitch(20, 9, "Switch_Mute", 2, 0x0902, 0), kSectionType, 0x0902);
  first->AddControl(mute);
  pagebox::Label(*this, make, 20, 27, "Program", 90);
  pagebox::Place(*this, make.CreateSoundSelector(80, 27, kDrumProgramKind, kSelector96, kProgram, 0), kSectionType,
                 kProgram);
  pagebox::Label(*this, make, 20, 45, "Volume", 60);
  pagebox::Place(*this, make.CreateValueBar(80, 45, 0, 100, 0, 0x0901, false), kSectionType, 0x0901);
  pagebox::Label(*this, make, 20, 63, "Detune", 60);
  pagebox::Place(*this, make.CreateHorizontalValueBar(80, 63, 88, 0, 100, 0, 0x0903, false), kSectionType, 0x0903);

  XEControlContainer* second = pagebox::AddBox(*this, "Container_Base", 249, 25, 240, 84);
  make = pagebox::In(second);
  pagebox::Label(*this, make, 20, 27, "Resolution", 80);
  pagebox::Place(*this, make.CreateSoundSelector(100, 27, kResolutionKind, kSelector79, 0x0400, 0), kSectionType,
                 0x0400);
  pagebox::Label(*this, make, 20, 45, "Length", 100);
  pagebox::Place(*this, make.CreateValueBar(100, 45, 1, 64, 1, kLength, false), kSectionType, kLength);
  pagebox::Label(*this, make, 20, 63, "Steps per Beat", 80);
  pagebox::Place(*this, make.CreateDropdownList(100, 63, kSmallDropdown, 0x0500), kSectionType, 0x0500);

  BuildMod(*this, kIds, 84);
}

void ProgStepSeqLayer::BuildInstAndBus() {
  pagebox::AddHeader(*this, "INST", 491, 112, 316);
  XEControlContainer* inst = pagebox::AddBox(*this, "Container_Base", 491, 132, 316, 262);
  BuildToneRows(*this, kIds, inst);

  pagebox::AddHeader(*this, "BUS", 9, 271, 480);
  XEControlContainer* bus = pagebox::AddBox(*this, "Container_Base", 9, 291, 480, 103);
  const XEControlCreater make = pagebox::In(bus);
  const char* left[4] = {"Bus Select", "FX Control Bus", "MFX Send 1", "MFX Send 2"};
  for (int i = 0; i < 4; ++i) pagebox::Label(*this, make, 20, 9 + 18 * i, left[i], 68);
  for (int i = 0; i < 5; ++i) {
    const std::string label = "IFX Patch IFX" + std::to_string(i + 1);
    pagebox::Label(*this, make, 260, 9 + 18 * i, label.c_str(), 68);
    pagebox::Place(*this, make.CreateDropdownList(340, 9 + 18 * i, kSmallDropdown, 0x0908 + i), kSectionType,
                   0x0908 + i);
  }
  pagebox::Place(*this, make.CreateDropdownList(90, 9, kSmallDropdown, 0x0904), kSectionType, 0x0904);
  pagebox::Place(*this, make.CreateDropdownList(90, 27, kSmallDropdown, 0x0905), kSectionType, 0x0905);
  pagebox::Place(*this, make.CreateValueBar(90, 45, 0, 100, 0, 0x0906, false), kSectionType, 0x0906);
  pagebox::Place(*this, make.CreateValueBar(90, 63, 0, 100, 0, 0x0907, false), kSectionType, 0x0907);
}

void ProgStepSeqLayer::BuildEdit() {
  pagebox::AddHeader(*this, "EDIT", 9, 112, 480);
  XEControlContainer* edit = pagebox::AddBox(*this, "Container_Base", 9, 132, 480, 136);
  BuildGrid(*this, kIds, kGrid, edit);
}

void ProgStepSeqLayer::SelectStep(int32_t index) { step_ = ShowStep(*this, kIds, index); }

void ProgStepSeqLayer::DrawOverlay(CGsvOffscreenContext* offscreen) { DrawToneNames(offscreen, kGrid); }

void ProgStepSeqLayer::OnControlValueChanged(CGsvControl* control, int value) {
  if (control && (control->GetId() == kSlider || control->GetId() == kStepField)) {
    SelectStep(value);
    return;
  }
  EditTabPageLayerBase::OnControlValueChanged(control, value);
}

void ProgStepSeqLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  const char* text = static_cast<const char*>(data);
  if (!control) return;
  if (control->GetId() == kStepField) {
    SelectStep(TypedStep(text, step_));
    return;
  }
  if (EnterNote(*this, kIds, control, text)) return;
  EditTabPageLayerBase::OnControlTextEntered(control, data);
}

void ProgStepSeqLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  EditTabPageLayerBase::OnSynthEvent15(section, id);
  if (id == kProgram && section && section == GetSection(kSectionType, kProgram)) {
    // Another drum-kit program: the notes' ranges and the instruments' names follow it.
    for (int32_t t = 0; t < kTones; ++t) PostParamChanged(section, kFirstNote + 2 * t);
    return;
  }
  if (const std::optional<int32_t> step = StepOfGridId(id); step && section == GetSection(kSectionType, id))
    SelectStep(*step);
}

void ProgStepSeqLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  progmenu::Fill(out, GetModel(), {1041});
}
