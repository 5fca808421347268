#include "link/synth/ModelSections.h"

#include <functional>

#include "link/synth/PartOwnerSlots.h"
#include "link/synth/RemoteSynthImpl.h"
#include "model/ArpPatternSection.h"
#include "model/AutomationSection.h"
#include "model/DrumKitSection.h"
#include "model/FavoriteSection.h"
#include "model/GlobalSection.h"
#include "model/SystemRTCSection.h"
#include "model/program/ProgEditSection.h"
#include "model/program/ProgPlaySection.h"

namespace Q52730 {
namespace {

ISoundSection* SoundSection(CSectionSlot* slot) {
  return slot ? dynamic_cast<ISoundSection*>(slot->Section()) : nullptr;
}

// What a sound section is told with new data: the mode record, or nothing (a load, a dump).
void NewSoundData(const uint8_t* record, const std::function<void(const CSoundDataInfo*)>& tell) {
  if (!record) return tell(nullptr);
  const CSoundDataInfo info{record[0], record[1], record[2]};
  tell(&info);
}

// The slots of the section classes built so far.
class CSystemRTCSectionSlot final : public CSystemRTCSlot {
 public:
  ISection* Section() override { return &section; }
  void OnDataReplaced(const uint8_t*) override { section.OnDataReplaced(0); }
  int32_t ApplyReceivedArrayValue(int32_t id, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, raw, source);
    return 0;
  }
  void LoadValues(const uint8_t* data, int32_t length) override {
    section.LoadValues(data, length);
    section.OnDataReplaced(0);
  }
  void PostSectionChanged() override { section.OnDataReplaced(0); }
  CSystemRTCSectionImpl section;
};

class CGlobalSectionSlot final : public CGlobalSlot {
 public:
  ISection* Section() override { return &section; }
  void OnDataReplaced(const uint8_t*) override { section.OnDataReplaced(CGlobalSectionImpl::kNotOnInstrument); }
  void OnInstrumentHasData() override { section.OnDataReplaced(0); }
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, raw, source);
  }
  void PostSectionChanged() override { section.OnDataReplaced(CGlobalSectionImpl::kNotOnInstrument); }
  CGlobalSectionImpl section;
};

class CDrumKitSectionSlot final : public CDrumKitSlot {
 public:
  ISection* Section() override { return &section; }
  void OnDataReplaced(const uint8_t*) override { section.OnDataReplaced(0); }
  void PostSectionChanged() override { section.OnDataReplaced(0); }
  void AnnounceParam(int32_t id) override { section.AnnounceParam(id); }
  void ApplyReceivedKitValue(int32_t id, int32_t kit, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, kit, raw, source);
  }
  void GetSelection(int32_t& kit, int32_t& key) override {
    kit = section.GetCurrentIndex();
    key = section.SelectedKey();
  }
  void Select(int32_t kit, int32_t key) override { section.Select(kit, key); }
  CDrumKitSectionImpl section;
};

class CArpPatternSectionSlot final : public CArpPatternSlot {
 public:
  ISection* Section() override { return &section; }
  void OnDataReplaced(const uint8_t*) override { section.OnDataReplaced(0); }
  void PostSectionChanged() override { section.OnDataReplaced(0); }
  void SyncFromGlobal() override { section.SyncFromGlobal(); }
  void AnnounceSelector() override {
    const int32_t id = CArpPatSectionImpl::kArpSelectorId;
    section.SetValueEx(id, section.GetValue(id), kSetNotify, 0);
  }
  void ApplyReceivedPatternValue(int32_t id, int32_t pattern, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, pattern, raw, source);
  }
  void SetCurrentStep(int32_t step) override { section.SetCurrentStep(step); }
  CArpPatSectionImpl section;
};

class CAutomationSectionSlot final : public CAutomationSlot {
 public:
  ISection* Section() override { return &section; }
  CAutomationSectionImpl section;
};

class CFavoriteSectionSlot final : public CFavoriteSlot {
 public:
  ISection* Section() override { return &section; }
  IGlobalArraySection* ArraySection() override { return &section; }
  void OnDataReplaced(const uint8_t*) override { section.OnDataReplaced(0); }
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, raw, source);
  }
  void SelectFavorite(int32_t index, int32_t source) override { section.Select(index, source); }
  int32_t GetCurrentFavorite() override { return section.GetCurrentIndex(); }
  CFavoriteSectionImpl section;
};

class CProgPlaySectionSlot final : public CProgramSlot {
 public:
  ISection* Section() override { return &section; }
  void OnDataReplaced(const uint8_t* record) override {
    NewSoundData(record, [this](const CSoundDataInfo* info) { section.OnNewData(info); });
  }
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, raw, source);
  }
  void AnnounceParam(int32_t id) override { section.PostParamChanged(id); }
  void ResetLocalValues() override { section.ResetLocalValues(); }
  void UpdateEffectSections() override { section.UpdateEffectSections(); }
  CProgPlaySectionImpl section;
};

class CProgEditSectionSlot final : public CProgramSlot {
 public:
  ISection* Section() override { return &section; }
  void OnDataReplaced(const uint8_t* record) override {
    NewSoundData(record, [this](const CSoundDataInfo* info) { section.OnNewData(info); });
  }
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, raw, source);
  }
  // The sample rows live in the oscillator sub-section.
  void AnnounceParam(int32_t id) override { section.Osc().AnnounceParam(id); }
  CProgEditSectionImpl section;
};

template <typename Slot>
Slot* As(CSectionSlot* slot) {
  return dynamic_cast<Slot*>(slot);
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

// One factory per section.
std::unique_ptr<CSetupSlot> MakeSetupSection() { return std::make_unique<CSetupSlot>(); }
std::unique_ptr<CSystemRTCSlot> MakeSystemRTCSection() { return std::make_unique<CSystemRTCSectionSlot>(); }
std::unique_ptr<CGlobalSlot> MakeGlobalSection() { return std::make_unique<CGlobalSectionSlot>(); }
std::unique_ptr<CDrumKitSlot> MakeDrumKitSection() { return std::make_unique<CDrumKitSectionSlot>(); }
std::unique_ptr<CArpPatternSlot> MakeArpPatternSection() { return std::make_unique<CArpPatternSectionSlot>(); }
std::unique_ptr<CRTCSlot> MakeRTCSection() { return std::make_unique<CRTCSlot>(); }
std::unique_ptr<CAutomationSlot> MakeAutomationSection() { return std::make_unique<CAutomationSectionSlot>(); }
std::unique_ptr<CProgramSlot> MakeProgPlaySection() { return std::make_unique<CProgPlaySectionSlot>(); }
std::unique_ptr<CProgramSlot> MakeProgEditSection() { return std::make_unique<CProgEditSectionSlot>(); }
std::unique_ptr<CCombinationSlot> MakeCombiPlaySection() { return std::make_unique<CCombiPlaySectionSlot>(); }
std::unique_ptr<CMultiSlot> MakeMultiSection() { return std::make_unique<CMultiSectionSlot>(); }
std::unique_ptr<CFavoriteSlot> MakeFavoriteSection() { return std::make_unique<CFavoriteSectionSlot>(); }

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
  uint8_t* image = model.image_.get();
  auto* g = As<CGlobalSectionSlot>(global.get());
  auto* arp = As<CArpPatternSectionSlot>(arpPattern.get());
  auto* play = As<CProgPlaySectionSlot>(progPlay.get());
  auto* edit = As<CProgEditSectionSlot>(progEdit.get());
  CRTCSectionImpl* knobs = &rtc->section;
  bool ok = setup->section.Init(&model, model.setupBlock_.data(), setupInfo);
  ok = knobs->Init(&model, SoundSection(progPlay.get()), SoundSection(progEdit.get()), SoundSection(combiPlay.get()),
                   SoundSection(multi.get()), global->Section(), favorite->Section()) &&
       ok;
  if (auto* a = As<CAutomationSectionSlot>(automation.get()))
    ok = a->section.Init(&model, knobs, progPlay->Section(), combiPlay->Section(), multi->Section()) && ok;
  if (g)
    ok = g->section.Init(&model, knobs, arp ? &arp->section : nullptr, progPlay->Section(), progEdit->Section(),
                         combiPlay->Section(), multi->Section(), image) &&
         ok;
  if (auto* s = As<CSystemRTCSectionSlot>(systemRtc.get()))
    ok = s->section.Init(&model, g ? &g->section : nullptr, knobs) && ok;
  if (arp) ok = arp->section.Init(&model, image + image::kArpPatternsOffset, g ? &g->section : nullptr) && ok;
  if (auto* f = As<CFavoriteSectionSlot>(favorite.get()))
    ok = f->section.Init(&model, image + image::kFavoritesOffset) && ok;
  if (play) ok = play->section.Init(&model, knobs, progEdit->Section(), image) && ok;
  if (edit)
    ok = edit->section.Init(&model, knobs, play ? &play->section : nullptr, image, &model.exBanks_) && ok;
  if (auto* c = As<CCombiPlaySectionSlot>(combiPlay.get()))
    ok = c->Bind(&model, knobs, image, progPlay->Section(), progEdit->Section()) && ok;
  if (auto* m = As<CMultiSectionSlot>(multi.get()))
    ok = m->Bind(&model, knobs, image, global->Section(), progPlay->Section(), progEdit->Section()) && ok;
  // Last: no other section reads it, and its table (the largest) is the one the process's first
  // model may wait for while the warm-up thread builds it.
  if (auto* k = As<CDrumKitSectionSlot>(drumKit.get()))
    ok = k->section.Init(&model, image + image::kDrumKitsOffset, g ? &g->section : nullptr, &model.exBanks_,
                         &model.drumKitNames_) &&
         ok;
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
