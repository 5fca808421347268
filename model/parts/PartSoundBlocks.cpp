/*
 * Appends the effect channel, scale and switch rows at the ids the caller passes. Byte positions
 * are fixed here, so both sound tables must keep these settings at the same offsets.
 */
#include "model/parts/PartSoundBlocks.h"

#include "model/RowHelpers.h"
#include "model/SharedLists.h"
#include "model/effects/FXSection.h"

namespace part_blocks {

namespace {

using rows::Bits;
using rows::Byte;

// The on/off byte of a slot: after the type byte.
constexpr int32_t OnOffByte(int32_t slot) { return EffectSlotTypeOffset(slot) + 1; }

}  // namespace

void InsertEffectChannels(CTableBuilder& b, int32_t f) {
  // Stored channels count from 0, so 0 shows as 1 and 15 as 16. The field takes six bits, leaving
  // the upper two of the byte to other settings.
  for (int32_t k = 0; k < kFirstMasterEffectSlot; ++k)
    b.Add(rows::Number(f + k, Bits(OnOffByte(k), 0, 5), {0, 17},
                       "0~15\t1~16\t%.0f,v\n16\tGlobal Channel\n17\tAll Routed"));
}

void MasterEffectChannels(CTableBuilder& b, int32_t f) {
  // Master slots follow the inserts in slot numbering, so m is added to the first master slot.
  for (int32_t m = 0; m < 2; ++m)
    b.Add(rows::Number(f + m, Bits(OnOffByte(kFirstMasterEffectSlot + m), 0, 5), {0, 16},
                       kChannelOrGlobalRule));
}

void Scale(CTableBuilder& b, int32_t f) {
  b.Add({rows::Enum(f, Byte(1271), lists::ScaleTypeRule()),
         rows::Enum(f + 1, Byte(1272), lists::ScaleKeyRule()),
         rows::Number(f + 2, Byte(1273), {0, 7}, "%.0f,v")});
}

void SoundSwitches(CTableBuilder& b, int32_t stepId, int32_t part14Id) {
  const char* onOff = "0\tOn\n1\tOff";
  b.Add({rows::Enum(stepId, rows::Bit(1270, 5), onOff),
         rows::Enum(part14Id, rows::Bit(1270, 6), onOff)});
}

}  // namespace part_blocks
