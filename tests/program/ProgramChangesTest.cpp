#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "model/ValueText.h"
#include "model/effects/EffectTables.h"

namespace {

using Change = FakeLink::ParamChange;
constexpr int32_t kSynth = 2;  // the source of values the synthesizer reported
constexpr int32_t kName = kRecordNameId;

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A rename writes the program's name field only, through either section that shows the name.
TEST_F(ProgramFixture, NameIsWrittenOnlyToTheNameField) {
  for (Q52730::ISection* section : {static_cast<Q52730::ISection*>(&edit),
                                    static_cast<Q52730::ISection*>(&osc())}) {
    std::memcpy(Record(), program::InitProgRecord(), program::kRecordSize);
    const std::vector<uint8_t> init(Record(), Record() + program::kRecordSize);
    section->SetValueText(kName, "Lead Synth");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Record()), 10), "Lead Synth");
    for (int32_t i = 24; i < program::kRecordSize; ++i)
      ASSERT_EQ(Record()[i], init[static_cast<size_t>(i)]) << "byte " << i;
    EXPECT_EQ(std::string(ValueTextLong(section->GetValueText(kName))).substr(0, 10), "Lead Synth");
    EXPECT_EQ(std::string(ValueTextLong(play.GetValueText(kName))).substr(0, 10), "Lead Synth");
  }
  EXPECT_TRUE(proxy.link.changes.empty());
}

// The image keeps what the instrument reports, also for a row that another value disables at
// the moment; nothing goes back.
TEST_F(ProgramFixture, ReceivedValueOfATemporarilyDisabledRowIsStored) {
  ASSERT_TRUE(IsDisabled(Flags(play, 0x205)));  // the pattern starts at once: no zones
  play.ApplyReceivedValue(0x205, 40, kSynth);
  EXPECT_EQ(At(656), 40);
  EXPECT_TRUE(Contains(Ids(playSink, 3), 0x205));

  play.SetValueEx(0x0A00, 121, kSetForce, 0);  // IFX1 takes IFX2's slot too
  ASSERT_EQ(Flags(play, 0x0A01) & 7, 0x6u);
  play.ApplyReceivedValue(0x0A01, 5, kSynth);
  EXPECT_EQ(At(164), 5);

  ASSERT_TRUE(IsDisabled(Flags(osc(), 0x1403)));  // oscillator 2 in single mode
  osc().ApplyReceivedValue(0x1403, 77, kSynth);
  EXPECT_EQ(At(1809), 77);
  ASSERT_TRUE(IsDisabled(Flags(edit, 0x05)));  // no priority in poly
  edit.ApplyReceivedValue(0x05, 1, kSynth);
  EXPECT_EQ((At(1289) >> 2) & 3, 1);
  EXPECT_TRUE(proxy.link.changes.empty());
}

TEST_F(ProgramFixture, BusCodesAndChainDestinationsOnTheWire) {
  play.SetValueEx(0x110, 0, kSetForce, 0);  // the program's audio input settings
  struct Sent {
    int32_t id, value, raw;
  };
  for (const Sent& s : {Sent{0x1303, 6, 12}, Sent{0x1303, 5, 5}, Sent{0x0A0F, 1, 7},
                        Sent{0x804, 7, 13}, Sent{0x804, 3, 3}, Sent{0x103, 6, 12},
                        Sent{0x0A2C, 2, 0}, Sent{0x0A2E, 5, 1}}) {
    proxy.link.changes.clear();
    play.SetValue(s.id, s.value);
    EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{2, s.id, s.raw}})) << std::hex << s.id;
  }
  struct Received {
    int32_t id, raw, value, byte, stored;
  };
  for (const Received& r : {Received{0x1303, 12, 6, 624, 12}, Received{0x0A10, 5, 1, 169, 0x07},
                            Received{0x904, 200, 7, 1279, 13}, Received{0x0A2D, 2, 5, 166, 5}}) {
    play.ApplyReceivedValue(r.id, r.raw, kSynth);
    EXPECT_EQ(play.GetValue(r.id), r.value) << std::hex << r.id;
    EXPECT_EQ(At(r.byte) & 0x3F, r.stored) << std::hex << r.id;
  }
  proxy.link.changes.clear();
  play.SetValueEx(static_cast<int32_t>(0xFFFF0004u), 1, kSetEdit | kSetForce, 0);
  EXPECT_EQ(play.GetValue(static_cast<int32_t>(0xFFFF0004u)), 1);
  EXPECT_TRUE(proxy.link.changes.empty());  // display-only rows never go out
}

TEST_F(ProgramFixture, EditSectionSendsWithCode3AndSkipsTheFollowUps) {
  edit.SetValue(0x0F, 5);
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{3, 0x0F, 5}}));
  EXPECT_EQ(Ids(editSink, 3), std::vector<int32_t>{0x0F});
  EXPECT_TRUE(oscSink.events.empty());
  ClearEvents();
  edit.SetValue(0x02, 1);  // voice assign: the sub-section would re-notify its dependants
  EXPECT_TRUE(oscSink.events.empty());
  EXPECT_EQ(At(1288) & 0x80, 0x80);
  ClearEvents();
  osc().SetValue(0x02, 0);
  EXPECT_EQ(Ids(oscSink, 2),
            (std::vector<int32_t>{0x06, 0x07, 0x05, 0x09, 0x08, 0x0A, 0x0B, 0x04, 0x03}));
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{3, 0x02, 0}}));
  edit.SetValue(0x05, 2);  // disabled in poly: refused
  EXPECT_EQ(proxy.link.changes.size(), 1u);
}

TEST_F(ProgramFixture, ModeChangesAcrossTheDrumsBoundaryResetTheFirstSample) {
  At(1382) = 5;  // oscillator 1's first sample
  osc().SetValue(0x00, 1);  // single to double
  EXPECT_EQ(At(1382), 5);
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{3, 0x00, 1}}));
  EXPECT_EQ(osc().HandlerMode(), 1);
  proxy.link.changes.clear();
  osc().SetValue(0x00, 2);  // to drums: kit 0
  EXPECT_EQ(At(1382), 0);
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{3, 0x00, 2}, {3, 0x302, 0}}));
  EXPECT_TRUE(Contains(Ids(playSink, 2), 0x105));
  EXPECT_TRUE(Contains(Ids(oscSink, 2), 0x14));
}

TEST_F(ProgramFixture, ReportedModeChangeRenotifiesAndResetsNothing) {
  At(1382) = 5;
  osc().ApplyReceivedValue(0x00, 2, kSynth);
  EXPECT_EQ(At(1382), 5);
  EXPECT_TRUE(proxy.link.changes.empty());
  const std::vector<int32_t> renotified = Ids(oscSink, 2);
  for (int32_t id : {0x300, 0x324, 0x1300, 0x1413, 0x1A21, 0x2114, 0x2206, 0x1322})
    EXPECT_TRUE(Contains(renotified, id)) << std::hex << id;
  EXPECT_EQ(osc().HandlerMode(), 2);
}

TEST_F(ProgramFixture, BankSelectorResetsStartAndNumber) {
  At(1382) = 4;   // stereo multisample 4 offers one start offset
  At(1385) = 1;   // its start
  osc().SetValue(0x301, 1);  // to stereo
  EXPECT_EQ(At(1381), 1);
  EXPECT_EQ(At(1385) & 0x0F, 0);
  EXPECT_EQ(At(1382), 0);
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{3, 0x301, 1}, {3, 0x302, 0}}));

  ClearEvents();
  At(1382) = 4;
  At(1385) = 1;
  osc().ApplyReceivedValue(0x301, 0, kSynth);  // reported: only the start is reset
  EXPECT_EQ(At(1385) & 0x0F, 0);
  EXPECT_EQ(At(1382), 4);
  EXPECT_TRUE(proxy.link.changes.empty());
}

// Describing a start row never writes: a sample without start offsets reads "Off".
TEST_F(ProgramFixture, StartRowWithoutChoicesReadsOffAndKeepsTheImage) {
  At(1381) = 1;  // stereo
  At(1382) = 0;  // a multisample without start offsets
  At(1385) = 3;
  const CParamRow none = Row(osc(), 0x304);
  EXPECT_TRUE(IsDisabled(none.flags));
  EXPECT_EQ(none.maximum, 0);
  EXPECT_EQ(osc().GetValue(0x304), 0);
  EXPECT_EQ(At(1385), 3);
  At(1382) = 4;
  EXPECT_EQ(Row(osc(), 0x304).maximum, 1);
  EXPECT_FALSE(IsDisabled(Flags(osc(), 0x304)));
}

TEST_F(ProgramFixture, SwitchFunctionOrModeResetsItsStateSilently) {
  At(1302) |= 0x80;  // SW1 on
  play.SetValue(0x106, 3);
  EXPECT_EQ(At(1302) & 0x80, 0);
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{2, 0x106, 3}}));
  EXPECT_TRUE(Contains(Ids(playSink, 2), 0x108));
  EXPECT_FALSE(Contains(Ids(playSink, 3), 0x108));
}

TEST_F(ProgramFixture, EnteringProgramModeStopsAPatternThatWouldStartAtOnce) {
  CRTCSectionImpl::ForgetLastMode();
  At(655) |= 0x10;  // drum track on, "Start Immediately"
  const CSoundDataInfo fromEdit{3, 2, 1};
  play.OnNewData(&fromEdit);
  EXPECT_EQ(At(655) & 0x10, 0x10);
  const CSoundDataInfo fromCombination{0, 2, 1};
  play.OnNewData(&fromCombination);
  EXPECT_EQ(At(655) & 0x10, 0);
  EXPECT_TRUE(Contains(Ids(playSink, 3), 0x20A));
  EXPECT_TRUE(proxy.link.changes.empty());
  At(655) = 0x11;  // "Wait KBD Trigger"
  play.OnNewData(&fromCombination);
  EXPECT_EQ(At(655), 0x11);
}

TEST_F(ProgramFixture, NewDataClearsTheKeptRowsUnlessOnlyTheModeChanged) {
  CRTCSectionImpl::ForgetLastMode();
  play.SetValueEx(0x1502, 5, kSetForce, 0);
  play.SetValueEx(0x112, 1, kSetForce, 0);
  const CSoundDataInfo modeOnly{2, 3, 1};
  play.OnNewData(&modeOnly);
  EXPECT_EQ(play.GetValue(0x1502), 5);
  play.WriteData(program::InitProgRecord(), 0, program::kRecordSize);
  EXPECT_EQ(play.GetValue(0x1502), 0);
  EXPECT_EQ(play.GetValue(0x112), 1);
  play.ResetLocalValues();
  EXPECT_EQ(play.GetValue(0x112), 0);
}

TEST_F(ProgramFixture, RealtimeControlIdsAreTheRealtimeSections) {
  play.SetValue(0x8003, 100);
  EXPECT_TRUE(proxy.link.changes.empty());
  ASSERT_EQ(proxy.link.shorts.size(), 1u);
  EXPECT_EQ(proxy.link.shorts[0], (FakeLink::Short{0xB0, 72, 100}));
  EXPECT_EQ(play.GetValue(0x8003), 100);
  Q52730::ISection* owner = nullptr;
  EXPECT_TRUE(play.FindSectionForParam(0x8003, &owner));
  EXPECT_EQ(owner, &rtc);
  EXPECT_TRUE(play.FindSectionForParam(0x0A00, &owner));
  EXPECT_EQ(owner, &play);
}

TEST_F(ProgramFixture, SlotChangeSnapsLaneNotesToTheKit) {
  KitKeys(3, 36, 38, 0);
  DrumProgram(1, 5, 3);
  play.SetValue(0x900, 1 * 128 + 5);
  EXPECT_EQ(At(712) & 0x7F, 38);  // the kick lane: the key of its group nearest to 48
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{2, 0x900, 1 * 128 + 5}}));
  EXPECT_TRUE(Contains(Ids(playSink, 3), 0x502));
  EXPECT_TRUE(Contains(Ids(playSink, 2), 0x518));
  EXPECT_EQ(At(713) & 0x7F, 50);  // no key of the snare group: left alone
}

// A two-slot effect takes the next insert slot and gives it back.
TEST_F(ProgramFixture, DoubleSizeTypeOccupiesAndReleasesTheNextSlot) {
  const std::vector<int32_t> nextSlot = {0x0A01, 0x0A06, 0x0A2D, 0x0A29, 0x0A0B,
                                         0x0A10, 0x0A15, 0x0A1A, 0x0A1F};
  play.SetValue(0x0A00, 121);
  EXPECT_EQ(Ids(playSink, 2), nextSlot);
  EXPECT_EQ(Flags(play, 0x0A01) & 7, 0x6u);
  EXPECT_EQ(Flags(play, 0x0A10) & 7, 0x7u);
  EXPECT_EQ(play.SetValue(0x0A01, 3), 0);  // the covered slot refuses an edit
  EXPECT_EQ(At(164), 0);
  ClearEvents();
  play.SetValue(0x0A00, 1);
  EXPECT_EQ(Ids(playSink, 2), nextSlot);
  EXPECT_EQ(Flags(play, 0x0A01) & 7, 0u);
  EXPECT_EQ(Flags(play, 0x0A10) & 7, 0u);
  EXPECT_EQ(play.SetValue(0x0A01, 3), 3);
  // The fifth slot has no next one: IFX4's two-slot type covers it, IFX5 cannot take one.
  play.SetValue(0x0A03, 134);
  EXPECT_EQ(Flags(play, 0x0A13) & 7, 0x7u);
  EXPECT_EQ(play.SetValue(0x0A04, 130), 0);
  play.SetValue(0x0A03, 0);
  EXPECT_EQ(play.SetValue(0x0A04, 130), 120);
}

}  // namespace

namespace {

int32_t EffectType(Q52730::ISection* section) {
  auto* effect = dynamic_cast<CFXSectionImpl*>(section);
  return effect ? effect->GetEffectType() : -1;
}

// A type chosen for an effect slot brings the type's default parameters; its section follows
// the type and announces new data; no other slot's bytes change.
TEST_F(ProgramFixture, EffectTypeChangeLoadsTheTypesDefaultBlock) {
  RecordingSink ifx1Sink;
  play.GetIFX1Section()->AddSink(&ifx1Sink);
  std::memset(Record() + 24, 0xAA, 64);   // IFX1's parameters
  std::memset(Record() + 100, 0x55, 64);  // IFX2's
  const std::vector<uint8_t> before(Record(), Record() + program::kRecordSize);
  play.SetValue(0x0A00, 1);
  EXPECT_EQ(std::vector<uint8_t>(Record() + 24, Record() + 88),
            std::vector<uint8_t>(EffectDefaultBlock(1), EffectDefaultBlock(1) + 64));
  EXPECT_EQ(At(24), 0xC8);  // the compressor's own block
  EXPECT_EQ(EffectType(play.GetIFX1Section()), 1);
  EXPECT_EQ(play.GetIFX1Section()->GetParamCount(), static_cast<int32_t>(EffectTable(1).count));
  EXPECT_TRUE(Contains(Ids(ifx1Sink, 1), 0));
  for (int32_t i = 0; i < program::kRecordSize; ++i) {
    if (i < 24 || i >= 89) {
      ASSERT_EQ(Record()[i], before[static_cast<size_t>(i)]) << "byte " << i;
    }
  }
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{2, 0x0A00, 1}}));  // the type only

  // A two-slot type: its own 64 bytes, the next slot's parameters stay.
  play.SetValue(0x0A00, 121);
  EXPECT_EQ(std::vector<uint8_t>(Record() + 24, Record() + 88),
            std::vector<uint8_t>(EffectDefaultBlock(121), EffectDefaultBlock(121) + 64));
  EXPECT_EQ(At(100), 0x55);
  EXPECT_EQ(EffectType(play.GetIFX1Section()), 121);
  play.GetIFX1Section()->RemoveSink(&ifx1Sink);
}

TEST_F(ProgramFixture, MasterEffectTypeChangeLoadsItsBlockAndCoversMaster2) {
  std::memset(Record() + 472, 0x55, 64);
  play.SetValue(0x1000, 125);
  EXPECT_EQ(std::vector<uint8_t>(Record() + 404, Record() + 468),
            std::vector<uint8_t>(EffectDefaultBlock(125), EffectDefaultBlock(125) + 64));
  EXPECT_EQ(At(472), 0x55);
  EXPECT_EQ(EffectType(play.GetMFX1Section()), 125);
  EXPECT_EQ(Ids(playSink, 2), (std::vector<int32_t>{0x1001, 0x1003, 0x1005, 0x1006, 0x1008}));
  EXPECT_EQ(play.SetValue(0x1001, 3), 0);  // master effect 2's slot is taken
  play.SetValue(0x1000, 0);
  EXPECT_EQ(play.SetValue(0x1001, 3), 3);
  EXPECT_EQ(EffectType(play.GetMFX2Section()), 3);
  EXPECT_EQ(std::vector<uint8_t>(Record() + 472, Record() + 536),
            std::vector<uint8_t>(EffectDefaultBlock(3), EffectDefaultBlock(3) + 64));
}

TEST_F(ProgramFixture, EffectSectionsFollowTheStoredTypesAndTheirIds) {
  std::vector<uint8_t> record(program::InitProgRecord(), program::InitProgRecord() + program::kRecordSize);
  record[240] = 9;   // IFX3
  record[536] = 105;  // MFX2
  play.WriteData(record.data(), 0, program::kRecordSize);
  EXPECT_EQ(EffectType(play.GetIFX3Section()), 9);
  EXPECT_EQ(EffectType(play.GetMFX2Section()), 105);
  Q52730::ISection* owner = nullptr;
  EXPECT_TRUE(play.FindSectionForParam(0x0D03, &owner));
  EXPECT_EQ(owner, play.GetIFX3Section());
  EXPECT_TRUE(play.FindSectionForParam(0x1205, &owner));
  EXPECT_EQ(owner, play.GetMFX2Section());
  // A reported effect parameter is the effect section's: stored there, nothing sent back.
  CParamRow row;
  ASSERT_TRUE(play.GetIFX3Section()->GetParamInfo(0x0D00, row));
  const int32_t value = row.maximum;
  play.ApplyReceivedValue(0x0D00, value, kSynth);
  EXPECT_EQ(play.GetIFX3Section()->GetValue(0x0D00), value);
  EXPECT_TRUE(proxy.link.changes.empty());
}

}  // namespace
