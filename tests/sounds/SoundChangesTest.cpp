#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SoundSectionsFixture.h"
#include "model/multi/MultiTable.h"
#include "model/ParamTableCatalog.h"
#include "model/TableLint.h"

namespace {

using Change = FakeLink::ParamChange;
using Event = RecordingSink::Event;

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

uint8_t* SongRecord(std::vector<uint8_t>& memory, int32_t song) {
  return memory.data() + image::MultiRecordOffset(song);
}

// The sixteen texts of the multi lie 16 bytes apart with 24 characters each, inside the step
// data: no write reaches them, not even a forced one, so that neither the next text nor a step
// changes; they still read.
TEST_F(SoundSections, MultiTextsAreNeverWritten) {
  std::memcpy(Multi() + 960, "ABCDEFGHIJKLMNOPQRSTUVWX", 24);
  const std::vector<uint8_t> before(Multi(), Multi() + 1980);
  for (int32_t k : {0, 7, 15}) {
    const int32_t id = static_cast<int32_t>(0xFFFF0005u) + k;
    EXPECT_EQ(Flags(multi, id) & kFlagReadOnly, kFlagReadOnly);
    multi.SetValueTextEx(id, "NEW NAME FOR THE SONG 12", kSetEdit | kSetForce, 0);
    multi.SetValueEx(id, 0, kSetEdit | kSetForce, 0);
    multi.SetValueText(id, "X");
  }
  EXPECT_EQ(std::vector<uint8_t>(Multi(), Multi() + 1980), before);
  EXPECT_EQ(Text(multi, static_cast<int32_t>(0xFFFF0005u)), "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_TRUE(proxy.link.changes.empty());
  // The name keeps its field.
  multi.SetValueText(kRecordNameId, "My Song");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Multi()), 24), "My Song                 ");
}

// The texts' overlaps are what the catalogue lists for the lint: without them, the lint finds
// each text sharing bytes with the next and with the steps under it.
TEST(MultiTexts, OverlapTheNextTextAndTheSteps) {
  const std::vector<std::pair<int32_t, int32_t>> overlaps = MultiTextOverlaps();
  EXPECT_TRUE(std::find(overlaps.begin(), overlaps.end(),
                        std::pair<int32_t, int32_t>{static_cast<int32_t>(0xFFFF0005u),
                                                    static_cast<int32_t>(0xFFFF0006u)}) !=
              overlaps.end());
  // Text 0 (bytes 960 to 983) holds step 29's lane bits (bytes 960, 961) and two-bit field
  // (962), steps 30 and 31 whole and step 32's velocity (982); not step 29's velocity (958) nor
  // step 32's lane bits (984).
  auto overlapsText0 = [&](int32_t id) {
    return std::find(overlaps.begin(), overlaps.end(),
                     std::pair<int32_t, int32_t>{static_cast<int32_t>(0xFFFF0005u), id}) !=
           overlaps.end();
  };
  for (int32_t id = 0x772; id <= 0x77A; ++id) EXPECT_TRUE(overlapsText0(id)) << std::hex << id;
  EXPECT_FALSE(overlapsText0(0x771));
  EXPECT_FALSE(overlapsText0(0x77B));
  CNamedTable table;
  ASSERT_TRUE(FindCatalogTable("multi", table));
  CTableLimits limits = table.entry->limits;
  EXPECT_EQ(limits.overlaps, overlaps);
  limits.overlaps.clear();
  EXPECT_FALSE(LintParamTable(MultiTable(), limits).empty());
}

// The effects' MIDI channels: 16 is the global channel (what "NEW SONG" and "InitCombi" hold),
// 17 every routed channel.
TEST_F(SoundSections, EffectChannelsShowTheGlobalChannel) {
  const struct {
    Q52730::ISection* section;
    int32_t id;
    int32_t value;
    const char* text;
  } cases[] = {{&multi, 0x182F, 16, "Global Channel"}, {&multi, 0x1833, 17, "All Routed"},
               {&multi, 0x1830, 0, "1"},               {&combi, 0x192F, 16, "Global Channel"},
               {&combi, 0x1933, 15, "16"},             {&multi, 0x1E0A, 16, "Global Channel"},
               {&combi, 0x1F09, 3, "4"}};
  EXPECT_EQ(Text(multi, 0x182F), "Global Channel");
  for (const auto& c : cases) {
    c.section->SetValue(c.id, c.value);
    EXPECT_EQ(Text(*c.section, c.id), c.text) << std::hex << c.id;
    EXPECT_EQ(c.section->SetValueText(c.id, c.text), c.section->GetValueText(c.id));
    EXPECT_EQ(c.section->GetValue(c.id), c.value);
  }
}

// The drum track's channels: the combination's with the "Global Channel" list, the multi's two
// with "Track Channel".
TEST_F(SoundSections, DrumTrackChannels) {
  EXPECT_EQ(Text(combi, 0x50B), "10");
  combi.SetValue(0x50B, 16);
  EXPECT_EQ(Text(combi, 0x50B), "Global Channel");
  EXPECT_EQ(Text(multi, 0x40B), "10");
  EXPECT_EQ(Text(multi, 0x40C), "Track Channel");
}

// The current track chosen by text with sending: stored with the song, the whole current multi
// goes out instead of a parameter change, and the knob values are put back afterwards.
TEST_F(SoundSections, CurrentTrackByTextSendsTheWholeMulti) {
  proxy.soundMode = 4;
  rtc.SetValueEx(0x8000, 99, kSetNotify, 0);
  uint8_t knobs[128];
  ASSERT_TRUE(rtc.GetValueTable(knobs));
  ClearEvents();
  multi.SetValueTextEx(0x2300, "6", kSetEdit, 0);
  EXPECT_EQ(multi.GetCurrentTrack(), 5);
  EXPECT_EQ(multi.GetValue(0x2300), 5);
  EXPECT_EQ(SongRecord(memory, 0)[image::kMultiCurrentTrackByte], 5);
  ASSERT_EQ(proxy.link.transmittedMultis.size(), 1u);
  EXPECT_EQ(proxy.link.transmittedMultis[0], std::vector<uint8_t>(Multi(), Multi() + 1980));
  EXPECT_TRUE(proxy.link.changes.empty());
  EXPECT_TRUE(multiSink.events.empty());
  uint8_t after[128];
  ASSERT_TRUE(rtc.GetValueTable(after));
  EXPECT_EQ(std::vector<uint8_t>(after, after + 128), std::vector<uint8_t>(knobs, knobs + 128));
  // Without sending: the generic way, announced and stored with the song.
  multi.SetValueTextEx(0x2300, "3", kSetNotify, 0);
  EXPECT_EQ(multi.GetCurrentTrack(), 2);
  EXPECT_EQ(SongRecord(memory, 0)[image::kMultiCurrentTrackByte], 2);
  EXPECT_EQ(multiSink.events, (std::vector<Event>{{3, 0x2300}}));
  EXPECT_EQ(proxy.link.transmittedMultis.size(), 1u);
}

// The song tempo is stored with the song and copied into the tempo row without sending it.
TEST_F(SoundSections, SongTempoIsStoredWithTheSongAndCopied) {
  memory[image::CurrentSoundRecordOffset(2) + 1] = 3;  // song 3 is current
  multi.SetValue(0x2301, 14050);
  EXPECT_EQ(SongRecord(memory, 3)[1236], 0xE2);
  EXPECT_EQ(SongRecord(memory, 3)[1237], 0x36);
  EXPECT_EQ(multi.GetValue(0x100), 14050);
  EXPECT_EQ(Multi()[1236], 0xE2);
  EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{4, 0x2301, 14050}}));
  EXPECT_TRUE(Contains(Ids(multiSink, 3), 0x100));
  // New data takes the song's tempo from the model.
  SongRecord(memory, 3)[1236] = 0x40;
  SongRecord(memory, 3)[1237] = 0x1F;  // 8000
  multi.OnNewData(nullptr);
  EXPECT_EQ(multi.GetSongTempo(), 8000);
  EXPECT_EQ(multi.GetValue(0x2301), 8000);
}

// Switching the step sequencer on gives the last part a drum program when it plays another one,
// written and announced, not sent; the lanes then follow the kit. With no drum program anywhere
// nothing changes.
TEST_F(SoundSections, StepSequencerOnSelectsADrumProgramForTheLastPart) {
  KitKeys(5, 36, 36, 0);
  const struct {
    Q52730::ISoundSection* owner;
    CPartSectionImpl* last;
    int32_t stepSwitch, lastProgram, kickLane;
  } cases[] = {{&combi, combi.Timbre(15), 0x10E, 0x1800, 0x802},
               {&multi, multi.Track(15), 0x0B, 0x1700, 0x702}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.stepSwitch);
    c.owner->SetValue(c.stepSwitch, 1);
    EXPECT_TRUE(IsDisabled(Flags(*c.owner, c.kickLane)));
    // No drum program anywhere.
    c.owner->SetValue(c.stepSwitch, 0);
    EXPECT_EQ(c.last->GetValue(c.lastProgram), 0);
    c.owner->SetValue(c.stepSwitch, 1);
    DrumProgram(3, 7, 5);   // D007
    DrumProgram(12, 1, 5);  // a later one
    proxy.link.changes.clear();
    c.owner->SetValue(c.stepSwitch, 0);
    EXPECT_EQ(c.last->GetValue(c.lastProgram), 3 * 128 + 7);
    EXPECT_EQ(c.owner->GetValue(c.kickLane), 36);
    EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{c.owner == &combi ? 0 : 4, c.stepSwitch, 0}}));
    // A drum program already there stays.
    c.last->SetValueEx(c.lastProgram, 12 * 128 + 1, kSetNotify, 0);
    c.owner->SetValue(c.stepSwitch, 1);
    c.owner->SetValue(c.stepSwitch, 0);
    EXPECT_EQ(c.last->GetValue(c.lastProgram), 12 * 128 + 1);
    std::memset(StoredProgram(3, 7), 0, image::kProgramSize);
    std::memset(StoredProgram(12, 1), 0, image::kProgramSize);
  }
}

// The step sequencer switch closes the step rows and the drum track's offsets; the lane notes
// take the kit of the last part's program.
TEST_F(SoundSections, StepSwitchClosesTheStepRows) {
  const struct {
    Q52730::ISection* section;
    int32_t stepSwitch;
    std::vector<int32_t> closed, open;
  } cases[] = {{&combi, 0x10E, {0x601, 0x602, 0x603, 0x700, 0x800, 0x801, 0x803, 0x817, 0x819},
                {0x81A, 0x500, 0x200}},
               {&multi, 0x0B, {0x501, 0x502, 0x503, 0x600, 0x700, 0x701, 0x703, 0x717, 0x719},
                {0x71A, 0x400, 0x100}}};
  for (const auto& c : cases) {
    for (int32_t id : c.closed) EXPECT_FALSE(IsDisabled(Flags(*c.section, id))) << std::hex << id;
    c.section->SetValue(c.stepSwitch, 1);
    for (int32_t id : c.closed) EXPECT_TRUE(IsDisabled(Flags(*c.section, id))) << std::hex << id;
    for (int32_t id : c.open) EXPECT_FALSE(IsDisabled(Flags(*c.section, id))) << std::hex << id;
  }
}

// A lane whose filter is "ALL" takes any key; a filtered lane the keys of its group in the last
// part's drum kit, or nothing.
TEST_F(SoundSections, LaneNotesFollowTheLastPartsKit) {
  KitKeys(2, 50, 55, 2);  // hi-hat keys
  DrumProgram(0, 9, 2);
  combi.Timbre(15)->SetValueEx(0x1800, 9, 0, 0);
  multi.Track(15)->SetValueEx(0x1700, 9, 0, 0);
  for (Q52730::ISection* section : {static_cast<Q52730::ISection*>(&combi),
                                    static_cast<Q52730::ISection*>(&multi)}) {
    const int32_t lanes = section == &combi ? 0x802 : 0x702;
    const CParamRow hiHat = Row(*section, lanes + 2 * 3);  // "H.H Close"
    EXPECT_EQ(hiHat.minimum, 50);
    EXPECT_EQ(hiHat.maximum, 55);
    EXPECT_TRUE(IsDisabled(Flags(*section, lanes)));  // no kick key
    section->SetValue(lanes + 1, 0);                  // "ALL"
    EXPECT_EQ(Row(*section, lanes).maximum, 127);
    EXPECT_FALSE(IsDisabled(Flags(*section, lanes)));
  }
}

// A received value for a part's id reaches that part (tracks and timbres counted from 0), also
// when the part's other values close the row at the moment.
TEST_F(SoundSections, ReceivedPartValuesReachTheirPart) {
  multi.ApplyReceivedValue(0x0A05, 77, 2);  // parameter 5 of track 2 (status INT)
  combi.ApplyReceivedValue(0x0B2D, 66, 2);  // send 1 of timbre 2
  EXPECT_EQ(multi.Track(2)->GetStoredValue(0x0A05), 77);
  EXPECT_EQ(Multi()[1276 + 44 * 2 + 3], 77);
  EXPECT_EQ(Multi()[1276 + 44 * 1 + 3], 0);
  EXPECT_EQ(Multi()[1276 + 44 * 3 + 3], 0);
  EXPECT_EQ(combi.Timbre(2)->GetValue(0x0B2D), 66);
  EXPECT_EQ(Ids(trackSinks[2], 3), (std::vector<int32_t>{0x0A05}));
  EXPECT_TRUE(proxy.link.changes.empty());
  // A received bus code is mapped back.
  combi.ApplyReceivedValue(0x0B2B, 13, 2);
  EXPECT_EQ(combi.Timbre(2)->GetStoredValue(0x0B2B), 7);
}

// Entering combination or sequencer mode from another mode with the pattern starting at once
// switches the drum track off, announced and not sent; a received sound in the same mode does
// not.
TEST_F(SoundSections, EnteringTheModeStopsAPatternThatWouldStartAtOnce) {
  const struct {
    int32_t previous, next;
    bool combiOff, multiOff;
  } cases[] = {{2, 0, true, false}, {1, 0, false, false}, {0, 0, false, false},
               {2, 4, false, true}, {4, 4, false, false}, {6, 4, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.previous << " to " << c.next);
    combi.SetValueEx(0x50A, 1, 0, 0);
    multi.SetValueEx(0x40A, 1, 0, 0);
    proxy.link.changes.clear();
    const CSoundDataInfo info{c.previous, c.next, 1};
    combi.OnNewData(&info);
    multi.OnNewData(&info);
    EXPECT_EQ(combi.GetValue(0x50A), c.combiOff ? 0 : 1);
    EXPECT_EQ(multi.GetValue(0x40A), c.multiOff ? 0 : 1);
    EXPECT_TRUE(proxy.link.changes.empty());
  }
  // "Wait KBD Trigger": nothing.
  combi.SetValueEx(0x502, 1, 0, 0);
  combi.SetValueEx(0x50A, 1, 0, 0);
  const CSoundDataInfo fromProgram{2, 0, 1};
  combi.OnNewData(&fromProgram);
  EXPECT_EQ(combi.GetValue(0x50A), 1);
}

// New data: the effects follow, every part and the section announce it, and the parts' filters
// follow their new switches.
TEST_F(SoundSections, NewDataReachesEveryPart) {
  std::vector<uint8_t> record(parts::InitCombiRecord(), parts::InitCombiRecord() + 1980);
  record[1276 + 44 * 4 + 27] &= static_cast<uint8_t>(~0x10);  // timbre 4: filter 32 off
  EXPECT_TRUE(combi.Timbre(4)->IsControllerEnabled(7));
  ClearEvents();
  combi.WriteData(record.data(), 0, 1980);
  EXPECT_FALSE(combi.Timbre(4)->IsControllerEnabled(7));
  EXPECT_EQ(combiSink.events, (std::vector<Event>{{1, 0}}));
  for (const RecordingSink& sink : timbreSinks) EXPECT_EQ(sink.events, (std::vector<Event>{{1, 0}}));
  multi.WriteData(parts::NewSongRecord(), 0, 1980);
  for (const RecordingSink& sink : trackSinks) EXPECT_EQ(sink.events, (std::vector<Event>{{1, 0}}));
}

// Tracks by number: their channel and program, written and announced, not sent.
TEST_F(SoundSections, TracksByNumber) {
  EXPECT_EQ(multi.GetTrackChannel(0), 0);
  EXPECT_EQ(multi.GetTrackChannel(9), 9);
  EXPECT_EQ(multi.GetTrackChannel(16), -1);
  EXPECT_EQ(multi.GetTrackChannel(-1), -1);
  multi.Track(4)->SetValueEx(0xC00, 6 * 128 + 3, 0, 0);  // UA003
  multi.SetTrackProgram(4, 0x85);
  EXPECT_EQ(multi.Track(4)->GetValue(0xC00), 6 * 128 + 5);
  const uint8_t gm[2] = {10, 0x88};
  multi.SetTrackBankProgram(4, gm);
  EXPECT_EQ(multi.Track(4)->GetValue(0xC00), 10 * 128 + 8);
  EXPECT_EQ(Text(*multi.Track(4), 0xC00), "G009");
  multi.SetTrackProgram(16, 1);
  multi.SetTrackBankProgram(-1, gm);
  EXPECT_EQ(Ids(trackSinks[4], 3), (std::vector<int32_t>{0xC00, 0xC00}));
  EXPECT_TRUE(proxy.link.changes.empty());
}

// Which section holds an id.
TEST_F(SoundSections, FindSectionForParam) {
  const struct {
    Q52730::ISoundSection* owner;
    int32_t id;
    Q52730::ISection* section;
  } cases[] = {
      {&combi, static_cast<int32_t>(0x8000010Cu), &global},
      {&combi, static_cast<int32_t>(0xFFFEFFFFu), &global},
      {&combi, kRecordNameId, &combi},
      {&combi, 0x8003, &rtc},
      {&combi, 0x0900, combi.Timbre(0)},
      {&combi, 0x183B, combi.Timbre(15)},
      {&combi, 0x1A00, combi.GetIFX1Section()},
      {&combi, 0x2105, combi.GetMFX2Section()},
      {&combi, 0x1900, &combi},
      {&combi, 0x0800, &combi},
      {&multi, static_cast<int32_t>(0x8000010Du), &global},
      {&multi, 0x0805, multi.Track(0)},
      {&multi, 0x0A05, multi.Track(2)},
      {&multi, 0x1700, multi.Track(15)},
      {&multi, 0x1900, multi.GetIFX1Section()},
      {&multi, 0x2000, multi.GetMFX2Section()},
      {&multi, 0x1800, &multi},
      {&multi, 0x2300, &multi},
      {&multi, 0x8007, &rtc},
  };
  for (const auto& c : cases) {
    Q52730::ISection* found = nullptr;
    EXPECT_TRUE(c.owner->FindSectionForParam(c.id, &found)) << std::hex << c.id;
    EXPECT_EQ(found, c.section) << std::hex << c.id;
  }
  EXPECT_EQ(combi.GetTimbreList()->GetCount(), 16);
  EXPECT_EQ(combi.GetTimbreList()->GetSection(16), nullptr);
  EXPECT_EQ(multi.GetTimbreList()->GetSection(3), multi.Track(3));
  EXPECT_EQ(combi.GetOscSection(), nullptr);
  EXPECT_EQ(multi.GetOscMode(), -1);
  EXPECT_EQ(combi.GetOscMode(), -1);
}

// The knob ids are the real-time control section's, also through the multi (its knob target in
// sequencer mode).
TEST_F(SoundSections, KnobIdsAreTheRealtimeSections) {
  proxy.soundMode = 4;
  multi.SetValueEx(0x8003, 90, kSetNotify, 0);
  EXPECT_EQ(rtc.GetValue(0x8003), 90);
  EXPECT_EQ(multi.GetValue(0x8003), 90);
  EXPECT_EQ(combi.GetValue(0x8003), 90);
  EXPECT_EQ(Text(multi, 0x8007), "C064");
  EXPECT_TRUE(proxy.link.changes.empty());
}

// Every row starts at the init record's value.
TEST_F(SoundSections, EveryRowStartsAtTheInitRecordsValue) {
  for (Q52730::ISection* section : {static_cast<Q52730::ISection*>(&combi),
                                    static_cast<Q52730::ISection*>(&multi),
                                    static_cast<Q52730::ISection*>(combi.Timbre(3)),
                                    static_cast<Q52730::ISection*>(multi.Track(12))}) {
    for (int32_t i = 0; i < section->GetParamCount(); ++i) {
      CParamRow row;
      ASSERT_TRUE(section->GetParamInfoByIndex(i, row));
      if (row.kind < kParamNumber || row.id == kNoParamId) continue;
      EXPECT_EQ(row.initialValue, section->GetStoredValue(row.id)) << i << " " << std::hex << row.id;
    }
  }
}

}  // namespace
