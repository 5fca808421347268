#pragma once
// The slots of the two sound sections that own sixteen parts: the combination (timbres) and the
// multi (tracks). The model reaches them through CCombinationSlot and CMultiSlot; each hook goes
// to the section, which hands a part's ids on to the part.
//
// Threads: main thread only (the model applies received data there).
#include <cstdint>

#include "link/synth/ModelSections.h"
#include "model/combination/CombiPlaySection.h"
#include "model/multi/MultiSection.h"

class IHostProxy;

namespace Q52730 {

class CCombiPlaySectionSlot final : public CCombinationSlot {
 public:
  // Binds the section to the current combination of image; progPlay and progEdit: the program
  // sections (the timbres read the current program's oscillator mode from progEdit).
  bool Bind(IHostProxy* proxy, CRTCSectionImpl* knobs, uint8_t* image, ISection* progPlay, ISection* progEdit);

  ISection* Section() override { return &section; }
  // record: {previous mode, new mode, flag} after a mode change, else null.
  void OnDataReplaced(const uint8_t* record) override;
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, raw, source);
  }
  // On the section that owns id: the combination, one of its timbres or effect sections.
  void AnnounceParam(int32_t id) override;
  void ClearTimbreFlags() override { section.ClearTimbreFlags(); }
  void UpdateEffectSections() override { section.UpdateEffectSections(); }

  CCombiPlaySectionImpl section;

 private:
  IHostProxy* proxy_ = nullptr;
};

class CMultiSectionSlot final : public CMultiSlot {
 public:
  // Binds the section to the current multi of image; global: the global section.
  bool Bind(IHostProxy* proxy, CRTCSectionImpl* knobs, uint8_t* image, ISection* global, ISection* progPlay,
            ISection* progEdit);

  ISection* Section() override { return &section; }
  void OnDataReplaced(const uint8_t* record) override;
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override {
    section.ApplyReceivedValue(id, raw, source);
  }
  void AnnounceParam(int32_t id) override;
  void ClearTrackFlags() override { section.ClearTrackFlags(); }
  void UpdateEffectSections() override { section.UpdateEffectSections(); }
  // The current track and the song tempo are the section's own values.
  int32_t GetCurrentTrack() override { return section.GetCurrentTrack(); }
  void SetCurrentTrack(int32_t track) override { section.SetCurrentTrack(track); }
  int32_t GetSongTempo() override { return section.GetSongTempo(); }
  void SetSongTempo(int32_t tempo) override { section.SetSongTempo(tempo); }
  int32_t GetTrackChannel(int32_t track) override { return section.GetTrackChannel(track); }
  void SetTrackProgram(int32_t track, int32_t program) override { section.SetTrackProgram(track, program); }
  void SetTrackBankProgram(int32_t track, const uint8_t* bankProgram) override {
    section.SetTrackBankProgram(track, bankProgram);
  }

  CMultiSectionImpl section;

 private:
  IHostProxy* proxy_ = nullptr;
};

}  // namespace Q52730
