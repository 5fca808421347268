#include "model/program/OscTable.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/RowHelpers.h"
#include "model/SharedLists.h"
#include "model/TableBuilder.h"
#include "model/program/ProgramLists.h"
#include "model/program/ProgramRecord.h"

namespace {

namespace pl = program_lists;
namespace program = Q52730::program;
using rows::Bit;
using rows::Bits;
using rows::Byte;
using Block = std::vector<CParamRow>;

// Rows of one kind of value; p is the parameter's id within its block, b its byte.
CParamRow Level(int32_t p, int32_t b) { return rows::Number(p, Byte(b), {-99, 99}, pl::kLevelRule); }
CParamRow AmpLevel(int32_t p, int32_t b) { return rows::Number(p, Byte(b), {0, 99}, pl::kTimeRule); }
CParamRow Amount(int32_t p, int32_t b, int32_t maximum = 99) {
  return rows::Number(p, Byte(b), {0, maximum}, maximum > 99 ? lists::kThreeDigitsRule : pl::kTimeRule);
}
CParamRow Curve(int32_t p, int32_t b) { return rows::Number(p, Byte(b), {0, 10}, pl::kCurveRule); }
CParamRow Source(int32_t p, int32_t b) { return rows::Enum(p, Byte(b), lists::AmsSourceRule()); }
CParamRow PitchIntensity(int32_t p, int32_t b) {
  return rows::Number(p, Byte(b), {-115, 115}, pl::kPitchIntensityRule);
}
CParamRow Labels(int32_t p, rows::CField field, std::initializer_list<std::string_view> labels,
                 CTableBuilder& b, const rows::CRowExtras& extras = {}) {
  return rows::Enum(p, field, b.Text(rule::Labels(labels)), extras);
}

// An envelope: one row per byte, each byte's value named by its role (L level, A amplifier level,
// T time, C curve, S modulation source, I intensity). Row p holds byte order[p].
Block Envelope(std::string_view roles, const std::vector<int32_t>& order) {
  Block block;
  for (size_t p = 0; p < order.size(); ++p) {
    const auto id = static_cast<int32_t>(p);
    const int32_t b = order[p];
    switch (roles[static_cast<size_t>(b)]) {
      case 'L': case 'I': block.push_back(Level(id, b)); break;
      case 'A': case 'T': block.push_back(AmpLevel(id, b)); break;
      case 'C': block.push_back(Curve(id, b)); break;
      case 'S': block.push_back(Source(id, b)); break;
    }
  }
  return block;
}

// The pitch EG: eight levels and times, then its intensities and sources (bytes 12-23), the
// four curves (bytes 8-11) as 0x114-0x117, and a last source and intensity.
Block PitchEnvelope() {
  std::vector<int32_t> order = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t b = 12; b <= 23; ++b) order.push_back(b);
  for (int32_t b : {8, 9, 10, 11, 24, 25}) order.push_back(b);
  return Envelope("LTLTLTTL" "CCCC" "SIIISIIISIII" "SI", order);
}
// The filter and amp EGs hold the same fields: the four curves, the levels and times, a level
// modulation source with three intensities, three time modulation sources with four intensities
// each, and the reset source and threshold. The filter EG keeps its curves first (bytes 0-3)
// and has a release level; the amp EG keeps its curves after its levels and times (bytes 8-11).
// Their rows run levels and times, modulation, reset, curves.
std::vector<int32_t> CurvesLast(int32_t curvesAt, int32_t count) {
  std::vector<int32_t> order;
  for (int32_t b = 0; b < count; ++b)
    if (b < curvesAt || b >= curvesAt + 4) order.push_back(b);
  for (int32_t b = curvesAt; b < curvesAt + 4; ++b) order.push_back(b);
  return order;
}
constexpr std::string_view kEgModulationRoles = "SIII" "SIIII" "SIIII" "SIIII" "SI";
Block FilterEnvelope() {
  return Envelope(std::string("CCCC" "LTLTLTLTL").append(kEgModulationRoles), CurvesLast(0, 34));
}
Block AmpEnvelope() {
  return Envelope(std::string("ATATATAT" "CCCC").append(kEgModulationRoles), CurvesLast(8, 33));
}

// A key track: three keys and four intensities.
Block KeyTrack() {
  return {rows::Note(0, Byte(0), {.defaultValue = 41}),
          rows::Note(1, Byte(1), {.defaultValue = 60}),
          rows::Note(2, Byte(2), {.defaultValue = 84}),
          rows::Number(3, Byte(3), {-100, 100}, pl::kKeyTrackIntensityRule),
          rows::Number(4, Byte(4), {-100, 100}, pl::kKeyTrackIntensityRule),
          rows::Number(5, Byte(5), {-100, 100}, pl::kKeyTrackIntensityRule),
          rows::Number(6, Byte(6), {-100, 100}, pl::kKeyTrackIntensityRule)};
}

// The LFO fields that the common LFO and an oscillator's LFOs share, by the id offset they have
// in both: waveform, stop, frequency, start phase, shape, the shape's modulation pair, offset, the
// frequency's modulation pair and the pair that modulates its intensity, tempo sync, base note and
// times. The LFO copy converters carry each of them to its twin's byte (the stop switch aside).
//
// The common LFO (24 bytes): modulation pairs at 0, 8 and 12, tempo sync and base note at 4,
// times at 5, waveform at 16, stop at 17 bit 6, frequency at 18, start phase, shape and offset at
// 19 to 21, and its own reset source at 22.
Block CommonLfo() {
  return {rows::Enum(0, Bits(16, 0, 5), pl::LfoWaveformRule()),
          rows::Switch(1, Bit(17, 6)),
          Amount(2, 18),
          rows::Number(3, Byte(19), {-36, 37}, pl::kLfoPhaseRule),
          Level(4, 20),
          Source(5, 0), Level(6, 1),
          Level(7, 21),
          Source(8, 22),
          Source(9, 8), Level(10, 9),
          Source(11, 12), Level(12, 13),
          rows::Switch(13, Bit(4, 7)),
          rows::Enum(14, Bits(4, 0, 3), pl::LfoResolutionRule()),
          rows::Number(15, Byte(5), {1, 32}, "%02.0f,v", {.defaultValue = 1})};
}

// An oscillator's LFO (28 bytes): waveform, stop and key sync at 0, frequency at 1, start phase,
// shape and offset at 3 to 5, modulation pairs at 8, 16 and 20 (the twins of the common LFO's 0,
// 8 and 12), tempo sync and base note at 12, times at 13; of its own the delay and fade at 2 and 6
// and a second frequency modulation pair at 24.
Block OscLfo() {
  return {rows::Enum(0, Bits(0, 0, 5), pl::LfoWaveformRule()),
          rows::Switch(1, Bit(0, 6)),
          rows::Switch(2, Bit(0, 7)),
          Amount(3, 1),
          rows::Number(4, Byte(3), {-36, 37}, pl::kLfoPhaseRule),
          Level(5, 4),
          Source(6, 8), Level(7, 9),
          Level(8, 5),
          Amount(9, 2),
          Amount(10, 6),
          Source(11, 16), Level(12, 17),
          Source(13, 20), Level(14, 21),
          Source(15, 24), Level(16, 25),
          rows::Switch(17, Bit(12, 7)),
          rows::Enum(18, Bits(12, 0, 3), pl::LfoResolutionRule()),
          rows::Number(19, Byte(13), {1, 32}, "%02.0f,v", {.defaultValue = 1})};
}

// The four multisample slots (8 bytes each), the three velocity splits (bottom velocity, curve and
// crossfade at 32 + 4g; the rows run bottom velocity, crossfade, curve), the delay and the
// velocity zone. Slot 0's number also holds a drum kit; oscillator 2's row for it follows.
Block Samples(CTableBuilder& b) {
  Block block;
  const char* bankRule = b.Text(rule::Labels({"Mono", "Stereo", "RaM", "RaS"}));
  const char* startRule =
      b.Text(rule::Labels({"Off", "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"}));
  for (int32_t k = 0; k < osc_id::kSampleSlotCount; ++k) {
    const int32_t p = osc_id::kSampleSlotIdStep * k;
    const int32_t at = 8 * k;
    block.push_back(rows::Switch(p, Bits(at, 0, 1)));
    block.push_back(rows::Enum(p + 1, Byte(at + 1), bankRule, {.type = kAccExBankOsc}));
    block.push_back(rows::Number(p + 2, Bits(at + 2, 0, 15), {0, 999}, "%03.0f,v",
                                 {.type = k == 0 ? kAccSampleNumDKit : kAccExSampleOsc}));
    block.push_back(rows::Number(p + 3, Byte(at + 4), {0, 127}, lists::kThreeDigitsRule));
    block.push_back(rows::Enum(p + 4, Bits(at + 5, 0, 3), startRule));
    block.push_back(rows::Switch(p + 5, Bit(at + 5, 7)));
  }
  for (int32_t g = 0; g < 3; ++g) {
    const int32_t p = 0x18 + 3 * g;
    const int32_t at = 32 + 4 * g;
    block.push_back(rows::Number(p, Byte(at), {1, 127}, lists::kThreeDigitsRule, {.defaultValue = 1}));
    block.push_back(rows::Number(p + 1, Byte(at + 2), {0, 127}, lists::kThreeDigitsRule));
    block.push_back(Curve(p + 2, at + 1));
  }
  block.push_back(rows::Number(0x21, Bits(44, 0, 6), {0, 97}, pl::kDelayRule));
  block.push_back(Labels(0x22, Bit(44, 7), {"Key", "Key+Damper"}, b));
  block.push_back(rows::Number(0x23, Byte(45), {1, 127}, lists::kThreeDigitsRule, {.defaultValue = 1}));
  block.push_back(rows::Number(0x24, Byte(46), {1, 127}, lists::kThreeDigitsRule, {.defaultValue = 127}));
  return block;
}

// Pitch (32 bytes): octave, transpose and tune at 0 to 3; the four modulation pairs (pitch, pitch
// EG, LFO1, LFO2: source and intensity) at 4 to 11; the pitch EG's and LFOs' intensities and the
// LFOs' mod-wheel intensities at 12 to 16; pitch slope at 20; portamento switch, fingered and mode
// in byte 24 with its time at 25; the bend and ribbon ranges at 26 to 28; the frequency offset at 31.
Block Pitch(CTableBuilder& b) {
  return {rows::Enum(0, Byte(0),
                     b.Text(rule::Coded({{-2, "-2 [32']"}, {-1, "-1 [16']"}, {0, "+0 [8']"},
                                         {1, "+1 [4']"}})),
                     {.type = kAccSBF8}),
          rows::Number(1, Byte(1), {-12, 12}, "%+03.0f,v"),
          rows::Number(2, Bits(2, 0, 15), {-1200, 1200}, "%+05.0f,v"),
          Source(3, 4), PitchIntensity(4, 5),
          rows::Number(5, Byte(20), {-10, 20}, pl::kPitchSlopeRule, {.defaultValue = 10}),
          PitchIntensity(6, 12),
          Source(7, 6), PitchIntensity(8, 7),
          PitchIntensity(9, 13), PitchIntensity(10, 14),
          rows::Switch(11, Bit(24, 0)),
          rows::Switch(12, Bit(24, 1)),
          rows::Number(13, Bit(24, 2), {0, 1}, "%.0f,v"),
          Amount(14, 25),
          rows::Number(15, Byte(26), {-60, 12}, "%+03.0f,v"),
          rows::Number(16, Byte(27), {-60, 12}, "%+03.0f,v"),
          rows::Number(17, Byte(28), {-12, 12}, "%+03.0f,v"),
          Level(18, 31),
          PitchIntensity(19, 15), PitchIntensity(20, 16),
          Source(21, 8), PitchIntensity(22, 9),
          Source(23, 10), PitchIntensity(24, 11)};
}

Block FilterRouting(CTableBuilder& b) {
  return {Labels(0, Byte(0), {"Single", "Serial", "Parallel", "24dB(4Pole)"}, b),
          Source(1, 1), Source(2, 2), Source(3, 3), Source(4, 4)};
}

// A filter (36 bytes): four modulation pairs (output level, resonance, AMS1, AMS2: source and
// intensity) at 0, 4, 8 and 12; type and bypass at 16; input trim, output level, frequency and
// resonance at 17 to 20; the keyboard track's, filter EG's and LFOs' intensities at 21 to 33.
Block Filter(CTableBuilder& b) {
  Block block = {Labels(0, Bits(16, 0, 1), {"LPF", "HPF", "BPF", "BRF"}, b),
                 rows::Switch(1, Bit(16, 7)),
                 Amount(2, 17), Amount(3, 18),
                 Source(4, 0), Level(5, 1),
                 Amount(6, 19), Amount(7, 20),
                 Source(8, 4), Level(9, 5),
                 Level(0x0A, 21),
                 Source(0x0B, 8), Level(0x0C, 9),
                 Source(0x0D, 12), Level(0x0E, 13)};
  for (int32_t p = 0x0F; p <= 0x1A; ++p) block.push_back(Level(p, p - 0x0F + 22));
  return block;
}

// The amplifier (18 bytes): level, velocity intensity and its modulation pair, the two LFO
// intensities and their modulation pairs.
Block Amplifier() {
  return {Amount(0, 0, 127), Level(1, 1),
          Source(2, 4), Level(3, 5), Level(4, 8), Level(5, 9),
          Source(6, 12), Level(7, 13), Source(8, 16), Level(9, 17)};
}

// The output (8 bytes from 416): pan at 5 (bit 7 a switch), a modulation pair at 0, two levels.
Block Output() {
  return {rows::PanRnd(0, Bits(5, 0, 6)),
          Source(1, 0), Level(2, 1),
          Amount(3, 6, 127), Amount(4, 7, 127),
          rows::Switch(5, Bit(5, 7))};
}

// An AMS mixer (21 bytes): the type at 0; the A and B sources and amounts at 1 to 4; quantize
// steps at 5; offset amount, smoothing attack and decay, shape and its mode at 6 to 10; offset at
// 11; the gate's source, note-on switch and threshold at 12 to 14; the two "Fixed Value" / "AMS"
// switches in bits 1 and 2 of byte 16 with their fixed values at 15 and 17 and their sources at 19
// and 20.
Block AmsMixer(CTableBuilder& b) {
  const char* fixedOrAms = b.Text(rule::Labels({"Fixed Value", "AMS"}));
  return {Labels(0, Bits(0, 0, 2),
                 {"A + B", "Amt A x B", "Offset", "Smoothing", "Shape", "Quantize", "Gate Control"},
                 b),
          Source(1, 1), Level(2, 2), Source(3, 3), Level(4, 4),
          Level(5, 11), Level(6, 6),
          AmpLevel(7, 7), AmpLevel(8, 8),
          Level(9, 9), rows::Number(10, Byte(10), {0, 1}, "%.0f,v"),
          rows::Number(11, Byte(5), {1, 32}, "%02.0f,v", {.defaultValue = 2}),
          Source(12, 12), rows::Switch(13, Bit(13, 0)), Level(14, 14),
          rows::Enum(15, Bit(16, 1), fixedOrAms),
          Level(16, 15),
          rows::Enum(17, Bit(16, 2), fixedOrAms),
          Level(18, 17),
          Source(19, 19), Source(20, 20)};
}

// The common block (bytes 0-19).
Block Common(CTableBuilder& b) {
  return {Labels(0x00, Bits(0, 0, 2), {"Single", "Double", "Drums"}, b),
          rows::Switch(0x01, Bit(0, 6)),
          Labels(0x02, Bit(0, 7), {"Poly", "Mono"}, b),
          rows::Switch(0x03, Bit(1, 0)),
          rows::Switch(0x04, Bit(1, 1)),
          Labels(0x05, Bits(1, 2, 3), {"Low", "High", "Last"}, b),
          rows::Switch(0x06, Bit(1, 4)),
          Labels(0x07, Bit(1, 5), {"Normal", "Use Legato Offset"}, b),
          rows::Number(0x08, Bits(2, 0, 4), {2, 6}, "%.0f,v", {.defaultValue = 2}),
          rows::Switch(0x09, Bit(2, 7)),
          Amount(0x0A, 3),
          rows::Number(0x0B, Byte(4), {0, 9}, "0\tOff\n1~9\t%.0f,v"),
          rows::Switch(0x0C, Bit(1, 6)),
          rows::Note(0x0D, Byte(5)),
          rows::Note(0x0E, Byte(6), {.defaultValue = 127}),
          rows::Enum(0x0F, Byte(11), lists::ScaleTypeRule()),
          rows::Enum(0x10, Byte(12), lists::ScaleKeyRule()),
          rows::Number(0x11, Byte(13), {0, 7}, "%.0f,v"),
          rows::Note(0x12, Byte(16)),
          rows::Note(0x13, Byte(17), {.defaultValue = 127}),
          rows::Note(0x14, Byte(18)),
          rows::Note(0x15, Byte(19), {.defaultValue = 127})};
}

const CTableBuilder& CommonRows() {
  static const CTableBuilder builder = [] {
    CTableBuilder b;
    b.AddBlock(Common(b), {});
    return b;
  }();
  return builder;
}

// One oscillator: blocks 0x03 to 0x11 with their bytes in the oscillator block.
Block Oscillator(CTableBuilder& b) {
  CTableBuilder osc;
  auto add = [&](const Block& rows, int32_t block, int32_t at) {
    osc.AddBlock(rows, {.ids = block << 8, .bytes = at});
  };
  add(Samples(b), 0x03, program::kOsc1Offset);
  osc.Repeat(OscLfo(), {.count = 2, .idStep = 0x100, .byteStep = 28, .firstId = 0x400,
                        .firstByte = 140});
  add(Pitch(b), 0x06, 196);
  add(FilterRouting(b), 0x07, 228);
  osc.Repeat(Filter(b), {.count = 2, .idStep = 0x100, .byteStep = 36, .firstId = 0x800,
                         .firstByte = 236});
  add(FilterEnvelope(), 0x0A, 308);
  add(KeyTrack(), 0x0B, 344);
  add(Amplifier(), 0x0C, 352);
  add(AmpEnvelope(), 0x0D, 372);
  add(KeyTrack(), 0x0E, 408);
  add(Output(), 0x0F, 416);
  osc.Repeat(AmsMixer(b), {.count = 2, .idStep = 0x100, .byteStep = 24, .firstId = 0x1000,
                           .firstByte = 424});
  return osc.Rows();
}

CTableBuilder BuildOscTable() {
  CTableBuilder b;
  CParamRow name = rows::RecordName();
  name.flags |= kFlagLocalByte;  // kept in the program's name field
  b.Add(name);
  b.AddBlock(Common(b), {});
  b.AddBlock(PitchEnvelope(), {.ids = 0x100, .bytes = 24});
  b.AddBlock(CommonLfo(), {.ids = 0x200, .bytes = 52});
  b.AddBlock(KeyTrack(), {.ids = 0x1200, .bytes = 76});
  b.AddBlock(KeyTrack(), {.ids = 0x2200, .bytes = 84});
  b.Add(rows::Placeholder());

  // Oscillator 2 = oscillator 1 moved, except that its slot 0 number is a plain sample number
  // and stands after oscillator 1's.
  const Block osc1 = Oscillator(b);
  for (const CParamRow& row : osc1) {
    b.Add(row);
    if (row.id == osc_id::kFirstSampleSlot + 2) {
      CParamRow second = row;
      second.id += osc_id::kOsc2;
      second.offset += program::kOsc2ByteShift;
      second.type = kAccExSampleOsc;
      b.Add(second);
    }
  }
  Block osc2;
  for (const CParamRow& row : osc1)
    if (row.id != osc_id::kFirstSampleSlot + 2) osc2.push_back(row);
  b.AddBlock(osc2, {.ids = osc_id::kOsc2, .bytes = program::kOsc2ByteShift});
  return b;
}

}  // namespace

CParamRow OscCommonRow(int32_t p, int32_t idShift, int32_t byteShift) {
  for (const CParamRow& row : CommonRows().Rows()) {
    if (row.id != p) continue;
    CParamRow shifted = row;
    shifted.id += idShift;
    shifted.offset += byteShift;
    return shifted;
  }
  return CParamRow{};
}

const ParamTableDesc& ProgOscTable() {
  static const CStaticTable table{BuildOscTable()};
  return table.Desc();
}

const ParamTableDesc& ProgEditTable() {
  static const CParamRow rows[] = {rows::RecordName()};
  static const ParamTableDesc desc{rows, 1};
  return desc;
}
