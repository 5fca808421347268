#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SoundSectionsFixture.h"
#include "model/effects/EffectTables.h"

namespace {

using Change = FakeLink::ParamChange;

int32_t EffectType(Q52730::ISection* section) {
  auto* effect = dynamic_cast<CFXSectionImpl*>(section);
  return effect ? effect->GetEffectType() : -1;
}

// Each shared block sits at the same bytes of the three sound records under each section's own
// ids: a value set on one id changes exactly its bytes, and goes out with the section's code and
// that id.
TEST_F(SoundSections, SharedBlocksLandAtEachSectionsOwnIds) {
  struct Case {
    const char* what;
    int32_t program, combination, multi;  // the same row's ids
    int32_t value;
    int32_t byte;
    std::vector<uint8_t> bytes;  // from byte, as stored
    int32_t sent;                // the value on the wire
  };
  const Case cases[] = {
      {"IFX5 pan", 0x0A0E, 0x190E, 0x180E, 10, 396, {10}, 10},
      {"IFX3 send 2", 0x0A1B, 0x191B, 0x181B, 99, 247, {99}, 99},
      {"IFX2 output bus Off", 0x0A10, 0x1910, 0x1810, 1, 169, {0x07}, 7},
      {"IFX3 chain destination IFX5", 0x0A2E, 0x192E, 0x182E, 5, 242, {0x05}, 1},
      {"IFX1 MIDI channel 4", -1, 0x192F, 0x182F, 3, 89, {0x03}, 3},
      {"MFX2 level", 0x1005, 0x1F05, 0x1E05, 90, 541, {90}, 90},
      {"MFX2 MIDI channel 16", -1, 0x1F0A, 0x1E0A, 15, 537, {0x0F}, 15},
      {"audio input 2 send 2", 0x1402, 0x2302, 0x2202, 33, 639, {33}, 33},
      {"audio input 1 bus Off", 0x1303, 0x2203, 0x2103, 6, 624, {12}, 12},
      {"drum track key top", 0x206, 0x506, 0x406, 100, 657, {100}, 100},
      {"byte 670 (the id map's 0x.01)", 0x301, 0x601, 0x501, -3, 670, {0xFD}, -3},
      {"step resolution", 0x400, 0x700, 0x600, 5, 674, {0x14}, 5},
      {"step length", 0x501, 0x801, 0x701, 64, 709, {64}, 64},
      {"lane 11 note", 0x518, 0x818, 0x718, 60, 723, {0xBC}, 60},
      {"step 63 velocity", 0x5D7, 0x8D7, 0x7D7, 127, 1230, {127}, 127},
      {"step 63 lane bits", 0x5D8, 0x8D8, 0x7D8, 0x0ABC, 1232, {0xBC, 0x0A}, 0x0ABC},
      {"tempo", 0x600, 0x200, 0x100, 14050, 1236, {0xE2, 0x36}, 14050},
      {"arpeggiator top key", 0x70B, 0x30B, 0x20B, 100, 1251, {100}, 100},
      {"arpeggiator B top key", -1, 0x40B, 0x30B, 99, 1263, {99}, 99},
      {"step sequencer off", -1, 0x10E, 0x0B, 1, 1270, {0x23}, 1},
      {"scale key", -1, 0x104, 0x01, 7, 1272, {7}, 7},
      {"SW2 mode Momentary", -1, 0x10B, 0x08, 1, 1275, {0x41}, 1},
  };
  struct Sound {
    Q52730::ISection* section;
    uint8_t* record;
    int32_t code;
    int32_t Case::*id;
  };
  const Sound sounds[] = {{&play, CurrentProgram(), 2, &Case::program},
                          {&combi, Combination(), 0, &Case::combination},
                          {&multi, Multi(), 4, &Case::multi}};
  for (const Sound& sound : sounds) {
    for (const Case& c : cases) {
      const int32_t id = c.*sound.id;
      if (id < 0) continue;
      SCOPED_TRACE(testing::Message() << c.what << " code " << sound.code);
      const std::vector<uint8_t> before(sound.record, sound.record + 1980);
      proxy.link.changes.clear();
      ASSERT_EQ(sound.section->SetValueEx(id, c.value, kSetEdit | kSetForce, 0), c.value);
      for (int32_t i = 0; i < 1980; ++i) {
        const int32_t k = i - c.byte;
        const uint8_t expected = k >= 0 && k < static_cast<int32_t>(c.bytes.size())
                                     ? c.bytes[static_cast<size_t>(k)]
                                     : before[static_cast<size_t>(i)];
        ASSERT_EQ(sound.record[i], expected) << "byte " << i;
      }
      EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{sound.code, id, c.sent}}));
    }
  }
}

// The owner's sends decode back as received values: the chain destination from its first
// allowed slot, the buses from the synthesizer's codes.
TEST_F(SoundSections, ReceivedCodesAreStoredAsTheEditorsValues) {
  const struct {
    int32_t combination, multi;
    int32_t received;
    int32_t stored;
  } cases[] = {
      {0x192C, 0x182C, 0, 2},  // IFX1 chain destination: IFX2
      {0x192E, 0x182E, 1, 5},  // IFX3: IFX5
      {0x190F, 0x180F, 7, 1},  // IFX1 output bus: Off
      {0x190F, 0x180F, 0, 0},
      {0x2203, 0x2103, 12, 6},  // audio input 1 bus: Off
      {0x2203, 0x2103, 3, 3},
  };
  for (const auto& c : cases) {
    combi.ApplyReceivedValue(c.combination, c.received, 2);
    multi.ApplyReceivedValue(c.multi, c.received, 2);
    EXPECT_EQ(combi.GetValue(c.combination), c.stored) << std::hex << c.combination;
    EXPECT_EQ(multi.GetValue(c.multi), c.stored) << std::hex << c.multi;
  }
  EXPECT_TRUE(proxy.link.changes.empty());
}

// A type chosen for an effect slot loads the type's default parameter area into the slot's 64
// bytes and rebinds the slot's section; a type of 121 to 134 keeps its parameters in the first
// slot, covers the next one, and the slot after IFX4 and master effect 2 offer no such type.
TEST_F(SoundSections, EffectTypesLoadTheirDefaultBlocksWithTheDoubleSizeRules) {
  const struct {
    Q52730::ISoundSection* section;
    uint8_t* record;
    int32_t inserts, masters;
    RecordingSink* sink;
  } sounds[] = {{&combi, Combination(), 0x1900, 0x1F00, &combiSink},
                {&multi, Multi(), 0x1800, 0x1E00, &multiSink}};
  for (const auto& s : sounds) {
    const int32_t f = s.inserts, m = s.masters;
    std::memset(s.record + 24, 0xAA, 64);   // IFX1's parameters
    std::memset(s.record + 100, 0x55, 64);  // IFX2's
    const std::vector<uint8_t> before(s.record, s.record + 1980);
    s.sink->events.clear();
    s.section->SetValue(f, 1);
    EXPECT_EQ(std::vector<uint8_t>(s.record + 24, s.record + 88),
              std::vector<uint8_t>(EffectDefaultBlock(1), EffectDefaultBlock(1) + 64));
    for (int32_t i = 0; i < 1980; ++i)
      if (i < 24 || i >= 89) ASSERT_EQ(s.record[i], before[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(EffectType(s.section->GetIFX1Section()), 1);

    // Two slots: IFX2's rows are announced (its MIDI channel last) and covered.
    s.sink->events.clear();
    s.section->SetValue(f, 121);
    EXPECT_EQ(std::vector<uint8_t>(s.record + 24, s.record + 88),
              std::vector<uint8_t>(EffectDefaultBlock(121), EffectDefaultBlock(121) + 64));
    EXPECT_EQ(s.record[100], 0x55);
    EXPECT_EQ(EffectType(s.section->GetIFX1Section()), 121);
    EXPECT_EQ(Ids(*s.sink, 2), (std::vector<int32_t>{f + 0x01, f + 0x06, f + 0x2D, f + 0x29,
                                                     f + 0x0B, f + 0x10, f + 0x15, f + 0x1A,
                                                     f + 0x1F, f + 0x30}));
    EXPECT_EQ(Flags(*s.section, f + 0x06) & 7, 0x6u);  // IFX2 on/off
    EXPECT_EQ(Flags(*s.section, f + 0x30) & 7, 0x7u);  // IFX2 MIDI channel
    EXPECT_EQ(Flags(*s.section, f + 0x2F) & 7, 0x0u);  // IFX1's stays open
    EXPECT_EQ(s.section->SetValue(f + 0x01, 3), 0);    // the covered slot refuses an edit
    EXPECT_EQ(s.section->GetValue(f), 121);
    // IFX4's two-slot type covers IFX5's channel; IFX5 never takes one.
    s.section->SetValue(f + 3, 130);
    EXPECT_EQ(Flags(*s.section, f + 0x33) & 7, 0x7u);
    s.section->SetValue(f + 3, 0);
    EXPECT_EQ(s.section->SetValue(f + 4, 130), 120);
    EXPECT_EQ(Row(*s.section, f + 4).maximum, 120);

    // Master effect 1: master effect 2's rows, its channel among them, then the new block.
    s.sink->events.clear();
    std::memset(s.record + 472, 0x55, 64);
    s.section->SetValue(m, 125);
    EXPECT_EQ(Ids(*s.sink, 2), (std::vector<int32_t>{m + 1, m + 3, m + 5, m + 0x0A, m + 6, m + 8}));
    EXPECT_EQ(std::vector<uint8_t>(s.record + 404, s.record + 468),
              std::vector<uint8_t>(EffectDefaultBlock(125), EffectDefaultBlock(125) + 64));
    EXPECT_EQ(s.record[472], 0x55);
    EXPECT_TRUE(IsDisabled(Flags(*s.section, m + 0x0A)));  // MFX2's channel
    EXPECT_FALSE(IsDisabled(Flags(*s.section, m + 0x09)));
    EXPECT_EQ(s.section->SetValue(m + 1, 3), 0);
    s.section->SetValue(m, 0);
    EXPECT_EQ(s.section->SetValue(m + 1, 3), 3);
    EXPECT_EQ(EffectType(s.section->GetMFX2Section()), 3);
    EXPECT_EQ(std::vector<uint8_t>(s.record + 472, s.record + 536),
              std::vector<uint8_t>(EffectDefaultBlock(3), EffectDefaultBlock(3) + 64));
  }
}

// The effect sections follow the stored types after new data and answer their own ids: the
// combination's from 0x1A00 / 0x2000, the multi's from 0x1900 / 0x1F00.
TEST_F(SoundSections, EffectSectionsFollowNewDataAndTheirIds) {
  Combination()[240] = 9;   // IFX3
  Combination()[536] = 105;  // MFX2
  Multi()[164] = 12;         // IFX2
  Multi()[468] = 50;         // MFX1
  combi.OnNewData(nullptr);
  multi.OnNewData(nullptr);
  const struct {
    Q52730::ISoundSection* section;
    Q52730::ISection* effect;
    int32_t id;
    int32_t type;
  } cases[] = {{&combi, combi.GetIFX3Section(), 0x1C03, 9},
               {&combi, combi.GetMFX2Section(), 0x2105, 105},
               {&multi, multi.GetIFX2Section(), 0x1A00, 12},
               {&multi, multi.GetMFX1Section(), 0x1F02, 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(EffectType(c.effect), c.type);
    Q52730::ISection* owner = nullptr;
    EXPECT_TRUE(c.section->FindSectionForParam(c.id, &owner));
    EXPECT_EQ(owner, c.effect) << std::hex << c.id;
  }
  // A reported effect parameter is stored by its effect section; nothing is sent back.
  CParamRow row;
  ASSERT_TRUE(combi.GetIFX3Section()->GetParamInfo(0x1C00, row));
  combi.ApplyReceivedValue(0x1C00, row.maximum, 2);
  EXPECT_EQ(combi.GetIFX3Section()->GetValue(0x1C00), row.maximum);
  EXPECT_TRUE(proxy.link.changes.empty());
}

// The rules of the shared blocks under the combination's and the multi's ids.
TEST_F(SoundSections, SharedBlockRulesUnderEachSectionsIds) {
  const struct {
    Q52730::ISection* section;
    int32_t sw1Function, arpeggiatorB, drumTrack, audioSource, audioType, audioInput2;
  } sounds[] = {{&combi, 0x106, 0x400, 0x500, 0x10C, 0x10D, 0x2300},
                {&multi, 0x03, 0x300, 0x400, 0x09, 0x0A, 0x2200}};
  for (const auto& s : sounds) {
    SCOPED_TRACE(testing::Message() << std::hex << s.sw1Function);
    Q52730::ISection& x = *s.section;
    // SW1's state is off while momentary; a new function puts it back silently.
    x.SetValue(s.sw1Function + 2, 1);
    x.SetValue(s.sw1Function + 4, 1);
    EXPECT_TRUE(IsDisabled(Flags(x, s.sw1Function + 2)));
    EXPECT_EQ(x.GetStoredValue(s.sw1Function + 2), 0);
    // Arpeggiator B: a user pattern offers "Step" gate and velocity.
    EXPECT_EQ(Row(x, s.arpeggiatorB + 3).maximum, 100);
    x.SetValue(s.arpeggiatorB, 5);
    EXPECT_EQ(Row(x, s.arpeggiatorB + 3).maximum, 101);
    EXPECT_EQ(Row(x, s.arpeggiatorB + 4).maximum, 129);
    EXPECT_EQ(Row(x, s.arpeggiatorB).kind, kParamEnum);
    // Drum track: the zones close while the pattern starts at once.
    EXPECT_TRUE(IsDisabled(Flags(x, s.drumTrack + 5)));
    x.SetValue(s.drumTrack + 2, 1);
    EXPECT_FALSE(IsDisabled(Flags(x, s.drumTrack + 5)));
    EXPECT_EQ(Row(x, s.drumTrack + 1).maximum, 772);
    // Audio inputs: the global settings close the sound's own ("Global" in both init records).
    EXPECT_TRUE(IsDisabled(Flags(x, s.audioInput2 + 6)));
    EXPECT_TRUE(IsDisabled(Flags(x, s.audioType)));
    x.SetValue(s.audioSource, 0);
    EXPECT_FALSE(IsDisabled(Flags(x, s.audioInput2 + 6)));
    x.SetValue(s.audioInput2 + 3, 2);  // to IFX2: no sends
    EXPECT_TRUE(IsDisabled(Flags(x, s.audioInput2 + 1)));
  }
}

}  // namespace
