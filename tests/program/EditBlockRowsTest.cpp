// The oscillator table's LFO, amplifier, filter, pitch and AMS mixer rows against what their
// pages name them: each row's kind and range, and for the LFOs the byte each field keeps, which
// the LFO copy converters carry to the field's twin.
#include <gtest/gtest.h>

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

namespace {

namespace pl = program_lists;

// What a page shows a row as.
enum class Shown {
  kSource,      // an AMS source selector: the 51 sources
  kIntensity,   // a value bar from -99 to +99
  kAmount,      // a value bar from 0 to 99
  kSwitch,      // a check box
  kWaveform,    // the LFO waveforms
  kPhase,       // -180 to +180 degrees in steps of 5, and "RND"
  kResolution,  // a base note
  kTimes,       // 1 to 32
  kValue,       // another value bar or edit text
  kChoice,      // a dropdown of its own labels
};

const char* Name(Shown s) {
  switch (s) {
    case Shown::kSource: return "source";
    case Shown::kIntensity: return "intensity";
    case Shown::kAmount: return "amount";
    case Shown::kSwitch: return "switch";
    case Shown::kWaveform: return "waveform";
    case Shown::kPhase: return "phase";
    case Shown::kResolution: return "resolution";
    case Shown::kTimes: return "times";
    case Shown::kValue: return "value";
    case Shown::kChoice: return "choice";
  }
  return "?";
}

bool Same(const char* a, const char* b) { return a && b && std::string(a) == b; }

// How a row of the table shows, in the words above; the finer kinds only where its rule says so.
Shown ShownAs(const CParamRow& row, bool fine) {
  if (Same(row.rule, lists::AmsSourceRule())) return Shown::kSource;
  if (Same(row.rule, lists::kOffOnRule)) return Shown::kSwitch;
  if (row.kind == kParamEnum) {
    if (fine && Same(row.rule, pl::LfoWaveformRule())) return Shown::kWaveform;
    if (fine && Same(row.rule, pl::LfoResolutionRule())) return Shown::kResolution;
    return Shown::kChoice;
  }
  if (fine && row.minimum == -99 && row.maximum == 99 && Same(row.rule, pl::kLevelRule))
    return Shown::kIntensity;
  if (fine && row.minimum == 0 && row.maximum == 99 && Same(row.rule, pl::kTimeRule))
    return Shown::kAmount;
  if (fine && row.minimum == -36 && row.maximum == 37 && Same(row.rule, pl::kLfoPhaseRule))
    return Shown::kPhase;
  if (fine && row.minimum == 1 && row.maximum == 32) return Shown::kTimes;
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
    {"Times", 0x0F, 0x13, Shown::kTimes, 5, 13},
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
      EXPECT_STREQ(Name(ShownAs(row, true)), Name(f.shown));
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

// Rows whose kind must match their page, with the fine kinds.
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
      EXPECT_STREQ(Name(ShownAs(row, true)), Name(n.shown))
          << Hex(n.id + osc2) << " \"" << n.label << "\"";
    }
  // The level takes 0 to 127 from its own byte.
  EXPECT_EQ(osc().GetValue(0xC00), 127);
  EXPECT_EQ(Row(osc(), 0xC00).maximum, 127);
}

// The filter, pitch and AMS mixer rows whose kind is not the one their page shows: which byte
// holds which of these fields is not known yet, so the rows keep the bytes they have. The list
// is exact: a row mended, or one that goes wrong, shows here.
TEST_F(ProgramFixture, RowsNotYetMatchingTheirPagesAreKnown) {
  const Named pages[] = {
      // Filter A (filter B: ids + 0x100).
      {0x800, "Type", Shown::kChoice},
      {0x801, "Bypass", Shown::kSwitch},
      {0x802, "Input Trim", Shown::kValue},
      {0x803, "Output Level: Level", Shown::kValue},
      {0x804, "Output Level: AMS Source", Shown::kSource},
      {0x805, "Output Level: AMS Intensity", Shown::kValue},
      // The response graph takes the frequency as 0-99 and a drag sets the resonance to 0-99.
      {0x806, "Frequency", Shown::kValue, 0, 99},
      {0x807, "Resonance: Level", Shown::kValue, 0, 99},
      {0x808, "Resonance: AMS Source", Shown::kSource},
      {0x809, "Resonance: AMS Intensity", Shown::kValue},
      {0x80A, "Keyboard Track: Intensity to A", Shown::kValue},
      {0x80B, "AMS1 Source", Shown::kSource},
      {0x80C, "AMS1 Intensity", Shown::kValue},
      {0x80D, "AMS2 Source", Shown::kSource},
      {0x80E, "AMS2 Intensity", Shown::kValue},
      {0x80F, "Filter EG: Intensity to A", Shown::kValue},
      {0x810, "Filter EG: Velocity to A", Shown::kValue},
      {0x811, "LFO1: Intensity to A", Shown::kValue},
      {0x812, "LFO2: Intensity to A", Shown::kValue},
      {0x813, "Common LFO: Intensity to A", Shown::kValue},
      {0x814, "LFO1: JS-Y Int to A", Shown::kValue},
      {0x815, "LFO2: JS-Y Int to A", Shown::kValue},
      {0x816, "Common LFO: JS-Y Int to A", Shown::kValue},
      {0x817, "Filter EG: AMS Int to A", Shown::kValue},
      {0x818, "LFO1: AMS Int to A", Shown::kValue},
      {0x819, "LFO2: AMS Int to A", Shown::kValue},
      {0x81A, "Common LFO: AMS Int to A", Shown::kValue},
      // Filter routing and the sources it shares between the filters.
      {0x700, "Routing", Shown::kChoice},
      {0x701, "Filter EG: AMS Source", Shown::kSource},
      {0x702, "LFO1: AMS Source", Shown::kSource},
      {0x703, "LFO2: AMS Source", Shown::kSource},
      {0x704, "Common LFO: AMS Source", Shown::kSource},
      // Pitch.
      {0x600, "Octave", Shown::kChoice},
      {0x601, "Transpose", Shown::kValue, -12, 12},
      {0x602, "Fine Tune", Shown::kValue, -1200, 1200},
      {0x603, "Pitch: AMS", Shown::kSource},
      {0x604, "Pitch: AMS Intensity", Shown::kValue},
      {0x605, "Pitch Slope", Shown::kValue},
      {0x606, "Pitch EG: Intensity", Shown::kValue},
      {0x607, "Pitch EG: AMS", Shown::kSource},
      {0x608, "Pitch EG: AMS Intensity", Shown::kValue},
      {0x609, "LFO1 Intensity", Shown::kValue},
      {0x60A, "LFO2 Intensity", Shown::kValue},
      {0x60B, "Portamento: Enable", Shown::kSwitch},
      {0x60C, "Portamento: Fingered", Shown::kSwitch},
      {0x60D, "Portamento: Mode", Shown::kChoice},
      {0x60E, "Portamento: Time", Shown::kValue},
      {0x60F, "Bend(+)", Shown::kValue},
      {0x610, "Bend(-)", Shown::kValue},
      {0x611, "Ribbon(CC#16)", Shown::kValue},
      {0x612, "Freq Ofs [Hz]", Shown::kValue},
      {0x613, "LFO1: Mod.Wheel Int.", Shown::kValue},
      {0x614, "LFO2: Mod.Wheel Int.", Shown::kValue},
      {0x615, "LFO1: AMS", Shown::kSource},
      {0x616, "LFO1: AMS Intensity", Shown::kValue},
      {0x617, "LFO2: AMS", Shown::kSource},
      {0x618, "LFO2: AMS Intensity", Shown::kValue},
      // AMS mixer 1 (mixer 2: ids + 0x100).
      {0x1000, "Type", Shown::kChoice},
      {0x1001, "AMS A Source", Shown::kSource},
      {0x1002, "AMS A Amount", Shown::kValue},
      {0x1003, "AMS B Source", Shown::kSource},
      {0x1004, "AMS B Amount", Shown::kValue},
      {0x1005, "Offset", Shown::kValue},
      {0x1006, "Offset Amount", Shown::kValue},
      {0x1007, "Attack", Shown::kValue},
      {0x1008, "Decay", Shown::kValue},
      {0x1009, "Shape", Shown::kValue},
      {0x100A, "Mode", Shown::kChoice},
      {0x100B, "Steps", Shown::kValue},
      {0x100C, "Gate Control: Source", Shown::kSource},
      {0x100D, "Control At Note-On Only", Shown::kSwitch},
      {0x100E, "Threshold", Shown::kValue},
      {0x100F, "Below Thresh.", Shown::kChoice},
      {0x1010, "Below Thresh.: Fixed Value", Shown::kValue},
      {0x1011, "At&Abv Thresh.", Shown::kChoice},
      {0x1012, "At&Abv Thresh.: Fixed Value", Shown::kValue},
      {0x1013, "Below Thresh.: AMS Source", Shown::kSource},
      {0x1014, "At&Abv Thresh.: AMS Source", Shown::kSource},
  };
  // Each entry once per copy of its block: both oscillators, both filters, both mixers.
  auto copies = [](int32_t id) {
    std::vector<int32_t> ids = {id, id + 0x1000};
    if ((id >= 0x800 && id < 0x900) || (id >= 0x1000 && id < 0x1100)) {
      ids.push_back(id + 0x100);
      ids.push_back(id + 0x1100);
    }
    return ids;
  };
  std::set<int32_t> differing;
  std::set<int32_t> named;
  for (const Named& n : pages)
    for (int32_t id : copies(n.id)) {
      named.insert(id);
      CParamRow row;
      ASSERT_TRUE(osc().GetParamInfo(id, row)) << Hex(id);
      const bool rangeDiffers =
          n.maximum >= n.minimum && (row.minimum != n.minimum || row.maximum != n.maximum);
      if (ShownAs(row, false) != n.shown || rangeDiffers) differing.insert(id);
    }
  // Every row of these blocks is named above.
  for (int32_t block : {0x06, 0x07, 0x08, 0x09, 0x10, 0x11, 0x16, 0x17, 0x18, 0x19, 0x20, 0x21})
    for (int32_t p = 0; p < 0x100; ++p) {
      CParamRow row;
      const int32_t id = (block << 8) + p;
      if (osc().GetParamInfo(id, row))
        EXPECT_TRUE(named.count(id)) << Hex(id) << " has no page label";
    }

  // The model row's kind against the page, per oscillator 1 id (oscillator 2 is the same).
  const std::vector<int32_t> known = {
      // Filters: sources at the resonance's and two AMS intensities' ids, numbers at the output
      // and resonance sources' and AMS2 source's ids, the frequency an intensity.
      0x804, 0x805, 0x806, 0x807, 0x808, 0x809, 0x80D,
      0x904, 0x905, 0x906, 0x907, 0x908, 0x909, 0x90D,
      // Pitch: sources at the slope's, LFO1 intensity's and fingered switch's ids; the portamento
      // switch, mode and frequency offset are numbers; LFO1's AMS source is a number.
      0x605, 0x609, 0x60B, 0x60C, 0x60D, 0x612, 0x615,
      // AMS mixers: sources at the A amount's, offset's, attack's, shape's and steps' ids; the B
      // source, mode and note-on switch are numbers.
      0x1002, 0x1003, 0x1005, 0x1007, 0x1009, 0x100A, 0x100B, 0x100D,
      0x1102, 0x1103, 0x1105, 0x1107, 0x1109, 0x110A, 0x110B, 0x110D,
  };
  std::set<int32_t> expected;
  for (int32_t id : known) {
    expected.insert(id);
    expected.insert(id + 0x1000);
  }
  std::ostringstream got;
  for (int32_t id : differing) got << Hex(id) << ' ';
  EXPECT_EQ(differing, expected) << "rows whose kind differs from their page: " << got.str();
}

}  // namespace
