#pragma once
#include <array>
#include <cstdint>

#include "model/ImageLayout.h"
#include "model/SectionImplBase.h"
#include "model/Sound.h"
#include "model/StringConverterEnumLists.h"

// The favorites table (15 rows) and its init record (16 zero bytes).
const ParamTableDesc& FavoriteParamTable();
const uint8_t* FavoriteInitTemplate();
// The section's own bytes that its local rows address.
inline constexpr uint32_t kFavoriteLocalSize = 8;

namespace favorite_id {
inline constexpr int32_t kNumber = 0;     // the favorite to select
inline constexpr int32_t kSource = 1;     // 0 internal, 1 external MIDI
inline constexpr int32_t kKind = 2;       // 0 combination, 1 program
inline constexpr int32_t kBank = 3;       // program bank list index 0-20, combination bank 0-6
inline constexpr int32_t kSound = 4;      // 0-127
inline constexpr int32_t kChannel = 5;
inline constexpr int32_t kKeepTempo = 10;  // 0-199, or "Keep Current"
inline constexpr int32_t kBankAndSound = kRecordNameId;  // bank x 128 + number
inline constexpr int32_t kTempo = 11;     // of the favorite's sound, x 100
inline constexpr int32_t kFlagB = 12;     // the two switches of the favorite's sound
inline constexpr int32_t kFlagA = 13;
}  // namespace favorite_id

namespace Q52730 {

// The 128 favorites of the image (section code 8): records of 16 bytes, each pointing at a
// program or combination (or at external MIDI) with a few settings. Parameters 1 to 10 address
// the current favorite's record; selecting another favorite tells the synthesizer. The section
// keeps the favorite number to select, the favorite's bank and number as one value, and the
// tempo and two switches of the favorite's sound. Edits go out as parameter changes of code 8.
//
// A favorite's bank is a program bank list index (0-20) or a combination bank (0-6): only banks
// that have a display text are taken, and a combination favorite's bank and number show the
// combination bank letters.
//
// Threads: as every section (model/SectionImplBase.h).
class CFavoriteSectionImpl
    : public CSectionImplBaseT<CFavoriteSectionImpl, IGlobalArraySection> {
 public:
  static constexpr int32_t kSectionCode = 8;
  static constexpr int32_t kLastFavorite = image::kFavoriteCount - 1;
  static constexpr int32_t kLastProgramBank = image::kProgramBankListCount - 1;
  static constexpr int32_t kLastCombinationBank = image::kCombinationBankCount - 1;

  // favorites: the image's favorites block (2,048 bytes).
  bool Init(IHostProxy* proxy, uint8_t* favorites);

  // IGlobalArraySection
  // Clamps to 0-127; unless source is 2 (the synthesizer's own selection) the selection is sent;
  // then the section re-reads the favorite. The index is in the high 32 bits of the result.
  uint64_t Select(int32_t index, int32_t source) override;
  uint64_t GetSelection() override;
  int32_t GetCurrentIndex() override { return index_; }
  int32_t SelectIndex(int32_t index) override;
  IBank* GetBank() override { return &bank_; }
  int32_t GetExtraQuery() override { return 0; }
  // The current favorite's 16 bytes.
  uint8_t* GetCurrentData() override;
  int32_t GetCurrentStep() override { return 0; }

  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  void OnParamChanged(int32_t id, int32_t source) override;
  // Announces the section, re-reads the favorite's bank and number and its sound's values.
  void OnDataReplaced(int32_t) override;

 private:
  bool IsProgramFavorite();
  void ReadBankAndSound();
  // The tempo and switches of the favorite's sound, from the model.
  void RefreshSoundValues(bool announce);

  int32_t index_ = 0;
  std::array<uint8_t, kFavoriteLocalSize> local_{};
  CStringConverterEnumCombiMIDICh channels_;
  CBankImpl bank_;  // no name, no sounds
};

}  // namespace Q52730
