/*
 * Describes the rows of the multi record as one static table. Shared block builders add most rows,
 * each placed by an id base from multi_id, and the rows particular to a multi are added between
 * and after them. The table is built on the first request and shared by later ones. Separately,
 * the byte ranges of texts and step fields are compared to list the rows that share storage.
 */
#include "model/multi/MultiTable.h"

#include "model/RowHelpers.h"
#include "model/SharedLists.h"
#include "model/TableBuilder.h"
#include "model/multi/MultiIds.h"
#include "model/program/SoundBlocks.h"

namespace {

using namespace multi_id;
namespace blocks = sound_blocks;

constexpr int32_t kFirstTextByte = 960;
constexpr int32_t kTextStep = 16;
// Larger than the step between texts, so neighbours share 8 bytes: text 0 covers bytes 960 to 983,
// text 1 bytes 976 to 999.
constexpr int32_t kTextSize = 24;

// The pattern row's rule when no converter is attached: presets P0 to P4, then user patterns.
constexpr const char* kPatternRule = "0~4\t0~4\tP%.0f,v\n5~1157\t0~1152\t%.0f,v";
// Stored 0 to 15 show as 1 to 16, so 9 reads "10"; the extra value 16 is why these rows range to
// 16, not 15.
constexpr const char* kTrackChannelRule = "0~15\t1~16\t%.0f,v\n16\tTrack Channel";

// The last two rows use byte offsets 0 and 1 of the section's own bytes, not of the record;
// kFlagLocalByte is what makes the section redirect them, so it must stay on both.
CTableBuilder Build() {
  CTableBuilder b;
  b.Add(rows::RecordName());
  blocks::InsertEffects(b, kInsertEffects);
  blocks::InsertEffectChannels(b, kInsertEffects);
  b.Add(rows::Placeholder());
  blocks::MasterEffects(b, kMasterEffects, false);
  blocks::MasterEffectChannels(b, kMasterEffects);
  blocks::AudioSettings(b, kAudioSelect, kAudioSource, kAudioType);
  blocks::AudioInputs(b, kAudioInput1);
  blocks::DrumTrack(b, kDrumTrack);
  b.Add({rows::Number(kDrumTrackChannels, rows::Byte(661), {0, 16}, kTrackChannelRule),
         rows::Number(kDrumTrackChannels + 1, rows::Byte(662), {0, 16}, kTrackChannelRule)});
  blocks::DrumTrackOffsets(b, kDrumTrackOffsets);
  blocks::StepResolution(b, kStepResolution);
  blocks::StepSequencer(b, kStepSequencer, blocks::kLaneBitsRule);
  b.Add(rows::Placeholder());
  blocks::Tempo(b, kTempo);
  b.Add(rows::Placeholder());
  blocks::Arpeggiator(b, kArpeggiatorA, 1244, kPatternRule);
  b.Add(rows::Placeholder());
  blocks::Arpeggiator(b, kArpeggiatorB, 1256, kPatternRule);
  b.Add(rows::Placeholder());
  blocks::SoundSwitches(b, kStepSwitch, kTrack14Switch);
  blocks::Scale(b, kScale);
  blocks::Switches(b, kSwitches, 1274);
  // Texts inside the step area: read-only, so that no write spills into the next text or the
  // steps.
  for (int32_t k = 0; k < kTextCount; ++k)
    b.Add(rows::Text24(kFirstText + k, kFirstTextByte + kTextStep * k, {.flags = kFlagReadOnly}));
  // Held by the section.
  b.Add({rows::Number(kCurrentTrack, rows::Byte(0), {0, 15}, "0~15\t1~16\t%.0f,v",
                      {.flags = kFlagLocalByte}),
         rows::Tempo(kSongTempo, rows::Bits(1, 0, 15), {.flags = kFlagLocalByte})});
  return b;
}

}  // namespace

const ParamTableDesc& MultiTable() {
  // Built once, on the first call, also when threads race for it; the returned reference stays
  // valid until the program's static objects are destroyed.
  static const CStaticTable table{Build()};
  return table.Desc();
}

// Each pair holds a text's id first, then the id of the row that shares bytes with it.
std::vector<std::pair<int32_t, int32_t>> MultiTextOverlaps() {
  // The step rows: velocity, lane bits (two bytes) and the two-bit field of step s.
  struct CStepField {
    int32_t id, byte, width;
  };
  // Positions are those of step 0; each further step lies 8 bytes later.
  constexpr CStepField kStepFields[] = {{0, 726, 1}, {1, 728, 2}, {2, 730, 1}};
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t k = 0; k < kTextCount; ++k) {
    const int32_t first = kFirstTextByte + kTextStep * k;
    const int32_t end = first + kTextSize;
    // Only the direct neighbour can overlap, since two steps (32 bytes) exceed the text size of
    // 24. The last text has no successor.
    if (k + 1 < kTextCount) pairs.push_back({kFirstText + k, kFirstText + k + 1});
    for (int32_t s = 0; s < blocks::kStepCount; ++s)
      for (const CStepField& field : kStepFields) {
        const int32_t at = field.byte + 8 * s;
        // Both ranges exclude their end. For text 0 (960 to 984) and step 29, the velocity at 958
        // ends at 959 and is left out, while the lane bits at 728 + 232 = 960 are paired.
        if (at < end && at + field.width > first)
          pairs.push_back({kFirstText + k, kStepSequencer + blocks::kFirstStepId + 3 * s + field.id});
      }
  }
  return pairs;
}
