// The shared vocabularies: their sizes and edges, and their rules read through the converters
// the tables will use.
#include <gtest/gtest.h>

#include <string>

#include "model/ParamRow.h"
#include "model/StringConverterCont.h"
#include "model/StringConverterEnum.h"
#include "model/SharedLists.h"
#include "model/ValueText.h"

namespace {

std::string Long(const std::string& text) { return std::string(ValueTextLong(text)); }
std::string Short(const std::string& text) { return std::string(ValueTextShort(text)); }

// Pins each list's length and both ends. Stored values are indexes into these lists, so an entry
// inserted or dropped in the middle would shift the meaning of the values after it.
TEST(SharedLists, SizesAndEdges) {
  const struct {
    const char* what;
    // Bound by reference, so the accessors must return lists that outlive the statement building
    // the table.
    const std::vector<std::string>& items;
    size_t count;
    const char* first;
    const char* last;
  } cases[] = {
      {"notes", lists::NoteNames(), 128, "C-1", "G9"},
      {"effects", lists::EffectTypeNames(), 135, "000:No Effect", "D13:Early Reflections"},
      {"master effects", lists::MasterEffectTypeNames(), 135, "000:No Effect",
       "013:Early Reflections"},
      {"modulation", lists::ModulationSources(), 38, "Off                    ",
       "Tempo                  "},
      {"AMS", lists::AmsSources(), 51, "Off", "Gate2+Damper"},
      {"scales", lists::ScaleTypes(), 27, "Equal Temperament", "User Octave Scale 15"},
      {"scale keys", lists::ScaleKeys(), 12, "C", "B"},
      {"base notes", lists::BaseNotes(), 10, "\x19\r (1/32)", "\x1E\r (1/1)"},
      {"resolutions", lists::Resolutions(), 8, "\x19" "3\r (1/48)", "\x1C  \r (1/4)"},
      {"lanes", lists::DrumLaneNames(), 12, "Kick", "SFX"},
  };
  for (const auto& c : cases) {
    // Stops here on a wrong size, since front() and back() on an empty list would be undefined.
    ASSERT_EQ(c.items.size(), c.count) << c.what;
    EXPECT_EQ(c.items.front(), c.first) << c.what;
    EXPECT_EQ(c.items.back(), c.last) << c.what;
  }
  EXPECT_EQ(lists::MasterEffectTypeNames()[87], "087:Phaser - Chorus/Flanger");
  // The printed number is not the index. The master list starts again at 000 from index 121, so
  // index 123 prints 002, while the effect list prints D02 at the same index.
  EXPECT_EQ(lists::MasterEffectTypeNames()[121], "000:Stereo Multiband Limiter");
  EXPECT_EQ(lists::MasterEffectTypeNames()[123], "002:Guitar Amp + P4EQ");
  EXPECT_EQ(lists::EffectTypeNames()[123], "D02:Guitar Amp+P4EQ");
  // The sources are padded with blanks to a common width of 23 characters, and the blanks are part
  // of the text to match.
  for (const std::string& source : lists::ModulationSources()) EXPECT_EQ(source.size(), 23u);
  // Note 0 is C-1 and an octave has 12 notes, so 61 = 5 * 12 + 1 is the C sharp five octaves up.
  EXPECT_EQ(lists::NoteName(61), "C#4");
  // An index one past the last note gives an empty name, and an unknown name gives -1, so both
  // directions have a result for failed lookups.
  EXPECT_EQ(lists::NoteName(128), "");
  EXPECT_EQ(lists::FindNoteName("G9"), 127);
  EXPECT_EQ(lists::FindNoteName("H2"), -1);
}

// Parses each rule and compares it with its list item by item. Codes must run 0, 1, 2 and so on
// without gaps, so that a code can be used directly as an index into the list.
TEST(SharedLists, RulesReadAsTheirLists) {
  const struct {
    const char* what;
    const char* rule;
    const std::vector<std::string>& items;
  } cases[] = {
      {"notes", lists::NoteNameRule(), lists::NoteNames()},
      {"effects", lists::EffectTypeRule(), lists::EffectTypeNames()},
      {"master effects", lists::MasterEffectTypeRule(), lists::MasterEffectTypeNames()},
      {"modulation", lists::ModulationSourceRule(), lists::ModulationSources()},
      {"AMS", lists::AmsSourceRule(), lists::AmsSources()},
      {"scales", lists::ScaleTypeRule(), lists::ScaleTypes()},
      {"scale keys", lists::ScaleKeyRule(), lists::ScaleKeys()},
      {"base notes", lists::BaseNoteRule(), lists::BaseNotes()},
      {"resolutions", lists::ResolutionRule(), lists::Resolutions()},
  };
  for (const auto& c : cases) {
    const std::vector<CEnumRuleItem> items = ParseEnumRule(c.rule);
    // The sizes must match before the loop indexes both lists with the same i.
    ASSERT_EQ(items.size(), c.items.size()) << c.what;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].code, static_cast<int32_t>(i)) << c.what;
      EXPECT_EQ(items[i].longForm, c.items[i]) << c.what;
    }
  }
  // The argument limits how many base notes the rule offers, and a limit beyond the list gives all
  // 10.
  EXPECT_EQ(ParseEnumRule(lists::BaseNoteRule(2)).size(), 2u);
  // The literal is split after \x1D because a hex escape takes in every hex digit that follows,
  // and the 3 would become part of it.
  EXPECT_EQ(ParseEnumRule(lists::BaseNoteRule(8)).back().longForm, "\x1D" "3\r (1/3)");
  EXPECT_EQ(ParseEnumRule(lists::BaseNoteRule(99)).size(), 10u);
  // The first line of the worked row of the combination table.
  EXPECT_EQ(std::string(lists::EffectTypeRule()).substr(0, 16), "0\t000:No Effect\n");
}

// Banks 0 to 9 count programs from 000, and banks 10 to 20 count from 001, so 10 * 128 shows as
// G001 and 9 * 128 as UA to UD's last bank, UD000. Each text must lead back to the same value.
TEST(SharedLists, BankProgramShowsEveryBankAndReadsItBack) {
  CStringConverterCont converter(0, 0, lists::BankProgramRule());
  // The converter was given the range 0 to 0, so this range comes from the rule.
  EXPECT_EQ(converter.GetRange(), (CValueRange{0, 21 * 128 - 1}));
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {{0, "A000"},           {5 * 128 + 3, "F003"},     {6 * 128, "UA000"},
               {9 * 128 + 127, "UD127"}, {10 * 128, "G001"},     {10 * 128 + 127, "G128"},
               {11 * 128 + 4, "g(1)005"}, {19 * 128, "g(9)001"}, {20 * 128 + 127, "g(d)128"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Long(converter.ValueToText(c.value)), c.text) << c.value;
    EXPECT_EQ(converter.TextToValue(c.text), c.value) << c.text;
  }
}

TEST(SharedLists, FixedRules) {
  CStringConverterCont wetDry(0, 100, lists::kWetDryRule);
  EXPECT_EQ(Long(wetDry.ValueToText(30)), "30:70");
  EXPECT_EQ(Long(wetDry.ValueToText(100)), "Wet");
  CStringConverterCont pan(0, 127, lists::kPanRndRule);
  EXPECT_EQ(Long(pan.ValueToText(0)), "RND");
  EXPECT_EQ(Long(pan.ValueToText(1)), "L001");
  // 64 has a text of its own between the left and right halves.
  EXPECT_EQ(Long(pan.ValueToText(64)), "C064");
  CStringConverterCont bpm(3999, 30000, lists::kBpmRule);
  EXPECT_EQ(Long(bpm.ValueToText(3999)), "MIDI");
  EXPECT_EQ(Long(bpm.ValueToText(12050)), "120.50");
  // Tempo is kept in hundredths, and a text with fewer decimals than the display still reads:
  // 120.5 becomes 12050.
  EXPECT_EQ(bpm.TextToValue("120.5"), 12050);
  CStringConverterEnum onOff(lists::kOffOnRule);
  EXPECT_EQ(Short(onOff.ValueToText(1)), "On");
}

}  // namespace
