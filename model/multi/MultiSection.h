#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/multi/MultiTable.h"
#include "model/multi/MultiTrackSection.h"
#include "model/program/SoundSection.h"

class CRTCSectionImpl;

// The section of the current multi, the song the sequencer plays (section code 4): the 1,980-byte
// multi record of the image, its seven effect sections and its sixteen tracks (ids 0x800 +
// 0x100 x t), plus two values it holds itself: the current track (0x2300) and the song's tempo
// (0x2301). Ids with the top bit set are the global section's, 0x8000 to 0x8020 the real-time
// control section's. Adds the multi's own rules on top of the shared sound blocks
// (CSoundSectionBaseT): the song's step sequencer closed by 0x0B, track 15's drum program and
// lanes, track 14's program opened by 0x0C, the song's tempo and track stored with the song, the
// whole record sent when the current track is chosen by text, and the drum track off when
// sequencer mode is entered. The sixteen texts are never written.
//
// Main thread; the model applies received values from the thread that receives them, and sinks
// are called on the main thread only (see CSectionImplBaseT). The host proxy, its dispatcher, the
// real-time control, global and program edit sections outlive the section.
class CMultiSectionImpl : public CSoundSectionBaseT<CMultiSectionImpl>, public IPartOwner {
 public:
  CMultiSectionImpl();

  // image: the memory image (the current multi, the user arpeggio patterns, the drum kits);
  // global: the global section; progPlay is not used; progEdit: the program edit section the
  // tracks read the current program's oscillator mode from.
  bool Init(IHostProxy* proxy, CRTCSectionImpl* rtc, uint8_t* image, Q52730::ISection* global,
            Q52730::ISection* progPlay, Q52730::ISection* progEdit);

  // The texts refuse every write, also a forced one.
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override;
  // The current track chosen by text with bit 1 (send): taken without being sent or announced,
  // stored with the song, then the whole multi record goes to the synthesizer with the real-time
  // control values put back afterwards. Other ids go the generic way.
  std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                             int32_t source) override;
  int32_t GetOscMode() override { return -1; }
  // The global section, the real-time control section, the effect sections, the tracks, then
  // this section.
  bool FindSectionForParam(int32_t id, Q52730::ISection** out) override;
  Q52730::ISectionList* GetTimbreList() override { return &tracks_; }
  // Track t (0 to 15); null for any other t.
  CMultiTrackSectionImpl* Track(int32_t t);

  // Track t's MIDI channel (0 to 15); -1 for any other t.
  int32_t GetTrackChannel(int32_t t);
  // Track t's program number (its bank kept), or bank and program {bank list index, number};
  // written and announced, not sent. Nothing for any other t.
  void SetTrackProgram(int32_t t, int32_t program);
  void SetTrackBankProgram(int32_t t, const uint8_t bankProgram[2]);
  // Clears the tracks' own switches (row 0x22).
  void ClearTrackFlags();

  // The values the section holds (the model sets them from the song's record; nothing is
  // announced).
  int32_t GetCurrentTrack() const { return local_[0]; }
  void SetCurrentTrack(int32_t t) { local_[0] = static_cast<uint8_t>(t & 0x0F); }
  int32_t GetSongTempo() const { return local_[1] | local_[2] << 8; }
  void SetSongTempo(int32_t tempo);

  // New data: info from the model after a mode change or a received multi, null after WriteData
  // or a load. The song tempo is taken from the model first.
  void OnNewData(const CSoundDataInfo* info);
  void OnDataReplaced(int32_t) override { OnNewData(nullptr); }
  void OnParamChanged(int32_t id, int32_t source) override;
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  // The tracks' ids go to their track.
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override;

  // IPartOwner: track 15's new program moves the filtered lane notes onto its kit's keys.
  void OnDrumTrackProgramChanged(int32_t source) override;

 protected:
  // The current track and the song tempo live in the section's own bytes.
  void Place(CParamRow& row) override;

 private:
  const uint8_t* LaneKit();

  uint8_t* multi_ = nullptr;
  Q52730::ISection* global_ = nullptr;
  CSectionListImplBaseT<CMultiTrackSectionImpl> tracks_;
  std::array<uint8_t, kMultiLocalSize> local_{};
};

// Makes the section the model holds (then bound by Init).
std::unique_ptr<CMultiSectionImpl> CreateMultiSection();
