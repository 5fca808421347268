// The oscillator table's rows against what their pages name them: the LFO, amplifier, velocity
// split, pitch, filter and AMS mixer rows' kinds, ranges and bytes, which rows offer the AMS
// sources, and the bytes each block reads. The LFO copy converters carry each shared field to
// its twin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "model/RecordHelpers.h"
#include "model/RowHelpers.h"
#include "model/SharedLists.h"
#include "model/program/ProgramLists.h"
#include "pages/global_browsers/AmsSourceMasks.h"

namespace {

namespace pl = program_lists;

// What a page shows a row as.
enum class Shown {
  kSource,          // an AMS source selector: the 51 sources
  kIntensity,       // a value bar from -99 to +99
  kPitchIntensity,  // a value bar from -12 to +12 semitones
  kAmount,          // a value bar from 0 to 99
  kSwitch,          // a check box
  kWaveform,        // the LFO waveforms
  kPhase,           // -180 to +180 degrees in steps of 5, and "RND"
  kResolution,      // a base note
  kCount,           // 1 to 32: LFO times, quantize steps
  kCurve,           // an envelope curve 0 to 10
  kValue,           // another value bar, edit text or dropdown of numbers
  kChoice,          // a dropdown of its own labels
};

const char* Name(Shown s) {
  switch (s) {
    case Shown::kSource: return "source";
    case Shown::kIntensity: return "intensity";
    case Shown::kPitchIntensity: return "pitch intensity";
    case Shown::kCurve: return "curve";
    case Shown::kAmount: return "amount";
    case Shown::kSwitch: return "switch";
    case Shown::kWaveform: return "waveform";
    case Shown::kPhase: return "phase";
    case Shown::kResolution: return "resolution";
    case Shown::kCount: return "count";
    case Shown::kValue: return "value";
    case Shown::kChoice: return "choice";
  }
  return "?";
}

bool Same(const char* a, const char* b) { return a && b && std::string(a) == b; }

// How a row of the table shows, in the words above.
Shown ShownAs(const CParamRow& row) {
  if (Same(row.rule, lists::AmsSourceRule())) return Shown::kSource;
  if (Same(row.rule, lists::kOffOnRule)) return Shown::kSwitch;
  if (row.kind == kParamEnum) {
    if (Same(row.rule, pl::LfoWaveformRule())) return Shown::kWaveform;
    if (Same(row.rule, pl::LfoResolutionRule())) return Shown::kResolution;
    return Shown::kChoice;
  }
  if (row.minimum == -99 && row.maximum == 99 && Same(row.rule, pl::kLevelRule))
    return Shown::kIntensity;
  if (row.minimum == 0 && row.maximum == 99 && Same(row.rule, pl::kTimeRule))
    return Shown::kAmount;
  if (row.minimum == -115 && row.maximum == 115 && Same(row.rule, pl::kPitchIntensityRule))
    return Shown::kPitchIntensity;
  if (row.minimum == 0 && row.maximum == 10 && Same(row.rule, pl::kCurveRule))
    return Shown::kCurve;
  if (row.minimum == -36 && row.maximum == 37 && Same(row.rule, pl::kLfoPhaseRule))
    return Shown::kPhase;
  if (row.minimum == 1 && row.maximum == 32) return Shown::kCount;
  return Shown::kValue;
}

std::string Hex(int32_t id) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << id;
  return out.str();
}

// ---- LFOs ----

constexpr int32_t kNone = -1;

// One LFO field: its id offset in the common LFO and in an oscillator's LFO (kNone: that LFO has
// no such field), how it shows, and its byte and bits in each LFO.
struct LfoField {
  const char* label;
  int32_t commonId, oscId;
  Shown shown;
  int32_t commonByte, oscByte;
  uint16_t firstBit = 0, lastBit = 7;
};

const LfoField kLfoFields[] = {
    {"Waveform", 0x00, 0x00, Shown::kWaveform, 16, 0, 0, 5},
    {"Stop", 0x01, 0x01, Shown::kSwitch, 17, 0, 6, 6},
    {"Key Sync.", kNone, 0x02, Shown::kSwitch, kNone, 0, 7, 7},
    {"Frequency", 0x02, 0x03, Shown::kAmount, 18, 1},
    {"Start Phase", 0x03, 0x04, Shown::kPhase, 19, 3},
    {"Shape", 0x04, 0x05, Shown::kIntensity, 20, 4},
    {"Shape AMS Src", 0x05, 0x06, Shown::kSource, 0, 8},
    {"Shape AMS Int", 0x06, 0x07, Shown::kIntensity, 1, 9},
    {"Offset", 0x07, 0x08, Shown::kIntensity, 21, 5},
    {"Delay", kNone, 0x09, Shown::kAmount, kNone, 2},
    {"Fade", kNone, 0x0A, Shown::kAmount, kNone, 6},
    {"Reset AMS", 0x08, kNone, Shown::kSource, 22, kNone},
    {"AMS1 Source", 0x09, 0x0B, Shown::kSource, 8, 16},
    {"AMS1 Intensity", 0x0A, 0x0C, Shown::kIntensity, 9, 17},
    {"IntMod Src", 0x0B, 0x0D, Shown::kSource, 12, 20},
    {"IntMod Int", 0x0C, 0x0E, Shown::kIntensity, 13, 21},
    {"AMS2 Source", kNone, 0x0F, Shown::kSource, kNone, 24},
    {"AMS2 Intensity", kNone, 0x10, Shown::kIntensity, kNone, 25},
    {"MIDI/Tempo Sync.", 0x0D, 0x11, Shown::kSwitch, 4, 12, 7, 7},
    {"Base Note", 0x0E, 0x12, Shown::kResolution, 4, 12, 0, 3},
    {"Times", 0x0F, 0x13, Shown::kCount, 5, 13},
};

// The five LFOs: first id, where the block starts in the oscillator section's bytes, and whether
// it is the common one.
struct Lfo {
  int32_t firstId;
  int32_t at;
  bool common;
};
constexpr int32_t kOsc1 = program::kOsc1Offset;
constexpr int32_t kShift = program::kOsc2ByteShift;
constexpr Lfo kLfos[] = {{0x200, 52, true},
                         {0x400, kOsc1 + 48, false},
                         {0x500, kOsc1 + 76, false},
                         {0x1400, kOsc1 + kShift + 48, false},
                         {0x1500, kOsc1 + kShift + 76, false}};

int32_t FieldId(const LfoField& f, bool common) { return common ? f.commonId : f.oscId; }

TEST_F(ProgramFixture, LfoRowsReadTheFieldsTheirPagesName) {
  for (const Lfo& lfo : kLfos) {
    std::set<int32_t> named;
    for (const LfoField& f : kLfoFields) {
      const int32_t local = FieldId(f, lfo.common);
      if (local == kNone) continue;
      const int32_t id = lfo.firstId + local;
      named.insert(id);
      CParamRow row;
      ASSERT_TRUE(osc().GetParamInfo(id, row)) << Hex(id);
      SCOPED_TRACE(Hex(id) + " \"" + f.label + "\"");
      EXPECT_STREQ(Name(ShownAs(row)), Name(f.shown));
      EXPECT_EQ(row.offset, lfo.at + (lfo.common ? f.commonByte : f.oscByte));
      EXPECT_EQ(row.firstBit, f.firstBit);
      EXPECT_EQ(row.lastBit, f.lastBit);
    }
    // The block has no row the pages do not name.
    for (int32_t p = 0; p < 0x100; ++p) {
      CParamRow row;
      if (osc().GetParamInfo(lfo.firstId + p, row))
        EXPECT_TRUE(named.count(lfo.firstId + p)) << Hex(lfo.firstId + p) << " is not an LFO field";
    }
  }
}

// A value within the row's range that differs from field to field.
int32_t ValueFor(Q52730::ISection& section, int32_t id, int32_t salt) {
  CParamRow row;
  EXPECT_TRUE(section.GetParamInfo(id, row)) << Hex(id);
  const int32_t span = row.maximum - row.minimum;
  return span > 0 ? row.minimum + 1 + salt % span : row.minimum;
}

// Copying an LFO through the converters keeps every field the two LFOs share under its twin's
// id; the fields one of them lacks come out of the copy cleared.
TEST_F(ProgramFixture, LfoConvertersKeepEachFieldUnderItsId) {
  uint8_t* block = Record() + program::kOscBlockOffset;
  const Lfo& common = kLfos[0];
  const Lfo& lfo1 = kLfos[1];
  const Lfo& lfo2 = kLfos[2];
  // The stop switch is kept in another byte by each: the converters leave it.
  auto carried = [](const LfoField& f) { return f.oscId != 0x01; };

  // Every field of both starts away from 0, so that a field cleared by the copy shows.
  auto fill = [&](const Lfo& lfo, int32_t salt) {
    for (const LfoField& f : kLfoFields) {
      const int32_t local = FieldId(f, lfo.common);
      if (local == kNone) continue;
      const int32_t id = lfo.firstId + local;
      osc().SetValueEx(id, ValueFor(osc(), id, salt + 3 * local), kSetForce, 0);
    }
  };
  auto filled = [&](const Lfo& lfo, const LfoField& f, int32_t salt) {
    const int32_t local = FieldId(f, lfo.common);
    return ValueFor(osc(), lfo.firstId + local, salt + 3 * local);
  };

  fill(common, 1);
  fill(lfo1, 2);
  Q52730::records::ConvertLfoToCommonLfo(block, block + lfo1.at);
  for (const LfoField& f : kLfoFields) {
    if (f.commonId == kNone || !carried(f)) continue;
    const int32_t id = common.firstId + f.commonId;
    EXPECT_EQ(osc().GetValue(id), f.oscId == kNone ? 0 : filled(lfo1, f, 2))
        << Hex(id) << " \"" << f.label << "\"";
  }

  std::memcpy(Record(), program::InitProgRecord(), program::kRecordSize);
  fill(common, 4);
  fill(lfo2, 5);
  Q52730::records::ConvertCommonLfoToLfo2(block + kOsc1, block + common.at);
  for (const LfoField& f : kLfoFields) {
    if (f.oscId == kNone || !carried(f) || f.oscId == 0x02) continue;  // key sync: see below
    const int32_t id = lfo2.firstId + f.oscId;
    EXPECT_EQ(osc().GetValue(id), f.commonId == kNone ? 0 : filled(common, f, 4))
        << Hex(id) << " \"" << f.label << "\"";
  }
  // The waveform's byte comes over whole: the common LFO keeps nothing beside its waveform there.
  EXPECT_EQ(osc().GetValue(lfo2.firstId + 0x02), 0);
}

// ---- the other blocks ----

struct Named {
  int32_t id;
  const char* label;
  Shown shown;
  int32_t minimum = 0, maximum = -1;  // the range, where the pages give it
};

// Rows whose kind must match their page.
TEST_F(ProgramFixture, AmplifierRowsShowWhatTheirPagesName) {
  const Named amp[] = {
      {0xC00, "Level", Shown::kValue},
      {0xC01, "Velocity: Intensity", Shown::kIntensity},
      {0xC02, "Velocity: AMS Source", Shown::kSource},
      {0xC03, "Velocity: AMS Intensity", Shown::kIntensity},
      {0xC04, "LFO1: Intensity", Shown::kIntensity},
      {0xC05, "LFO2: Intensity", Shown::kIntensity},
      {0xC06, "LFO1: AMS Source", Shown::kSource},
      {0xC07, "LFO1: AMS Intensity", Shown::kIntensity},
      {0xC08, "LFO2: AMS Source", Shown::kSource},
      {0xC09, "LFO2: AMS Intensity", Shown::kIntensity},
  };
  for (int32_t osc2 : {0, 0x1000})
    for (const Named& n : amp) {
      CParamRow row;
      ASSERT_TRUE(osc().GetParamInfo(n.id + osc2, row)) << Hex(n.id + osc2);
      EXPECT_STREQ(Name(ShownAs(row)), Name(n.shown))
          << Hex(n.id + osc2) << " \"" << n.label << "\"";
    }
  // The level takes 0 to 127 from its own byte.
  EXPECT_EQ(osc().GetValue(0xC00), 127);
  EXPECT_EQ(Row(osc(), 0xC00).maximum, 127);
}

// ---- velocity splits, pitch, filters and AMS mixers ----

// One field of a block: its id and byte within the block, its bits, how its page shows it and,
// where the kind leaves it open, its range.
struct Field {
  int32_t id;
  const char* label;
  Shown shown;
  int32_t byte;
  uint16_t firstBit = 0, lastBit = 7;
  int32_t minimum = 0, maximum = -1;  // checked where maximum >= minimum
};

// A copy of a block: its first id and its first byte in the oscillator section.
struct Copy {
  int32_t firstId;
  int32_t at;
};

constexpr int32_t kOsc2Bytes = program::kOsc2ByteShift;

// Every field of every copy reads its byte as its page shows it, and the init program holds a
// value in the field's range there. With `whole`, the block has no row the pages do not name.
void CheckBlock(ProgramFixture& f, const std::vector<Field>& fields, const std::vector<Copy>& copies,
                bool whole) {
  for (const Copy& copy : copies) {
    std::set<int32_t> named;
    for (const Field& field : fields) {
      const int32_t id = copy.firstId + field.id;
      named.insert(id);
      SCOPED_TRACE(Hex(id) + " \"" + field.label + "\"");
      CParamRow row;
      ASSERT_TRUE(f.osc().GetParamInfo(id, row));
      EXPECT_STREQ(Name(ShownAs(row)), Name(field.shown));
      EXPECT_EQ(row.offset, copy.at + field.byte);
      EXPECT_EQ(row.firstBit, field.firstBit);
      EXPECT_EQ(row.lastBit, field.lastBit);
      if (field.maximum >= field.minimum) {
        EXPECT_EQ(row.minimum, field.minimum);
        EXPECT_EQ(row.maximum, field.maximum);
      }
      const int32_t init = f.osc().GetStoredValue(id);
      EXPECT_GE(init, row.minimum) << "init program";
      EXPECT_LE(init, row.maximum) << "init program";
    }
    if (!whole) continue;
    for (int32_t p = 0; p < 0x100; ++p) {
      CParamRow row;
      if (f.osc().GetParamInfo(copy.firstId + p, row))
        EXPECT_TRUE(named.count(copy.firstId + p)) << Hex(copy.firstId + p) << " has no page label";
    }
  }
}

// The multisample setup's three splits: bottom velocity, crossfade (value bars), curve (dropdown).
TEST_F(ProgramFixture, VelocitySplitRowsShowWhatTheirPagesName) {
  std::vector<Field> splits;
  for (int32_t g = 0; g < 3; ++g) {
    const int32_t p = 0x18 + 3 * g, at = 32 + 4 * g;
    splits.push_back({p, "Bottom Velocity", Shown::kValue, at, 0, 7, 1, 127});
    splits.push_back({p + 1, "Crossfade", Shown::kValue, at + 2, 0, 7, 0, 127});
    splits.push_back({p + 2, "Curve", Shown::kCurve, at + 1});
  }
  CheckBlock(*this, splits, {{0x300, kOsc1}, {0x1300, kOsc1 + kOsc2Bytes}}, false);
}

TEST_F(ProgramFixture, PitchRowsReadTheFieldsTheirPagesName) {
  const std::vector<Field> pitch = {
      {0x00, "Octave", Shown::kChoice, 0},
      {0x01, "Transpose", Shown::kValue, 1, 0, 7, -12, 12},
      {0x02, "Fine Tune", Shown::kValue, 2, 0, 15, -1200, 1200},
      {0x03, "Pitch: AMS", Shown::kSource, 4},
      {0x04, "Pitch: AMS Intensity", Shown::kPitchIntensity, 5},
      {0x05, "Pitch Slope", Shown::kValue, 20, 0, 7, -10, 20},
      {0x06, "Pitch EG: Intensity", Shown::kPitchIntensity, 12},
      {0x07, "Pitch EG: AMS", Shown::kSource, 6},
      {0x08, "Pitch EG: AMS Intensity", Shown::kPitchIntensity, 7},
      {0x09, "LFO1 Intensity", Shown::kPitchIntensity, 13},
      {0x0A, "LFO2 Intensity", Shown::kPitchIntensity, 14},
      {0x0B, "Portamento: Enable", Shown::kSwitch, 24, 0, 0},
      {0x0C, "Portamento: Fingered", Shown::kSwitch, 24, 1, 1},
      {0x0D, "Portamento: Mode", Shown::kValue, 24, 2, 2, 0, 1},  // no labels known: 0 and 1
      {0x0E, "Portamento: Time", Shown::kAmount, 25},
      {0x0F, "Bend(+)", Shown::kValue, 26, 0, 7, -60, 12},
      {0x10, "Bend(-)", Shown::kValue, 27, 0, 7, -60, 12},
      {0x11, "Ribbon(CC#16)", Shown::kValue, 28, 0, 7, -12, 12},
      {0x12, "Freq Ofs [Hz]", Shown::kIntensity, 31},
      {0x13, "LFO1: Mod.Wheel Int.", Shown::kPitchIntensity, 15},
      {0x14, "LFO2: Mod.Wheel Int.", Shown::kPitchIntensity, 16},
      {0x15, "LFO1: AMS", Shown::kSource, 8},
      {0x16, "LFO1: AMS Intensity", Shown::kPitchIntensity, 9},
      {0x17, "LFO2: AMS", Shown::kSource, 10},
      {0x18, "LFO2: AMS Intensity", Shown::kPitchIntensity, 11},
  };
  CheckBlock(*this, pitch, {{0x600, 196}, {0x1600, 196 + kOsc2Bytes}}, true);
  // The init program's pitch: slope +1.0, portamento time 40, bends +2 and -2, ribbon +2.
  EXPECT_EQ(osc().GetValue(0x605), 10);
  EXPECT_EQ(osc().GetValue(0x60E), 40);
  EXPECT_EQ(osc().GetValue(0x60F), 2);
  EXPECT_EQ(osc().GetValue(0x610), -2);
  EXPECT_EQ(osc().GetValue(0x611), 2);
}

TEST_F(ProgramFixture, FilterRowsReadTheFieldsTheirPagesName) {
  const std::vector<Field> routing = {
      {0x00, "Routing", Shown::kChoice, 0},
      {0x01, "Filter EG: AMS Source", Shown::kSource, 1},
      {0x02, "LFO1: AMS Source", Shown::kSource, 2},
      {0x03, "LFO2: AMS Source", Shown::kSource, 3},
      {0x04, "Common LFO: AMS Source", Shown::kSource, 4},
  };
  CheckBlock(*this, routing, {{0x700, 228}, {0x1700, 228 + kOsc2Bytes}}, true);

  // Filter A's labels; filter B's are the same with "to B".
  const std::vector<Field> filter = {
      {0x00, "Type", Shown::kChoice, 16, 0, 1},
      {0x01, "Bypass", Shown::kSwitch, 16, 7, 7},
      {0x02, "Input Trim", Shown::kAmount, 17},
      {0x03, "Output Level: Level", Shown::kAmount, 18},
      {0x04, "Output Level: AMS Source", Shown::kSource, 0},
      {0x05, "Output Level: AMS Intensity", Shown::kIntensity, 1},
      // The response graph takes the frequency as 0-99 and a drag sets the resonance to 0-99.
      {0x06, "Frequency", Shown::kAmount, 19},
      {0x07, "Resonance: Level", Shown::kAmount, 20},
      {0x08, "Resonance: AMS Source", Shown::kSource, 4},
      {0x09, "Resonance: AMS Intensity", Shown::kIntensity, 5},
      {0x0A, "Keyboard Track: Intensity to A", Shown::kIntensity, 21},
      {0x0B, "AMS1 Source", Shown::kSource, 8},
      {0x0C, "AMS1 Intensity", Shown::kIntensity, 9},
      {0x0D, "AMS2 Source", Shown::kSource, 12},
      {0x0E, "AMS2 Intensity", Shown::kIntensity, 13},
      {0x0F, "Filter EG: Intensity to A", Shown::kIntensity, 22},
      {0x10, "Filter EG: Velocity to A", Shown::kIntensity, 23},
      {0x11, "LFO1: Intensity to A", Shown::kIntensity, 24},
      {0x12, "LFO2: Intensity to A", Shown::kIntensity, 25},
      {0x13, "Common LFO: Intensity to A", Shown::kIntensity, 26},
      {0x14, "LFO1: JS-Y Int to A", Shown::kIntensity, 27},
      {0x15, "LFO2: JS-Y Int to A", Shown::kIntensity, 28},
      {0x16, "Common LFO: JS-Y Int to A", Shown::kIntensity, 29},
      {0x17, "Filter EG: AMS Int to A", Shown::kIntensity, 30},
      {0x18, "LFO1: AMS Int to A", Shown::kIntensity, 31},
      {0x19, "LFO2: AMS Int to A", Shown::kIntensity, 32},
      {0x1A, "Common LFO: AMS Int to A", Shown::kIntensity, 33},
  };
  CheckBlock(*this, filter,
             {{0x800, 236}, {0x900, 272}, {0x1800, 236 + kOsc2Bytes}, {0x1900, 272 + kOsc2Bytes}}, true);
  // The init program's filters are open: input trim, output level and frequency 99, resonance 0.
  for (int32_t block : {0x800, 0x900, 0x1800, 0x1900}) {
    EXPECT_EQ(osc().GetValue(block + 0x02), 99) << Hex(block);
    EXPECT_EQ(osc().GetValue(block + 0x03), 99) << Hex(block);
    EXPECT_EQ(osc().GetValue(block + 0x06), 99) << Hex(block);
    EXPECT_EQ(osc().GetValue(block + 0x07), 0) << Hex(block);
  }
}

TEST_F(ProgramFixture, AmsMixerRowsReadTheFieldsTheirPagesName) {
  const std::vector<Field> mixer = {
      {0x00, "Type", Shown::kChoice, 0, 0, 2, 0, 6},
      {0x01, "AMS A Source", Shown::kSource, 1},
      {0x02, "AMS A Amount", Shown::kIntensity, 2},
      {0x03, "AMS B Source", Shown::kSource, 3},
      {0x04, "AMS B Amount", Shown::kIntensity, 4},
      {0x05, "Offset", Shown::kIntensity, 11},
      {0x06, "Offset Amount", Shown::kIntensity, 6},
      {0x07, "Attack", Shown::kAmount, 7},
      {0x08, "Decay", Shown::kAmount, 8},
      {0x09, "Shape", Shown::kIntensity, 9},
      {0x0A, "Mode", Shown::kValue, 10, 0, 7, 0, 1},  // no labels known: 0 and 1
      // The one field that cannot be 0: byte 5 is 2 in the init program's mixers.
      {0x0B, "Steps", Shown::kCount, 5},
      {0x0C, "Gate Control: Source", Shown::kSource, 12},
      {0x0D, "Control At Note-On Only", Shown::kSwitch, 13, 0, 0},
      {0x0E, "Threshold", Shown::kIntensity, 14},
      {0x0F, "Below Thresh.", Shown::kChoice, 16, 1, 1, 0, 1},
      {0x10, "Below Thresh.: Fixed Value", Shown::kIntensity, 15},
      {0x11, "At&Abv Thresh.", Shown::kChoice, 16, 2, 2, 0, 1},
      {0x12, "At&Abv Thresh.: Fixed Value", Shown::kIntensity, 17},
      {0x13, "Below Thresh.: AMS Source", Shown::kSource, 19},
      {0x14, "At&Abv Thresh.: AMS Source", Shown::kSource, 20},
  };
  CheckBlock(*this, mixer,
             {{0x1000, 424}, {0x1100, 448}, {0x2000, 424 + kOsc2Bytes}, {0x2100, 448 + kOsc2Bytes}}, true);
  for (int32_t block : {0x1000, 0x1100, 0x2000, 0x2100})
    EXPECT_EQ(osc().GetValue(block + 0x0B), 2) << Hex(block);
}

// The rows that offer the AMS source list are exactly the destinations of the source selector's
// table, and in the init program each holds a source its destination accepts.
TEST_F(ProgramFixture, SourceRowsAreTheAmsDestinationsAndHoldAcceptedSources) {
  std::set<int32_t> sources;
  for (int32_t i = 0; i < osc().GetParamCount(); ++i) {
    CParamRow row;
    ASSERT_TRUE(osc().GetParamInfoByIndex(i, row));
    if (Same(row.rule, lists::AmsSourceRule())) sources.insert(row.id);
  }
  std::set<int32_t> destinations;
  for (int i = 0; i < AmsSourceRowCount(); ++i) destinations.insert(AmsSourceRowAt(i)->paramId);
  std::ostringstream extra, missing;
  for (int32_t id : sources)
    if (!destinations.count(id)) extra << Hex(id) << ' ';
  for (int32_t id : destinations)
    if (!sources.count(id)) missing << Hex(id) << ' ';
  EXPECT_EQ(extra.str(), "") << "source rows the selector has no mask for";
  EXPECT_EQ(missing.str(), "") << "destinations whose row is not a source";

  for (int32_t id : sources) {
    const AmsSourceRow* mask = FindAmsSourceMask(3, id);
    if (!mask) continue;
    const int32_t value = osc().GetStoredValue(id);
    ASSERT_TRUE(value >= 0 && value < kAmsSourceCount) << Hex(id) << " holds " << value;
    EXPECT_EQ(mask->mask[value], 1) << Hex(id) << " holds source " << value;
  }
}

// Each block's rows: how many there are and the first and last byte they read (in the
// oscillator section's block), as the oscillator table's blocks give them. Oscillator 2's blocks
// are oscillator 1's 0x1000 and 380 bytes on.
TEST_F(ProgramFixture, EveryBlockHoldsItsRowsAndReachesBothEndsOfItsBytes) {
  struct BlockBytes {
    int32_t block;
    int32_t rows;
    int32_t first, last;
    bool twice;  // oscillator 1's, repeated for oscillator 2
  };
  const BlockBytes blocks[] = {
      {0x00, 22, 0, 19, false},    {0x01, 26, 24, 49, false},   {0x02, 16, 52, 74, false},
      {0x12, 7, 76, 82, false},    {0x22, 7, 84, 90, false},    {0x03, 37, 92, 138, true},
      {0x04, 20, 140, 165, true},  {0x05, 20, 168, 193, true},  {0x06, 25, 196, 227, true},
      {0x07, 5, 228, 232, true},   {0x08, 27, 236, 269, true},  {0x09, 27, 272, 305, true},
      {0x0A, 34, 308, 341, true},  {0x0B, 7, 344, 350, true},   {0x0C, 10, 352, 369, true},
      {0x0D, 33, 372, 404, true},  {0x0E, 7, 408, 414, true},   {0x0F, 6, 416, 423, true},
      {0x10, 21, 424, 444, true},  {0x11, 21, 448, 468, true},
  };
  for (const BlockBytes& b : blocks)
    for (int32_t osc2 : {0, 1}) {
      if (osc2 && !b.twice) continue;
      const int32_t block = b.block + 0x10 * osc2;
      int32_t rows = 0, first = 1 << 30, last = -1;
      for (int32_t p = 0; p < 0x100; ++p) {
        CParamRow row;
        if (!osc().GetParamInfo((block << 8) + p, row)) continue;
        ++rows;
        first = std::min(first, row.offset);
        last = std::max(last, row.offset);
      }
      SCOPED_TRACE("block " + Hex(block));
      EXPECT_EQ(rows, b.rows);
      EXPECT_EQ(first, b.first + kOsc2Bytes * osc2);
      EXPECT_EQ(last, b.last + kOsc2Bytes * osc2);
    }
}

}  // namespace
