/*
 * Checks how the program play and oscillator sections describe their parameters: whether a row is
 * enabled, hidden or covered, and which limits it offers, given the values of other parameters. A
 * table drives most of it: each case starts from the init program, forces its writes in order,
 * then asks one section for one row. Two further tests put drum kits and drum programs into the
 * fixture's buffers, for rules that look past the plain parameter values of the current program.
 * Descriptions are fetched again after each change, so the checks see the state the data is in at
 * that moment.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ProgramFixture.h"

namespace {

constexpr uint32_t kOn = 0;            // enabled and shown
// Both bits have to be set, which is also what the fixture's IsDisabled tests.
constexpr uint32_t kOff = 0x3;         // disabled (flag bits 0 and 1)
constexpr uint32_t kHidden = 0x4;      // flag bit 2 alone
// Not the same as disabled: 0x6 & 3 is 2, so IsDisabled is false for it, while 0x7 & 3 is 3 and
// counts as disabled.
constexpr uint32_t kCovered = 0x6;     // bits 1 and 2: a slot a two-slot effect takes
constexpr uint32_t kCoveredOff = 0x7;  // bits 0, 1 and 2
// Marks a limit that a case leaves unchecked. INT_MIN cannot clash with an expected limit, as
// those in the table run from 0 to 772.
constexpr int32_t kAny = INT_MIN;

struct Write {
  // True writes through the oscillator section, false through program play. The id alone is
  // ambiguous: 0x1000 is an AMS mixer type in the first and the MFX1 type in the second.
  bool oscillator;
  int32_t id;
  int32_t value;
};
struct RuleCase {
  // Printed when a check fails. Some texts continue the one before ("and its pan"), so keep such
  // rows together and in order.
  const char* what;
  // With an empty list the case describes the init program itself.
  std::vector<Write> writes;  // forced, from the init program
  // The section that is asked, which may differ from the one written to: the kit bus cases set
  // drum mode in the oscillator section and read 0x105 from program play.
  bool oscillator;
  int32_t id;
  uint32_t flags;  // flag bits 0 to 2 of the description
  int32_t minimum = kAny;
  int32_t maximum = kAny;
};

// Limits follow from the state written. Raising the bottom key 0x0E to 100 makes 100 the maximum
// of the top key 0x0D. The kit row ends at 66 because 58 user kits and nine presets give entries 0
// to 66. For effects, the cases treat types up to 120 as one slot and 121 to 134 as two: with 121
// in IFX1, IFX2's type and switch report 0x6 and its pan and buses 0x7, while a two-slot IFX2 cuts
// IFX1's own choice to 120.
const RuleCase kRuleCases[] = {
    // Oscillator common: voice assign, key pairs, the double-only pair.
    {"mono has no chord rows", {{true, 0x02, 1}}, true, 0x03, kOff},
    {"poly has no priority", {{true, 0x02, 0}}, true, 0x05, kOff},
    {"mono has a priority", {{true, 0x02, 1}}, true, 0x05, kOn},
    {"legato offset needs its switch", {{true, 0x02, 1}, {true, 0x06, 0}}, true, 0x07, kOff},
    {"legato offset with its switch", {{true, 0x02, 1}, {true, 0x06, 1}}, true, 0x07, kOn},
    {"key pair: bottom up to top", {{true, 0x0E, 100}}, true, 0x0D, kOn, 0, 100},
    {"key pair: top down to bottom", {{true, 0x0D, 20}}, true, 0x0E, kOn, 20, 127},
    {"third key pair only in double", {}, true, 0x14, kOff},
    {"third key pair in double", {{true, 0x00, 1}}, true, 0x15, kOn},
    // Filters, LFOs, key tracks.
    {"24dB routing has no filter B", {{true, 0x700, 3}}, true, 0x901, kOff},
    {"single routing has no filter B", {{true, 0x700, 0}}, true, 0x91A, kOff},
    {"serial routing uses filter B", {{true, 0x700, 1}}, true, 0x91A, kOn},
    {"filter B's type stays", {{true, 0x700, 3}}, true, 0x900, kOn},
    {"random LFO has no phase", {{true, 0x400, 12}}, true, 0x404, kOff},
    {"triangle LFO has a phase", {{true, 0x400, 0}}, true, 0x404, kOn},
    {"square LFO has no shape", {{true, 0x1500, 2}, {true, 0x00, 1}}, true, 0x1505, kOff},
    {"common LFO random", {{true, 0x200, 14}}, true, 0x203, kOff},
    {"infinite slope hides the outer intensity", {{true, 0xB04, 100}}, true, 0xB03, kOff},
    {"finite slope", {{true, 0xB04, 99}}, true, 0xB03, kOn},
    {"common key track 2", {{true, 0x2205, -100}}, true, 0x2206, kOff},
    // Oscillator modes and sample slots.
    {"oscillator 2 in single", {{true, 0x00, 0}}, true, 0x1400, kOff},
    {"oscillator 2 in double", {{true, 0x00, 1}}, true, 0x1400, kOn},
    {"oscillator 2 in drums", {{true, 0x00, 2}}, true, 0x1400, kOff},
    {"drums have no slot switches", {{true, 0x00, 2}}, true, 0x300, kOff},
    {"drums have no velocity switches", {{true, 0x00, 2}}, true, 0x318, kOff},
    {"drums: the kit", {{true, 0x00, 2}}, true, 0x302, kOn, 0, 66},
    {"a slot switched off", {{true, 0x306, 0}}, true, 0x309, kOff},
    {"its bank", {{true, 0x306, 0}}, true, 0x307, kOff},
    {"a slot switched on", {{true, 0x306, 1}}, true, 0x309, kOn},
    {"slot 0 off: no sample", {{true, 0x300, 0}}, true, 0x302, kOff},
    {"mono multisamples", {}, true, 0x302, kOn, 0, 495},
    {"stereo multisamples", {{true, 0x301, 1}}, true, 0x302, kOn, 0, 6},
    {"bank choices: mono and stereo", {}, true, 0x301, kOn, 0, 1},
    {"output switch only in drums", {}, true, 0xF05, kOff},
    {"drum pan follows the kit", {{true, 0x00, 2}, {true, 0xF05, 1}}, true, 0xF00, kOff},
    {"output through an insert effect", {{false, 0x103, 2}}, true, 0xF03, kOff},
    {"output to L/R", {{false, 0x103, 0}, {true, 0x00, 1}}, true, 0x1F04, kOn},
    // AMS mixers: the type shows its own parameters.
    {"gate control hides source A", {{true, 0x1000, 6}}, true, 0x1001, kHidden},
    {"gate control shows its rows", {{true, 0x1000, 6}}, true, 0x100C, kOn},
    {"A + B hides the offset", {{true, 0x1100, 0}}, true, 0x1105, kHidden},
    {"A + B shows source B", {{true, 0x1100, 0}}, true, 0x1102, kOn},
    {"AMS instead of a fixed value", {{true, 0x1000, 6}, {true, 0x100F, 1}}, true, 0x1010, kOff},
    {"fixed value without its AMS", {{true, 0x1000, 6}, {true, 0x100F, 0}}, true, 0x1013, kOff},
    // Program play: effect slots.
    {"IFX1 two-slot covers IFX2's type", {{false, 0x0A00, 121}}, false, 0x0A01, kCovered},
    {"and its on/off", {{false, 0x0A00, 121}}, false, 0x0A06, kCovered},
    {"and its pan", {{false, 0x0A00, 121}}, false, 0x0A0B, kCoveredOff},
    {"and its control bus", {{false, 0x0A00, 121}}, false, 0x0A1F, kCoveredOff},
    {"and its chain destination", {{false, 0x0A00, 121}}, false, 0x0A2D, kCoveredOff},
    {"IFX1 single leaves IFX2", {{false, 0x0A00, 120}}, false, 0x0A01, kOn, 0, 134},
    {"a two-slot IFX2 limits IFX1", {{false, 0x0A01, 125}}, false, 0x0A00, kOn, 0, 120},
    {"IFX5 takes one slot only", {}, false, 0x0A04, kOn, 0, 120},
    {"IFX4 two-slot covers IFX5's bus", {{false, 0x0A03, 134}}, false, 0x0A13, kCoveredOff},
    {"chained on to a single effect", {{false, 0x0A28, 1}, {false, 0x0A2C, 3}}, false, 0x0A0A,
     kOff},
    {"chained on to a two-slot effect", {{false, 0x0A28, 1}, {false, 0x0A2C, 3}, {false, 0x0A02, 130}},
     false, 0x0A14, kOn},
    {"IFX4 chained", {{false, 0x0A2B, 1}}, false, 0x0A17, kOff},
    {"chain destinations", {}, false, 0x0A2E, kOn, 4, 5},
    {"MFX1 two-slot covers MFX2's type", {{false, 0x1000, 130}}, false, 0x1001, kCovered, 0, 120},
    {"and MFX2's level", {{false, 0x1000, 130}}, false, 0x1005, kCoveredOff},
    {"and the chain", {{false, 0x1000, 130}}, false, 0x1006, kOff},
    // Audio inputs, drum track, arpeggiator, slots, common.
    {"global audio input settings", {{false, 0x110, 1}}, false, 0x1406, kOff},
    {"and the input type", {{false, 0x110, 1}}, false, 0x111, kOff},
    {"program audio input settings", {{false, 0x110, 0}}, false, 0x1300, kOn},
    {"input into an insert effect has no sends", {{false, 0x1303, 2}}, false, 0x1302, kOff},
    {"a pattern that starts at once has no zones", {{false, 0x202, 0}}, false, 0x205, kOff},
    {"zones with a key trigger", {{false, 0x202, 1}, {false, 0x206, 90}}, false, 0x205, kOn, 0, 90},
    {"velocity zone pair", {{false, 0x202, 1}, {false, 0x207, 30}}, false, 0x208, kOn, 30, 127},
    {"drum patterns", {}, false, 0x201, kOn, 0, 772},
    {"user arpeggio pattern", {{false, 0x700, 5}}, false, 0x703, kOn, 0, 101},
    {"preset arpeggio pattern", {{false, 0x700, 4}}, false, 0x704, kOn, 1, 128},
    {"arpeggio key pair", {{false, 0x70C, 36}}, false, 0x70B, kOn, 36, 127},
    {"slot played through the kit's buses", {{false, 0x804, 0}}, false, 0x805, kOff},
    {"its routing stays", {{false, 0x804, 0}}, false, 0x808, kOn},
    {"slot into an insert effect", {{false, 0x904, 3}}, false, 0x906, kOff},
    {"has no routing", {{false, 0x904, 3}}, false, 0x90C, kOff},
    {"slot to L/R keeps its levels", {{false, 0x804, 1}}, false, 0x807, kOn},
    {"a momentary switch has no state", {{false, 0x10A, 1}}, false, 0x108, kOff},
    {"a toggle switch has one", {{false, 0x10B, 0}}, false, 0x109, kOn},
    {"kit buses only for drums", {}, false, 0x105, kOff},
    {"drums offer the kit buses", {{true, 0x00, 2}}, false, 0x105, kOn},
    {"kit buses replace the program's", {{true, 0x00, 2}, {false, 0x105, 1}}, false, 0x104, kOff},
    {"double-only switches", {}, false, 0x113, kOff},
    {"in double", {{true, 0x00, 1}}, false, 0x10F, kOn},
    {"a lane for any key", {{false, 0x503, 0}}, false, 0x502, kOn, 0, 127},
    {"a lane without a drum kit", {{false, 0x503, 1}}, false, 0x502, kOff},
};

TEST_F(ProgramFixture, EnableRules) {
  const std::vector<uint8_t> init(Record(), Record() + program::kRecordSize);
  for (const RuleCase& c : kRuleCases) {
    // Restoring before the writes keeps cases independent of each other. Only the record is
    // restored, so a case that wrote a row kept in the play section's local bytes, such as 0x112,
    // would leak into later ones.
    std::memcpy(Record(), init.data(), init.size());
    for (const Write& w : c.writes) {
      // The cast gives both branches the shared interface type, since the conditional operator
      // does not look for a common base class by itself.
      Q52730::ISection& section = w.oscillator ? static_cast<Q52730::ISection&>(osc()) : play;
      // List order matters to the path taken: the square LFO case writes oscillator 2's 0x1500
      // before double mode is on.
      section.SetValueEx(w.id, w.value, kSetForce, 0);
    }
    Q52730::ISection& section = c.oscillator ? static_cast<Q52730::ISection&>(osc()) : play;
    const CParamRow row = Row(section, c.id);
    // The mask drops the higher flag bits, which carry other properties of the row.
    EXPECT_EQ(row.flags & 7, c.flags) << c.what;
    if (c.minimum != kAny) {
      EXPECT_EQ(row.minimum, c.minimum) << c.what;
    }
    if (c.maximum != kAny) {
      EXPECT_EQ(row.maximum, c.maximum) << c.what;
    }
  }
}

// The lane notes offer the keys of their group in the kit of the program in slot 2.
TEST_F(ProgramFixture, LaneNotesFollowTheDrumKitOfSlot2) {
  // The fixture's memory starts zeroed, so only keys marked here count as drum-track keys; kit 3
  // has none outside groups 0 and 1.
  KitKeys(3, 36, 38, 0);  // the kick lane's group
  KitKeys(3, 40, 44, 1);  // the snare lanes' group
  DrumProgram(1, 5, 3);   // B005
  // The value packs bank list index and number: 1 * 128 + 5 = 133 selects the program prepared
  // above.
  play.SetValueEx(0x900, 1 * 128 + 5, kSetForce, 0);
  // The limits are the lowest and highest key of the lane's group, here 36 and 38.
  EXPECT_EQ(Row(play, 0x502).minimum, 36);  // kick
  EXPECT_EQ(Row(play, 0x502).maximum, 38);
  EXPECT_EQ(Row(play, 0x506).minimum, 40);  // snare 2
  EXPECT_EQ(Row(play, 0x506).maximum, 44);
  EXPECT_TRUE(IsDisabled(Flags(play, 0x508)));  // no hi-hat key in the kit
  // Changed behind the section's back, with no parameter write, so the next description must read
  // the stored program anew. The kit still has its keys; the mode alone disables the lane.
  StoredProgram(1, 5)[image::kProgramOscModeByte] = 0;  // no longer a drum program
  EXPECT_TRUE(IsDisabled(Flags(play, 0x502)));
}

TEST_F(ProgramFixture, DrumKitRoutingFlagsNeedAKeyOnTheirBus) {
  KitKeys(7, 50, 51, 0, 2);  // two keys on IFX2
  // Drum mode comes first because 0x302 selects a kit only in that mode; otherwise it is a
  // multisample number.
  At(image::kProgramOscModeByte) = 2;
  osc().SetValueEx(0x302, 7, kSetForce, 0);  // kit 7
  play.SetValueEx(0x105, 1, kSetForce, 0);
  // In these two ids the low part is the bus number plus 2. The cast is there because the constant
  // does not fit a positive int32_t.
  EXPECT_FALSE(IsDisabled(Flags(play, static_cast<int32_t>(0xFFFF0004u))));  // bus 2
  EXPECT_TRUE(IsDisabled(Flags(play, static_cast<int32_t>(0xFFFF0003u))));   // bus 1
  // The keys are still on bus 2, but with the kit's own buses switched off the flag is disabled.
  play.SetValueEx(0x105, 0, kSetForce, 0);
  EXPECT_TRUE(IsDisabled(Flags(play, static_cast<int32_t>(0xFFFF0004u))));
  // A preset kit: the nine follow the 58 user kits in the kit list.
  play.SetValueEx(0x105, 1, kSetForce, 0);
  // User kits take list values 0 to 57, so 58 is the first preset.
  osc().SetValueEx(0x302, 58, kSetForce, 0);
  EXPECT_EQ(osc().GetValue(0x302), 58);
  // The record holds the kit as a 16-bit number, low byte first, and not as the list position that
  // GetValue returns.
  EXPECT_EQ(At(1382) | At(1383) << 8, image::kFirstPresetDrumKit);
  CParamRow row = Row(play, static_cast<int32_t>(0xFFFF0004u));
  // The flag's row points at the play section's local bytes, not into the program record, and is
  // still described with a preset kit chosen.
  EXPECT_EQ(row.data, play.LocalBytes().data());
}

}  // namespace
