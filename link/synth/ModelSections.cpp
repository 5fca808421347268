#include "link/synth/ModelSections.h"

#include "link/synth/RemoteSynthImpl.h"

namespace Q52730 {
namespace {

ISoundSection* SoundSection(CSectionSlot* slot) {
  return slot ? dynamic_cast<ISoundSection*>(slot->Section()) : nullptr;
}

}  // namespace

void CRTCSlot::OnDataReplaced(const uint8_t* record) {
  if (!record) {
    section.OnDataReplaced(0);
    return;
  }
  const int32_t modes[2] = {record[0], record[1]};
  section.OnDataReplacedModes(modes);
}

// One factory per section. A plain slot stands for a section class not built yet.
std::unique_ptr<CSetupSlot> MakeSetupSection() { return std::make_unique<CSetupSlot>(); }
std::unique_ptr<CSystemRTCSlot> MakeSystemRTCSection() { return std::make_unique<CSystemRTCSlot>(); }
std::unique_ptr<CGlobalSlot> MakeGlobalSection() { return std::make_unique<CGlobalSlot>(); }
std::unique_ptr<CDrumKitSlot> MakeDrumKitSection() { return std::make_unique<CDrumKitSlot>(); }
std::unique_ptr<CArpPatternSlot> MakeArpPatternSection() { return std::make_unique<CArpPatternSlot>(); }
std::unique_ptr<CRTCSlot> MakeRTCSection() { return std::make_unique<CRTCSlot>(); }
std::unique_ptr<CAutomationSlot> MakeAutomationSection() { return std::make_unique<CAutomationSlot>(); }
std::unique_ptr<CProgramSlot> MakeProgPlaySection() { return std::make_unique<CProgramSlot>(); }
std::unique_ptr<CProgramSlot> MakeProgEditSection() { return std::make_unique<CProgramSlot>(); }
std::unique_ptr<CCombinationSlot> MakeCombiPlaySection() { return std::make_unique<CCombinationSlot>(); }
std::unique_ptr<CMultiSlot> MakeMultiSection() { return std::make_unique<CMultiSlot>(); }
std::unique_ptr<CFavoriteSlot> MakeFavoriteSection() { return std::make_unique<CFavoriteSlot>(); }

void CModelSections::Make() {
  setup = MakeSetupSection();
  systemRtc = MakeSystemRTCSection();
  global = MakeGlobalSection();
  drumKit = MakeDrumKitSection();
  arpPattern = MakeArpPatternSection();
  rtc = MakeRTCSection();
  automation = MakeAutomationSection();
  progPlay = MakeProgPlaySection();
  progEdit = MakeProgEditSection();
  combiPlay = MakeCombiPlaySection();
  multi = MakeMultiSection();
  favorite = MakeFavoriteSection();
}

bool CModelSections::Init(CRemoteSynthImpl& model, ISetupPluginInfo* setupInfo) {
  bool ok = setup->section.Init(&model, model.setupBlock_.data(), setupInfo);
  ok = rtc->section.Init(&model, SoundSection(progPlay.get()), SoundSection(progEdit.get()),
                         SoundSection(combiPlay.get()), SoundSection(multi.get()), global->Section(),
                         favorite->Section()) &&
       ok;
  // automation, global, system real-time control, drum kit, arpeggio pattern, favorite, program
  // play, program edit, combination play and multi bind here once their classes exist.
  return ok;
}

void CModelSections::Destroy() {
  favorite.reset();
  multi.reset();
  combiPlay.reset();
  progEdit.reset();
  progPlay.reset();
  automation.reset();
  rtc.reset();
  arpPattern.reset();
  drumKit.reset();
  global.reset();
  systemRtc.reset();
  setup.reset();
}

}  // namespace Q52730
