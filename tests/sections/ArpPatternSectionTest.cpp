// The arpeggio pattern section: step blocks, selection through the global section, messages,
// preset patterns and received values.
#include "GlobalSectionsFixture.h"

namespace {

using namespace globalsections;
using namespace arp_id;
using Messages = std::vector<FakeHostProxy::ArpMessage>;

// Packs a step, or a tone for kFixedNote, above the low byte that holds the parameter: Step(5, p)
// is 0x500 + p.
constexpr int32_t Step(int32_t step, int32_t p) { return step * 0x100 + p; }

class ArpPattern : public GlobalSections {
 protected:
  void SetUp() override { host.soundMode = host.linkMode = 2; }
  // Selecting a pattern itself causes link changes and events. They are dropped afterwards, so
  // that a test sees only what its own calls cause.
  void SelectPattern(int32_t pattern) {
    arp.Select(pattern, 0);
    host.link.changes.clear();
    host.arpPattern.clear();
    Take();
  }
};

TEST_F(ArpPattern, StepBlocksLieAtTheirOffsetsForFirstMiddleAndLastStep) {
  struct Case {
    int32_t p, stepOffset;
    uint8_t mask;
    int32_t value;
  };
  // A step's first four values take a byte each. The tone switches are single bits: switch 7 is
  // the top bit of byte 4, and switch 8 goes on at the lowest bit of byte 5.
  const Case cases[] = {{kPitch, 0, 0xFF, -48},          {kGate, 1, 0xFF, 101},
                        {kVelocity, 2, 0xFF, 128},       {kStepValue, 3, 0xFF, 99},
                        {kToneSwitch, 4, 0x01, 1},       {kToneSwitch + 7, 4, 0x80, 1},
                        {kToneSwitch + 8, 5, 0x01, 1},   {kLastStepParam, 5, 0x08, 1}};
  // The first five indices are presets, so user pattern n has index 5 + n.
  SelectPattern(5 + 9);  // user pattern 9
  for (int32_t step : {0, 31, 63}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "step " << step << " p 0x" << std::hex << c.p);
      const int32_t offset = kArpFirstStepByte + kArpStepSize * step + c.stepOffset;
      CParamRow row;
      ASSERT_TRUE(arp.GetParamInfo(Step(step, c.p), row));
      EXPECT_EQ(row.offset, offset);
      EXPECT_EQ(arp.SetValueEx(Step(step, c.p), c.value, 0, 0), c.value);
      const uint8_t byte = UserPattern(9)[offset];
      // Both sides are cast to a signed byte, because 128 does not fit in one and -48 reads back
      // from uint8_t as 208. For a switch only its own bit is checked, as its neighbours share the
      // byte.
      if (c.mask == 0xFF)
        EXPECT_EQ(static_cast<int8_t>(byte), static_cast<int8_t>(c.value));
      else
        EXPECT_EQ(byte & c.mask, c.mask);
      EXPECT_EQ(UserPattern(0)[offset], 0);  // the selected pattern, not the first
    }
  }
  // 20 + 64 * 17 = 1108 parameters, with the step blocks at the end of the index range.
  EXPECT_EQ(arp.GetParamCount(), 20 + 64 * 17);
  EXPECT_EQ(arp.GetParamId(arp.GetParamCount() - 1), Step(63, kLastStepParam));
  // The fixed notes belong to the pattern and not to a step: one byte per tone from offset 28, so
  // tone 11 is at 39.
  for (int32_t tone : {0, 11}) {
    CParamRow row;
    ASSERT_TRUE(arp.GetParamInfo(Step(tone, kFixedNote), row));
    EXPECT_EQ(row.offset, 28 + tone);
  }
}

TEST_F(ArpPattern, SelectingWritesTheCurrentSoundsPatternAndSendsIt) {
  Take();
  // Indices beyond the end are clamped to the last one: 5 presets and 1280 user patterns make
  // 1285, so 2000 becomes 1284.
  EXPECT_EQ(arp.Select(2000, 0), 1284u);
  EXPECT_EQ(program.GetValue(0x700), 1284);
  EXPECT_EQ(host.link.changes, (std::vector<FakeLink::ParamChange>{{6, 0x6200, 1284}}));
  // The global section does not announce the write; this section does.
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&arp, 1, 0}}));
  EXPECT_EQ(arp.GetCurrentIndex(), 1284);
  EXPECT_EQ(arp.SelectIndex(-3), 0);
  EXPECT_EQ(program.GetValue(0x700), 0);
  // Index 1284 less the five presets is user pattern 1279. Index 4 is the last preset, for which
  // no pattern data is handed out.
  EXPECT_EQ(arp.GetPatternData(1284), UserPattern(1279));
  EXPECT_EQ(arp.GetPatternData(4), nullptr);
}

TEST_F(ArpPattern, FollowsTheCurrentSoundsPattern) {
  // Changes the pattern number in the program behind the section's back; the section takes it over
  // only in SyncFromGlobal.
  program.SetValueEx(0x700, 40, 0, 0);
  Take();
  arp.SyncFromGlobal();
  EXPECT_EQ(arp.GetSelection(), 40u);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&arp, 1, 0}}));
  host.soundMode = 8;  // no arpeggiator in favorites mode
  arp.SyncFromGlobal();
  EXPECT_EQ(arp.GetSelection(), 0u);
}

TEST_F(ArpPattern, PresetPatternsAreNeverEditedOrSent) {
  SelectPattern(3);
  // A copy of the whole image, so that a write anywhere in it is noticed, not just one in the
  // pattern area.
  const std::vector<uint8_t> before(image.begin(), image.end());
  for (int32_t index = 0; index < arp.GetParamCount(); ++index) {
    const int32_t id = arp.GetParamId(index);
    // Skips indices without a parameter and the selector, which picks the arpeggiator and is not
    // part of a pattern.
    if (id == -1 || id == kSelector) continue;
    ASSERT_TRUE(Disabled(arp, id)) << id;
    EXPECT_EQ(arp.SetValue(id, 1), 0);
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), image.begin()));
  EXPECT_TRUE(host.arpPattern.empty());
  EXPECT_EQ(Long(arp.GetValueText(kRecordNameId)).substr(0, 5), "ALT2 ");
}

TEST_F(ArpPattern, EditsAreArpPatternParametersWithToneOrStepAndArpeggiator) {
  host.linkMode = 0;
  arp.SetValueEx(kSelector, 1, 0, 0);  // arpeggiator B
  SelectPattern(10);                    // user pattern 5
  // Fixed notes are disabled in normal mode, so the mode is switched first and its own message
  // dropped.
  arp.SetValue(kNoteMode, 1);           // "Fixed Note"
  host.arpPattern.clear();
  arp.SetValue(Step(5, kGate), 101);
  arp.SetValue(Step(3, kFixedNote), 64);
  arp.SetValue(kLength, 16);
  // The fields are the user pattern (index 10 - 5 = 5), the parameter without its step, the step
  // or tone, the value and the arpeggiator, 1 for B. Length has no step and sends 0.
  EXPECT_EQ(host.arpPattern, (Messages{{5, kGate, 5, 101, 1}, {5, kFixedNote, 3, 64, 1},
                                       {5, kLength, 0, 16, 1}}));
  EXPECT_EQ(Long(arp.GetValueText(Step(5, kGate))), "Legato");
  EXPECT_EQ(Long(arp.GetValueText(Step(3, kFixedNote))), "E4");
}

TEST_F(ArpPattern, NormalModeDisablesTheFixedNotesAndAnnouncesTheSection) {
  SelectPattern(6);
  // Starts from fixed note mode, so that the switch back to normal below is a real change.
  arp.SetValue(kNoteMode, 1);
  EXPECT_FALSE(Disabled(arp, kToneMode));
  EXPECT_FALSE(Disabled(arp, Step(11, kFixedNote)));
  Take();
  arp.SetValue(kNoteMode, 0);  // "Normal"
  EXPECT_TRUE(Disabled(arp, kToneMode));
  for (int32_t tone = 0; tone < kArpFixedNoteCount; ++tone)
    EXPECT_TRUE(Disabled(arp, Step(tone, kFixedNote))) << tone;
  // Step 11's pitch has the same upper part in its id as tone 11's fixed note, yet it stays
  // enabled.
  EXPECT_FALSE(Disabled(arp, Step(11, kPitch)));
  // First the changed value, then the section as a whole, because the switch also changes which
  // other parameters are enabled.
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&arp, 3, kNoteMode}, {&arp, 1, 0}}));
}

TEST_F(ArpPattern, SelectorOffersOnlyAInProgramsAndIsSentWithTheOtherArpeggiatorRead) {
  CParamRow row;
  ASSERT_TRUE(arp.GetParamInfo(kSelector, row));
  // With a maximum of 0 only A can be chosen, and the attempt to set 1 returns 0.
  EXPECT_EQ(row.maximum, 0);
  EXPECT_EQ(arp.SetValue(kSelector, 1), 0);
  host.soundMode = host.linkMode = 0;
  // Gives arpeggiator B a pattern number unlike the 7 selected for A, so the index read further
  // down shows which of the two is in use.
  combination.SetValueEx(0x400, 33, 0, 0);
  SelectPattern(7);
  EXPECT_EQ(arp.SetValue(kSelector, 1), 1);
  // The message already names arpeggiator 1, the newly chosen one, and carries 0 as its pattern
  // although index 7 was selected.
  EXPECT_EQ(host.arpPattern, (Messages{{0, kSelector, 0, 1, 1}}));
  EXPECT_EQ(arp.GetCurrentIndex(), 33);  // arpeggiator B's pattern
  const std::vector<Sink::Event> events = Take();
  // Only looks for the global section's event among those taken, whatever else was announced.
  EXPECT_NE(std::find(events.begin(), events.end(), Sink::Event{&global, 1, 0}), events.end());
  EXPECT_EQ(Long(arp.GetValueText(kSelector)), "B");
}

TEST_F(ArpPattern, CurrentStepIsClamped) {
  // A pattern has 64 steps, so the current step stays within 0 to 63.
  EXPECT_EQ(arp.SetCurrentStep(80), 63);
  EXPECT_EQ(arp.GetCurrentStep(), 63);
  EXPECT_EQ(arp.SetCurrentStep(-2), 0);
  SelectPattern(100);
  EXPECT_EQ(arp.GetCurrentStep(), 0);
}

TEST_F(ArpPattern, BankNamesThePresetsThenTheUserPatterns) {
  // The name lies at the start of the pattern's data. Just the 8 letters are copied, without a
  // terminating zero, and the check below compares no more than these.
  std::memcpy(UserPattern(1279), "Last One", 8);
  Q52730::IBank* bank = arp.GetBank();
  ASSERT_EQ(bank->GetCount(), 1285);
  EXPECT_EQ(bank->GetName(), "Arp.Patterns");
  EXPECT_EQ(bank->GetSound(0)->GetName().substr(0, 3), "UP ");
  EXPECT_EQ(bank->GetSound(4)->GetName().substr(0, 7), "RANDOM ");
  EXPECT_EQ(bank->GetSound(1284)->GetName().substr(0, 8), "Last One");
}

TEST_F(ArpPattern, ReceivedValuesMoveTheSelectionOrAreAnnounced) {
  SelectPattern(6);
  // Index 6 is user pattern 1, the one selected, so the value is stored and only this parameter is
  // announced.
  arp.ApplyReceivedValue(Step(2, kVelocity), 6, 90, 2);
  EXPECT_EQ(UserPattern(1)[kArpFirstStepByte + 2 * kArpStepSize + 2], 90);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&arp, 3, Step(2, kVelocity)}}));
  // A value for another user pattern moves the selection there: index 9 is user pattern 4. The
  // section is then announced as a whole instead of the single value.
  arp.ApplyReceivedValue(Step(2, kVelocity), 9, 91, 2);
  EXPECT_EQ(arp.GetCurrentIndex(), 9);
  EXPECT_EQ(UserPattern(4)[kArpFirstStepByte + 2 * kArpStepSize + 2], 91);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&arp, 1, 0}}));
  // Both calls are ignored: 1284 is the last index, and index 2 is a preset. Neither moves the
  // selection nor announces anything.
  arp.ApplyReceivedValue(Step(2, kVelocity), 1285, 92, 2);  // no such pattern
  arp.ApplyReceivedValue(Step(2, kVelocity), 2, 92, 2);     // a preset
  EXPECT_EQ(arp.GetCurrentIndex(), 9);
  EXPECT_TRUE(Take().empty());
  // Received values are not sent back to the host.
  EXPECT_TRUE(host.arpPattern.empty());
}

TEST_F(ArpPattern, InitTemplateIsTheInitialPattern) {
  const uint8_t* init = ArpPatternInitTemplate();
  // The name field is 24 characters wide, filled up with blanks and not ended by a zero, hence the
  // explicit length.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(init), 24), "InitArpPattern          ");
  CParamRow row;
  ASSERT_TRUE(arp.GetParamInfo(kLength, row));
  EXPECT_EQ(row.initialValue, 8);
  ASSERT_TRUE(arp.GetParamInfo(Step(63, kGate), row));
  EXPECT_EQ(row.initialValue, 50);
  ASSERT_TRUE(arp.GetParamInfo(Step(63, kVelocity), row));
  EXPECT_EQ(row.initialValue, 64);
  ASSERT_TRUE(arp.GetParamInfo(Step(11, kFixedNote), row));
  EXPECT_EQ(row.initialValue, 60);
}

}  // namespace
