#pragma once
#include <cstdint>

#include "model/parts/PartSection.h"

class IStringConverter;

// A timbre of the current combination: the 44-byte timbre record n, ids 0x900 + 0x100 x n,
// section code 0. Beyond the part's behaviour: the MIDI channel shown with the owner's "Gch"
// list, timbre 14's program closed while the owner's 0x10F is on, and the drum-track keys that
// follow timbre 15's program.
//
// Main thread, like its combination section, which creates it, initialises it and outlives
// nothing of it.
class CCombiTimbreSectionImpl : public CPartSectionImpl {
 public:
  static const CKind kKind;

  // Binds timbre n (0 to 15) of the combination record; initTemplate: the same timbre's bytes
  // of "InitCombi"; channels: the owner's "Gch" channel list.
  bool Init(IHostProxy* proxy, int32_t n, uint8_t* record, const uint8_t* initTemplate,
            Q52730::ISection* progEdit, CRTCSectionImpl* rtc, Q52730::ISoundSection* owner,
            IStringConverter* channels);

  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;

 private:
  IStringConverter* channels_ = nullptr;
};
