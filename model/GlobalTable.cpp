/*
 * Describes the global block to the editor and supplies its default contents. Table() runs the Add
 * functions once, in an order that fixes each row's index, and every row ties a parameter id to a
 * bit field, a range and a display rule. Rows for the category page, the built-in category names
 * and the arpeggiator have no place in the block; they only hold an id and a position, and the
 * global section fills in where their data is. MakeDefaultBlock() writes the default bytes at the
 * same offsets the rows read, so a moved field has to change in both.
 */
#include "model/GlobalTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>

#include "model/ImageLayout.h"
#include "model/RowHelpers.h"
#include "model/TableBuilder.h"

namespace {

using global_id::Id;
using rows::Bit;
using rows::Bits;
using rows::Byte;
namespace image = Q52730::image;

// Twelve categories of eight make the 96 names of each kind in the block.
constexpr int32_t kSubCategoriesPerCategory = 8;
// A rule line gives the stored values, optionally the values to show instead, and a printf format.
// Here 5 shows as "+05"; with the channel rule a stored 0 shows as 1, and with the control rule 7
// shows as "CC#007". Rules without numbers list one text per value, counted from 0.
constexpr const char* kSignedRule = "%+03.0f,v";
constexpr const char* kChannelRule = "0~15\t1~16\t%.0f,v";
constexpr const char* kControlRule = "-1\tOff\n0~119\tCC#%03.0f,v";
constexpr const char* kGainRule = "0~82\t%02.0f,v\n83\tMAX";
constexpr const char* kPolarityRule = "(-) DAVU Standard\n(+)";
constexpr const char* kMidiOutRule = "Control Change\nSysEx Change";
constexpr const char* kControlBusRule = "Off\nFC1\nFC2";

// These wrappers take ids as unsigned numbers, because 0x80000100 is above the largest int32_t,
// and convert them through Id().
constexpr CParamRow Switch(uint32_t id, rows::CField field, const rows::CRowExtras& extras = {}) {
  return rows::Switch(Id(id), field, extras);
}
constexpr CParamRow Enum(uint32_t id, rows::CField field, const char* rule) {
  return rows::Enum(Id(id), field, rule);
}
constexpr CParamRow Number(uint32_t id, rows::CField field, rows::CRange range, const char* rule,
                           const rows::CRowExtras& extras = {}) {
  return rows::Number(Id(id), field, range, rule, extras);
}
// Covers four bits, not the whole byte: in bytes 4943, 4950 and 4951 bit 4 is a switch with a row
// of its own.
constexpr CParamRow Channel(uint32_t id, int32_t byte) {
  return Number(id, Bits(byte, 0, 3), {0, 15}, kChannelRule);
}
constexpr CParamRow Control(uint32_t id, int32_t byte) {
  return Number(id, Byte(byte), {-1, 119}, kControlRule, {.defaultValue = -1});
}
constexpr CParamRow Level(uint32_t id, int32_t byte) {
  return Number(id, Byte(byte), {0, 127}, lists::kThreeDigitsRule);
}

// A foot switch or pedal assignment: blank-padded to 23 characters; a carriage return is a tab
// stop of the bitmap font.
std::string Assignment(std::string_view name, int tabs = 0, std::string_view controller = "") {
  // "Foot Switch " with two tabs and "(CC#82)" is 12 + 2 + 7 = 21 characters, so two blanks
  // follow. A longer text such as "Audio Recorder Start/Pause" (26) stays whole; the size test
  // also keeps the unsigned subtraction from wrapping.
  std::string text(name);
  text.append(static_cast<size_t>(tabs), '\r');
  text.append(controller);
  if (text.size() < 23) text.append(23 - text.size(), ' ');
  return text;
}

// The separator depends on the text so far being non-empty, so an empty first item would get no
// line of its own. Assignment() returns at least 23 characters, so this does not arise here.
std::string JoinLines(std::initializer_list<std::string> items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text.push_back('\n');
    text += item;
  }
  return text;
}

// An entry's position is the value stored in the block: Off is 0, Damper 5, SW2 22. Inserting or
// reordering entries would change what existing data means; new ones can only go at the end.
std::string FootSwitchRule() {
  return JoinLines({Assignment("Off"), Assignment("Foot Switch ", 2, "(CC#82)"),
                Assignment("Portamento SW ", 2, "(CC#65)"), Assignment("Sostenuto ", 2, "(CC#66)"),
                Assignment("Soft ", 3, "(CC#67)"), Assignment("Damper ", 3, "(CC#64)"),
                Assignment("Program Up"), Assignment("Program Down"), Assignment("Value Inc"),
                Assignment("Value Dec"), Assignment("Song Start/Stop"),
                Assignment("Song Punch In/Out"), Assignment("Audio Recorder Start/Pause"),
                Assignment("Audio Recorder REC Start/Stop"), Assignment("Tap Tempo"),
                Assignment("ARP ON/OFF"), Assignment("DRUM TRACK ON/OFF"),
                Assignment("STEP SEQ RUN"), Assignment("Mod Wheel ", 2, "(CC#01)"),
                Assignment("CC#02 ", 3, "(JS-Y)"), Assignment("CC#16 ", 3, "(Ribbon)"),
                Assignment("SW1"), Assignment("SW2")});
}

// Positions are stored values here too, but numbered apart from the foot switch list: Mod Wheel is
// 12 here and 18 there.
std::string FootPedalRule() {
  return JoinLines({Assignment("Off"), Assignment("Master Volume"),
                Assignment("Foot Pedal ", 2, "(CC#04)"),
                Assignment("Portamento Time ", 1, "(CC#05)"), Assignment("Volume ", 3, "(CC#07)"),
                Assignment("Post IFX Pan ", 2, "(CC#08)"), Assignment("Pan ", 3, "(CC#10)"),
                Assignment("Expression ", 2, "(CC#11)"), Assignment("FX Control 1 ", 2, "(CC#12)"),
                Assignment("FX Control 2 ", 2, "(CC#13)"), Assignment("MFX Send 1 ", 2, "(CC#93)"),
                Assignment("MFX Send 2 ", 2, "(CC#91)"), Assignment("Mod Wheel ", 2, "(CC#01)"),
                Assignment("CC#02 ", 3, "(JS-Y)"), Assignment("CC#16 ", 3, "(Ribbon)"),
                Assignment("ARP GATE"), Assignment("ARP VELOCITY"), Assignment("ARP SWING")});
}

// The 66 global settings, in table order.
void AddSettings(CTableBuilder& b) {
  // Ids and bytes follow separate orders, and several rows often share a byte: bits 0 to 6 of byte
  // 4 belong to seven rows. Byte 4952 holds three fields, in bits 0-2, bit 3 and bits 4-7, so 0x58
  // reads as 0, 1 and 5. The field in bits 0-2 has no zero on display: stored -2 to 0 show as -3
  // to -1, and 1 to 3 as themselves. The two assignment lists are made at run time, so their text
  // goes through b.Text().
  b.Add({
      Number(0x80000100, Byte(0), {-50, 50}, kSignedRule),
      Number(0x80000101, Byte(1), {-12, 12}, kSignedRule),
      Number(0x80000102, Byte(2), {0, 8}, "0~2\t1~3\t%.0f,v\n3\t4 (Normal)\n4~8\t5~9\t%.0f,v",
             {.defaultValue = 3}),
      Number(0x80000103, Byte(3), {0, 7}, "0~1\t1~2\t%.0f,v\n2\t3 (Normal)\n3~7\t4~8\t%.0f,v",
             {.defaultValue = 2}),
      Enum(0x80000104, Bit(4, 0), kPolarityRule),
      Enum(0x80000105, Bit(4, 1), kPolarityRule),
      Enum(0x80000106, Bit(4, 2), "PreMIDI\nPostMIDI"),
      // "Load ARP when changing" program and combination, and "All Off".
      Switch(0x80000107, Bit(4, 3)),
      Switch(0x80000108, Bit(4, 4)),
      Switch(0x80000109, Bit(4, 5)),
      Switch(0x80000204, Bit(4, 6)),
      rows::Enum(Id(0x8000010C), Byte(6), b.Text(FootSwitchRule()), {.type = kAccFOOTSW}),
      rows::Enum(Id(0x8000010D), Byte(7), b.Text(FootPedalRule()), {.type = kAccFOOTPEDAL}),
      Enum(0x80000406, Bit(5, 4), kMidiOutRule),
      Enum(0x80000405, Bit(5, 5), "for Master\nfor External Sequencer"),
      Enum(0x8000040B, Bit(5, 6), kMidiOutRule),
      Channel(0x80000407, 4950),
      Switch(0x80000408, Bit(4950, 4)),
      Channel(0x80000409, 4951),
      Switch(0x8000040A, Bit(4951, 4)),
      Channel(0x80000413, 4943),
      Switch(0x80000414, Bit(4943, 4)),
      Switch(0x8000010F, Bit(4952, 3), {.defaultValue = 1}),
      Number(0x80000110, Bits(4952, 4, 7), {0, 9}, "0\tOff\n1\t1 (Dark)\n2~8\t%.0f,v\n9\t9 (Bright)",
             {.defaultValue = 5}),
      Control(0x8000051D, 8),
      Number(0x8000010E, Bits(4952, 0, 2), {-2, 3}, "-2~0\t-3~-1\t%.0f,v\n1~3\t%.0f,v"),
      Control(0x8000051F, 10),
      Control(0x80000520, 11),
      Control(0x80000521, 12),
      Channel(0x80000400, image::kGlobalMidiChannelByte),
      Switch(0x80000402, Bit(image::kGlobalSystemByte, 0), {.defaultValue = 1}),
      Enum(0x80000403, Bits(image::kGlobalSystemByte, 1, 3),
           "Internal\nExternal MIDI\nExternal USB\nAuto"),
      Enum(0x80000200, Bit(image::kGlobalSystemByte, 4), "DAVU\nGM(2)"),
      Enum(0x80000202, Bit(image::kGlobalSystemByte, 5), "Reset\nMemorize"),
      Switch(0x80000203, Bit(image::kGlobalSystemByte, 6)),
      Switch(0x80000404, Bit(image::kGlobalSystemByte, 7)),
      // The MIDI filters: program change, bank select, combination change, aftertouch, control
      // change, exclusive.
      Switch(0x8000040D, Bit(4947, 0)),
      Switch(0x8000040E, Bit(4947, 1)),
      Switch(0x8000040F, Bit(4947, 2)),
      Switch(0x80000410, Bit(4947, 3)),
      Switch(0x80000411, Bit(4947, 4)),
      Switch(0x80000412, Bit(4947, 5)),
      Switch(0x8000040C, Bit(4947, 6)),
      Enum(0x80000401, Bits(4948, 0, 1), "All\nEven\nOdd"),
      // Memory protect: program, combination, drum kit, arpeggio pattern, song.
      Switch(0x80000205, Bit(4949, 0)),
      Switch(0x80000206, Bit(4949, 1)),
      Switch(0x80000207, Bit(4949, 3)),
      Switch(0x80000208, Bit(4949, 5)),
      Switch(0x80000209, Bit(4949, 2)),
      Enum(0x8000052F, Byte(4953), "Line\nMic"),
      Switch(0x8000052E, Bit(4942, 7)),
      // Audio input 1 (line) and 2 (mic): gain, level, sends, bus, control bus, switch.
      Number(0x80000530, Byte(4954), {0, 83}, kGainRule),
      Number(0x80000531, Byte(4955), {0, 83}, kGainRule),
      Level(0x80000532, 4956),
      Level(0x80000533, 4958),
      Level(0x80000534, 4959),
      rows::Bus(rows::BusKind::kIfx, Id(0x80000535), Byte(4960)),
      Enum(0x80000536, Bits(4961, 0, 1), kControlBusRule),
      Switch(0x80000537, Bit(4961, 7)),
      Level(0x80000538, 4972),
      Level(0x80000539, 4974),
      Level(0x8000053A, 4975),
      rows::Bus(rows::BusKind::kIfx, Id(0x8000053B), Byte(4976)),
      Enum(0x8000053C, Bits(4977, 0, 1), kControlBusRule),
      Switch(0x8000053D, Bit(4977, 7)),
      rows::Pan(Id(0x8000053E), Byte(4973)),
  });
}

// Each user octave scale: twelve notes of -99 to +99 cents.
void AddScales(CTableBuilder& b) {
  // Note k of scale n has id 0x81000000 + 12n + k and byte 14 + 12n + k: note 3 of scale 2 is
  // 0x8100001B at byte 41. The last scale ends at byte 205, just before the all-notes scale.
  const CParamRow note = Number(0x81000000, Byte(14), {-99, 99}, kSignedRule);
  for (int32_t scale = 0; scale < 16; ++scale) {
    // A placeholder separates two scales, 15 in all; each takes up a row index, so removing one
    // shifts the rows after it.
    if (scale > 0) b.Add(rows::Placeholder());
    b.Repeat({note}, {.count = 12, .idStep = 1, .byteStep = 1, .firstId = 12 * scale,
                      .firstByte = 12 * scale});
  }
  // The all-notes scale. Its last four rows lie on the first four characters of the first
  // program sub-category name: hidden, read as the bytes they are and never written unless
  // forced, so that no edit through them changes the name.
  const CParamRow allNotes = Number(0x81000100, Byte(206), {-99, 99}, kSignedRule);
  b.Repeat({allNotes}, {.count = 128, .idStep = 1, .byteStep = 1});
  // The range spans a whole signed byte, so that any character found there is within it.
  b.Repeat({Number(0x81000180, Byte(334), {-128, 127}, kSignedRule,
                   {.flags = kFlagHidden | kFlagReadOnly})},
           {.count = 4, .idStep = 1, .byteStep = 1});
}

// The category page's names: twelve built-in category names per kind, kept by the section, and
// the 96 sub-category names of the block.
void AddCategoryNames(CTableBuilder& b) {
  // The selector is not part of the block: the section points this row at its own categoryPage_.
  b.Add(rows::Enum(global_id::kCategoryPage, Byte(0), "Program\nCombination",
                   {.flags = kFlagGlobalSpecial | kFlagLocalByte}));
  for (const auto& [names, subNames, offset] :
       {std::tuple{global_id::kProgramCategoryName, global_id::kProgramSubCategoryName,
                   image::kGlobalProgramSubCategoryNames},
        std::tuple{global_id::kCombiCategoryName, global_id::kCombiSubCategoryName,
                   image::kGlobalCombinationSubCategoryNames}}) {
    // There is no byte step: all twelve rows stay at byte 0, because the section points each at
    // its own name.
    b.Repeat({rows::Text24(names, 0, {.flags = kFlagLocalByte})}, {.count = 12, .idStep = 1});
    // Name s of category c is entry 8c + s: name 1 of category 2 is entry 17, 408 bytes after the
    // offset.
    b.Repeat({rows::Text24(subNames, offset)},
             {.count = image::kSubCategoryNameCount, .idStep = 1,
              .byteStep = image::kSubCategoryNameSize});
  }
}

// The current sound's arpeggiator. These rows only reserve the ids: the section describes each
// by its target row in the program, combination or multi section, so they are kept out of the
// block's bit map (flag 0x10).
void AddArpProxies(CTableBuilder& b) {
  // The byte and the range are fillers that the target's row replaces. An id added here also needs
  // an entry in the section's kArpTargets, or the filler itself would be shown.
  auto proxy = [](int32_t id, int32_t byte) {
    return rows::Number(id, Byte(byte), {0, 127}, "%.0f,v", {.flags = kFlagLocalByte});
  };
  b.Add({proxy(0x6200, 0), proxy(0x6201, 1), proxy(0x6202, 5)});
  for (int32_t id : {0x6206, 0x6207, 0x6208, 0x6209, 0x6213, 0x6214, 0x6215, 0x6210, 0x6211})
    b.Add(proxy(id, 5));
}

const CStaticTable& Table() {
  static const CStaticTable table = [] {
    CTableBuilder b;
    b.Add(rows::Placeholder());
    AddSettings(b);
    b.Add({rows::Placeholder(), rows::Placeholder()});
    AddScales(b);
    AddCategoryNames(b);
    b.Add(rows::Placeholder());
    AddArpProxies(b);
    return CStaticTable(std::move(b));
  }();
  return table;
}

// Blanks go in first, so "Bright" becomes 6 letters and 18 blanks. A name is cut at 24 characters
// and gets no terminator.
void PutName(uint8_t* slot, std::string_view name) {
  std::memset(slot, ' ', image::kSubCategoryNameSize);
  std::memcpy(slot, name.data(), std::min<size_t>(name.size(), image::kSubCategoryNameSize));
}

// Eight sub-category names per category: the named ones, then "User n" for the rest.
void PutSubCategories(uint8_t* first,
                      std::initializer_list<std::initializer_list<std::string_view>> categories) {
  int32_t slot = 0;
  for (const auto& named : categories) {
    int32_t k = 0;
    for (std::string_view name : named) PutName(first + image::kSubCategoryNameSize * (slot + k++), name);
    // The number is the position within the category, not a count of free names: after three named
    // entries come "User 3" to "User 7", and an empty list gives "User 0" to "User 7".
    for (; k < kSubCategoriesPerCategory; ++k)
      PutName(first + image::kSubCategoryNameSize * (slot + k), "User " + std::to_string(k));
    // Always moves on by eight, so a list may hold at most eight names, and there must be twelve
    // lists to fill the block's 96 entries.
    slot += kSubCategoriesPerCategory;
  }
}

std::array<uint8_t, image::kGlobalSize> MakeDefaultBlock() {
  // Starts at zero, so only what differs is written below: bytes 0-12, 4940-4956, 4972-4975 and
  // the two groups of names. All scale notes thus start at 0 cents.
  std::array<uint8_t, image::kGlobalSize> block{};
  constexpr uint8_t kSettings[] = {0x00, 0x00, 0x03, 0x02, 0x18, 0x40, 0x00,
                                   0x00, 0x0E, 0x1F, 0x16, 0x17, 0x18};
  std::memcpy(block.data(), kSettings, sizeof kSettings);
  constexpr uint8_t kMidiAndAudio[] = {0x20, 0x20, 0x00, 0x0E, 0x00, 0x00, 0x81, 0x3F, 0x00,
                                       0x00, 0x09, 0x0F, 0x58, 0x01, 0x25, 0x00, 0x7F};
  std::memcpy(block.data() + 4940, kMidiAndAudio, sizeof kMidiAndAudio);
  constexpr uint8_t kInput2[] = {0x7F, 0x40, 0x00, 0x28};
  std::memcpy(block.data() + 4972, kInput2, sizeof kInput2);
  PutSubCategories(block.data() + image::kGlobalProgramSubCategoryNames,
                   {{"Natural Piano", "Dance Piano", "Layered Piano"},
                    {"Real E.Piano", "Synth E.Piano", "Clav./Harpsi."},
                    {"E.Organ", "Pipe Organ", "Accordion"},
                    {"Natural Bell", "Synth Bell", "Mallet"},
                    {"Strings Ensemble", "Strings Solo", "Synth Strings", "Vocal/Airy"},
                    {"Brass Ensemble", "Brass Solo", "Woodwind", "Reed"},
                    {"Mono Lead Bright", "Mono Lead Dark", "Poly Synth Bright", "Poly Synth Dark"},
                    {"Bright", "Dark", "Motion", "Rhythmic"},
                    {"A.Guitar", "E.Guitar", "Plucked"},
                    {"A.Bass", "E.Bass", "Synth Bass"},
                    {"Natural Drums", "Dance Drums", "Percussions", "Natural SFX", "Synthetic SFX",
                     "Short Decay", "Hit"},
                    {}});
  // Combinations have sub-category lists of their own, although the section gives both kinds the
  // same twelve category names.
  PutSubCategories(block.data() + image::kGlobalCombinationSubCategoryNames,
                   {{"Natural Piano", "Layered Piano"},
                    {"Real E.Piano", "Synth E.Piano", "Clav./Harpsi."},
                    {"E.Organ", "Pipe Organ"},
                    {"Bell", "Mallet"},
                    {"Large Ensemble", "Small Ensemble", "Orchestral", "Vocal/Airy"},
                    {"Brass", "Woodwind/Reed"},
                    {"Bright", "Dark", "Natural Lead Splits", "Synth Lead Splits"},
                    {"Bright", "Dark", "Motion"},
                    {"A.Guitar", "E.Guitar", "Plucked/World"},
                    {"Bass Splits (Keyboard)", "Bass Splits (Others)"},
                    {"Natural Drums", "Dance Drums", "Complex", "SFX"},
                    {}});
  return block;
}

}  // namespace

const ParamTableDesc& GlobalParamTable() { return Table().Desc(); }

// Built on the first call and never changed afterwards, so the pointer stays valid while the
// program runs.
const uint8_t* GlobalDefaultBlock() {
  static const std::array<uint8_t, image::kGlobalSize> block = MakeDefaultBlock();
  return block.data();
}

// Pairs of row ids that share bytes on purpose: each of the four hidden notes lies on one of the
// first four characters of the first program sub-category name, so all four pair with that single
// row.
std::vector<std::pair<int32_t, int32_t>> GlobalTableOverlaps() {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t k = 0; k < 4; ++k)
    pairs.push_back({global_id::kAllNotesHiddenFirst + k, global_id::kProgramSubCategoryName});
  return pairs;
}
