// The drum kit section: key blocks, selection, messages, sample rows and received values.
#include "GlobalSectionsFixture.h"
#include "model/BuiltInLists.h"
#include "model/Section.h"

namespace {

using namespace globalsections;
using namespace drumkit_id;
using Messages = std::vector<FakeHostProxy::DrumKitMessage>;

constexpr int32_t Key(int32_t key, int32_t p) { return key * 0x100 + p; }

class DrumKit : public GlobalSections {
 protected:
  // The byte of key `key` of kit `kit` at offset `offset` of the key record.
  uint8_t& KeyByte(int32_t kit, int32_t key, int32_t offset) {
    return Kit(kit)[image::DrumKitKeyOffset(key) + offset];
  }
  // The first built-in mono drum sample whose start offset count or switch flag is as asked.
  static int32_t MonoSample(bool withStartOffsets, bool flag) {
    const auto& list = MonoSampleList(1);
    for (size_t i = 0; i < list.size(); ++i)
      if ((list[i].value > 0) == withStartOffsets && list[i].flag == flag)
        return static_cast<int32_t>(i);
    return -1;
  }
};

TEST_F(DrumKit, KeyBlocksLieAtTheirOffsetsForFirstMiddleAndLastKey) {
  struct Case {
    int32_t p, keyOffset, value;
  };
  const Case cases[] = {{0x0A, 60, 100},  // pan
                        {0x02, 66, 4},    // drum group
                        {0x0F, 2, 300},   // layer 1's sample number (two bytes)
                        {0x3C, 38, 500},  // layer 4's sample number
                        {0x2A, 53, 90},   // layer 2's velocity zone value
                        {0x45, 45, -7}};  // the last row of a key
  drums.Select(3, 0);
  for (int32_t key : {0, 64, 127}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "key " << key << " p 0x" << std::hex << c.p);
      const int32_t id = Key(key, c.p);
      const int32_t offset = image::kDrumKitKeysOffset + image::kDrumKitKeySize * key + c.keyOffset;
      CParamRow row;
      ASSERT_TRUE(drums.GetParamInfo(id, row));
      EXPECT_EQ(row.offset, offset);
      KeyByte(3, key, 0) = 1;  // the layers on
      KeyByte(3, key, 12 * 3) = 1;
      EXPECT_EQ(drums.SetValueEx(id, c.value, 0, 0), c.value);
      if (c.p == 0x0F || c.p == 0x3C)
        EXPECT_EQ(Kit(3)[offset] | (Kit(3)[offset + 1] << 8), c.value);
      else
        EXPECT_EQ(static_cast<int8_t>(Kit(3)[offset]), static_cast<int8_t>(c.value));
      EXPECT_EQ(Kit(0)[offset], 0);  // the selected kit, not the first
    }
  }
  EXPECT_EQ(drums.GetParamCount(), 1 + 128 * kDrumKitKeyRows);
  EXPECT_EQ(drums.GetParamId(drums.GetParamCount() - 1), Key(127, 0x45));
}

TEST_F(DrumKit, SelectionIsClampedAndToldToTheSynthesizerWhenItChanges) {
  drums.Select(0, 0);  // the first selection is sent although it did not change
  EXPECT_EQ(host.drumKit, (Messages{{0, 0, 1, 0}}));
  Take();
  EXPECT_EQ(drums.Select(60, 200), 57u | (uint64_t{127} << 32));
  EXPECT_EQ(drums.Select(57, 127), 57u | (uint64_t{127} << 32));
  EXPECT_EQ(host.drumKit, (Messages{{0, 0, 1, 0}, {57, 127, 1, 127}}));
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&drums, 1, 0}, {&drums, 1, 0}}));
  EXPECT_EQ(drums.GetCurrentIndex(), 57);
  EXPECT_EQ(drums.SelectIndex(-5), 0);  // below the first kit: the first
  EXPECT_EQ(drums.Select(-1, -1), 0u);
  EXPECT_EQ(host.drumKit.back(), (FakeHostProxy::DrumKitMessage{0, 0, 1, 0}));
  EXPECT_EQ(drums.GetBank()->GetCount(), image::kUserDrumKitCount);
  EXPECT_EQ(drums.GetBank()->GetName(), "Drumkits");
}

TEST_F(DrumKit, EditsAreDrumKitParametersOfTheSelectedKitAndKey) {
  drums.Select(4, 36);
  host.drumKit.clear();
  drums.SetValue(Key(36, 0x0A), 100);
  drums.SetValue(Key(40, 0x01), 40);  // the key selector goes out like any row
  drums.SetValue(Key(36, 0x00), 9);   // the kit selector never
  EXPECT_EQ(host.drumKit, (Messages{{4, 36, 0x0A, 100}, {4, 40, 0x01, 40}}));
  EXPECT_TRUE(host.link.changes.empty());
  EXPECT_EQ(drums.GetValue(Key(36, 0x00)), 9);
  EXPECT_EQ(Kit(4)[24], 0);  // the selectors are the section's own bytes
}

TEST_F(DrumKit, KitSelectorShowsTheKitNames) {
  std::memcpy(Kit(1), "Funky Kit               ", 24);
  drums.SetValue(Key(0, 0x00), 1);
  EXPECT_EQ(Long(drums.GetValueText(Key(0, 0x00))), "001:(INT)Funky Kit               ");
}

TEST_F(DrumKit, BusOffIsSentAsTwelveAndReadBackAsOff) {
  drums.Select(0, 0);
  host.drumKit.clear();
  drums.SetValue(Key(10, kBus), 6);
  EXPECT_EQ(host.drumKit, (Messages{{0, 10, kBus, 12}}));
  drums.ApplyReceivedValue(Key(11, kBus), 0, 12, 2);
  EXPECT_EQ(drums.GetValue(Key(11, kBus)), 6);
  EXPECT_EQ(Long(drums.GetValueText(Key(11, kBus))), "Off");
}

TEST_F(DrumKit, BankChangeResetsTheStartOffsetAndSendsTheSampleUnlessReceived) {
  drums.Select(0, 36);
  KeyByte(0, 36, 0) = 1;  // layer 1 on
  KeyByte(0, 36, 2) = 7;  // sample 7
  KeyByte(0, 36, 5) = 3;  // start offset 3
  host.drumKit.clear();
  drums.SetValue(Key(36, LayerBank(0)), 1);  // "Stereo"
  EXPECT_EQ(host.drumKit, (Messages{{0, 36, LayerBank(0), 1}, {0, 36, LayerSample(0), 0}}));
  EXPECT_EQ(KeyByte(0, 36, 5) & 0x0F, 0);
  EXPECT_EQ(KeyByte(0, 36, 2), 0);

  KeyByte(0, 36, 2) = 7;
  KeyByte(0, 36, 5) = 3;
  host.drumKit.clear();
  drums.ApplyReceivedValue(Key(36, LayerBank(0)), 0, 0, 2);  // "Mono", from the synthesizer
  EXPECT_TRUE(host.drumKit.empty());
  EXPECT_EQ(KeyByte(0, 36, 5) & 0x0F, 0);
  EXPECT_EQ(KeyByte(0, 36, 2), 7);
  EXPECT_EQ(drums.GetValue(Key(36, LayerBank(0))), 0);
}

TEST_F(DrumKit, LayerSwitchDisablesTheLayerButNotItsVelocityZone) {
  const int32_t layer = 1;
  const int32_t first = LayerSwitch(layer);
  for (int32_t p = first + 1; p <= first + 11; ++p) EXPECT_TRUE(Disabled(drums, Key(5, p))) << p;
  for (int32_t p = first + 12; p <= first + 14; ++p) EXPECT_FALSE(Disabled(drums, Key(5, p))) << p;
  Take();
  drums.SetValue(Key(5, first), 1);
  EXPECT_FALSE(Disabled(drums, Key(5, LayerBank(layer))));
  EXPECT_FALSE(Disabled(drums, Key(5, first + 5)));
  std::vector<Sink::Event> expected{{&drums, 3, Key(5, first)}};
  for (int32_t k = 1; k <= 14; ++k) expected.push_back({&drums, 2, Key(5, first + k)});
  EXPECT_EQ(Take(), expected);
  drums.SetValue(Key(5, LayerSwitch(3)), 1);
  EXPECT_EQ(Take().size(), 1u + 11u);  // the last layer has no velocity zone
}

TEST_F(DrumKit, SampleRowsListTheChosenBanksSamples) {
  ASSERT_TRUE(exBanks.AddBank(CExBankSampleNameLists::kDrumSamples, 2, "RaM", "Rom Expansion", 3));
  CExBank* bank = FindExBank(exBanks.List(CExBankSampleNameLists::kDrumSamples), 0);
  ASSERT_NE(bank, nullptr);
  ASSERT_TRUE(AddExBankSample(*bank, 40, 2, true, "Kick Deep"));
  ASSERT_TRUE(AddExBankSample(*bank, 41, 0, false, "Snare Tight"));
  ASSERT_TRUE(exBanks.AddBank(CExBankSampleNameLists::kDrumSamples, 5, "Emp", "Empty Bank", 0));
  KeyByte(0, 20, 0) = 1;
  CParamRow row;
  ASSERT_TRUE(drums.GetParamInfo(Key(20, LayerBank(0)), row));
  EXPECT_EQ(row.maximum, 3);  // "Mono", "Stereo" and the two expansion banks
  struct Case {
    int32_t bank, maximum;
    bool disabled;
  };
  const Case cases[] = {{0, 1013, false}, {1, 48, false}, {2, 1, false}, {3, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank);
    drums.SetValueEx(Key(20, LayerBank(0)), c.bank, 0, 0);
    ASSERT_TRUE(drums.GetParamInfo(Key(20, LayerSample(0)), row));
    EXPECT_EQ(row.kind, kParamEnum);
    EXPECT_EQ(row.maximum, c.maximum);
    EXPECT_EQ(Disabled(drums, Key(20, LayerSample(0))), c.disabled);
  }
  drums.SetValueEx(Key(20, LayerBank(0)), 2, 0, 0);
  EXPECT_EQ(KeyByte(0, 20, 1), 2);  // the bank's id
  EXPECT_EQ(Long(drums.GetValueText(Key(20, LayerBank(0)))), "RaM Rom Expansion");
  EXPECT_EQ(drums.SetValueEx(Key(20, LayerSample(0)), 1, 0, 0), 41);  // the sample's own number
  EXPECT_EQ(drums.GetValue(Key(20, LayerSample(0))), 1);
  EXPECT_EQ(Long(drums.GetValueText(Key(20, LayerSample(0)))).substr(0, 14), "41:Snare Tight");
  EXPECT_TRUE(Disabled(drums, Key(20, LayerStart(0))));         // no start offsets
  EXPECT_TRUE(Disabled(drums, Key(20, LayerSampleSwitch(0))));  // the sample forbids it
  drums.SetValueEx(Key(20, LayerSample(0)), 0, 0, 0);
  ASSERT_TRUE(drums.GetParamInfo(Key(20, LayerStart(0)), row));
  EXPECT_EQ(row.maximum, 2);
  EXPECT_FALSE(Disabled(drums, Key(20, LayerStart(0))));
  EXPECT_FALSE(Disabled(drums, Key(20, LayerSampleSwitch(0))));
}

// Describing a row is a query: the image keeps its bytes (a later save stores what the
// synthesizer has), and the value reads as the range allows.
TEST_F(DrumKit, StartOffsetRowOfASampleWithoutOffsetsIsDisabledAndNotWritten) {
  const int32_t without = MonoSample(false, true);
  const int32_t with = MonoSample(true, true);
  ASSERT_GE(without, 0);
  ASSERT_GE(with, 0);
  KeyByte(0, 50, 0) = 1;
  KeyByte(0, 50, 2) = static_cast<uint8_t>(without & 0xFF);
  KeyByte(0, 50, 3) = static_cast<uint8_t>(without >> 8);
  KeyByte(0, 50, 5) = 0x84;  // start offset 4, sample switch on
  CParamRow row;
  ASSERT_TRUE(drums.GetParamInfo(Key(50, LayerStart(0)), row));
  EXPECT_EQ(row.maximum, 0);
  EXPECT_TRUE(Disabled(drums, Key(50, LayerStart(0))));
  EXPECT_EQ(drums.GetValue(Key(50, LayerStart(0))), 0);
  EXPECT_EQ(KeyByte(0, 50, 5), 0x84);
  KeyByte(0, 50, 2) = static_cast<uint8_t>(with & 0xFF);
  KeyByte(0, 50, 3) = static_cast<uint8_t>(with >> 8);
  ASSERT_TRUE(drums.GetParamInfo(Key(50, LayerStart(0)), row));
  EXPECT_EQ(row.maximum, std::min(MonoSampleList(1)[static_cast<size_t>(with)].value, 8));
  EXPECT_FALSE(Disabled(drums, Key(50, LayerStart(0))));
}

TEST_F(DrumKit, ReceivedValueOfAnotherKitSelectsItAndAnnouncesTheSection) {
  drums.Select(2, 10);
  host.drumKit.clear();
  Take();
  drums.ApplyReceivedValue(Key(36, 0x03), 5, 1, 2);
  EXPECT_EQ(drums.GetSelection(), 5u);  // kit 5, key 0
  EXPECT_EQ(KeyByte(5, 36, 65) & 1, 1);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&drums, 1, 0}}));
  drums.ApplyReceivedValue(Key(36, 0x04), 5, 1, 2);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&drums, 3, Key(36, 0x04)}}));
  drums.ApplyReceivedValue(Key(36, 0x04), 58, 0, 2);  // no such user kit
  drums.ApplyReceivedValue(Key(36, LayerBank(0)), 5, 1, 2);  // layer 1 is off: dropped
  EXPECT_EQ(drums.GetSelection(), 5u);
  EXPECT_EQ(KeyByte(5, 36, 1), 0);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(host.drumKit.empty());
}

TEST_F(DrumKit, WrittenDataGoesToTheFirstKitAndIsAnnounced) {
  drums.Select(7, 0);
  Take();
  const uint8_t name[] = "Written";
  EXPECT_EQ(drums.WriteData(name, 0, 7), 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Kit(0)), 7), "Written");
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&drums, 1, 0}}));
  EXPECT_EQ(drums.GetDataSize(), image::kDrumKitSize);
}

}  // namespace
