// The combination and multi step-sequencer pages in the opened editor over the model
// synchronised from the simulated instrument: the item table, the step edits' bytes in the
// instrument's edit buffer, typed notes writing what they show, the step controls greyed while
// the step sequencer is off, the step following its own block only, and a received or another
// combination or multi redrawing every cell, accent, note and instrument.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/graphs/CGsvCtrlStepSeqPatCell.h"
#include "editor/PageMenuCommands.h"
#include "model/ImageLayout.h"
#include "model/NamingHelpers.h"
#include "model/ParamRow.h"
#include "model/StringConverterEnumLists.h"
#include "model/ValueText.h"
#include "pages/program_combination/CombiStepSeqLayer.h"
#include "pages/program_combination/MultiStepSeqLayer.h"
#include "tests/pages/CombiMultiPageFixture.h"
#include "tests/pages/PageShot.h"

namespace {

using namespace stepseq;
using Page = CombiMultiStepSeqLayer;

struct Case {
  int32_t mode;
  int mainTab;
  int32_t base;
  const char* shot;
};
constexpr Case kCombination{0, 0, 0x0800, "combi-stepseq"};
constexpr Case kMulti{4, 1, 0x0700, "multi-stepseq"};

// Step s in the combination or multi record: 12 lane bits (16-bit little-endian) and accent;
// tone t's note (bits 0-6, bit 7 its group).
constexpr size_t kStepPattern = 728, kStepAccent = 730, kStepSize = 8, kToneNote = 712;

// The parameter message for number in section: 41h, the section, the number's bits 15, 8-14, 7
// and 0-6, then the value in five 7-bit groups, high first.
synthtest::Bytes ParameterMessage(uint8_t section, int32_t number, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return synthtest::Own({0x41, section, static_cast<uint8_t>((number >> 15) & 1), static_cast<uint8_t>((number >> 8) & 0x7F),
                         static_cast<uint8_t>((number >> 7) & 1), static_cast<uint8_t>(number & 0x7F),
                         static_cast<uint8_t>((v >> 28) & 0x0F), static_cast<uint8_t>((v >> 21) & 0x7F),
                         static_cast<uint8_t>((v >> 14) & 0x7F), static_cast<uint8_t>((v >> 7) & 0x7F),
                         static_cast<uint8_t>(v & 0x7F)});
}

class StepSeqPage : public combimultitest::PageFixture<Page>, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(GetParam().mode, GetParam().mainTab, 5, true)); }
  bool Multi() const { return GetParam().mode == 4; }
  // The instrument's edit buffer of the current combination or multi.
  synthtest::Bytes Record() {
    const plimb2sim::SimMemory m = sim.Memory();
    return Multi() ? m.currentMulti : m.currentCombination;
  }
  // The System Exclusive the instrument received since the transcript was cleared, once one
  // message arrived.
  std::vector<synthtest::Bytes> Received() {
    synthtest::Eventually([this] { return !SysExSent().empty(); }, 1000);
    return SysExSent();
  }
  // A change made elsewhere, once its message reached the instrument; the transcript cleared.
  void SetSent(int32_t id, int32_t value) {
    sim.ClearTranscript();
    const bool changes = Value(id) != value;
    Set(id, value);
    if (changes) Received();
    sim.ClearTranscript();
  }
  std::vector<synthtest::Bytes> Expect(int32_t number, int32_t value) {
    return {ParameterMessage(static_cast<uint8_t>(GetParam().mode), number, value)};
  }
  std::string Text(int32_t id) {
    CGsvControl* c = page->FindControl(id, 0);
    return c && c->GetData() ? c->GetData() : "";
  }
  std::string ParamText(int32_t id) {
    Q52730::ISection* section = page->GetSection(GetParam().mode, id);
    return section ? std::string(section->GetValueText(id).c_str()) : "";
  }
  // The note the model names for a lane: what the instrument holds, also a note that is no key of
  // the lane's group in the kit (the value then reads as the group's nearest end).
  std::string NoteText(int32_t id) { return ParamText(id); }
  // The note a lane holds, not held to its group's keys.
  int32_t StoredNote(int32_t id) {
    Q52730::ISection* section = page->GetSection(GetParam().mode, id);
    return section ? section->GetUnclampedValue(id) : -1;
  }
  // The bound parameter does not grey its control (true for controls bound to none).
  bool ParamEnabled(const CGsvControl* control) {
    const XESynthLayer::Binding binding = page->FindControlBinding(control);
    CParamRow row;
    if (!binding.section || !binding.section->GetParamInfo(binding.id, row)) return true;
    return (row.flags & (kFlagReadOnly | kFlagReadOnly2)) == 0;
  }
  CGsvControl* Control(int item) { return page->FindControl(page->GetParamId(item), 0); }
  // The controls the page greys while the step sequencer is off.
  std::vector<CGsvControl*> Switched() {
    std::vector<CGsvControl*> out;
    for (int item : {0, 1, 2, 3, 4, 11, 12, 13}) out.push_back(Control(item));
    for (int item = 52; item < Page::kItems; ++item)
      if ((item - 51) % 3) out.push_back(Control(item));
    out.push_back(page->FindControl(Page::kVelocityField, 0));
    return out;
  }
  std::vector<std::string> Instruments() {
    std::vector<std::string> out;
    for (int32_t t = 0; t < kTones; ++t) out.push_back(Text(Page::kFirstSelector + t));
    return out;
  }
  // Every cell, accent and note shows the model's value; every instrument what a full refresh
  // shows.
  void ExpectShowsTheModel() {
    for (int32_t s = 0; s < kSteps; ++s) {
      EXPECT_EQ(Control(52 + 3 * s)->GetValue(), Value(page->GetParamId(52 + 3 * s))) << s;
      EXPECT_EQ(Control(53 + 3 * s)->GetValue(), Value(page->GetParamId(53 + 3 * s))) << s;
    }
    for (int32_t t = 0; t < kTones; ++t) EXPECT_EQ(Text(page->GetParamId(15 + 3 * t)), NoteText(page->GetParamId(15 + 3 * t))) << t;
    const std::vector<std::string> shown = Instruments();
    page->RefreshAllControls(true);
    EXPECT_EQ(Instruments(), shown);
  }
};

TEST_P(StepSeqPage, TheItemTableNamesEachParameterAndControl) {
  const int32_t b = GetParam().base, t16 = Multi() ? 0x1700 : 0x1800;
  const int32_t mod = Multi() ? 0x0500 : 0x0600, resolution = Multi() ? 0x0600 : 0x0700;
  const struct {
    int item;
    int32_t id;
  } cases[] = {
      {0, t16},           {1, t16 + 0x21},    {2, t16 + 0x02},    {3, t16 + 0x01},    {4, mod + 1},
      {5, mod + 1},       {6, mod + 2},       {7, mod + 3},       {8, resolution},    {9, b},
      {10, b + 1},        {11, 0x10004},      {12, 0x10005},      {13, 0x10006},      {14, Multi() ? 0x000B : 0x010E},
      {15, b + 2},        {16, b + 3},        {17, 0x10008},      {48, b + 0x18},     {49, b + 0x19},
      {50, 0x10013},      {51, b + 0x1A},     {52, b + 0x1B},     {53, b + 0x1C},     {52 + 3 * 16, b + 0x4B},
      {240, b + 0xD7},    {241, b + 0xD8},    {242, b + 0xD9},    {243, -1},          {-1, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(page->GetParamId(c.item), c.id) << c.item;
  // Every parameter item but the on/off switch has its control, bound to the item's id.
  for (int item = 0; item < Page::kItems; ++item) {
    const int32_t id = page->GetParamId(item);
    if (item == 4 || item == 14 || (item >= 11 && item <= 13) || (item >= 15 && item < 51 && (item - 15) % 3 == 2) ||
        (item >= 51 && (item - 51) % 3 == 0))
      continue;
    CGsvControl* control = page->FindControl(id, 0);
    ASSERT_NE(control, nullptr) << item;
    EXPECT_EQ(page->FindControlBinding(control).id, id) << item;
  }
  // The velocity field shows the selected step's velocity; the instrument selectors tone t's note.
  EXPECT_EQ(page->FindControlBinding(page->FindControl(Page::kVelocityField, 0)).id, b + 0x1A);
  for (int32_t t = 0; t < kTones; ++t)
    EXPECT_EQ(page->FindControlBinding(page->FindControl(Page::kFirstSelector + t, 0)).id, b + 2 + 2 * t) << t;
}

// A press on a row of a step's cell, an accent switch and a typed velocity send exactly their
// parameter message to the instrument, and select the step.
TEST_P(StepSeqPage, StepEditsSendTheirParameterMessages) {
  SetSent(page->GetParamId(14), 0);
  for (const int32_t s : {0, 7, 15, 63}) {
    SCOPED_TRACE(s);
    const int32_t patternId = GetParam().base + 0x1B + 3 * s;
    auto* cell = dynamic_cast<CGsvCtrlStepSeqPatCell*>(page->FindControl(patternId, 0));
    ASSERT_NE(cell, nullptr);
    const struct {
      int y;  // in the cell
      int bit;
    } rows[] = {{1, 11}, {67, 0}, {31, 6}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.bit);
      page->SelectStep(s == 0 ? 1 : 0);
      const int32_t old = Value(patternId);
      ASSERT_EQ(cell->GetValue(), old);
      sim.ClearTranscript();
      cell->OnLButtonDown(nullptr, 2, r.y, 0);
      cell->OnButtonUp(nullptr, 2, r.y, 0);
      Tick();
      const int32_t now = old ^ (1 << r.bit);
      EXPECT_EQ(Received(), Expect(patternId, now));
      EXPECT_EQ(Value(patternId), now);
      EXPECT_EQ(cell->GetValue(), now);
      EXPECT_EQ(page->GetSelectedStep(), s);
      EXPECT_EQ(page->FindControl(Page::kSlider, 0)->GetValue(), s);
      EXPECT_EQ(Text(Page::kStepField), std::to_string(s + 1));
      EXPECT_EQ(page->FindControlBinding(page->FindControl(Page::kVelocityField, 0)).id,
                GetParam().base + 0x1A + 3 * s);
    }

    const int32_t accentId = GetParam().base + 0x1C + 3 * s;
    CGsvControl* accent = page->FindControl(accentId, 0);
    ASSERT_NE(accent, nullptr);
    const int32_t on = Value(accentId) ? 0 : 1;
    sim.ClearTranscript();
    accent->OnLButtonDown(nullptr, 2, 2, 0);
    accent->OnButtonUp(nullptr, 2, 2, 0);
    Tick();
    EXPECT_EQ(Received(), Expect(accentId, on));
    EXPECT_EQ(Value(accentId), on);
    EXPECT_EQ(accent->GetValue(), on);

    const int32_t velocityId = GetParam().base + 0x1A + 3 * s;
    const int velocity = Value(velocityId) == 100 ? 90 : 100;
    sim.ClearTranscript();
    page->OnControlTextEntered(page->FindControl(Page::kVelocityField, 0), std::to_string(velocity).c_str());
    Tick();
    EXPECT_EQ(Received(), Expect(velocityId, velocity));
    EXPECT_EQ(Text(Page::kVelocityField), ParamText(velocityId));
  }
}

// A note field writes the note it then shows, read back from the parameter; text that names no
// note sends nothing and shows the note again.
TEST_P(StepSeqPage, ATypedNoteWritesTheNoteItShows) {
  SetSent(page->GetParamId(14), 0);
  for (const int32_t t : {0, 7, 11}) {
    SCOPED_TRACE(t);
    const int32_t id = page->GetParamId(15 + 3 * t);
    CGsvControl* field = page->FindControl(id, 0);
    ASSERT_NE(field, nullptr);
    SetSent(page->GetParamId(16 + 3 * t), 0);  // ALL: the note is not held to its group's keys
    SetSent(id, 60);
    CParamRow row;
    ASSERT_TRUE(page->GetParamInfo(row, GetParam().mode, id));
    const struct {
      const char* text;
      std::optional<int32_t> note;  // none: nothing written
    } cases[] = {{"D#3", FindNoteName("D#3")}, {"200", 127}, {"48", 48}, {"rubbish", std::nullopt}, {"0", 0},
                 {"12abc", std::nullopt},  {"", std::nullopt}, {" 61 ", 61}, {"C-1", 0}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      const int32_t was = Value(id);
      sim.ClearTranscript();
      page->OnControlTextEntered(field, c.text);
      Tick();
      const int32_t note = c.note ? std::clamp(*c.note, row.minimum, row.maximum) : was;
      EXPECT_EQ(Value(id), note);
      EXPECT_EQ(Text(id), ParamText(id));
      if (!c.note || note == was) {
        Tick();
        EXPECT_TRUE(SysExSent().empty());
        continue;
      }
      EXPECT_EQ(Received(), Expect(id, note));
    }
  }
}

// With the step sequencer off the drum program, mute, volume, pan, velocity modulation, the
// length bar, the step slider and fields and the whole grid are greyed; the rest stays.
TEST_P(StepSeqPage, TheStepControlsFollowTheOnOffSwitch) {
  const int32_t onOff = page->GetParamId(14);
  const std::vector<CGsvControl*> switched = Switched();
  std::vector<CGsvControl*> kept;
  for (int item : {6, 7, 8, 9, 10}) kept.push_back(Control(item));
  for (int item = 15; item < 51; ++item) kept.push_back(Control(item));
  for (CGsvControl* c : switched) ASSERT_NE(c, nullptr);
  for (CGsvControl* c : kept) ASSERT_NE(c, nullptr);
  for (const int32_t off : {1, 0, 1, 0}) {
    SCOPED_TRACE(off);
    Set(onOff, off);
    ASSERT_EQ(Value(onOff), off);
    // The page greys the step controls; the others show their parameter's own state.
    for (size_t i = 0; i < switched.size(); ++i) EXPECT_EQ(switched[i]->IsEnabled(), off == 0 && ParamEnabled(switched[i])) << i;
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i]->IsEnabled(), ParamEnabled(kept[i])) << i;
  }
  // What the page greys is what the switch alone decides: with the sequencer on all of it is
  // enabled.
  for (size_t i = 0; i < switched.size(); ++i) EXPECT_TRUE(ParamEnabled(switched[i])) << i;
}

// The refreshes that follow a preview (a browser trying a sound) and received data redraw every
// control from its parameter; the step controls stay greyed while the step sequencer is off.
TEST_P(StepSeqPage, TheStepControlsStayGreyedThroughAPreviewAndReceivedData) {
  Set(page->GetParamId(14), 1);
  ASSERT_EQ(Value(page->GetParamId(14)), 1);
  const std::vector<CGsvControl*> switched = Switched();
  for (CGsvControl* c : switched) ASSERT_NE(c, nullptr);
  const struct {
    const char* what;
    std::function<bool()> run;
  } cases[] = {
      {"a preview begun and ended",
       [this] {
         if (!Model().BeginPreview(1)) return false;
         Settle();
         return Model().EndPreview(0);
       }},
      {"the edit buffer received",
       [this] {
         LinkStatus status = 0;
         return Model().ExecuteCommand(Q52730::kCmdReceiveSounds, GetParam().mode, 0, 0, 1, &status);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.run());
    ASSERT_TRUE(Settle(2));
    for (size_t i = 0; i < switched.size(); ++i) EXPECT_FALSE(switched[i]->IsEnabled()) << i;
  }
}

// A change of a step's pattern or accent selects that step; the same low byte in another block
// (in the multi, track 1's block) and a velocity select nothing.
TEST_P(StepSeqPage, OnlyTheStepSequencersGridMovesTheStep) {
  const int32_t b = GetParam().base;
  const struct {
    int32_t id;
    int32_t step;  // selected after the change; 10 = unchanged
  } cases[] = {{b + 0x21, 2}, {b + 0x100 + 0x21, 10}, {b + 0x1A + 3 * 20, 10}, {b + 0x1C + 3 * 40, 40},
               {b + 0xD8, 63}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id));
    page->SelectStep(10);
    CParamRow row;
    ASSERT_TRUE(page->GetParamInfo(row, GetParam().mode, c.id));
    const int32_t v = Value(c.id);
    Set(c.id, v == row.minimum ? row.minimum + 1 : row.minimum);
    EXPECT_EQ(page->GetSelectedStep(), c.step);
  }
  CGsvControl* field = page->FindControl(Page::kStepField, 0);
  ASSERT_NE(field, nullptr);
  const struct {
    const char* text;
    int32_t step;
  } typed[] = {{"17", 16}, {"70", 63}, {"0", 0}, {"abc", 0}, {"5", 4}};
  for (const auto& c : typed) {
    sim.ClearTranscript();
    page->OnControlTextEntered(field, c.text);
    EXPECT_EQ(page->GetSelectedStep(), c.step) << c.text;
    EXPECT_EQ(Text(Page::kStepField), std::to_string(c.step + 1)) << c.text;
    Tick();
    EXPECT_TRUE(SysExSent().empty());
  }
  page->OnControlValueChanged(page->FindControl(Page::kSlider, 0), 33);
  EXPECT_EQ(page->GetSelectedStep(), 33);
}

// The edit buffer received again after the instrument changed it: every cell, accent, note and
// instrument shows the new data.
TEST_P(StepSeqPage, AReceivedEditBufferRedrawsTheWholeSequencer) {
  sim.WithMemory([this](plimb2sim::SimMemory& m) {
    std::vector<uint8_t>& r = Multi() ? m.currentMulti : m.currentCombination;
    for (size_t s = 0; s < static_cast<size_t>(kSteps); ++s) {
      const int pattern = static_cast<int>((s * 37 + 5) & 0xFFF) ^ (r[kStepPattern + kStepSize * s] & 0xFF);
      r[kStepPattern + kStepSize * s] = static_cast<uint8_t>(pattern & 0xFF);
      r[kStepPattern + kStepSize * s + 1] = static_cast<uint8_t>((r[kStepPattern + kStepSize * s + 1] & 0xF0) | (pattern >> 8));
      r[kStepAccent + kStepSize * s] = static_cast<uint8_t>((r[kStepAccent + kStepSize * s] & ~3) | (~r[kStepAccent + kStepSize * s] & 1));
    }
    // Group ALL (bit 7 clear): a note is not held to its group's keys.
    for (size_t t = 0; t < static_cast<size_t>(kTones); ++t)
      r[kToneNote + t] = static_cast<uint8_t>((r[kToneNote + t] + 5) & 0x7F);
  });
  const synthtest::Bytes changed = Record();
  std::vector<int32_t> cellsBefore;
  for (int32_t s = 0; s < kSteps; ++s) cellsBefore.push_back(Control(52 + 3 * s)->GetValue());
  LinkStatus status = 0;
  ASSERT_TRUE(Model().ExecuteCommand(Q52730::kCmdReceiveSounds, GetParam().mode, 0, 0, 1, &status));
  Tick();
  for (int32_t s = 0; s < kSteps; ++s) {
    const size_t at = kStepSize * static_cast<size_t>(s);
    EXPECT_EQ(Control(52 + 3 * s)->GetValue(), (changed[kStepPattern + at] | (changed[kStepPattern + at + 1] << 8)) & 0xFFF) << s;
    EXPECT_EQ(Control(53 + 3 * s)->GetValue(), changed[kStepAccent + at] & 3) << s;
    EXPECT_NE(Control(52 + 3 * s)->GetValue(), cellsBefore[static_cast<size_t>(s)]) << s;
  }
  for (int32_t t = 0; t < kTones; ++t) EXPECT_EQ(Value(page->GetParamId(15 + 3 * t)), changed[kToneNote + t] & 0x7F) << t;
  ExpectShowsTheModel();
}

// Another combination or multi selected: the page shows its step sequencer; another drum program
// on timbre 16 renames the instruments.
TEST_P(StepSeqPage, AnotherSoundOrDrumProgramRedrawsTheSequencer) {
  // Another multi is another song, which the simulated instrument holds only one of.
  if (!Multi()) {
    std::vector<int32_t> before;
    for (int32_t s = 0; s < kSteps; ++s) before.push_back(Control(52 + 3 * s)->GetValue());
    bool differs = false;
    for (uint8_t number = 1; number < 8 && !differs; ++number) {
      Model().SelectSound(Q52730::SoundRef{0, number});
      Tick();
      Tick();
      for (int32_t s = 0; s < kSteps; ++s)
        differs = differs || Control(52 + 3 * s)->GetValue() != before[static_cast<size_t>(s)];
    }
    ASSERT_TRUE(differs);
    ExpectShowsTheModel();
  }

  Set(page->GetParamId(14), 0);
  const int32_t program = page->GetParamId(0);
  CParamRow row;
  ASSERT_TRUE(page->GetParamInfo(row, GetParam().mode, program));
  const std::vector<std::string> names = Instruments();
  const int32_t current = Value(program);
  bool renamed = false;
  for (int32_t p = row.minimum; p <= row.maximum && !renamed; ++p) {
    if (p == current || Model().GetProgramOscMode(Q52730::image::ProgramBankOfListIndex(p >> 7), p & 0x7F) != 2)
      continue;  // drum programs only
    Set(program, p);
    renamed = Instruments() != names;
  }
  ASSERT_TRUE(renamed);
  ExpectShowsTheModel();
}

// The page's boxes are no tracks: the multi's current track highlights none of them.
TEST_P(StepSeqPage, TheCurrentTrackHighlightsNoBox) {
  for (const int32_t track : {3, 0, 9}) {
    if (Multi()) Set(CombiMultiLayerBase::kCurrentTrackId, track);
    EXPECT_EQ(page->GetHighlightedContainer(), -1) << track;
  }
}

TEST_P(StepSeqPage, ThePageMenuOffersTheStepSequencerCopy) {
  std::vector<const CPageMenuCommand*> entries;
  page->GetPageMenuEntries(&entries);
  ASSERT_GT(entries.size(), 3u);
  if (Multi()) {
    EXPECT_STREQ(entries[0]->label, "Write SEQ...");
  } else {
    EXPECT_EQ(std::string(entries[0]->label).rfind("Write", 0), 0u);
  }
  EXPECT_STREQ(entries[1]->label, "Copy Step Seq...");
  EXPECT_EQ(entries[2]->id, kPageMenuSeparatorId);
  EXPECT_STREQ(entries[3]->label, "Load...");
}

INSTANTIATE_TEST_SUITE_P(Sections, StepSeqPage, ::testing::Values(kCombination, kMulti),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });


// The simulator's current combination and multi keep no step sequencer settings (byte 1270 bit
// 5 set, the sequencer off): this fixture's instrument holds a drum program on timbre 16 whose
// kit has a known mono sample on every key, with the settings present (the bit clear).
class StepSeqKitPage : public StepSeqPage {
 protected:
  static constexpr int32_t kKit = 0;
  static constexpr int32_t kFirstSample = 10;
  static constexpr size_t kOscMode = 1288, kKitNumber = 1382, kTimbre16 = 1936, kSequencerFlags = 1270;
  void SetUp() override {
    const bool multi = GetParam().mode == 4;
    bool placed = false;
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      // The stored record too: a change of mode loads it into the edit buffer.
      std::span<uint8_t> stored = multi ? std::span<uint8_t>(m.multis[0].data) : m.Combination(0, 0);
      synthtest::Bytes& record = multi ? m.currentMulti : m.currentCombination;
      for (size_t b = 0; b < plimb2sim::SimMemory::kProgramBanks && !placed; ++b) {
        for (size_t n = 0; n < plimb2sim::SimMemory::kSounds && !placed; ++n) {
          std::span<uint8_t> program = m.Program(b, n);
          if ((program[kOscMode] & 7) != 2) continue;
          program[kKitNumber] = kKit;
          program[kKitNumber + 1] = 0;
          record[kTimbre16] = static_cast<uint8_t>(n);
          record[kTimbre16 + 1] = static_cast<uint8_t>(b);
          placed = true;
        }
      }
      record[kSequencerFlags] &= ~0x20;
      std::copy(record.begin(), record.end(), stored.begin());
      std::span<uint8_t> kit = m.DrumKit(kKit);
      for (int32_t note = 0; note < Q52730::image::kDrumKitKeyCount; ++note) {
        uint8_t* key = kit.data() + Q52730::image::kDrumKitKeysOffset + Q52730::image::kDrumKitKeySize * note;
        key[Q52730::image::kDrumKeySampleBankByte] = 0;
        key[Q52730::image::kDrumKeySampleNumberByte] = static_cast<uint8_t>(SampleOf(note));
        key[Q52730::image::kDrumKeySampleNumberByte + 1] = 0;
      }
    });
    ASSERT_TRUE(placed);
    StepSeqPage::SetUp();
  }
  static int32_t SampleOf(int32_t note) { return kFirstSample + note; }
  // The mono drum samples the kit plays on the notes the tones hold, without their number prefix.
  std::vector<std::string> KitNames() {
    CStringConverterEnumMSDSROMMono mono;
    mono.Init(1);
    std::vector<std::string> out;
    for (int32_t t = 0; t < kTones; ++t) {
      const int32_t note = StoredNote(page->GetParamId(15 + 3 * t));
      out.push_back(std::string(ValueTextLong(mono.ValueToText(SampleOf(note)))).substr(5));
    }
    return out;
  }
};

TEST_P(StepSeqKitPage, TheTonesNameTheInstrumentsOfTimbre16sKit) {
  const std::vector<std::string> names = KitNames();
  for (const std::string& name : names) ASSERT_FALSE(name.empty());

  EXPECT_EQ(Instruments(), names);
  // A full refresh keeps the selectors on the kit.
  page->RefreshAllControls(true);
  EXPECT_EQ(Instruments(), names);
}

// A shot of the page with a few steps set, for the contact sheet; then with the sequencer off.
TEST_P(StepSeqKitPage, TheShownPageLeavesShots) {
  ASSERT_EQ(Instruments(), KitNames());
  Set(page->GetParamId(14), 0);
  for (int32_t s = 0; s < kSteps; s += 4) Set(page->GetParamId(52 + 3 * s), 0x111 << (s % 3));
  std::string error;
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, GetParam().shot, &error)) << error;
  Set(page->GetParamId(14), 1);
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, (std::string(GetParam().shot) + "-off").c_str(), &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Sections, StepSeqKitPage, ::testing::Values(kCombination, kMulti),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

// Tone 1's group (the kick lane's) has keys 5 to 125 in the kit, and the tone holds note 0 (C-1)
// with its group on: the note lies outside the keys the lane offers.
class StepSeqHeldNotePage : public StepSeqKitPage {
 protected:
  static constexpr int32_t kFirstKey = 5, kLastKey = 125;
  void SetUp() override {
    const bool multi = GetParam().mode == 4;
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      std::span<uint8_t> kit = m.DrumKit(kKit);
      for (int32_t note = 0; note < Q52730::image::kDrumKitKeyCount; ++note) {
        uint8_t* key = kit.data() + Q52730::image::kDrumKitKeysOffset + Q52730::image::kDrumKitKeySize * note;
        key[Q52730::image::kDrumKeyTrackFlagByte] = note >= kFirstKey && note <= kLastKey ? 1 : 0;
        key[Q52730::image::kDrumKeyTrackGroupByte] = 0;
      }
      synthtest::Bytes& record = multi ? m.currentMulti : m.currentCombination;
      std::span<uint8_t> stored = multi ? std::span<uint8_t>(m.multis[0].data) : m.Combination(0, 0);
      record[kToneNote] = 0x80;
      stored[kToneNote] = 0x80;
    });
    StepSeqKitPage::SetUp();
  }
};

TEST_P(StepSeqHeldNotePage, ANoteOutsideItsGroupsKeysShowsTheNoteTheInstrumentHolds) {
  const int32_t note = page->GetParamId(15);
  CParamRow row;
  ASSERT_TRUE(page->GetParamInfo(row, GetParam().mode, note));
  ASSERT_EQ(row.minimum, kFirstKey);
  ASSERT_EQ(row.maximum, kLastKey);
  ASSERT_EQ(Record()[kToneNote], 0x80);
  CGsvControl* field = page->FindControl(note, 0);
  ASSERT_NE(field, nullptr);
  for (const bool refreshed : {false, true}) {
    SCOPED_TRACE(refreshed ? "after a full refresh" : "as opened");
    if (refreshed) {
      sim.ClearTranscript();
      page->RefreshAllControls(true);
      Tick();
      EXPECT_TRUE(SysExSent().empty()) << "showing the page sent something";
    }
    EXPECT_EQ(Value(note), kFirstKey);          // the value reads as the nearest key
    EXPECT_EQ(field->GetValue(), kFirstKey);    // and the field stands there
    EXPECT_EQ(Text(note), "C-1");               // but names the note the instrument holds
    EXPECT_EQ(Text(note), ParamText(note));
    EXPECT_EQ(Instruments()[0], KitNames()[0]);  // and the instrument of that note
    EXPECT_EQ(Record()[kToneNote], 0x80);
  }
  ExpectShowsTheModel();
  // An edit, also one naming the same note, sends a key of the group.
  sim.ClearTranscript();
  page->OnControlTextEntered(field, "C-1");
  Tick();
  EXPECT_EQ(Received(), Expect(note, kFirstKey));
  EXPECT_EQ(Text(note), "F-1");
  EXPECT_EQ(StoredNote(note), kFirstKey);
}

INSTANTIATE_TEST_SUITE_P(Sections, StepSeqHeldNotePage, ::testing::Values(kCombination, kMulti),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.mode == 4 ? "Multi" : "Combination";
                         });

}  // namespace
