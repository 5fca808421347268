#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "SectionFakes.h"
#include "link/TimeStamp.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/TimbreStdSection.h"
#include "model/ValueText.h"

namespace {

std::string Long(const std::string& t) { return std::string(ValueTextLong(t)); }

// The timbre rows: p0 the program (16 bits), every other p one byte at p + 1; p5 a bus row, p10 a
// signed byte whose -1 means off.
const ParamTableDesc& TimbreTable() {
  static const std::vector<CParamRow> rows = [] {
    std::vector<CParamRow> r;
    r.push_back({.label = "Program", .id = 0, .kind = kParamNumber, .type = kAccUBF16L,
                 .offset = 0, .firstBit = 0, .lastBit = 15, .minimum = 0, .maximum = 0x7FFF,
                 .rule = "%.0f,v"});
    for (int32_t p = 1; p < 52; ++p)
      r.push_back({.label = "P", .id = p, .kind = kParamNumber,
                   .type = p == 10 ? kAccSBF8 : kAccUBF8, .offset = p + 1,
                   .minimum = p == 10 ? -1 : 0, .maximum = 127,
                   .flags = p == 5 ? uint32_t{kFlagBus1} : 0u, .rule = "%.0f,v"});
    return r;
  }();
  static const ParamTableDesc desc{rows.data(), rows.size()};
  return desc;
}

class TestTimbre : public CTimbreStdSectionImpl {
 public:
  int32_t OwnerSwitchAssignment(int32_t n) override { return n == 0 ? switch0 : -1; }
  int32_t OwnerGlobalValue(int32_t) override { return -1; }
  void OnProgramReceived(int32_t id, int32_t before, int32_t source) override {
    programsReceived.push_back({before, source});
    CTimbreStdSectionImpl::OnProgramReceived(id, before, source);
  }
  int32_t switch0 = 0;
  std::vector<std::pair<int32_t, int32_t>> programsReceived;
};

// The sound's own rows: the current track, and per insert effect i its pan (read-only, as a
// dependency rule may make it) and its control channel, under combination and multi ids.
const ParamTableDesc& SoundTable() {
  static const std::vector<CParamRow> rows = [] {
    std::vector<CParamRow> r;
    r.push_back({.label = "Track", .id = 0x2300, .kind = kParamNumber, .type = kAccUBF8,
                 .offset = 0, .minimum = 0, .maximum = 15, .rule = "%.0f,v"});
    for (int32_t base : {0x1900, 0x1800})
      for (int32_t i = 0; i < 5; ++i) {
        const int32_t byte = 1 + (base == 0x1900 ? 0 : 10) + 2 * i;
        r.push_back({.label = "Pan", .id = base + 0x0A + i, .kind = kParamNumber,
                     .type = kAccUBF8, .offset = byte, .defaultValue = 64, .minimum = 0,
                     .maximum = 127, .flags = kFlagReadOnly, .rule = "%.0f,v"});
        r.push_back({.label = "Ctrl Ch", .id = base + 0x2F + i, .kind = kParamNumber,
                     .type = kAccUBF8, .offset = byte + 1, .minimum = 0, .maximum = 17,
                     .rule = "%.0f,v"});
      }
    return r;
  }();
  static const ParamTableDesc desc{rows.data(), rows.size()};
  return desc;
}

// A sound section with sixteen timbres (or tracks) and a few values of its own.
class FakeSound : public CSectionImplBaseT<FakeSound, Q52730::ISoundSection> {
 public:
  FakeSound(FakeHostProxy& host, int32_t firstBase, int32_t code, CRTCSectionImpl* rtc)
      : records(16 * 64, 0) {
    Bind(&host, GetParamTable(&SoundTable(), 0), code, 0, own, sizeof own, nullptr);
    for (int32_t t = 0; t < 16; ++t) {
      parts.push_back(std::make_unique<TestTimbre>());
      parts.back()->Init(&host, &TimbreTable(), code, firstBase + 0x100 * t,
                         records.data() + 64 * t, 64, nullptr, t, nullptr, rtc);
    }
  }
  // ISoundSection
  bool FindSectionForParam(int32_t, Q52730::ISection**) override { return false; }
  Q52730::ISection* GetIFX1Section() override { return nullptr; }
  Q52730::ISection* GetIFX2Section() override { return nullptr; }
  Q52730::ISection* GetIFX3Section() override { return nullptr; }
  Q52730::ISection* GetIFX4Section() override { return nullptr; }
  Q52730::ISection* GetIFX5Section() override { return nullptr; }
  Q52730::ISection* GetMFX1Section() override { return nullptr; }
  Q52730::ISection* GetMFX2Section() override { return nullptr; }
  Q52730::ISection* GetOscSection() override { return nullptr; }
  Q52730::ISectionList* GetTimbreList() override { return &list; }

  class List : public Q52730::ISectionList {
   public:
    explicit List(FakeSound& s) : sound(s) {}
    int32_t GetCount() override { return 16; }
    Q52730::ISection* GetSection(int32_t i) override {
      return i >= 0 && i < 16 ? sound.parts[static_cast<size_t>(i)].get() : nullptr;
    }
    FakeSound& sound;
  } list{*this};

  void OnParamChanged(int32_t id, int32_t source) override {
    changes.push_back({id, source});
    CSectionImplBaseT::OnParamChanged(id, source);
  }

  std::vector<uint8_t> records;
  uint8_t own[32] = {};
  std::vector<std::pair<int32_t, int32_t>> changes;
  std::vector<std::unique_ptr<TestTimbre>> parts;
};

class Realtime : public ::testing::Test {
 protected:
  void SetUp() override {
    CRTCSectionImpl::ForgetLastMode();
    rtc.Init(&host, nullptr, nullptr, &combi, &multi, nullptr, nullptr);
    sink.loop = &host.loop;
    rtc.AddSink(&sink);
  }
  void TearDown() override { rtc.RemoveSink(&sink); }
  int32_t Knob(int n) { return CRTCSectionImpl::kFirstKnobId + n; }

  FakeHostProxy host;
  CRTCSectionImpl rtc;
  FakeSound combi{host, 0x900, 0, &rtc};
  FakeSound multi{host, 0x800, 4, &rtc};
  RecordingSink sink;
};

TEST_F(Realtime, KnobSendsAControlChangeNotSystemExclusive) {
  host.link.globalChannel = 2;
  EXPECT_EQ(rtc.SetValueEx(Knob(7), 64, kSetEdit, 0), 64);
  EXPECT_EQ(host.link.shorts, (std::vector<FakeLink::Short>{{0xB2, 10, 0x40}}));
  EXPECT_TRUE(host.link.changes.empty());
  EXPECT_EQ(Long(rtc.GetValueText(Knob(7))), "C064");
  rtc.SetValue(Knob(7), 3);
  EXPECT_EQ(Long(rtc.GetValueText(Knob(7))), "L003");
  rtc.SetValue(Knob(0), 300);
  EXPECT_EQ(host.link.shorts.back(), (FakeLink::Short{0xB2, 74, 127}));
  EXPECT_EQ(Long(rtc.GetValueText(Knob(0))), "127");
  EXPECT_EQ(rtc.SetValue(0x8008, 1), 0);
  EXPECT_EQ(host.link.shorts.size(), 3u);
  // Knob changes reach the sinks; none of them is sent as a parameter change.
  EXPECT_EQ(sink.events.front(), (RecordingSink::Event{3, Knob(7)}));
}

TEST_F(Realtime, KnobChangesAreStampedOnTheTimedOutputsClock) {
  // The ring's clock, far enough on that its microseconds need more than 32 bits.
  plimb2::ManualClock ring;
  ring.Set(int64_t{1} << 33);
  rtc.SetStampClock(&ring);
  rtc.SetValueEx(Knob(3), 9, kSetEdit, 0);
  rtc.SetStampClock(nullptr);  // the monotonic clock, on which the ring runs by default
  const int64_t before = MidiTimeStampNow();
  rtc.SetValueEx(Knob(3), 10, kSetEdit, 0);
  const int64_t after = MidiTimeStampNow();
  ASSERT_EQ(host.link.stamps.size(), 2u);
  EXPECT_EQ(host.link.stamps[0], (uint64_t{1} << 33) * 1000);
  EXPECT_GE(host.link.stamps[1], static_cast<uint64_t>(before));
  EXPECT_LE(host.link.stamps[1], static_cast<uint64_t>(after));
}

TEST_F(Realtime, ValuesAreMarkedInTheirChannelsRow) {
  rtc.SetValueEx(Knob(2), 10, 0, 0);
  uint8_t table[128];
  rtc.GetValueTable(table);
  EXPECT_EQ(table[2], 0x80 | 10);
  EXPECT_EQ(table[3], 64);

  host.soundMode = 4;  // multi: the row of the current track's channel
  multi.SetValueEx(0x2300, 3, 0, 0);
  multi.parts[3]->SetValueEx(0x800 + 0x300 + 4, 9, 0, 0);
  EXPECT_EQ(rtc.RtcChannel(), 9);
  rtc.SetValueEx(Knob(1), 20, kSetSend, 0);
  rtc.GetValueTable(table);
  EXPECT_EQ(table[9 * 8 + 1], 0x80 | 20);
  EXPECT_EQ(host.link.shorts.back(), (FakeLink::Short{0xB9, 71, 20}));
}

TEST_F(Realtime, FollowsControlChangesOnItsChannelOnly) {
  host.link.globalChannel = 0;
  rtc.OnControlChange(0xB1, 74, 5, 1);
  EXPECT_EQ(rtc.GetValue(Knob(0)), 64);
  EXPECT_TRUE(sink.events.empty());
  rtc.OnControlChange(0xB0, 74, 5, 1);
  EXPECT_EQ(rtc.GetValue(Knob(0)), 5);
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{3, Knob(0)}}));
  EXPECT_EQ(host.automation, (std::vector<std::pair<int32_t, int32_t>>{{Knob(0), 5}}));
  EXPECT_TRUE(host.link.shorts.empty());  // followed, not sent back
}

TEST_F(Realtime, ModeChangesResetTheKnobsExceptWithinAFamily) {
  rtc.SetValueEx(Knob(0), 1, 0, 0);
  const int32_t playToEdit[2] = {2, 3};
  rtc.OnDataReplacedModes(playToEdit);
  EXPECT_EQ(rtc.GetValue(Knob(0)), 1);
  const int32_t toGlobal[2] = {3, 6};
  rtc.OnDataReplacedModes(toGlobal);
  EXPECT_EQ(rtc.GetValue(Knob(0)), 1);
  const int32_t backToPlay[2] = {6, 2};
  rtc.OnDataReplacedModes(backToPlay);
  EXPECT_EQ(rtc.GetValue(Knob(0)), 1);
  const int32_t toCombination[2] = {2, 0};
  rtc.OnDataReplacedModes(toCombination);
  EXPECT_EQ(rtc.GetValue(Knob(0)), 64);
  EXPECT_TRUE(host.link.shorts.empty());
}

TEST_F(Realtime, ValueTableIsAppliedWhereMarked) {
  uint8_t table[128];
  std::memset(table, 64, sizeof table);
  table[0] = 0x80 | 7;
  table[5] = 99;  // not marked
  sink.events.clear();
  rtc.SetValueTable(table, kSetNotify);
  EXPECT_EQ(rtc.GetValue(Knob(0)), 7);
  EXPECT_EQ(rtc.GetValue(Knob(5)), 99 & 0x7F);  // copied in, though not set through a knob
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{3, Knob(0)}}));
  rtc.ResetValues();
  EXPECT_EQ(rtc.GetValue(Knob(0)), 64);
  EXPECT_EQ(rtc.GetValue(Knob(5)), 64);
}

// The value table holds one row per MIDI channel: restoring it in a multi sets and sends each
// track's knobs from the row of that track's channel, and reads back as it was given.
TEST_F(Realtime, ValueTableInMultiModeRestoresEachTracksChannel) {
  host.soundMode = 4;
  for (int32_t t = 0; t < 16; ++t) multi.parts[static_cast<size_t>(t)]->SetValueEx(0x804 + 0x100 * t, 15 - t, 0, 0);
  multi.SetValueEx(0x2300, 2, 0, 0);  // track 2, on channel 13
  uint8_t table[128];
  std::memset(table, 64, sizeof table);
  for (int c = 0; c < 16; ++c) table[8 * c] = static_cast<uint8_t>(0x80 | c);  // knob 0: the channel
  table[8 * 5 + 7] = 0x80 | 100;                                                // pan of channel 5
  sink.events.clear();
  rtc.SetValueTable(table, kSetNotify | kSetSend);

  uint8_t back[128];
  rtc.GetValueTable(back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 128), std::vector<uint8_t>(table, table + 128));
  EXPECT_EQ(multi.GetValue(0x2300), 2);
  EXPECT_EQ(rtc.GetValue(Knob(0)), 13);
  std::vector<FakeLink::Short> expected;
  for (int t = 0; t < 16; ++t) {
    const auto c = static_cast<uint8_t>(15 - t);
    expected.push_back({static_cast<uint8_t>(0xB0 | c), 74, c});
    if (c == 5) expected.push_back({0xB5, 10, 100});
  }
  EXPECT_EQ(host.link.shorts, expected);
  // Only the knobs of the track that was current are announced.
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{3, Knob(0)}}));
}

// CC 8 moves the pan of every insert effect whose control channel is the message's channel: 16
// stands for the global channel, 17 for any channel a timbre or track plays on.
TEST_F(Realtime, EffectPansFollowCC8OnTheirControlChannel) {
  for (const bool combination : {true, false}) {
    FakeSound& sound = combination ? combi : multi;
    host.soundMode = combination ? 0 : 4;
    const int32_t ctrl = combination ? 0x192F : 0x182F;
    const int32_t pan = combination ? 0x190A : 0x180A;
    const int32_t part = combination ? 0x904 : 0x804;
    host.link.globalChannel = 3;
    for (int32_t t = 0; t < 16; ++t) sound.parts[static_cast<size_t>(t)]->SetValueEx(part + 0x100 * t, 9, 0, 0);
    sound.parts[5]->SetValueEx(part + 0x500, combination ? 16 : 3, 0, 0);  // the global channel
    const int32_t controls[5] = {3, 16, 17, 4, 17};
    for (int32_t i = 0; i < 5; ++i) sound.SetValueEx(ctrl + i, controls[i], 0, 0);
    sound.SetValueEx(ctrl + 4, 17, 0, 0);
    sound.changes.clear();
    rtc.OnControlChange(0xB3, 8, 99, 0);
    const int32_t followed[5] = {99, 99, 99, 0, 99};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(sound.GetValue(pan + i), followed[i]) << combination << i;
    EXPECT_EQ(sound.changes, (std::vector<std::pair<int32_t, int32_t>>{
                                 {pan, 5}, {pan + 1, 5}, {pan + 2, 5}, {pan + 4, 5}}));
    // On channel 9 only the effects open to any played channel follow; on 2 none does.
    rtc.OnControlChange(0xB9, 8, 20, 0);
    const int32_t then[5] = {99, 99, 20, 0, 20};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(sound.GetValue(pan + i), then[i]) << combination << i;
    sound.changes.clear();
    rtc.OnControlChange(0xB2, 8, 1, 0);
    EXPECT_TRUE(sound.changes.empty());
  }
}

// CC 5, 91 and 93 (and CC 7 in a multi) reach the active parts on the message's channel whose
// filter lets the controller pass; CC 5 skips parts whose portamento is off (-1).
TEST_F(Realtime, PartsFollowPortamentoAndSendsOnTheirChannel) {
  for (const bool combination : {true, false}) {
    FakeSound& sound = combination ? combi : multi;
    host.soundMode = combination ? 1 : 4;
    const struct {
      int32_t status, channel, portamento, passUnlisted;
      bool follows, followsCC5;
    } parts[] = {
        {1, 2, 0, 1, true, true},                       // active, on the channel
        {2, 2, 0, 1, !combination, !combination},       // status 2 is active in a multi only
        {0, 2, 0, 1, false, false},                     // off
        {1, 5, 0, 1, false, false},                     // another channel
        {1, 2, -1, 1, true, false},                     // portamento off
        {1, 2, 0, 0, false, false},                     // the filter holds these controllers back
    };
    for (size_t t = 0; t < std::size(parts); ++t) {
      TestTimbre& p = *sound.parts[t];
      const int32_t b = p.IdBase();
      p.SetValueEx(b + 3, parts[t].status, 0, 0);
      p.SetValueEx(b + 4, parts[t].channel, 0, 0);
      p.SetValueEx(b + 10, parts[t].portamento, 0, 0);
      p.SetValueEx(b + 32, parts[t].passUnlisted, kSetNotify, 0);
    }
    rtc.OnControlChange(0xB2, 5, 40, 0);
    rtc.OnControlChange(0xB2, 91, 50, 0);
    rtc.OnControlChange(0xB2, 93, 60, 0);
    rtc.OnControlChange(0xB2, 7, 70, 0);
    for (size_t t = 0; t < std::size(parts); ++t) {
      TestTimbre& p = *sound.parts[t];
      const int32_t b = p.IdBase();
      EXPECT_EQ(p.GetValue(b + 10), parts[t].followsCC5 ? 40 : parts[t].portamento) << combination << t;
      EXPECT_EQ(p.GetValue(b + 46), parts[t].follows ? 50 : 0) << combination << t;
      EXPECT_EQ(p.GetValue(b + 45), parts[t].follows ? 60 : 0) << combination << t;
      EXPECT_EQ(p.GetValue(b + 2), parts[t].follows && !combination ? 70 : 0) << combination << t;
    }
  }
}

TEST_F(Realtime, ControllerDefaultsAndTargets) {
  const std::pair<int, int> defaults[] = {{7, 127}, {11, 127}, {95, 127}, {8, 64}, {70, 64},
                                          {79, 64}, {119, 64}, {1, 0},    {64, 0}, {80, 0}};
  for (auto [cc, value] : defaults) EXPECT_EQ(CRTCSectionImpl::GetDefaultControllerValue(cc), value) << cc;
  int32_t id = 0;
  host.mode = 4;
  EXPECT_EQ(rtc.GetControlTarget(1, &id), &multi);
  EXPECT_EQ(id, Knob(1));
  host.mode = 6;
  EXPECT_EQ(rtc.GetControlTarget(1, &id), nullptr);
  EXPECT_EQ(id, -1);
  host.mode = 4;
  EXPECT_EQ(rtc.GetControlTarget(8, &id), nullptr);
}

TEST_F(Realtime, CombinationTimbresFollowPanOnTheirChannel) {
  host.soundMode = 0;
  host.link.globalChannel = 3;
  TestTimbre& on = *combi.parts[0];
  TestTimbre& off = *combi.parts[1];
  TestTimbre& other = *combi.parts[2];
  for (TestTimbre* t : {&on, &off, &other}) {
    t->SetValueEx(t->IdBase() + 3, 1, 0, 0);   // active
    t->SetValueEx(t->IdBase() + 4, 16, 0, 0);  // global channel
    t->SetValueEx(t->IdBase() + 32, 1, kSetNotify, 0);  // the filter passes unlisted controllers
  }
  off.SetValueEx(off.IdBase() + 3, 0, 0, 0);
  other.SetValueEx(other.IdBase() + 4, 5, 0, 0);
  rtc.OnControlChange(0xB3, 10, 0, 0);
  EXPECT_EQ(on.GetValue(on.IdBase() + 1), 1);  // pan 0 is shown as 1
  rtc.OnControlChange(0xB3, 10, 90, 0);
  EXPECT_EQ(on.GetValue(on.IdBase() + 1), 90);
  EXPECT_EQ(off.GetValue(off.IdBase() + 1), 0);
  EXPECT_EQ(other.GetValue(other.IdBase() + 1), 0);
  rtc.OnControlChange(0xB3, 7, 90, 0);  // volume is followed only in a multi
  EXPECT_EQ(on.GetValue(on.IdBase() + 2), 0);
}

TEST_F(Realtime, TimbreFilterAndBusMapping) {
  TestTimbre& t = *combi.parts[0];
  const int32_t b = t.IdBase();
  t.SetValueEx(b + 22, 0, kSetNotify, 0);  // damper off
  EXPECT_FALSE(t.IsControllerEnabled(64));
  EXPECT_FALSE(t.IsControllerEnabled(1));
  EXPECT_FALSE(t.IsControllerEnabled(10));
  t.SetValueEx(b + 32, 1, kSetNotify, 0);  // pass what is not listed
  EXPECT_FALSE(t.IsControllerEnabled(64));
  EXPECT_TRUE(t.IsControllerEnabled(10));
  EXPECT_FALSE(t.IsControllerEnabled(96));
  EXPECT_FALSE(t.IsControllerEnabled(127));
  t.SetValueEx(b + 22, 1, kSetNotify, 0);
  EXPECT_TRUE(t.IsControllerEnabled(64));
  t.switch0 = 1;
  t.SetValueEx(b + 28, 0, kSetNotify, 0);
  EXPECT_FALSE(t.IsControllerEnabled(80));
  t.SetValueEx(b + 28, 1, kSetNotify, 0);
  EXPECT_TRUE(t.IsControllerEnabled(80));

  host.link.changes.clear();
  t.SetValueEx(b + 5, 1, kSetSend, 0);
  EXPECT_EQ(host.link.changes, (std::vector<FakeLink::ParamChange>{{0, b + 5, 7}}));
  t.ApplyReceivedValue(b + 5, 5, 3);
  EXPECT_EQ(t.GetStoredValue(b + 5), 1);
  const struct {
    uint32_t flags;
    int32_t raw, sent, received;
  } cases[] = {{kFlagBus2, 5, 5, 5},  {kFlagBus2, 6, 12, 6}, {kFlagBus2, 9, 12, 6},
               {kFlagBus1, 0, 0, 0},  {kFlagBus1, 3, 7, 1},  {kFlagBus3, 6, 6, 6},
               {kFlagBus3, 9, 13, 7}, {0, 9, 9, 9}};
  for (auto c : cases) {
    EXPECT_EQ(CTimbreStdSectionImpl::MapForSend(c.flags, c.raw), c.sent);
    EXPECT_EQ(CTimbreStdSectionImpl::MapReceived(c.flags, c.raw), c.received);
  }
}

TEST_F(Realtime, TimbreIdsAcrossThe32BitBoundaryNameNoRow) {
  TestTimbre& t = *combi.parts[3];
  for (uint32_t raw : {0x80000000u, 0x8000002Bu, 0x8000010Du}) {
    const auto id = static_cast<int32_t>(raw);
    CParamRow row;
    EXPECT_FALSE(t.GetParamInfo(id, row)) << std::hex << raw;
    EXPECT_EQ(t.GetValue(id), 0);
    EXPECT_EQ(t.SetValueEx(id, 1, kSetEdit, 0), 0);
    t.ApplyReceivedValue(id, 1, 2);
    t.OnParamChanged(id, 0);  // posts the value change only
  }
  EXPECT_TRUE(host.link.changes.empty());
}

TEST_F(Realtime, TimbreRulesAndChannelChange) {
  TestTimbre& t = *combi.parts[1];
  const int32_t b = t.IdBase();
  CParamRow row;
  t.SetValueEx(b + 17, 1, 0, 0);
  ASSERT_TRUE(t.GetParamInfo(b + 15, row));
  EXPECT_NE(row.flags & kFlagReadOnly, 0u);
  ASSERT_TRUE(t.GetParamInfo(b + 16, row));
  EXPECT_EQ(row.flags & kFlagReadOnly, 0u);
  EXPECT_EQ(t.SetValue(b + 15, 3), 0);

  // Parameter 43 reads as 1 for a program that is no drum program.
  EXPECT_EQ(t.GetValue(b + 43), 1);
  ASSERT_TRUE(t.GetParamInfo(b + 47, row));
  EXPECT_NE(row.flags & kFlagReadOnly, 0u);

  // A notification 2 for each dependent row.
  TestTimbre& u = *combi.parts[2];
  RecordingSink timbreSink;
  u.AddSink(&timbreSink);
  u.SetValueEx(u.IdBase() + 17, 0, kSetNotify, 0);
  EXPECT_EQ(timbreSink.events,
            (std::vector<RecordingSink::Event>{{3, u.IdBase() + 17}, {2, u.IdBase() + 15},
                                               {2, u.IdBase() + 16}, {2, u.IdBase() + 18}}));
  u.RemoveSink(&timbreSink);

  // A new MIDI channel resets the knobs.
  rtc.SetValueEx(CRTCSectionImpl::kFirstKnobId, 5, 0, 0);
  t.SetValueEx(b + 4, 2, kSetNotify, 0);
  EXPECT_EQ(rtc.GetValue(CRTCSectionImpl::kFirstKnobId), 64);
}


namespace image = Q52730::image;

// Timbres whose programs lie in the stored banks of a full image: a timbre's program is
// bank x 128 + number with the bank as its list index (0-20, 10 = GM).
class TimbrePrograms : public Realtime {
 protected:
  void SetUp() override {
    Realtime::SetUp();
    imageBytes.assign(image::kImageSize, 0);
    programBytes.assign(size_t{22} * 128 * image::kProgramSize, 0);
    host.image = imageBytes.data();
    host.programs = programBytes.data();
    // User kit 3: key 36 plays in the drum track as group 1 (parameter 47), key 40 as group 5.
    uint8_t* kit = imageBytes.data() + image::UserDrumKitOffset(3);
    for (auto [key, group] : {std::pair{36, 1}, std::pair{40, 5}}) {
      kit[image::DrumKitKeyOffset(key) + image::kDrumKeyTrackFlagByte] = 1;
      kit[image::DrumKitKeyOffset(key) + image::kDrumKeyTrackGroupByte] = static_cast<uint8_t>(group);
    }
  }
  // A drum program playing user kit 3 at bank id bank, number n.
  void PutDrumProgram(int32_t bank, int32_t n) {
    uint8_t* program = host.GetProgramData(bank, n);
    program[image::kProgramOscModeByte] = 2;
    program[image::kProgramDrumKitNumberByte] = 3;
  }
  bool ReadOnly(TestTimbre& t, int32_t p) {
    CParamRow row;
    EXPECT_TRUE(t.GetParamInfo(t.IdBase() + p, row));
    return (row.flags & (kFlagReadOnly | kFlagReadOnly2)) != 0;
  }

  std::vector<uint8_t> imageBytes, programBytes;
};

TEST_F(TimbrePrograms, ProgramsAreFoundByTheirBankListIndex) {
  const struct {
    int32_t listIndex;
    int32_t bankId;
  } cases[] = {{0, 0}, {9, 9}, {10, 11} /* GM */, {11, 12}, {19, 20}, {20, 21} /* g(d) */};
  TestTimbre& t = *combi.parts[0];
  const int32_t b = t.IdBase();
  for (const auto& c : cases) {
    std::fill(programBytes.begin(), programBytes.end(), 0);
    PutDrumProgram(c.bankId, 5);
    t.SetValueEx(b, c.listIndex * 128 + 5, 0, 0);
    EXPECT_EQ(t.GetProgramOscMode(c.listIndex, 5), 2) << c.listIndex;
    // A drum program: parameter 43 reads as stored, and rows 47 to 51 follow the kit's groups.
    EXPECT_EQ(t.GetValue(b + 43), 0) << c.listIndex;
    EXPECT_FALSE(ReadOnly(t, 47)) << c.listIndex;
    EXPECT_TRUE(ReadOnly(t, 48)) << c.listIndex;
    EXPECT_FALSE(ReadOnly(t, 51)) << c.listIndex;
    const uint8_t ref[2] = {static_cast<uint8_t>(c.listIndex), 5};
    EXPECT_EQ(t.GetTimbreProgramData(ref), host.GetProgramData(c.bankId, 5)) << c.listIndex;
  }
  // g(9) (list index 19) holds no drum program now: its own bytes are read, not g(d)'s.
  t.SetValueEx(b, 19 * 128 + 5, 0, 0);
  EXPECT_EQ(t.GetValue(b + 43), 1);
  EXPECT_TRUE(ReadOnly(t, 47));
}

TEST_F(TimbrePrograms, Parameter43RenotifiesItsDependentRows) {
  TestTimbre& t = *combi.parts[4];
  const int32_t b = t.IdBase();
  RecordingSink timbreSink;
  t.AddSink(&timbreSink);
  t.SetValueEx(b + 43, 2, kSetNotify, 0);
  std::vector<RecordingSink::Event> expected{{3, b + 43}};
  for (int32_t p = 44; p <= 51; ++p) expected.push_back({2, b + p});
  EXPECT_EQ(timbreSink.events, expected);
  t.RemoveSink(&timbreSink);
}

TEST_F(TimbrePrograms, AReceivedProgramIsStoredUnmappedAndChangesTheRules) {
  TestTimbre& t = *combi.parts[2];
  const int32_t b = t.IdBase();
  PutDrumProgram(11, 7);
  t.SetValueEx(b, 3 * 128 + 1, 0, 0);
  EXPECT_EQ(t.GetValue(b + 43), 1);
  t.ApplyReceivedValue(b, 10 * 128 + 7, 2);  // GM 008
  EXPECT_EQ(t.GetStoredValue(b), 10 * 128 + 7);
  EXPECT_EQ(t.programsReceived, (std::vector<std::pair<int32_t, int32_t>>{{3 * 128 + 1, 2}}));
  EXPECT_EQ(t.GetValue(b + 43), 0);
  EXPECT_FALSE(ReadOnly(t, 47));
}

}  // namespace
