#pragma once
// What the model asks of its twelve sections. Each section is reached through a slot: the section
// as the pages see it, and the hooks the model runs when data arrives or the mode changes. The
// base slots are plain: no ISection, hooks that do nothing, and the little state the model needs
// (the multi's current track and song tempo, the current favorite) kept in the slot; every
// factory now makes the slot of a built section class, which overrides them.
//
// One factory function per section (ModelSections.cpp) makes its slot; the combination and multi
// slots are in PartOwnerSlots.h.
//
// Threads: main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "model/RTCSection.h"
#include "model/Section.h"
#include "model/SetupSection.h"

class IHostProxy;

namespace Q52730 {

class CRemoteSynthImpl;

// Every section.
class CSectionSlot {
 public:
  virtual ~CSectionSlot() = default;
  // The section as the pages and the naming helpers see it; null while the class is not built.
  virtual ISection* Section() { return nullptr; }
  // New data in the section's block. record: {previous mode, new mode, flag} after a mode
  // change, else null.
  virtual void OnDataReplaced(const uint8_t* /*modeRecord*/) {}
  // A value the synthesizer reported (source 2): written as it came, then announced.
  virtual void ApplyReceivedValue(int32_t /*id*/, int32_t /*raw*/, int32_t /*source*/) {}
  // The section-changed notification (type 1) to its sinks.
  virtual void PostSectionChanged() {}
  // The parameter-changed notification (type 2) of one id, to the sinks of the section or the
  // sub-section that owns it.
  virtual void AnnounceParam(int32_t /*id*/) {}
};

// Program play and program edit.
class CProgramSlot : public CSectionSlot {
 public:
  virtual void ResetLocalValues() {}
  virtual void UpdateEffectSections() {}
};

// Combination play.
class CCombinationSlot : public CSectionSlot {
 public:
  virtual void ClearTimbreFlags() {}
  virtual void UpdateEffectSections() {}
};

// The multi: its current track and the tempo it remembers for the current song.
class CMultiSlot : public CSectionSlot {
 public:
  virtual void ClearTrackFlags() {}
  virtual void UpdateEffectSections() {}
  virtual int32_t GetCurrentTrack() { return track_; }
  virtual void SetCurrentTrack(int32_t track) { track_ = track & 0x0F; }
  virtual int32_t GetSongTempo() { return tempo_; }
  virtual void SetSongTempo(int32_t tempo) { tempo_ = tempo; }
  // The MIDI channel of a track; -1 when the multi section cannot tell (the global channel then).
  virtual int32_t GetTrackChannel(int32_t /*track*/) { return -1; }
  virtual void SetTrackProgram(int32_t /*track*/, int32_t /*program*/) {}
  virtual void SetTrackBankProgram(int32_t /*track*/, const uint8_t* /*bankProgram*/) {}

 private:
  int32_t track_ = 0;
  int32_t tempo_ = 12000;
};

// Global data. OnDataReplaced tells of data the instrument may not have (a load, a chunk, an edit);
// OnInstrumentHasData of data it has: received from it, or taken by it.
class CGlobalSlot : public CSectionSlot {
 public:
  virtual void OnInstrumentHasData() {}
};

// The system real-time controls: a received value gives a result.
class CSystemRTCSlot : public CSectionSlot {
 public:
  // The synthesizer's values into the section's own block, then announced.
  virtual void LoadValues(const uint8_t* /*data*/, int32_t /*length*/) {}
  virtual int32_t ApplyReceivedArrayValue(int32_t /*id*/, int32_t /*raw*/, int32_t /*source*/) { return 0; }
};

// Drum kits: a received value names its kit.
class CDrumKitSlot : public CSectionSlot {
 public:
  virtual void ApplyReceivedKitValue(int32_t /*id*/, int32_t /*kit*/, int32_t /*raw*/, int32_t /*source*/) {}
  // The selection {kit, key}.
  virtual void GetSelection(int32_t& kit, int32_t& key) {
    kit = 0;
    key = 0;
  }
  virtual void Select(int32_t /*kit*/, int32_t /*key*/) {}
};

// Arpeggio patterns.
class CArpPatternSlot : public CSectionSlot {
 public:
  // Re-reads the pattern that the global data selects.
  virtual void SyncFromGlobal() {}
  // Announces the selector (id 23) with its own value, nothing sent (after a mode change).
  virtual void AnnounceSelector() {}
  // pattern: the section's index (user pattern + 5).
  virtual void ApplyReceivedPatternValue(int32_t /*id*/, int32_t /*pattern*/, int32_t /*raw*/, int32_t /*source*/) {}
  virtual void SetCurrentStep(int32_t /*step*/) {}
};

// Favorites.
class CFavoriteSlot : public CSectionSlot {
 public:
  virtual void SelectFavorite(int32_t index, int32_t /*source*/) { current_ = index & 0x7F; }
  virtual int32_t GetCurrentFavorite() { return current_; }
  // The favorites section as an array section; null while the class is not built.
  virtual IGlobalArraySection* ArraySection() { return nullptr; }

 private:
  int32_t current_ = 0;
};

// Automation: only its rows are read (the host's parameters).
class CAutomationSlot : public CSectionSlot {};

// The two sections that exist as classes of their own here: setup and real-time control.
class CSetupSlot final : public CSectionSlot {
 public:
  ISection* Section() override { return &section; }
  void PostSectionChanged() override { section.OnDataReplaced(0); }
  CSetupSectionImpl section;
};

class CRTCSlot final : public CSectionSlot {
 public:
  ISection* Section() override { return &section; }
  void OnDataReplaced(const uint8_t* record) override;
  CRTCSectionImpl section;
};

// The factories, one per section, in construction order. Each only makes the slot; the model
// binds them (InitSections) once all exist.
std::unique_ptr<CSetupSlot> MakeSetupSection();
std::unique_ptr<CSystemRTCSlot> MakeSystemRTCSection();
std::unique_ptr<CGlobalSlot> MakeGlobalSection();
std::unique_ptr<CDrumKitSlot> MakeDrumKitSection();
std::unique_ptr<CArpPatternSlot> MakeArpPatternSection();
std::unique_ptr<CRTCSlot> MakeRTCSection();
std::unique_ptr<CAutomationSlot> MakeAutomationSection();
std::unique_ptr<CProgramSlot> MakeProgPlaySection();
std::unique_ptr<CProgramSlot> MakeProgEditSection();
std::unique_ptr<CCombinationSlot> MakeCombiPlaySection();
std::unique_ptr<CMultiSlot> MakeMultiSection();
std::unique_ptr<CFavoriteSlot> MakeFavoriteSection();

// The twelve slots.
struct CModelSections {
  std::unique_ptr<CSetupSlot> setup;
  std::unique_ptr<CSystemRTCSlot> systemRtc;
  std::unique_ptr<CGlobalSlot> global;
  std::unique_ptr<CDrumKitSlot> drumKit;
  std::unique_ptr<CArpPatternSlot> arpPattern;
  std::unique_ptr<CRTCSlot> rtc;
  std::unique_ptr<CAutomationSlot> automation;
  std::unique_ptr<CProgramSlot> progPlay;
  std::unique_ptr<CProgramSlot> progEdit;
  std::unique_ptr<CCombinationSlot> combiPlay;
  std::unique_ptr<CMultiSlot> multi;
  std::unique_ptr<CFavoriteSlot> favorite;

  // Makes the twelve slots in construction order.
  void Make();
  // Binds every section to the model and its blocks, in the order of initialisation. setupInfo:
  // what the setup section asks of the plug-in object (may be null).
  bool Init(CRemoteSynthImpl& model, ISetupPluginInfo* setupInfo);
  // Deletes them in the reverse order of construction.
  void Destroy();
  // True when the section class behind the slot is built (the slot has an ISection).
  static bool IsBuilt(CSectionSlot* slot) { return slot && slot->Section(); }
};

}  // namespace Q52730
