#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "model/effects/EffectTables.h"
#include "model/effects/FXSection.h"
#include "tests/sections/SectionFakes.h"

namespace {

class TempoHostProxy : public FakeHostProxy {
 public:
  int32_t GetCurrentTempo() override { return tempo; }
  int32_t tempo = 12000;
};

constexpr int32_t kBase = 0x0B00;  // program, insert effect 1

class EffectSection : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.Init(&proxy, 0, 2, kBase, area.data());
    fx.AddSink(&sink);
  }
  // What the owner does when a slot's type changes.
  void Retype(int32_t type) {
    std::memcpy(area.data(), EffectDefaultBlock(type), area.size());
    fx.SetEffectType(type);
    sink.events.clear();
    proxy.link.changes.clear();
  }
  CParamRow Describe(int32_t p) {
    CParamRow row;
    EXPECT_TRUE(fx.GetParamInfo(kBase + p, row)) << p;
    return row;
  }
  bool Announced(int type, int32_t p) const {
    for (const RecordingSink::Event& event : sink.events)
      if (event.type == type && event.id == (type == 1 ? 0 : kBase + p)) return true;
    return false;
  }
  bool Sent(int32_t p) const {
    for (const FakeLink::ParamChange& change : proxy.link.changes)
      if (change.id == kBase + p) return true;
    return false;
  }

  TempoHostProxy proxy;
  std::array<uint8_t, kEffectDataSize> area{};
  CFXSectionImpl fx;
  RecordingSink sink;
};

TEST_F(EffectSection, SwitchesTableAndTemplateWithTheType) {
  EXPECT_EQ(fx.GetParamCount(), 2);
  EXPECT_EQ(fx.GetParamIndex(kBase + 1), -1);

  fx.SetEffectType(1);
  EXPECT_EQ(fx.Table(), GetParamTable(&EffectTable(1), 0));
  EXPECT_EQ(fx.InitTemplate(), EffectDefaultBlock(1));
  EXPECT_EQ(fx.GetParamCount(), static_cast<int32_t>(EffectTable(1).count));
  CParamRow sensitivity = Describe(1);
  EXPECT_STREQ(sensitivity.label, "Sensitivity");
  EXPECT_EQ(sensitivity.defaultValue, 1);
  EXPECT_EQ(sensitivity.initialValue, 50);  // read from the type's default area
  EXPECT_EQ(area, (std::array<uint8_t, kEffectDataSize>{}));  // the data is the owner's to reset

  fx.SetEffectType(2);
  EXPECT_STREQ(Describe(1).label, "Attack");
  EXPECT_EQ(fx.InitTemplate(), EffectDefaultBlock(2));

  fx.SetEffectType(200);
  EXPECT_EQ(fx.GetEffectType(), 134);
  EXPECT_EQ(fx.Table(), GetParamTable(&EffectTable(134), 0));
  CFXSectionImpl bound;
  EXPECT_TRUE(bound.Init(&proxy, 500, 0, 0x1A00, area.data()));
  EXPECT_EQ(bound.GetEffectType(), 134);
  EXPECT_EQ(bound.GetDataSize(), kEffectDataSize);
  EXPECT_EQ(bound.SectionCode(), 0);
  EXPECT_EQ(bound.GetParamId(4), 0x1A00 + 3);  // Early Reflections: frame, title, frame, caption, "Pre EQ Trim"
}

TEST_F(EffectSection, EditsGoOutWithTheOwnersCodeAndTheSlotsIds) {
  Retype(1);
  EXPECT_EQ(fx.SetValue(kBase + 9, 30), 30);
  EXPECT_EQ(proxy.link.changes, (std::vector<FakeLink::ParamChange>{{2, kBase + 9, 30}}));
  EXPECT_EQ(area[0], 30 << 1);
  EXPECT_EQ(ValueTextLong(fx.GetValueText(kBase + 9)), "30:70");
  EXPECT_TRUE(Announced(3, 9));

  // A list sends its stored code, not its position: "D-mod" is stored as -1 in two bits.
  Retype(6);
  fx.SetValue(kBase + 10, 0);
  EXPECT_EQ(proxy.link.changes.back(), (FakeLink::ParamChange{2, kBase + 10, -1}));

  // Values the instrument reports are stored and announced, never sent back.
  proxy.link.changes.clear();
  fx.ApplyReceivedValue(kBase + 7, 44, 2);
  EXPECT_EQ(fx.GetValue(kBase + 7), 44);
  EXPECT_TRUE(proxy.link.changes.empty());
  EXPECT_TRUE(Announced(3, 7));
}

TEST_F(EffectSection, GraphicEqBandsTakeTheNamesOfTheChosenSet) {
  Retype(8);
  EXPECT_STREQ(Describe(2).label, "80Hz");
  EXPECT_STREQ(Describe(8).label, "16kHz");
  fx.SetValue(kBase + 0, 4);
  EXPECT_STREQ(Describe(2).label, "160Hz");
  EXPECT_STREQ(Describe(8).label, "12kHz");
  EXPECT_TRUE(Announced(3, 0));
  EXPECT_TRUE(Announced(1, 0));  // the pages re-read the names
  fx.SetValue(kBase + 0, 11);
  EXPECT_STREQ(Describe(2).label, "1kHz");
  EXPECT_STREQ(Describe(1).label, "Trim");
}

TEST_F(EffectSection, AutoReverseTimeFollowsTheRecordingMode) {
  Retype(97);
  EXPECT_EQ(Describe(8).minimum, 20);
  EXPECT_EQ(Describe(8).maximum, 139);
  fx.SetValue(kBase + 0, 1);  // "Multi"
  EXPECT_EQ(Describe(8).maximum, 114);
  EXPECT_TRUE(Announced(2, 8));
  EXPECT_EQ(fx.SetValue(kBase + 8, 130), 114);
  fx.SetValue(kBase + 0, 0);
  EXPECT_EQ(Describe(8).maximum, 139);
}

TEST_F(EffectSection, TimeOverOfTheStereoBpmDelay) {
  Retype(100);
  // 8 x 24,000,000 / (24 x 12000) = 666, x 48 = 31,968 samples: within 131,071.
  fx.SetValue(kBase + 0, 12000);
  fx.SetValue(kBase + 2, 1);
  fx.SetValue(kBase + 3, 8);
  fx.SetValue(kBase + 4, 0);
  EXPECT_EQ(fx.GetValue(kBase + 5), 0);
  EXPECT_TRUE(Announced(3, 5));
  EXPECT_FALSE(Sent(5));

  // A whole note eight times at 40 bpm is far longer.
  sink.events.clear();
  fx.SetValue(kBase + 0, 4000);
  fx.SetValue(kBase + 2, 9);
  EXPECT_EQ(fx.GetValue(kBase + 5), 1);
  EXPECT_EQ(fx.GetValue(kBase + 9), 0);  // the right tap is unchanged
  EXPECT_TRUE(Announced(3, 5));
  EXPECT_FALSE(Sent(5));

  // The adjustment counts: a half note at 44 bpm is 130,896 samples, +2.5 % is 134,168.
  fx.SetValue(kBase + 0, 4400);
  fx.SetValue(kBase + 2, 8);
  fx.SetValue(kBase + 3, 1);
  EXPECT_EQ(fx.GetValue(kBase + 5), 0);
  fx.SetValue(kBase + 4, 250);
  EXPECT_EQ(fx.GetValue(kBase + 5), 1);
}

TEST_F(EffectSection, TimeOverRowsAreTheSectionsOwn) {
  Retype(100);
  const CParamRow over = Describe(5);
  EXPECT_TRUE(over.flags & kFlagReadOnly);
  EXPECT_FALSE(over.flags & kFlagReadOnly2);
  EXPECT_EQ(fx.SetValue(kBase + 5, 1), 0);
  EXPECT_EQ(fx.GetValue(kBase + 5), 0);
  fx.ApplyReceivedValue(kBase + 5, 1, 2);
  EXPECT_EQ(fx.GetValue(kBase + 5), 0);
  EXPECT_FALSE(Describe(4).flags & kFlagReadOnly);
}

TEST_F(EffectSection, SynchronisedTempoIsTheSoundsTempo) {
  Retype(99);
  fx.SetValue(kBase + 2, 6);  // left tap: eight quarter notes
  fx.SetValue(kBase + 3, 8);
  fx.SetValue(kBase + 0, 3999);
  EXPECT_EQ(fx.GetValue(kBase + 11), 0);  // 192,000 samples at 120 bpm, within 262,143
  proxy.tempo = 6000;
  fx.UpdateTimeOverFlags();
  EXPECT_EQ(fx.GetValue(kBase + 11), 1);  // 384,000 samples at 60 bpm
}

// A tempo the sound's data does not allow (a loaded tempo row of 0, say) reads as 120 bpm.
TEST_F(EffectSection, BadSoundTempoReadsAs120Bpm) {
  Retype(99);
  fx.SetValue(kBase + 2, 6);
  fx.SetValue(kBase + 3, 16);
  fx.SetValue(kBase + 0, 3999);
  for (int32_t tempo : {0, -1, 3999, 30001, INT32_MIN, INT32_MAX}) {
    proxy.tempo = tempo;
    fx.UpdateTimeOverFlags();
    EXPECT_EQ(fx.GetValue(kBase + 11), 1) << tempo;  // sixteen quarters at 120 bpm: 384,000
  }
}

TEST_F(EffectSection, NewDataRecomputesTheTimeOverRows) {
  for (int32_t type : {99, 100, 101, 102, 103, 104}) {
    SCOPED_TRACE(type);
    Retype(type);
    // Compose a record whose every tap is a whole note sixteen (or eight) times at 40 bpm.
    std::array<uint8_t, kEffectDataSize> loaded{};
    std::memcpy(loaded.data(), EffectDefaultBlock(type), loaded.size());
    CFXSectionImpl scratch;
    scratch.Init(nullptr, type, kSectionCodeNone, 0, loaded.data());
    for (int32_t i = 0; i < scratch.GetParamCount(); ++i) {
      CParamRow row;
      scratch.GetParamInfoByIndex(i, row);
      const std::string name = row.label;
      if (name == "BPM" || name == "Delay BPM") scratch.SetValueEx(row.id, 4000, kSetForce, 0);
      if (name == "Base Note" || name == "Delay Note") scratch.SetValueEx(row.id, 9, kSetForce, 0);
      if (name == "Times") scratch.SetValueEx(row.id, 16, kSetForce, 0);
    }
    fx.WriteData(loaded.data(), 0, kEffectDataSize);
    for (int32_t i = 0; i < fx.GetParamCount(); ++i) {
      CParamRow row;
      fx.GetParamInfoByIndex(i, row);
      if (std::string(row.label) == "Time Over?>") {
        EXPECT_EQ(fx.GetValue(row.id), 1) << row.id;
      }
    }
    EXPECT_TRUE(Announced(1, 0));
  }
}

TEST(TempoDelay, SamplesOfANoteLength) {
  struct Case {
    int32_t times, note, tempo, samples;
  };
  const Case cases[] = {
      {8, 1, 12000, 31968},     // 8 x 24,000,000 / (24 x 12000) = 666, x 48
      {1, 9, 4000, 288000},     // a whole note at 40 bpm
      {16, 9, 4000, 4608000},   // the longest
      {1, 0, 30000, 1200},      // the shortest: 1/32 at 300 bpm, 25 x 48
      {1, 15, 4000, 288000},    // a base note past the list reads as the last
      {1, -3, 30000, 1200},     // and below it as the first
      {8, 1, 0, 31968},         // a tempo of 0 reads as 120 bpm
      {8, 1, 3999, 31968},      // so does the synchronised value
      {8, 1, -12000, 31968},
      {8, 1, 30001, 31968},
      {-4, 9, 4000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TempoDelaySamples(c.times, c.note, c.tempo), c.samples)
        << c.times << " " << c.note << " " << c.tempo;
}

TEST(EffectSlots, WhereEachSlotLies) {
  EXPECT_EQ(EffectSlotDataOffset(0), 24);
  EXPECT_EQ(EffectSlotDataOffset(4), 328);
  EXPECT_EQ(EffectSlotDataOffset(5), 404);
  EXPECT_EQ(EffectSlotDataOffset(6), 472);
  EXPECT_EQ(EffectSlotTypeOffset(0), 88);
  EXPECT_EQ(EffectSlotTypeOffset(5), 468);
  EXPECT_EQ(EffectSlotTypeOffset(6), 536);
  EXPECT_EQ(EffectSlotDataOffset(7), -1);
  EXPECT_EQ(EffectSlotIdBase(2, 0), 0x0B00);
  EXPECT_EQ(EffectSlotIdBase(2, 4), 0x0F00);
  EXPECT_EQ(EffectSlotIdBase(2, 5), 0x1100);
  EXPECT_EQ(EffectSlotIdBase(2, 6), 0x1200);
  EXPECT_EQ(EffectSlotIdBase(0, 1), 0x1B00);
  EXPECT_EQ(EffectSlotIdBase(0, 6), 0x2100);
  EXPECT_EQ(EffectSlotIdBase(4, 0), 0x1900);
  EXPECT_EQ(EffectSlotIdBase(4, 5), 0x1F00);
  EXPECT_EQ(EffectSlotIdBase(6, 0), -1);
  EXPECT_EQ(EffectSlotIdBase(2, -1), -1);
}

TEST(EffectSlots, SectionsOfARecordSitOnTheirSlots) {
  TempoHostProxy proxy;
  struct Owner {
    int32_t code, firstBlock, mfx1Block;
  };
  for (const Owner owner : {Owner{2, 0x0B, 0x11}, Owner{0, 0x1A, 0x20}, Owner{4, 0x19, 0x1F}}) {
    SCOPED_TRACE(owner.code);
    std::vector<uint8_t> record(2140);
    CEffectSlotSections slots;
    slots.Init(&proxy, owner.code, record.data());
    for (int32_t slot = 0; slot < kEffectSlotCount; ++slot) {
      CFXSectionImpl* fx = slots.Slot(slot);
      EXPECT_EQ(fx->Data(), record.data() + EffectSlotDataOffset(slot));
      EXPECT_EQ(fx->SectionCode(), owner.code);
      EXPECT_EQ(fx->IdBase(), EffectSlotIdBase(owner.code, slot));
      EXPECT_EQ(fx->GetEffectType(), 0);
      EXPECT_EQ(slots.ForParam(EffectSlotIdBase(owner.code, slot) + 7), fx);
    }
    EXPECT_EQ(slots.ForParam(owner.firstBlock << 8), slots.Slot(0));
    EXPECT_EQ(slots.ForParam((owner.mfx1Block << 8) | 0xFF), slots.Slot(5));
    EXPECT_EQ(slots.ForParam(0x0A00), nullptr);  // the owner's own effect rows
    EXPECT_EQ(slots.ForParam(-1), nullptr);
    EXPECT_EQ(slots.Slot(7), nullptr);
    slots.SetType(5, 121);
    EXPECT_EQ(slots.Slot(5)->GetEffectType(), 121);
    EXPECT_EQ(slots.Slot(5)->GetParamCount(), static_cast<int32_t>(EffectTable(121).count));
  }
}

}  // namespace
