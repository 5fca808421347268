/*
 * Builds the row descriptions of the program play table: shared sound blocks first, then the
 * bank/program slots, program common and the rows kept outside the record. Each helper appends to
 * one builder, and ProgPlayTable turns the result into a static table. Byte and bit positions
 * count from the start of the program record, except in rows flagged as local, whose base the play
 * section replaces when it describes them. The ids are shared with that section's rules, so a row
 * moved to another id needs its rule moved too.
 */
#include "model/program/ProgPlayTable.h"

#include "model/RowHelpers.h"
#include "model/SharedLists.h"
#include "model/TableBuilder.h"
#include "model/program/OscTable.h"
#include "model/program/ProgramRecord.h"
#include "model/program/SoundBlocks.h"

namespace {

namespace program = Q52730::program;
using rows::Bit;
using rows::Bits;
using rows::Byte;

constexpr const char* kControlBusRule = "0\tOff\n1\tFC1\n2\tFC2";

// A bank/program slot: the program, its routing to the effects and how it plays (bytes from
// 1256; the second slot is the same 16 bytes later).
void ProgramSlots(CTableBuilder& b) {
  constexpr int32_t f = play_id::kSlot1;
  CTableBuilder slot;
  // The play section's rules address these rows by their distance from the slot's first id: f + 4
  // is the bus that decides whether f + 5 to f + 0x0C are enabled.
  slot.Add({rows::BankProgram(f, 1266),
            rows::Number(f + 1, Byte(1268), {0, 127}, lists::kThreeDigitsRule),
            rows::Switch(f + 2, Bit(1265, 1)),
            rows::Number(f + 3, Bits(1256, 0, 15), {-1200, 1200}, "%+05.0f,v"),
            rows::Bus(rows::BusKind::kDrumKit, f + 4, Bits(1263, 0, 5), {.defaultValue = 1}),
            rows::Enum(f + 5, Bits(1263, 6, 7), kControlBusRule),
            rows::Number(f + 6, Byte(1269), {0, 127}, lists::kThreeDigitsRule),
            rows::Number(f + 7, Byte(1270), {0, 127}, lists::kThreeDigitsRule)});
  // The default follows the position: id 0x808 at byte 1258 starts at 1, and id 0x80C at byte 1262
  // starts at 5.
  for (int32_t n = 0; n < 5; ++n)
    slot.Add(rows::Bus(rows::BusKind::kIfx, f + 8 + n, Byte(1258 + n), {.defaultValue = 1 + n}));
  // The copy shifts ids and bytes together, so the bus row 0x804 at byte 1263 becomes 0x904 at
  // byte 1279.
  b.Repeat(slot.Rows(), {.count = 2, .idStep = 0x100, .byteStep = 16});
}

void ProgramCommon(CTableBuilder& b) {
  constexpr int32_t f = play_id::kCommon;
  sound_blocks::Category(b, f, Q52730::image::kProgramCategoryByte);
  // Ids 0x103, 0x104 and 0x105 share byte 1295 as bits 0-4, 5-6 and 7, so a write to one must
  // preserve the other two.
  b.Add({rows::Switch(f + 2, Bit(1288, 5)),
         rows::Bus(rows::BusKind::kIfx, f + 3, Bits(1295, 0, 4)),
         rows::Enum(f + 4, Bits(1295, 5, 6), kControlBusRule),
         rows::Switch(f + 5, Bit(1295, 7))});
  sound_blocks::Switches(b, f + 6, 1302);
  // Bytes 1308 and 1309 each hold a number in the low seven bits and a switch in bit 7, which is
  // why the range ends at 127.
  b.Add({rows::Number(f + 0x0C, Bits(1308, 0, 6), {0, 127}, lists::kThreeDigitsRule),
         rows::Number(f + 0x0D, Bits(1309, 0, 6), {0, 127}, lists::kThreeDigitsRule),
         rows::Switch(f + 0x0E, Bit(1308, 7)),
         rows::Switch(f + 0x0F, Bit(1309, 7))});
  sound_blocks::AudioSettings(b, f + 0x14, play_id::kAudioInputSource, f + 0x11);
}

// Rows whose values the section keeps in its own bytes.
void LocalRows(CTableBuilder& b) {
  // These are ids 0x1502 to 0x1509. Their offsets 2 to 9 count from the base that the flag
  // selects, not from the start of the record.
  for (int32_t i = 0; i < play_id::kLocalCount; ++i)
    b.Add(rows::Number(play_id::kFirstLocal + i, Byte(2 + i), {-99, 99}, "%+03.0f,v",
                       {.flags = kFlagProgLocal}));
}

CTableBuilder Build() {
  CTableBuilder b;
  b.Add(rows::RecordName());
  sound_blocks::InsertEffects(b, play_id::kInsertEffects);
  sound_blocks::MasterEffects(b, play_id::kMasterEffects);
  sound_blocks::AudioInputs(b, play_id::kAudioInput1);
  sound_blocks::DrumTrack(b, play_id::kDrumTrack);
  sound_blocks::DrumTrackOffsets(b, 0x300);
  sound_blocks::StepResolution(b, 0x400);
  sound_blocks::StepSequencer(b, play_id::kStepSequencer);
  sound_blocks::Tempo(b, play_id::kTempo);
  sound_blocks::Arpeggiator(b, play_id::kArpeggiator, 1244);
  ProgramSlots(b);
  ProgramCommon(b);
  LocalRows(b);
  // These oscillator common rows appear here under ids based at 0x1800, with positions counted
  // from the oscillator block inside the same record.
  for (int32_t p : {0x01, 0x02, 0x03, 0x09, 0x08, 0x0A, 0x0B})
    b.Add(OscCommonRow(p, play_id::kOscCommon, program::kOscBlockOffset));
  // The section points these at its bytes 1 and 2 (and the routing flags at byte 0).
  b.Add({rows::Switch(play_id::kLocalSwitch1, Bit(0, 0), {.flags = kFlagLocalByte}),
         rows::Switch(play_id::kLocalSwitch2, Bit(0, 1), {.flags = kFlagLocalByte})});
  // All five flags live in one byte, bits 0 to 4, under ids 0xFFFF0003 to 0xFFFF0007.
  for (uint16_t n = 0; n < 5; ++n)
    b.Add(rows::Switch(play_id::kFirstRoutingFlag + n, Bit(0, n), {.flags = kFlagLocalByte}));
  return b;
}

}  // namespace

const ParamTableDesc& ProgPlayTable() {
  // The static local keeps the returned reference valid for the callers that bind to it.
  static const CStaticTable table{Build()};
  return table.Desc();
}
