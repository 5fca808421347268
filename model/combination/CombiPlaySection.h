#pragma once
#include <cstdint>
#include <memory>

#include "model/StringConverterEnumLists.h"
#include "model/combination/CombiTimbreSection.h"
#include "model/program/SoundSection.h"

class CRTCSectionImpl;

// The section of the current combination (section code 0): the 1,980-byte combination record of
// the image, its seven effect sections and its sixteen timbres (ids 0x900 + 0x100 x n). Ids with
// the top bit set are the global section's, 0x8000 to 0x8020 the real-time control section's.
// Adds the combination's own rules on top of the shared sound blocks (CSoundSectionBaseT): the
// step sequencer and drum track closed by 0x10E, timbre 15's drum program and drum-track keys,
// timbre 14's program opened by 0x10F, and the drum track off when combination mode is entered.
//
// Main thread; the model applies received values from the thread that receives them, and sinks
// are called on the main thread only (see CSectionImplBaseT). The host proxy, its dispatcher, the
// real-time control section (and the global section it holds) and the program edit section
// outlive the section.
class CCombiPlaySectionImpl : public CSoundSectionBaseT<CCombiPlaySectionImpl>, public IPartOwner {
 public:
  CCombiPlaySectionImpl();

  // image: the memory image (the current combination, the user arpeggio patterns, the drum kits);
  // progPlay is not used; progEdit: the program edit section the timbres read the current
  // program's oscillator mode from.
  bool Init(IHostProxy* proxy, CRTCSectionImpl* rtc, uint8_t* image, Q52730::ISection* progPlay,
            Q52730::ISection* progEdit);

  int32_t GetOscMode() override { return -1; }
  // The global section, the real-time control section, the effect sections, the timbres, then
  // this section.
  bool FindSectionForParam(int32_t id, Q52730::ISection** out) override;
  Q52730::ISectionList* GetTimbreList() override { return &timbres_; }
  // Timbre n (0 to 15); null for any other n.
  CCombiTimbreSectionImpl* Timbre(int32_t n);

  // Clears the timbres' own switches (row 0x22).
  void ClearTimbreFlags();

  // New data: info from the model after a mode change or a received combination, null after
  // WriteData or a load.
  void OnNewData(const CSoundDataInfo* info);
  void OnDataReplaced(int32_t) override { OnNewData(nullptr); }
  void OnParamChanged(int32_t id, int32_t source) override;
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  // The timbres' ids go to their timbre.
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override;

  // IPartOwner: timbre 15's new program moves the filtered lane notes onto its kit's keys.
  void OnDrumTrackProgramChanged(int32_t source) override;

 private:
  // The drum kit the lanes play: that of timbre 15's program while the step sequencer is on.
  const uint8_t* LaneKit();

  uint8_t* combination_ = nullptr;
  CStringConverterEnumCombiMIDICh timbreChannels_;  // "Gch"
  CStringConverterEnumCombiMIDICh drumTrackChannels_;  // "Global Channel"
  CSectionListImplBaseT<CCombiTimbreSectionImpl> timbres_;
};

// Makes the section the model holds (then bound by Init).
std::unique_ptr<CCombiPlaySectionImpl> CreateCombiPlaySection();
