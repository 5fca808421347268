// The global section (settings, category names, scales, the current sound's arpeggiator ids) and
// the system real-time control section.
#include "GlobalSectionsFixture.h"

namespace {

using namespace globalsections;
namespace gid = global_id;

using Changes = std::vector<FakeLink::ParamChange>;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;
// Id of system row n. Rows 0 to 8 hold the values the synthesizer supplies; rows 9, 11, 12 and 13
// are label views of rows 0, 2, 5 and 8.
constexpr int32_t Rtc(int32_t n) { return CSystemRTCSectionImpl::kFirstId + n; }

class Global : public GlobalSections {
 protected:
  // Announcing new global data also sets the converter's static global channel. Resetting it in
  // the destructor covers tests that an ASSERT ends early, so no later test sees a stray "G" mark.
  ~Global() override { CStringConverterEnumCombiMIDICh::SetGlobalChannel(0); }
};

TEST_F(Global, ArpeggiatorIdsReachTheCurrentSoundsRowsAndAreSentAsGlobalChanges) {
  struct Case {
    int32_t soundMode, linkMode, arpeggiator, id;
    ArpSound* owner;
    int32_t target;
  };
  // Sound modes 0 and 1 lead to the combination, 2 and 3 to the program, 4 to the multi. The
  // 0x620x ids keep their last digit and take their block from the selected arpeggiator: 0x6209
  // with B in a combination is 0x409. The 0x621x ids are not a plain offset: 0x6215 is 0x604 in a
  // program and 0x6213 is 0x102 in a multi.
  const Case cases[] = {
      {2, 2, 0, 0x6200, &program, 0x700},     {3, 2, 0, 0x6215, &program, 0x604},
      {2, 2, 1, 0x6201, &program, 0x701},     // a program has one arpeggiator: B reads as A
      {0, 0, 0, 0x6200, &combination, 0x300}, {0, 0, 1, 0x6200, &combination, 0x400},
      {1, 0, 1, 0x6209, &combination, 0x409}, {0, 0, 1, 0x6210, &combination, 0x200},
      {4, 4, 0, 0x6201, &multi, 0x201},       {4, 4, 1, 0x6202, &multi, 0x302},
      {4, 4, 1, 0x6213, &multi, 0x102},       {4, 4, 0, 0x6211, &multi, 0x101},
  };
  int32_t value = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.soundMode << " id 0x" << std::hex << c.id);
    host.linkMode = 0;
    // The selector is set before the case's own modes, so a program case can also run with
    // arpeggiator B selected.
    arp.SetValueEx(CArpPatSectionImpl::kArpSelectorId, c.arpeggiator, 0, 0);
    host.soundMode = c.soundMode;
    host.linkMode = c.linkMode;
    // Each case writes a new number, from 101 up, so a read that lands on another case's row
    // cannot pass by chance. Adding 500 below stays under the rows' maximum of 2000.
    c.owner->SetValueEx(c.target, ++value, 0, 0);
    EXPECT_EQ(global.GetValue(c.id), value);
    CParamRow row;
    ASSERT_TRUE(global.GetParamInfo(c.id, row));
    // The description carries the id that was asked for, not the row it was taken from. The change
    // is sent under that same id, so the caller never meets the sound's own id.
    EXPECT_EQ(row.id, c.id);
    host.link.changes.clear();
    EXPECT_EQ(global.SetValueEx(c.id, value + 500, kSetEdit, 0), value + 500);
    EXPECT_EQ(c.owner->GetValue(c.target), value + 500);
    EXPECT_EQ(host.link.changes, (Changes{{6, c.id, value + 500}}));
  }
}

TEST_F(Global, ArpeggiatorIdsFailInFavoritesMode) {
  program.SetValueEx(0x700, 7, 0, 0);
  host.soundMode = 8;
  CParamRow row;
  EXPECT_FALSE(global.GetParamInfo(0x6200, row));
  EXPECT_EQ(global.GetValue(0x6200), 0);
  EXPECT_EQ(global.SetValue(0x6200, 9), 0);
  EXPECT_EQ(Long(global.GetValueText(0x6200)), "");
  // The 7 is still there after leaving mode 8, which shows that the refused write of 9 reached no
  // row.
  host.soundMode = 2;
  EXPECT_EQ(global.GetValue(0x6200), 7);
  EXPECT_TRUE(host.link.changes.empty());
}

TEST_F(Global, PatternIdListsTheArpeggioPatternsAndTheArpeggioSectionFollowsIt) {
  std::memcpy(UserPattern(0), "My Pattern              ", 24);
  CParamRow row;
  ASSERT_TRUE(global.GetParamInfo(gid::kArpPattern, row));
  EXPECT_EQ(row.kind, kParamEnum);
  EXPECT_EQ(row.minimum, 0);
  EXPECT_EQ(row.maximum, CArpPatSectionImpl::kLastPattern);
  program.SetValueEx(0x700, 2, 0, 0);
  EXPECT_EQ(Long(global.GetValueText(gid::kArpPattern)).substr(0, 12), "Preset: ALT1");
  // User patterns follow five lower values, so value 5 is user pattern 0 and its name comes from
  // the image. Value 2 above is still a preset.
  program.SetValueEx(0x700, 5, 0, 0);
  EXPECT_EQ(Long(global.GetValueText(gid::kArpPattern)).substr(0, 16), "0000: My Pattern");

  Take();
  // One write does two things: it stores 12 in the program's row 0x700 and moves the arpeggio
  // section to pattern 12. That section therefore announces a change of its whole content after
  // the global value.
  global.SetValue(gid::kArpPattern, 12);
  EXPECT_EQ(program.GetValue(0x700), 12);
  EXPECT_EQ(arp.GetCurrentIndex(), 12);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&global, 3, gid::kArpPattern}, {&arp, 1, 0}}));
}

TEST_F(Global, SettingsChangeTheBlockAndAreNotSentOneByOne) {
  Take();
  EXPECT_EQ(global.SetValue(gid::kMasterTune, -20), -20);
  // Negative settings are stored as signed bytes: -20 lies in the block as 236.
  EXPECT_EQ(static_cast<int8_t>(GlobalBlock()[0]), -20);
  EXPECT_EQ(Long(global.GetValueText(gid::kMasterTune)), "-20");
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&global, 3, gid::kMasterTune}}));
  global.SetValue(gid::kVelocityCurve, 3);
  EXPECT_EQ(Long(global.GetValueText(gid::kVelocityCurve)), "4 (Normal)");
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&global, 3, gid::kVelocityCurve},
                                              {&global, 2, gid::kVelocityCurve}}));
  EXPECT_TRUE(host.link.changes.empty());
}

TEST_F(Global, ClockSourceAndBankMapReachTheModelAtOnce) {
  global.SetValue(gid::kClockSource, 2);
  EXPECT_FALSE(Disabled(global, gid::kReceiveExtRealtime));
  Take();
  // The receive row is usable with source 2 and disabled with source 0. Its description is
  // announced after the value, so a listener that reads it again finds the new state.
  global.SetValue(gid::kClockSource, 0);  // "Internal"
  EXPECT_TRUE(Disabled(global, gid::kReceiveExtRealtime));
  EXPECT_EQ(host.clockSources, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&global, 3, gid::kClockSource},
                                              {&global, 2, gid::kReceiveExtRealtime}}));
  global.SetValue(gid::kBankMap, 1);
  EXPECT_EQ(Long(global.GetValueText(gid::kBankMap)), "GM(2)");
  EXPECT_EQ(host.bankSelectModes, (std::vector<int32_t>{1}));
}

TEST_F(Global, AudioInputSendsAreDisabledWhileTheBusIsAnInsertEffect) {
  for (auto [bus, send1, send2] : {std::tuple{gid::kInput1Bus, gid::kInput1Send1, gid::kInput1Send2},
                                   std::tuple{gid::kInput2Bus, gid::kInput2Send1, gid::kInput2Send2}}) {
    Take();
    // Both sends get a description event because their flags depend on the bus value. Off (6) and
    // L/R (0) enable them again, so the rule is not simply that a higher bus number disables them.
    global.SetValue(bus, 3);  // IFX3
    EXPECT_TRUE(Disabled(global, send1));
    EXPECT_TRUE(Disabled(global, send2));
    EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&global, 3, bus}, {&global, 2, send1},
                                                {&global, 2, send2}}));
    global.SetValue(bus, 6);  // Off
    EXPECT_FALSE(Disabled(global, send1));
    global.SetValue(bus, 0);  // L/R
    EXPECT_FALSE(Disabled(global, send2));
  }
}

TEST_F(Global, ReadOnlySettingsAreWrittenOnlyWhenForced) {
  for (int32_t id : {gid::kPedalPolarityFirst, gid::kPedalPolarityLast, gid::kReadOnly204,
                     gid::kMidiChannel, gid::kTrackMidiOut, gid::kParamMidiOut, gid::kArpMidiOut,
                     gid::kFilterFirst, gid::kFilterLast}) {
    SCOPED_TRACE(id);
    // The copy is taken anew on each pass because the forced write at the end of the previous pass
    // has changed the block.
    const std::vector<uint8_t> before(GlobalBlock(), GlobalBlock() + image::kGlobalSize);
    EXPECT_EQ(global.SetValue(id, 1), 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), GlobalBlock()));
    EXPECT_EQ(global.SetValueEx(id, 1, kSetForce | kSetNotify, 0), 1);
  }
  // Local control is the synthesizer's own choice under the standalone host.
  global.SetValue(gid::kLocalControl, 0);
  EXPECT_EQ(global.SetValue(gid::kLocalControl, 1), 1);
  // The flag is looked up when the row is used, so switching the host is enough to disable it. The
  // write of 0 is then dropped and bit 0 of the system byte keeps the 1 set before.
  host.standalone = true;
  EXPECT_TRUE(Disabled(global, gid::kLocalControl));
  global.SetValue(gid::kLocalControl, 0);
  EXPECT_EQ(GlobalBlock()[image::kGlobalSystemByte] & 1, 1);
}

TEST_F(Global, CategoryNamesAreTheEditorsAndSubCategoryNamesTheBlocks) {
  const std::vector<uint8_t> before(GlobalBlock(), GlobalBlock() + image::kGlobalSize);
  EXPECT_EQ(Long(global.GetValueText(gid::kProgramCategoryName)), "PIANO" + std::string(19, ' '));
  EXPECT_EQ(Long(global.GetValueText(gid::kCombiCategoryName + 11)), "USER" + std::string(20, ' '));
  // Category names are kept outside the block and separately for programs and combinations:
  // renaming program category 3 leaves combination category 3 as "BELL". Names are padded with
  // spaces to 24 characters.
  global.SetValueText(gid::kProgramCategoryName + 3, "CHIMES");
  global.SetValue(gid::kCategoryPage, 1);
  EXPECT_EQ(Long(global.GetValueText(gid::kProgramCategoryName + 3)).substr(0, 7), "CHIMES ");
  EXPECT_EQ(Long(global.GetValueText(gid::kCombiCategoryName + 3)).substr(0, 5), "BELL ");
  EXPECT_EQ(Long(global.GetValueText(gid::kCategoryPage)), "Combination");
  EXPECT_TRUE(std::equal(before.begin(), before.end(), GlobalBlock()));  // no byte of the block

  // Category 4, sub-category 1 of programs; category 9, sub-category 0 of combinations.
  const int32_t strings = gid::kProgramSubCategoryName + 8 * 4 + 1;
  EXPECT_EQ(Long(global.GetValueText(strings)).substr(0, 13), "Strings Solo ");
  EXPECT_EQ(Long(global.GetValueText(gid::kCombiSubCategoryName + 8 * 9)).substr(0, 22),
            "Bass Splits (Keyboard)");
  // Sub-category ids run 8 to a category, so 95 is category 11, sub-category 7, the last of 12 * 8
  // names.
  EXPECT_EQ(Long(global.GetValueText(gid::kCombiSubCategoryName + 95)).substr(0, 7), "User 7 ");
  global.SetValueText(strings, "Solo Violin");
  // Names start at byte 334 and take 24 bytes each. Index 8 * 4 + 1 = 33 therefore starts at 334 +
  // 792 = 1126.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(GlobalBlock()) + 334 + 24 * 33, 12), "Solo Violin ");
}

TEST_F(Global, ScalesLieInTheirBytesAndTheFourHiddenRowsGuardTheFirstName) {
  // Scale 15, note 11 is byte 14 + 180 + 11 = 205, the last one before the all-notes scale at 206.
  // That scale ends at byte 333, right before the names at 334, so a writable row after its 128
  // notes would overwrite the first name.
  EXPECT_EQ(global.SetValue(gid::kUserScale + 12 * 15 + 11, -99), -99);
  EXPECT_EQ(static_cast<int8_t>(GlobalBlock()[14 + 12 * 15 + 11]), -99);
  EXPECT_EQ(global.SetValue(gid::kAllNotesScale + 127, 42), 42);
  EXPECT_EQ(GlobalBlock()[206 + 127], 42);
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t id = gid::kAllNotesHiddenFirst + k;
    EXPECT_EQ(Flags(global, id) & (kFlagHidden | kFlagReadOnly), kFlagHidden | kFlagReadOnly);
    EXPECT_EQ(global.SetValue(id, 0), 0);
  }
  EXPECT_EQ(std::string(reinterpret_cast<char*>(GlobalBlock()) + 334, 13), "Natural Piano");
}

TEST_F(Global, NewDataIsAnnouncedAndReachesTheModelTheLinkAndTheChannelLists) {
  GlobalBlock()[image::kGlobalMidiChannelByte] = 3;
  GlobalBlock()[image::kGlobalSystemByte] = 1 | (2 << 1) | (1 << 4);  // local on, USB clock, GM(2)
  Take();
  // The block was edited in place and is passed as its own source. The write still counts as new
  // data and is announced, although no byte differs.
  EXPECT_EQ(global.WriteData(GlobalBlock(), 0, image::kGlobalSize), image::kGlobalSize);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&global, 1, 0}, {&rtc, 1, 0}}));
  EXPECT_EQ(host.clockSources, (std::vector<int32_t>{2}));
  EXPECT_EQ(host.bankSelectModes, (std::vector<int32_t>{1}));
  EXPECT_EQ(host.linkChannels, (std::vector<int32_t>{3}));
  EXPECT_EQ(host.converterChannels, (std::vector<int32_t>{3}));
  CStringConverterEnumCombiMIDICh channels;
  EXPECT_EQ(Long(channels.ValueToText(3)), "4G");
  EXPECT_EQ(Long(channels.ValueToText(2)), "3");
}

// A block the instrument does not have yet (a load, a chunk, an edit): it still listens on its own
// channel, so neither the link nor the channel lists move.
TEST_F(Global, DataNotOnTheInstrumentLeavesTheLinkAndTheChannelListsOnTheInstrumentsChannel) {
  GlobalBlock()[image::kGlobalMidiChannelByte] = 5;
  GlobalBlock()[image::kGlobalSystemByte] = 2 << 1;
  Take();
  global.OnDataReplaced(CGlobalSectionImpl::kNotOnInstrument);
  // The events and the clock source are the same as for data the instrument has. Only the two
  // channel updates are left out.
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&global, 1, 0}, {&rtc, 1, 0}}));
  EXPECT_EQ(host.clockSources, (std::vector<int32_t>{2}));
  EXPECT_TRUE(host.linkChannels.empty());
  EXPECT_TRUE(host.converterChannels.empty());
}

// A byte above 15 from a file or dump would make every System Exclusive header byte wrong.
TEST_F(Global, ChannelFromNewDataIsMaskedBeforeTheLinkSeesIt) {
  // The low four bits are kept: 0x13 gives 3, 0xFF gives 15 and 0x10 gives 0. The result wraps and
  // is not clamped to 15.
  for (auto [stored, channel] : {std::pair{0x13, 3}, std::pair{0xFF, 15}, std::pair{0x10, 0}}) {
    GlobalBlock()[image::kGlobalMidiChannelByte] = static_cast<uint8_t>(stored);
    global.OnDataReplaced(0);
    EXPECT_EQ(host.linkChannels.back(), channel) << stored;
    EXPECT_EQ(host.converterChannels.back(), channel) << stored;
  }
}

TEST_F(Global, ReceivedValuesAreStoredAsTheyCameUnlessTheRowRefusesThem) {
  const std::vector<uint8_t> before(GlobalBlock(), GlobalBlock() + image::kGlobalSize);
  Take();
  global.ApplyReceivedValue(global_id::Id(0x80000999), 5, 2);  // no such row
  global.ApplyReceivedValue(gid::kMidiChannel, 7, 2);          // read-only
  EXPECT_TRUE(std::equal(before.begin(), before.end(), GlobalBlock()));
  EXPECT_TRUE(Take().empty());
  // The byte keeps the 50 as received, and only reading clamps it to 12. The value is announced
  // but not sent back over the link.
  global.ApplyReceivedValue(global_id::Id(0x80000101), 50, 2);  // transpose: -12 to +12
  EXPECT_EQ(GlobalBlock()[1], 50);
  EXPECT_EQ(global.GetValue(global_id::Id(0x80000101)), 12);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&global, 3, global_id::Id(0x80000101)}}));
  EXPECT_TRUE(host.link.changes.empty());
}

// System real-time controls.

TEST_F(Global, OctaveViewFollowsTheSwitchAndTheGlobalOctave) {
  struct Case {
    int32_t on, octave, view;
    const char* text;
  };
  // With the switch on, octaves of 0 and below are shown one lower, because view 0 is reserved for
  // off: 0 becomes -1 and -2 becomes -3, while 1 and 3 stay.
  const Case cases[] = {{1, -2, -3, "Octave (-3)"}, {1, -1, -2, "Octave (-2)"},
                        {1, 0, -1, "Octave (-1)"},  {1, 1, 1, "Octave (+1)"},
                        {1, 3, 3, "Octave (+3)"},   {0, -2, 0, "Octave (Off)"},
                        {0, 3, 0, "Octave (Off)"}};
  for (const Case& c : cases) {
    global.SetValueEx(gid::kOctaveOnValue, c.octave, 0, 0);
    systemRtc.SetValueEx(CSystemRTCSectionImpl::kOctaveSwitchId, c.on, kSetNotify, 0);
    EXPECT_EQ(systemRtc.GetValue(CSystemRTCSectionImpl::kOctaveViewId), c.view) << c.octave;
    EXPECT_EQ(Long(systemRtc.GetValueText(CSystemRTCSectionImpl::kOctaveViewId)), c.text);
  }
  EXPECT_TRUE(host.globalArray.empty());
}

TEST_F(Global, SystemValuesAreSentAsGlobalArrayParametersAndTheOctaveViewNever) {
  EXPECT_EQ(systemRtc.SetValue(Rtc(3), 100), 100);
  EXPECT_EQ(systemRtc.SetValue(Rtc(6), 83), 83);
  EXPECT_EQ(Long(systemRtc.GetValueText(Rtc(6))), "MAX");
  // The octave view is derived from the switch and the global octave, so a write to it adds
  // nothing to the sent list.
  systemRtc.SetValue(CSystemRTCSectionImpl::kOctaveViewId, 2);
  EXPECT_EQ(host.globalArray, (Pairs{{3, 100}, {6, 83}}));
  EXPECT_TRUE(host.link.changes.empty());
}

TEST_F(Global, FollowUpsAnnounceTheLabelViews) {
  for (auto [id, view] : {std::pair{0, 9}, std::pair{2, 11}, std::pair{5, 12}, std::pair{8, 13}}) {
    Take();
    systemRtc.SetValue(Rtc(id), 1);
    // The switch announces its value, then its view's description, as the view has no value of its
    // own and reads the switch's byte.
    EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&systemRtc, 3, Rtc(id)}, {&systemRtc, 2, Rtc(view)}}));
    EXPECT_EQ(systemRtc.GetValue(Rtc(view)), 1);
  }
}

// A label view is a selector on the page: what it selects is its switch's value, and the
// synthesizer must hear of it.
TEST_F(Global, LabelViewChoiceIsSentAsItsSwitch) {
  for (auto [view, byte] : {std::pair{9, 0}, std::pair{11, 2}, std::pair{12, 5}, std::pair{13, 8}}) {
    systemRtc.SetValueEx(Rtc(byte), 0, 0, 0);
    host.globalArray.clear();
    Take();
    // The opposite direction: the write to the view lands in the switch's byte, is sent once under
    // the switch's number, and is announced for the view first and the switch second.
    EXPECT_EQ(systemRtc.SetValue(Rtc(view), 1), 1);
    EXPECT_EQ(systemRtc.GetValue(Rtc(byte)), 1);
    EXPECT_EQ(host.globalArray, (Pairs{{byte, 1}})) << view;
    EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&systemRtc, 3, Rtc(view)}, {&systemRtc, 3, Rtc(byte)}}));
  }
  EXPECT_EQ(Long(systemRtc.GetValueText(Rtc(9))), "Velocity (Light)");
}

TEST_F(Global, SystemRowsAreDisabledWithoutAPortPair) {
  host.portPair = false;
  for (int32_t n = 0; n < 14; ++n) EXPECT_TRUE(Disabled(systemRtc, Rtc(n))) << n;
  // A refused write returns 0 and not the current value, which stays 64 as checked below. Received
  // values are refused too until the port pair is back.
  EXPECT_EQ(systemRtc.SetValue(Rtc(3), 5), 0);
  systemRtc.ApplyReceivedValue(Rtc(4), 99, 2);
  EXPECT_EQ(systemRtc.GetValue(Rtc(3)), 64);
  EXPECT_EQ(systemRtc.GetValue(Rtc(4)), 64);
  EXPECT_TRUE(host.globalArray.empty());
  host.portPair = true;
  systemRtc.ApplyReceivedValue(Rtc(4), 99, 2);
  EXPECT_EQ(systemRtc.GetValue(Rtc(4)), 99);
  EXPECT_TRUE(host.globalArray.empty());  // a received value is not sent back
}

// The system real-time control page binds the knobs 0x8000, 0x8001, 0x8003 and 0x8004 to this
// section; every knob id is the real-time control section's.
TEST_F(Global, EveryKnobIdIsHandedToTheRealtimeControlSection) {
  for (int32_t n = 0; n < CRTCSectionImpl::kKnobCount; ++n) {
    const int32_t id = CRTCSectionImpl::kFirstKnobId + n;
    SCOPED_TRACE(n);
    Q52730::ISection* owner = nullptr;
    EXPECT_TRUE(systemRtc.FindSectionForParam(id, &owner));
    EXPECT_EQ(owner, &rtc);
    rtc.SetValueEx(id, 10 + n, 0, 0);
    EXPECT_EQ(systemRtc.GetValue(id), 10 + n);
    CParamRow row;
    ASSERT_TRUE(systemRtc.GetParamInfo(id, row));
    EXPECT_EQ(row.id, id);
    // Knobs have indices past the section's own count. A loop up to GetParamCount does not meet
    // them, yet index, id and description still convert into each other.
    const int32_t index = systemRtc.GetParamIndex(id);
    EXPECT_GE(index, systemRtc.GetParamCount());
    EXPECT_EQ(systemRtc.GetParamId(index), id);
    ASSERT_TRUE(systemRtc.GetParamInfoByIndex(index, row));
    EXPECT_EQ(row.id, id);
    const size_t shorts = host.link.shorts.size();
    EXPECT_EQ(systemRtc.SetValue(id, 100), 100);
    EXPECT_EQ(rtc.GetValue(id), 100);
    EXPECT_EQ(host.link.shorts.size(), shorts + 1);  // the knob's control change
    EXPECT_EQ(systemRtc.GetValueText(id), rtc.GetValueText(id));
  }
  EXPECT_TRUE(host.globalArray.empty());
  // The octave setting of the global section is passed on in the same way, and FindSectionForParam
  // names the real owner in each case.
  global.SetValueEx(gid::kOctaveOnValue, 2, 0, 0);
  EXPECT_EQ(systemRtc.GetValue(gid::kOctaveOnValue), 2);
  Q52730::ISection* owner = nullptr;
  EXPECT_TRUE(systemRtc.FindSectionForParam(gid::kOctaveOnValue, &owner));
  EXPECT_EQ(owner, &global);
  EXPECT_TRUE(systemRtc.FindSectionForParam(Rtc(0), &owner));
  EXPECT_EQ(owner, &systemRtc);
}

TEST_F(Global, SynthesizerValuesFillTheFirstNineBytes) {
  // The view is forced to -2 first, so that the load can be seen to leave it alone. Ten values are
  // passed, and the tenth, 3, is ignored.
  systemRtc.SetValueEx(CSystemRTCSectionImpl::kOctaveViewId, -2, kSetForce, 0);
  const uint8_t values[10] = {1, 0, 1, 20, 30, 1, 40, 50, 0, 3};
  systemRtc.LoadValues(values, sizeof values);
  Take();
  // LoadValues fills the bytes and OnDataReplaced announces them, for this section first and then
  // for the real-time control section.
  systemRtc.OnDataReplaced(0);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&systemRtc, 1, 0}, {&rtc, 1, 0}}));
  EXPECT_EQ(systemRtc.GetValue(Rtc(3)), 20);
  EXPECT_EQ(systemRtc.GetValue(Rtc(7)), 50);
  EXPECT_EQ(systemRtc.GetValue(Rtc(8)), 0);
  EXPECT_EQ(systemRtc.GetValue(CSystemRTCSectionImpl::kOctaveViewId), -2);  // byte 9 stays
  // A negative size or a null source leaves the loaded values as they are.
  systemRtc.LoadValues(values, -1);
  systemRtc.LoadValues(nullptr, 9);
  EXPECT_EQ(systemRtc.GetValue(Rtc(3)), 20);
}

}  // namespace
