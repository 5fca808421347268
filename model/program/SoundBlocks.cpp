/*
 * Appends the rows of blocks that several sound tables have in common. Each row ties an id,
 * counted from the caller's first id, to a byte or bit field of the sound record, with its range,
 * display rule and default. Blocks that occur several times are written once and stamped out by
 * Repeat with an id step and a byte step. The functions keep no state of their own; ids, byte
 * positions and ranges are a contract with the rules in SoundRules.cpp, which address the same
 * rows by the same offsets.
 */
#include "model/program/SoundBlocks.h"

#include "model/RowHelpers.h"
#include "model/SharedLists.h"
#include "model/effects/FXSection.h"
#include "model/program/ProgramLists.h"

namespace sound_blocks {

namespace {

namespace pl = program_lists;
using rows::Bit;
using rows::Bits;
using rows::Byte;

constexpr const char* kControlBusRule = "0\tOff\n1\tFC1\n2\tFC2";
// The plus flag prints a sign on positive values too: 5 reads "+5".
constexpr const char* kSignedRule = "%+.0f,v";

// Inserts occupy the slots before the first master effect, so that slot's number is also their
// count.
constexpr int32_t kInserts = kFirstMasterEffectSlot;
// Taken from the first two slots; PerInsert relies on all the inserts being spaced alike.
constexpr int32_t kInsertStep = EffectSlotTypeOffset(1) - EffectSlotTypeOffset(0);  // 76

// One row repeated for the five insert effects (ids + 1, bytes + 76).
void PerInsert(CTableBuilder& b, const CParamRow& row, int count = kInserts) {
  // Copy n gets id + n and byte + 76n, so the on/off row of IFX3 is f + 7 at byte at + 153. This
  // is why the id offsets in ifx lie five apart.
  b.Repeat({row}, {.count = count, .idStep = 1, .byteStep = kInsertStep});
}

CParamRow Level(int32_t id, int32_t byte) {
  return rows::Number(id, Byte(byte), {0, 127}, lists::kThreeDigitsRule);
}

}  // namespace

void InsertEffects(CTableBuilder& b, int32_t f) {
  using namespace ifx;
  constexpr int32_t at = EffectSlotTypeOffset(0);  // the type byte; the routing bytes follow
  PerInsert(b, rows::Enum(f + kType, Byte(at), lists::EffectTypeRule()));
  // Byte at + 1 is shared: bits 0 to 5 hold the MIDI channel, bit 6 this switch and bit 7 the
  // chain switch.
  PerInsert(b, rows::Switch(f + kOnOff, Bit(at + 1, 6)));
  PerInsert(b, rows::Pan(f + kPan, Byte(at + 4)));
  // The output bus takes bits 0 to 3 of byte at + 5; the control bus row below takes bits 4 and 5
  // of the same byte.
  PerInsert(b, rows::Bus(rows::BusKind::kOutput, f + kBus, Bits(at + 5, 0, 3)));
  PerInsert(b, Level(f + kSend1, at + 6));
  PerInsert(b, Level(f + kSend2, at + 7));
  PerInsert(b, rows::Enum(f + kCtrlBus, Bits(at + 5, 4, 5), kControlBusRule));
  PerInsert(b, rows::Enum(f + kExtra, Byte(at + 8),
                          b.Text(rule::Labels({"Off", "1", "2", "3", "4", "1/2", "3/4"}))));
  // One row fewer than the others: the last insert has no later insert to chain to.
  PerInsert(b, rows::Switch(f + kChain, Bit(at + 1, 7)), kInserts - 1);
  // The destination is stored as the slot number it names (2 = IFX2).
  for (int32_t k = 0; k < 3; ++k)
    b.Add(rows::Number(f + kChainDest + k, Bits(at + 2 + kInsertStep * k, 0, 3),
                       {2 + k, 5}, pl::ChainDestinationRule(k), {.defaultValue = 2 + k}));
}

void InsertEffectChannels(CTableBuilder& b, int32_t f) {
  // Raw 0 to 15 reads as channel 1 to 16, so raw 9 shows "10". The six-bit field leaves the on/off
  // and chain bits of the same byte alone.
  PerInsert(b, rows::Number(f + ifx::kChannel, Bits(EffectSlotTypeOffset(0) + 1, 0, 5), {0, 17},
                            "0~15\t1~16\t%.0f,v\n16\tGlobal Channel\n17\tAll Routed"));
}

void MasterEffectChannels(CTableBuilder& b, int32_t f) {
  // The master effects use the same bits as the inserts, but the range ends at 16: there is no
  // "All Routed".
  for (int32_t m = 0; m < 2; ++m)
    b.Add(rows::Number(f + mfx::kChannel1 + m,
                       Bits(EffectSlotTypeOffset(kFirstMasterEffectSlot + m) + 1, 0, 5), {0, 16},
                       kChannelOrGlobalRule));
}

void AudioSettings(CTableBuilder& b, int32_t signalId, int32_t sourceId, int32_t typeId) {
  // The ids come in separately, so a table may place these three rows apart from each other.
  b.Add({rows::Enum(signalId, Bits(616, 0, 3),
                    "0\tTONE 1\n1\tTONE 2\n2\tEFFECT\n3\tAUDIO IN 1\n4\tAUDIO IN 2\n5\tTEMPO"),
         rows::Enum(sourceId, Byte(619), "0\tProg\n1\tGlobal"),
         rows::Enum(typeId, Byte(618), "0\tLine\n1\tMic")});
}

void MasterEffects(CTableBuilder& b, int32_t f, bool withChainOrder) {
  using namespace mfx;
  // The type bytes come from the slot layout while the switches and levels use literal positions;
  // a change of layout has to be carried into both.
  b.Add({rows::Enum(f + kType1, Byte(EffectSlotTypeOffset(5)), lists::EffectTypeRule()),
         rows::Enum(f + kType2, Byte(EffectSlotTypeOffset(6)), lists::MasterEffectTypeRule()),
         rows::Switch(f + kOnOff1, Bit(469, 6)),
         rows::Switch(f + kOnOff2, Bit(537, 6)),
         Level(f + kLevel1, 540),
         Level(f + kLevel2, 541),
         rows::Enum(f + kChain, Bit(542, 1), "0\tChain Off\n1\tOn")});
  // Without this row its id offset stays empty: the chain level keeps offset 8 in either case.
  if (withChainOrder)
    b.Add(rows::Enum(f + kChainOrder, Bit(542, 0), "0\tMFX1 -> MFX2\n1\tMFX2 -> MFX1"));
  b.Add(Level(f + kChainLevel, 543));
}

void AudioInputs(CTableBuilder& b, int32_t f) {
  // Input 2 repeats the six rows at ids + 0x100 and bytes + 16, so its bus row is f + 0x103 at
  // byte 640.
  b.Repeat({Level(f, 620), Level(f + 1, 622), Level(f + 2, 623),
            rows::Bus(rows::BusKind::kIfx, f + 3, Byte(624)),
            rows::Enum(f + 4, Bits(625, 0, 1), kControlBusRule),
            // Bit 7 alone: 0 or 1.
            rows::Number(f + 5, Bit(625, 7), {0, 1}, "%02.0f,v")},
           {.count = 2, .idStep = 0x100, .byteStep = 16});
  // Outside the repeated group because only input 2 has a pan row; its byte lies between that
  // input's first two levels, 636 and 638.
  b.Add(rows::Pan(f + 0x106, Byte(637)));
}

void DrumTrack(CTableBuilder& b, int32_t f) {
  // Byte 655 packs four rows: bit 0 the start mode, bits 1 and 2 a number, bits 3 and 4 a switch
  // each. The two note rows default to 0 and 127 or are narrowed by each other's stored value in
  // ApplySoundBlockRules.
  b.Add({rows::Enum(f, Byte(654), "0\tPreset\n1\tUser"),
         rows::Number(f + 1, Bits(652, 0, 15), {0, 772}, lists::kThreeDigitsRule),
         rows::Enum(f + 2, Bit(655, 0), "0\tStart Immediately\n1\tWait KBD Trigger"),
         rows::Number(f + 3, Bits(655, 1, 2), {0, 3}, "%.0f,v"),
         rows::Switch(f + 4, Bit(655, 3)),
         rows::Note(f + 5, Byte(656)),
         rows::Note(f + 6, Byte(657), {.defaultValue = 127}),
         // The init records keep 0 here.
         rows::Number(f + 7, Byte(658), {0, 127}, lists::kThreeDigitsRule),
         rows::Number(f + 8, Byte(659), {1, 127}, lists::kThreeDigitsRule, {.defaultValue = 127}),
         rows::Number(f + 9, Byte(660), {-24, 24}, "%+03.0f,v"),
         rows::Switch(f + 0x0A, Bit(655, 4))});
}

void DrumTrackOffsets(CTableBuilder& b, int32_t f) {
  b.Add({rows::Switch(f + 1, Bit(668, 0)),
         rows::Number(f + 3, Byte(669), {-64, 63}, kSignedRule),
         rows::Number(f + 1, Byte(670), {-64, 63}, kSignedRule),
         rows::Number(f + 2, Byte(671), {-64, 63}, kSignedRule)});
}

void StepResolution(CTableBuilder& b, int32_t id) {
  b.Add(rows::Enum(id, Bits(674, 2, 4), lists::ResolutionRule()));
}

void StepSequencer(CTableBuilder& b, int32_t f, const char* laneMaskRule) {
  // Ids f and f + 1 are followed by 24 lane rows, which brings the steps to f + 0x1A. Changing the
  // lane count would move kFirstStepId.
  b.Add({rows::Number(f + 1, Byte(709), {1, 64}, "%02.0f,v", {.defaultValue = 16}),
         rows::Enum(f, Byte(710), "0\tx1\n1\tx2\n2\tx4")});
  // Each lane's usual key, and its filter on.
  constexpr int32_t kLaneNotes[kLaneCount] = {48, 50, 52, 54, 58, 61, 63, 53, 59, 76, 75, 107};
  // A lane is one byte, the note in bits 0 to 6 and the filter in bit 7. Lane 3 has ids f + 8 and
  // f + 9, byte 715 and default note 54.
  for (int32_t i = 0; i < kLaneCount; ++i) {
    b.Add(rows::Note(f + kFirstLaneId + 2 * i, Bits(712 + i, 0, 6),
                     {.defaultValue = kLaneNotes[i]}));
    b.Add(rows::Enum(f + kFirstLaneId + 2 * i + 1, Bit(712 + i, 7), pl::LaneFilterRule(i)));
  }
  // A step spans 8 bytes and three ids: step 2 starts at id f + 0x20 and byte 742. Its mask has
  // twelve bits, one for each lane, hence the maximum 4095. The last step's rows end at byte 1234,
  // just before the tempo at 1236.
  b.Repeat({rows::Number(f + kFirstStepId, Byte(726), {1, 128}, "1~127\t%03.0f,v\n128\t(N/A)",
                         {.defaultValue = 100}),
            rows::Number(f + kFirstStepId + 1, Bits(728, 0, 11), {0, 4095},
                         laneMaskRule ? laneMaskRule : "%04.0f,v"),
            rows::Number(f + kFirstStepId + 2, Bits(730, 0, 1), {0, 1}, "%.0f,v")},
           {.count = kStepCount, .idStep = 3, .byteStep = 8});
}

void Tempo(CTableBuilder& b, int32_t f) {
  // The tempo is a 16-bit field over bytes 1236 and 1237; the other rows have a byte each.
  b.Add({rows::Tempo(f, Bits(1236, 0, 15)),
         rows::Switch(f + 1, Bit(1240, 0)),
         rows::Number(f + 2, Byte(1241), {-64, 63}, kSignedRule),
         rows::Number(f + 3, Byte(1242), {-64, 63}, kSignedRule),
         rows::Number(f + 4, Byte(1243), {-64, 63}, kSignedRule)});
}

void Arpeggiator(CTableBuilder& b, int32_t f, int32_t at, const char* patternRule) {
  // Five presets come before the user patterns, so raw 5 reads "U000(INT)". The ranges of gate and
  // velocity include their "Step" values, 101 and 129; ApplySoundBlockRules lowers these limits
  // while a preset pattern is stored.
  b.Add({rows::Number(f, Bits(at, 0, 15), {0, 1284},
                      patternRule ? patternRule
                                  : "0~4\t0~4\tP%.0f,v\n5~1028\t0~1023\tU%03.0f(INT),v\n"
                                    "1029~1156\t1024~1151\tU%03.0f(USER),v"),
         rows::Enum(f + 1, Bits(at + 2, 2, 4), lists::ResolutionRule()),
         rows::Number(f + 2, Bits(at + 2, 0, 1), {0, 3}, "0~3\t1~4\t%.0foct,v"),
         rows::Number(f + 3, Byte(at + 4), {0, 101}, "0~100\t%03.0f%%,v\n101\tStep",
                      {.defaultValue = 80}),
         rows::Number(f + 4, Byte(at + 5), {1, 129}, "1~127\t%03.0f,v\n128\tKey\n129\tStep",
                      {.defaultValue = 128}),
         rows::Number(f + 5, Byte(at + 6), {-100, 100}, "%+04.0f%,v")});
  // Bits 0 to 4 of byte at + 3 become ids f + 6 to f + 0x0A.
  for (uint16_t n = 0; n < 5; ++n) b.Add(rows::Switch(f + 6 + n, Bit(at + 3, n)));
  // Two pairs, the upper limit before the lower one. The defaults leave both open over the full
  // range, and ApplySoundBlockRules keeps the upper limit from falling below the lower.
  b.Add({rows::Note(f + 0x0B, Byte(at + 7), {.defaultValue = 127}),
         rows::Note(f + 0x0C, Byte(at + 8)),
         rows::Number(f + 0x0D, Byte(at + 9), {1, 127}, lists::kThreeDigitsRule,
                      {.defaultValue = 127}),
         rows::Number(f + 0x0E, Byte(at + 10), {1, 127}, lists::kThreeDigitsRule,
                      {.defaultValue = 1})});
}

void Switches(CTableBuilder& b, int32_t f, int32_t sw1) {
  const char* modes = "0\tToggle\n1\tMomentary";
  // Each switch has one byte: function in bits 0 to 4, mode in bit 6, state in bit 7. SW2 uses the
  // byte after SW1, and the ids alternate between the two switches.
  b.Add({rows::Enum(f, Bits(sw1, 0, 4), pl::SwitchFunctionRule(0)),
         rows::Enum(f + 1, Bits(sw1 + 1, 0, 4), pl::SwitchFunctionRule(1)),
         rows::Switch(f + 2, Bit(sw1, 7)),
         rows::Switch(f + 3, Bit(sw1 + 1, 7)),
         rows::Enum(f + 4, Bit(sw1, 6), modes),
         rows::Enum(f + 5, Bit(sw1 + 1, 6), modes)});
}

void Category(CTableBuilder& b, int32_t f, int32_t at) {
  // Both numbers share a byte: 0x43 is category 3, sub-category 2. Five bits could hold 31, but
  // the category range stops at 17.
  b.Add({rows::Number(f, Bits(at, 0, 4), {0, 17}, "%02.0f,v"),
         rows::Number(f + 1, Bits(at, 5, 7), {0, 7}, "%.0f,v")});
}

void Scale(CTableBuilder& b, int32_t f) {
  b.Add({rows::Enum(f, Byte(1271), lists::ScaleTypeRule()),
         rows::Enum(f + 1, Byte(1272), lists::ScaleKeyRule()),
         rows::Number(f + 2, Byte(1273), {0, 7}, "%.0f,v")});
}

void SoundSwitches(CTableBuilder& b, int32_t stepId, int32_t part14Id) {
  // The coding is inverted: a cleared bit reads "On", a set bit "Off".
  const char* onOff = "0\tOn\n1\tOff";
  b.Add({rows::Enum(stepId, Bit(1270, 5), onOff), rows::Enum(part14Id, Bit(1270, 6), onOff)});
}

}  // namespace sound_blocks
