#pragma once
#include <array>
#include <cstdint>

#include "model/GlobalTable.h"
#include "model/SectionImplBase.h"
#include "model/StringConverterEnumLists.h"

class CArpPatSectionImpl;
class CRTCSectionImpl;

// The synthesizer's global settings: the 4,988-byte global block at the start of the image
// (section code 6), plus the twelve built-in category names of programs and of combinations and
// the category page's selector, which the editor keeps, and the current sound's arpeggiator under
// the ids 0x6200 to 0x6215 (the arpeggio pattern page edits it through them).
//
// Only the arpeggiator ids are sent one by one (as parameter changes of code 6); the rest of the
// block goes to the synthesizer when the global data is transmitted. A few settings reach the
// model at once: the clock source, the bank map and the global MIDI channel.
//
// Threads: as every section (model/SectionImplBase.h). The model applies received values on the
// MIDI input thread; the notifications reach the sinks on the main thread.
class CGlobalSectionImpl : public CSectionImplBaseT<CGlobalSectionImpl, Q52730::ISection> {
 public:
  static constexpr int32_t kSectionCode = 6;
  static constexpr int32_t kCategoryNameSize = 24;

  // The sections the arpeggiator ids stand for; the program edit section is kept for the model
  // and not used. image is the memory image (the block is its first 4,988 bytes).
  bool Init(IHostProxy* proxy, CRTCSectionImpl* rtc, CArpPatSectionImpl* arpPattern,
            Q52730::ISection* progPlay, Q52730::ISection* progEdit,
            Q52730::ISection* combination, Q52730::ISection* multi, uint8_t* image);

  // The section and id that an arpeggiator id stands for in the current sound mode (program,
  // combination or multi, arpeggiator A or B by the arpeggio pattern section's switch); false
  // for other ids, in favorites mode and without that section.
  bool FindArpTarget(int32_t id, Q52730::ISection** section, int32_t* targetId);

  // Describes an arpeggiator id by its target row (with the id kept); 0x6200 as an enumeration
  // of the arpeggio patterns.
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  void OnParamChanged(int32_t id, int32_t source) override;
  // New global data: announce it, tell the real-time control section and the model, and move
  // the link and the channel lists to the block's MIDI channel. With kNotOnInstrument the
  // instrument does not have the block (yet): a load, a chunk or an edit; it listens on its own
  // channel until the block is sent, so the link and the lists stay on that.
  static constexpr int32_t kNotOnInstrument = 1;
  void OnDataReplaced(int32_t info) override;

  // The global MIDI channel of the block, 0 to 15 whatever the byte holds.
  int32_t BlockMidiChannel() const;

 private:
  int32_t SystemByte() const;
  bool IsReadOnlyById(int32_t id);
  bool IsDisabledById(int32_t id);

  CRTCSectionImpl* rtc_ = nullptr;
  CArpPatSectionImpl* arpPattern_ = nullptr;
  Q52730::ISection* progPlay_ = nullptr;
  Q52730::ISection* progEdit_ = nullptr;
  Q52730::ISection* combination_ = nullptr;
  Q52730::ISection* multi_ = nullptr;
  CStringConverterEnumArppat arpPatterns_;
  std::array<std::array<uint8_t, kCategoryNameSize>, 12> programCategoryNames_{};
  std::array<std::array<uint8_t, kCategoryNameSize>, 12> combiCategoryNames_{};
  uint8_t categoryPage_ = 0;
};
