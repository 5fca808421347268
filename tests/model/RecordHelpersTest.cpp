// Effect slots and rules, the envelope and LFO converters' byte maps, the step-sequencer settings
// conversions, drum-kit keys and arpeggio steps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "model/RecordHelpers.h"

namespace {

using namespace Q52730::records;
using Bytes = std::vector<uint8_t>;

// Checks functions that copy and translate blocks inside raw byte records. The envelope and LFO
// converters run from a table of byte maps and are compared over the whole record, so a stray
// write shows as well as a wrong one. Conversions that change values, such as negative levels or
// packed bits, have tests with chosen bytes. The rest covers which effect types a slot accepts,
// how many bytes it takes and what indexes out of range return.
constexpr int kZero = -1;  // the destination byte becomes 0

// {destination byte, source byte or kZero}; destination bytes not listed keep their value.
using Map = std::map<int, int>;

// Expands runs into single bytes: {6, 11, 2} gives 6 from 11 and 7 from 12. kZero is tested
// separately because counting on from -1 would name real source bytes.
Map Ranges(std::initializer_list<std::array<int, 3>> runs) {  // {to, from, count}; from kZero: zeros
  Map m;
  for (const auto& r : runs)
    for (int i = 0; i < r[2]; ++i) m[r[0] + i] = r[1] == kZero ? kZero : r[1] + i;
  return m;
}

// destination and source are offsets in the program, while the keys and values of map count from
// the start of those two blocks.
struct ConverterCase {
  const char* name;
  std::function<void(uint8_t* program)> run;  // converts inside one program record
  int destination;                           // offset of the block written
  int destinationSize;
  int source;
  Map map;
};

TEST(RecordHelpersTest, EachConverterWritesExactlyItsByteMap) {
  const int osc1 = kOsc1Offset, osc2 = kOsc2Offset;
  // A converter takes the record that contains the destination block first, then the source block
  // itself. Hence 1288 is passed where the block written is at 1312 or 1340, and an oscillator's
  // start where it is at +76, +216 or +280.
  const std::vector<ConverterCase> cases = {
      {"filter EG to pitch EG", [&](uint8_t* p) { ConvertFilterEgToPitchEg(p + 1288, p + osc1 + 216); }, 1312, 28,
       osc1 + 216,
       Ranges({{0, 4, 6}, {6, 11, 2}, {8, 0, 4}, {12, 13, 4}, {16, kZero, 4}, {20, 17, 4}, {24, 32, 2}})},
      {"amp EG to pitch EG", [&](uint8_t* p) { ConvertAmpEgToPitchEg(p + 1288, p + osc2 + 280); }, 1312, 28, osc2 + 280,
       Ranges({{0, 0, 6}, {6, 7, 1}, {7, kZero, 1}, {8, 8, 8}, {16, kZero, 4}, {20, 16, 4}, {24, 31, 2}})},
      {"amp EG to filter EG", [&](uint8_t* p) { ConvertAmpEgToFilterEg(p + osc2, p + osc1 + 280); }, osc2 + 216, 36,
       osc1 + 280, Ranges({{0, 8, 4}, {4, 0, 8}, {12, kZero, 1}, {13, 12, 21}})},
      {"pitch EG to filter EG", [&](uint8_t* p) { ConvertPitchEgToFilterEg(p + osc1, p + 1312); }, osc1 + 216, 36, 1312,
       Ranges({{0, 8, 4}, {4, 0, 6}, {10, kZero, 1}, {11, 6, 2}, {13, 16, 8}, {21, kZero, 11}, {32, 24, 2}})},
      {"filter EG to amp EG", [&](uint8_t* p) { ConvertFilterEgToAmpEg(p + osc1, p + osc2 + 216); }, osc1 + 280, 36,
       osc2 + 216, Ranges({{0, 4, 8}, {8, 0, 4}, {12, 13, 13}, {26, 27, 7}})},
      {"oscillator LFO to common LFO", [&](uint8_t* p) { ConvertLfoToCommonLfo(p + 1288, p + osc2 + 76); }, 1340, 24,
       osc2 + 76,
       Ranges({{0, 8, 2}, {4, 12, 2}, {8, 16, 2}, {12, 20, 2}, {16, 0, 1}, {18, 1, 1}, {19, 3, 3}, {22, kZero, 1}})},
      {"common LFO to LFO2", [&](uint8_t* p) { ConvertCommonLfoToLfo2(p + osc1, p + 1340); }, osc1 + 76, 28, 1340,
       Ranges({{0, 16, 1}, {1, 18, 1}, {2, kZero, 1}, {3, 19, 3}, {6, kZero, 2}, {8, 0, 2}, {12, 4, 2}, {16, 8, 2},
               {20, 12, 2}, {24, kZero, 2}})},
  };
  for (const ConverterCase& c : cases) {
    Bytes program(2140);
    // Steps of 7 make neighbouring bytes differ, so a copy from a wrong offset nearby is noticed.
    for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<uint8_t>(0x11 + i * 7);  // no zero among the used bytes
    // Expected bytes come from this copy, since the conversion changes the program in place.
    const Bytes before = program;
    c.run(program.data());
    for (int i = 0; i < static_cast<int>(program.size()); ++i) {
      const int d = i - c.destination;
      auto it = d >= 0 && d < c.destinationSize ? c.map.find(d) : c.map.end();
      const uint8_t want = it == c.map.end() ? before[static_cast<size_t>(i)]
                           : it->second == kZero ? 0
                                                 : before[static_cast<size_t>(c.source + it->second)];
      ASSERT_EQ(program[static_cast<size_t>(i)], want) << c.name << ", program byte " << i << " (block byte " << d << ")";
    }
  }
}

TEST(RecordHelpersTest, PitchToAmpDropsNegativeLevelsAndLeavesByte25) {
  Bytes program(2140, 0x33);
  uint8_t* pitch = program.data() + kPitchEgOffset;
  for (int i = 0; i < kPitchEgSize; ++i) pitch[i] = static_cast<uint8_t>(i + 1);
  // As signed bytes, this and the 0x90 below are -16 and -112, which become 0; the positive 3 at
  // byte 2 passes unchanged.
  pitch[0] = 0xF0;
  pitch[4] = 0x90;
  ConvertPitchEgToAmpEg(program.data() + kOsc1Offset, pitch);
  const uint8_t* amp = program.data() + kOsc1Offset + kOscAmpEg;
  EXPECT_EQ(amp[0], 0);
  EXPECT_EQ(amp[2], 3);
  EXPECT_EQ(amp[4], 0);
  EXPECT_EQ(amp[1], 2);
  EXPECT_EQ(amp[7], 7);
  EXPECT_EQ(amp[12], 17);  // from 16
  // 0x33 is the fill, so it shows a byte that was not written.
  EXPECT_EQ(amp[25], 0x33);
  EXPECT_EQ(amp[31], 25);
  EXPECT_EQ(amp[32], 26);
  EXPECT_EQ(amp[33], 0x33);
}

TEST(RecordHelpersTest, StepSequencerSettingsAndTimbreConvertBothWays) {
  uint8_t settings[16];
  for (int i = 0; i < 16; ++i) settings[i] = static_cast<uint8_t>(0x40 + i);
  settings[7] = 0xE5;  // bus 5 with both high bits
  settings[9] = 0x03;
  uint8_t timbre[44];
  std::fill(std::begin(timbre), std::end(timbre), 0x7F);
  ConvertStepSeqSettingsToTimbre(timbre, settings);
  EXPECT_EQ(timbre[0], settings[10]);
  EXPECT_EQ(timbre[1], settings[11]);
  EXPECT_EQ(timbre[5], settings[12]);
  EXPECT_EQ(timbre[8], settings[0]);
  EXPECT_EQ(timbre[9], settings[1]);
  EXPECT_EQ(timbre[17], settings[2]);
  EXPECT_EQ(timbre[21], settings[6]);
  // The low five bits stay and the top two move down by one: 0xE5 gives 0x05 and 0x60, together
  // 0x65. Bit 5 is dropped.
  EXPECT_EQ(timbre[22], (0xE5 & 0x1F) | ((0xE5 >> 1) & 0x60));
  // The low six bits remain the timbre's own; with 0x80 from the settings the byte is 0xBF.
  EXPECT_EQ(timbre[27], (0x7F & 0x3F) | 0x80);
  EXPECT_EQ(timbre[2], 0x7F);  // the channel is not the settings'
  uint8_t back[16];
  std::fill(std::begin(back), std::end(back), 0x00);
  ConvertTimbreToStepSeqSettings(back, timbre);
  for (int i : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14}) EXPECT_EQ(back[i], settings[i]) << i;
  // 0x65 unpacks to 0x05 and 0xC0, so the bus and both high bits return without bit 5.
  EXPECT_EQ(back[7], 0xC5);
  EXPECT_EQ(back[9], 0x02);
  EXPECT_EQ(back[8], 0x00);
}

TEST(RecordHelpersTest, SlotRulesAndCopies) {
  struct Case {
    int type;
    bool allowed[7];
  };
  // The columns are slots 0 to 6. Pairs such as 61 and 62 or 120 and 121 sit on either side of a
  // change in the answer.
  const Case cases[] = {
      {0, {true, true, true, true, true, true, true}},
      {61, {true, true, true, true, true, true, true}},
      {62, {true, false, false, false, false, true, true}},
      {63, {true, false, false, false, false, true, true}},
      {64, {false, false, false, false, false, true, true}},
      {88, {false, false, false, false, false, false, true}},
      {120, {false, false, false, false, false, false, true}},
      {121, {true, true, true, true, false, true, false}},
      {130, {true, true, true, true, false, true, false}},
      {131, {true, false, false, false, false, true, false}},
      {134, {false, false, false, false, false, true, false}},
      {135, {false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases)
    for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(IsEffectTypeAllowedInSlot(c.type, slot), c.allowed[slot]) << c.type << " " << slot;
  EXPECT_FALSE(IsEffectTypeAllowedInSlot(0, 7));
  EXPECT_FALSE(IsEffectTypeAllowedInSlot(0, -1));
  for (auto [type, klass] : {std::pair{-1, 0}, {0, 1}, {120, 1}, {121, 2}, {134, 2}, {135, 0}})
    EXPECT_EQ(ClassifyEffectType(type), klass) << type;

  Bytes record(1980, 0xAA), effect(76);
  for (size_t i = 0; i < effect.size(); ++i) effect[i] = static_cast<uint8_t>(i);
  // Byte 64 holds the type. Slot 5 refuses 88 and leaves the record untouched, while slot 6
  // accepts it.
  effect[64] = 88;
  EXPECT_FALSE(CopyEffectToSlot(record.data(), 5, effect.data()));
  EXPECT_EQ(record, Bytes(1980, 0xAA));
  EXPECT_TRUE(CopyEffectToSlot(record.data(), 6, effect.data()));
  EXPECT_EQ(Bytes(record.begin() + 472, record.begin() + 540), Bytes(effect.begin(), effect.begin() + 68));
  EXPECT_EQ(record[540], 0xAA);  // a master slot takes 68 bytes
  effect[64] = 3;
  // Slot 5 takes 68 bytes from 404, so this is the first byte past it; copying all 76 would
  // overwrite the marker.
  record[472] = 0x5A;
  EXPECT_TRUE(CopyEffectToSlot(record.data(), 5, effect.data()));
  EXPECT_EQ(record[472], 0x5A);  // MFX2's first byte is not MFX1's
  EXPECT_EQ(record[404 + 67], 67);
  EXPECT_TRUE(CopyEffectToSlot(record.data(), 4, effect.data()));
  // Slot 4 takes the full 76 bytes, from 328 up to where slot 5 begins.
  EXPECT_EQ(Bytes(record.begin() + 328, record.begin() + 404), effect);
  EXPECT_EQ(GetEffectSlot(record.data(), 7), nullptr);
  EXPECT_EQ(GetEffectSlot(record.data(), 1), record.data() + 100);
}

TEST(RecordHelpersTest, KeysAndStepsOutsideTheirRangeGiveNothing) {
  Bytes kit(8728, 0);
  // Keys of 68 bytes start at byte 24, and 24 + 68 * 128 is the record size of 8728, so 127 is the
  // last key. The high four bits do not count towards the bus.
  kit[24 + 68 * 127 + 61] = 0xF6;
  EXPECT_EQ(GetDrumKitKeyBus(kit.data(), 127), 6);
  EXPECT_EQ(GetDrumKitKeyBus(kit.data(), 128), 0);
  EXPECT_EQ(GetDrumKitKeyBus(kit.data(), -1), 0);
  Bytes pattern(552, 0);
  // Steps of 8 bytes start at byte 40; step 64 would begin at 552, the end of the pattern.
  EXPECT_EQ(GetArpPatternStep(pattern.data(), 63), pattern.data() + 40 + 8 * 63);
  EXPECT_EQ(GetArpPatternStep(pattern.data(), 64), nullptr);
  EXPECT_EQ(GetArpPatternStep(pattern.data(), -1), nullptr);
}

}  // namespace
