#pragma once
#include <cstdint>

#include "model/parts/PartSection.h"

// A track of the current multi: the 44-byte track record t, ids 0x800 + 0x100 x t, section
// code 4. Beyond the part's behaviour: track 14's program closed while the multi's 0x0C is on,
// the program, status, channel and filter rows closed while the synthesizer's sequencer runs,
// and the song's step-sequencer lanes that follow track 15's program.
//
// Main thread, like its multi section, which creates it and initialises it.
class CMultiTrackSectionImpl : public CPartSectionImpl {
 public:
  static const CKind kKind;

  // Binds track t (0 to 15) of the multi record; initTemplate: the same track's bytes of
  // "NEW SONG".
  bool Init(IHostProxy* proxy, int32_t t, uint8_t* record, const uint8_t* initTemplate,
            Q52730::ISection* progEdit, CRTCSectionImpl* rtc, Q52730::ISoundSection* owner);

  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;

 private:
  bool SequencerRunning();
};
