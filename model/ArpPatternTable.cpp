/*
 * Describes how the bytes of an arpeggio pattern record map to parameter rows, and supplies an
 * initial record. The step rows are written once for step 0 and repeated at a fixed id and byte
 * distance, so a change there reaches all 64 steps. The steps fill the record to its end: the last
 * starts at 40 + 8 x 63 = 544 and ends at 552. Table and template are each built on first use and
 * kept, so what the two functions hand out stays valid.
 */
#include "model/ArpPatternTable.h"

#include <array>
#include <cstring>

#include "model/ImageLayout.h"
#include "model/RowHelpers.h"
#include "model/TableBuilder.h"

namespace {

using namespace arp_id;
using rows::Bit;
using rows::Bits;
using rows::Byte;

constexpr const char* kToneRule = "DIS\nENA";

// Step 0; the table repeats it for every step.
const CParamRow kStep[] = {
    rows::Placeholder(),
    rows::Number(kPitch, Byte(kArpFirstStepByte), {-48, 48}, "%.0f,v"),
    rows::Number(kGate, Byte(kArpFirstStepByte + 1), {0, 101},
                 "0\tOff\n0~100\t%03.0f%%,v\n101\tLegato"),
    rows::Number(kVelocity, Byte(kArpFirstStepByte + 2), {1, 128}, "1~127\t%03.0f,v\n128\tKey",
                 {.defaultValue = 1}),
    rows::Number(kStepValue, Byte(kArpFirstStepByte + 3), {-99, 99}, "%.0f,v"),
    rows::Enum(kToneSwitch + 0, Bit(kArpFirstStepByte + 4, 0), kToneRule),
    rows::Enum(kToneSwitch + 1, Bit(kArpFirstStepByte + 4, 1), kToneRule),
    rows::Enum(kToneSwitch + 2, Bit(kArpFirstStepByte + 4, 2), kToneRule),
    rows::Enum(kToneSwitch + 3, Bit(kArpFirstStepByte + 4, 3), kToneRule),
    rows::Enum(kToneSwitch + 4, Bit(kArpFirstStepByte + 4, 4), kToneRule),
    rows::Enum(kToneSwitch + 5, Bit(kArpFirstStepByte + 4, 5), kToneRule),
    rows::Enum(kToneSwitch + 6, Bit(kArpFirstStepByte + 4, 6), kToneRule),
    rows::Enum(kToneSwitch + 7, Bit(kArpFirstStepByte + 4, 7), kToneRule),
    rows::Enum(kToneSwitch + 8, Bit(kArpFirstStepByte + 5, 0), kToneRule),
    rows::Enum(kToneSwitch + 9, Bit(kArpFirstStepByte + 5, 1), kToneRule),
    rows::Enum(kToneSwitch + 10, Bit(kArpFirstStepByte + 5, 2), kToneRule),
    rows::Enum(kToneSwitch + 11, Bit(kArpFirstStepByte + 5, 3), kToneRule),
};

// Byte 24 packs four settings: direction in bits 0 and 1, play order in 2 and 3, note mode in 4,
// tone mode in 5. The selector's Byte(0) carries kFlagLocalByte and means the section's own byte,
// not the start of the name. Repeat adds both distances each round: the pitch of step 2 has id
// 0x207 and byte 40 + 16 = 56.
const CStaticTable& Table() {
  static const CStaticTable table{
      CTableBuilder()
          .Add({
              rows::Enum(kSelector, Byte(0), "A\nB", {.flags = kFlagLocalByte}),
              rows::RecordName(),
              rows::Enum(kDirection, Bits(24, 0, 1), "Up\nDown\nBoth\nParallel"),
              rows::Enum(kPlayOrder, Bits(24, 2, 3),
                         "As Played\nAs Played(Fill)\nRunning Up\nUp&Down"),
              rows::Enum(kNoteMode, Bit(24, 4), "Normal\nFixed Note"),
              rows::Enum(kToneMode, Bit(24, 5), "As Played\nAll Tones"),
              rows::Number(kLength, Byte(25), {1, 64}, "%.0f,v", {.defaultValue = 1}),
              rows::Enum(kTimeScale, Byte(26), "x1\nx2\nx4"),
          })
          .Repeat({rows::Note(kFixedNote, Byte(28))},
                  {.count = kArpFixedNoteCount, .idStep = 0x100, .byteStep = 1})
          .Repeat(kStep, {.count = kArpStepCount, .idStep = 0x100, .byteStep = kArpStepSize})};
  return table;
}

std::array<uint8_t, Q52730::image::kArpPatternSize> MakeInitTemplate() {
  std::array<uint8_t, Q52730::image::kArpPatternSize> record{};
  // The name is padded with blanks, not NULs: 14 letters, then 10 blanks.
  std::memset(record.data(), ' ', 24);
  std::memcpy(record.data(), "InitArpPattern", 14);
  record[24] = 0x00;
  record[25] = 0x08;  // length 8
  // The twelve notes fill bytes 28 to 39, right up to the first step.
  for (int32_t t = 0; t < kArpFixedNoteCount; ++t) record[static_cast<size_t>(28 + t)] = 0x3C;
  for (int32_t s = 0; s < kArpStepCount; ++s) {
    uint8_t* step = record.data() + kArpFirstStepByte + kArpStepSize * s;
    // Pitch and tone switches stay 0 from the zeroed array, but velocity needs a value because its
    // row's range starts at 1.
    step[1] = 50;  // gate
    step[2] = 64;  // velocity
  }
  return record;
}

}  // namespace

const ParamTableDesc& ArpPatternParamTable() { return Table().Desc(); }

const uint8_t* ArpPatternInitTemplate() {
  static const auto record = MakeInitTemplate();
  return record.data();
}
