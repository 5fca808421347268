/*
 * Builds the row list of the combination table once and hands out its description. Build() appends
 * single rows and shared sound blocks to one builder in a fixed order, giving each block its first
 * parameter id and, where needed, a record offset.
 */
#include "model/combination/CombiTable.h"

#include "model/ImageLayout.h"
#include "model/RowHelpers.h"
#include "model/TableBuilder.h"
#include "model/combination/CombiIds.h"
#include "model/program/SoundBlocks.h"

namespace {

using namespace combi_id;
namespace blocks = sound_blocks;

CTableBuilder Build() {
  CTableBuilder b;
  b.Add(rows::RecordName());
  blocks::InsertEffects(b, kInsertEffects);
  blocks::InsertEffectChannels(b, kInsertEffects);
  b.Add(rows::Placeholder());
  blocks::MasterEffects(b, kMasterEffects);
  blocks::MasterEffectChannels(b, kMasterEffects);
  blocks::AudioSettings(b, kAudioSelect, kAudioSource, kAudioType);
  blocks::AudioInputs(b, kAudioInput1);
  blocks::DrumTrack(b, kDrumTrack);
  // Byte 661 of the record; the range 0 to 16 gives 17 values, one more than the sixteen MIDI
  // channels.
  b.Add(rows::Number(kDrumTrackChannel, rows::Byte(661), {0, 16}, blocks::kChannelOrGlobalRule));
  blocks::DrumTrackOffsets(b, kDrumTrackOffsets);
  blocks::StepResolution(b, kStepResolution);
  blocks::StepSequencer(b, kStepSequencer, blocks::kLaneBitsRule);
  b.Add(rows::Placeholder());
  blocks::Tempo(b, kTempo);
  b.Add(rows::Placeholder());
  blocks::Arpeggiator(b, kArpeggiatorA, 1244);
  b.Add(rows::Placeholder());
  // Same block as arpeggiator A, 12 bytes further on: 1244 + 12 = 1256.
  blocks::Arpeggiator(b, kArpeggiatorB, 1256);
  blocks::Category(b, kCategory, Q52730::image::kCombinationCategoryByte);
  b.Add(rows::Switch(kCategory + 2, rows::Bit(1269, 0)));
  blocks::SoundSwitches(b, kStepSwitch, kTimbre14Switch);
  blocks::Scale(b, kScale);
  blocks::Switches(b, kSwitches, 1274);
  return b;
}

}  // namespace

const ParamTableDesc& CombiTable() {
  // Static because the function returns a reference obtained from the table, which has to outlive
  // the call.
  static const CStaticTable table{Build()};
  return table.Desc();
}
