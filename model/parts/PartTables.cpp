/*
 * Builds the two part tables from one sequence of rows, so that a timbre and a track keep the same
 * ids and byte positions. Build branches on the owner only for status and MIDI channel. The
 * helpers above it write value lists as text, one line per code, and the builder holds that text
 * for the rows. Each finished builder moves into a static table that lives until the program ends.
 */
#include "model/parts/PartTables.h"

#include <cstdio>
#include <string>

#include "model/RowHelpers.h"
#include "model/SharedLists.h"
#include "model/TableBuilder.h"
#include "model/program/ProgramLists.h"

namespace {

using namespace parts;
using rows::Bit;
using rows::Bits;
using rows::Byte;

enum class Owner { kCombination, kMulti };

// The sign is always shown and the number padded to two digits: 5 gives "+05" and -12 gives "-12".
constexpr const char* kSignedOffsetRule = "%+03.0f,v";
constexpr const char* kFilterRule = "0\tDIS\n1\tENA";

// "Code TAB label" lines from code 0.
std::string CodedList(std::initializer_list<const char*> labels) {
  std::string rule;
  int32_t code = 0;
  for (const char* label : labels) {
    // The line break goes before every label but the first, so the list does not end in an empty
    // line.
    if (code) rule.push_back('\n');
    rule += std::to_string(code++) + "\t" + label;
  }
  return rule;
}

// Note lengths 1/32 to 1/1: the note glyph, "3" for a triplet or two blanks, seven blanks and the
// fraction.
std::string NoteLengthRule() {
  struct CLength {
    char glyph;
    bool triplet;
    const char* fraction;
  };
  // A position in this array is the stored code. A triplet uses the glyph of the note it is two
  // thirds of: 1/24 goes with 1/16, and 1/3 with 1/2.
  constexpr CLength kLengths[] = {
      {'\x19', false, "(1/32)"}, {'\x1A', true, "(1/24)"}, {'\x1A', false, "(1/16)"},
      {'\x1B', true, "(1/12)"},  {'\x1B', false, "(1/8)"}, {'\x1C', true, "(1/6)"},
      {'\x1C', false, "(1/4)"},  {'\x1D', true, "(1/3)"},  {'\x1D', false, "(1/2)"},
      {'\x1E', false, "(1/1)"}};
  std::string rule;
  int32_t code = 0;
  for (const CLength& length : kLengths) {
    if (code) rule.push_back('\n');
    // The sum starts from a std::string, so the glyph is appended as a character and not added as
    // a number.
    rule += std::to_string(code++) + "\t" + length.glyph + (length.triplet ? "3" : "  ") +
            "       " + length.fraction;
  }
  return rule;
}

std::string VelocitySlopeRule() {
  std::string rule;
  for (int32_t code = 0; code < 16; ++code) {
    if (code) rule.push_back('\n');
    // Sixteen codes in steps of 8: code 1 shows 8 and code 15 shows 120.
    rule += std::to_string(code) + "\t" + std::to_string(8 * code);
  }
  return rule;
}

CTableBuilder Build(Owner owner) {
  CTableBuilder b;
  // Sixteen labels fill the four-bit slope fields, and their order is the stored code: code 8 is
  // "12 (1 Oct)". Both slope lists are made once and shared by the two rows that use each.
  const char* keySlopes = b.Text(CodedList(
      {"0", "1 (Semi tone)|1", "2", "3", "4", "6 (0.5 Oct)|6", "8", "10", "12 (1 Oct)|12",
       "18 (1.5 Oct)|18", "24 (2 Oct)|24", "30 (2.5 Oct)|30", "36 (3 Oct)|36", "48 (4 Oct)|48",
       "60 (5 Oct)|60", "72 (6 Oct)|72"}));
  const char* velocitySlopes = b.Text(VelocitySlopeRule());

  // The placeholder takes index 0 and the rest follow in id order, so parameter p sits at index p
  // + 1. A row added in the middle would shift that.
  b.Add({rows::Placeholder(),
         rows::BankProgram(kProgram, 0),
         rows::PanRnd(kPan, Byte(14)),
         rows::Number(kVolume, Byte(5), {0, 127}, lists::kThreeDigitsRule)});
  // With the gap at code 2, a timbre's "EX2" is value 3 but is stored as 4, the same code a track
  // uses.
  if (owner == Owner::kCombination) {
    // Status codes 0, 1, 3, 4: the accessor skips "BTH" (code 2), which a timbre cannot take.
    b.Add(rows::Enum(kStatus, Bits(2, 5, 7), "0\tOff\n1\tINT\n2\tEXT\n3\tEX2",
                     {.type = kAccCMBSTS}));
    std::string channels;
    // Codes 0 to 15 show as 01 to 16. Code 16, the global channel, is why the field needs five
    // bits; a track has no such choice and stops at 15.
    for (int32_t c = 0; c < 16; ++c) {
      char line[16];
      std::snprintf(line, sizeof line, "%d\t%02d\n", c, c + 1);
      channels += line;
    }
    channels += "16\tGlobal Ch|Gch";
    b.Add(rows::Enum(kChannel, Bits(2, 0, 4), b.Text(channels)));
  } else {
    b.Add({rows::Enum(kStatus, Bits(2, 5, 7), "0\tOff\n1\tINT\n2\tBTH\n3\tEXT\n4\tEX2"),
           rows::Number(kChannel, Bits(2, 0, 4), {0, 15}, "0~15\t1~16\t%02.0f,v")});
  }
  // Rows whose neutral value is not 0 name their default. For "PRG" these are -1 and -25, which
  // bytes 29 and 6 of the init record hold as 0xFF and 0xE7.
  b.Add({rows::Number(kExtra1, Byte(3), {0, 127}, lists::kThreeDigitsRule),
         rows::Number(kExtra2, Byte(4), {0, 127}, lists::kThreeDigitsRule),
         rows::Enum(0x07, Bits(28, 0, 1), "0\tProgram|PRG\n1\tPoly\n2\tMono\n3\tMono Legato|LGT"),
         rows::Enum(0x08, Bits(28, 2, 3), "0\tBoth\n1\tOSC1\n2\tOSC2"),
         rows::Enum(0x09, Bits(28, 5, 6), "0\tOff\n1\tA\n2\tB"),
         rows::Number(kPortamento, Byte(29), {-1, 127}, "-1\tPRG\n0\tOff\n1~127\t%03.0f,v",
                      {.defaultValue = -1}),
         rows::Number(0x0B, Byte(7), {-60, 60}, kSignedOffsetRule),
         // Byte 9 is also the transpose: the two rows change each other.
         rows::Number(kTune, Bits(8, 0, 15), {-1200, 1200}, "%+05.0f,v"),
         rows::Number(kTranspose, Byte(9), {-5, 5}, "%+.0f,v"),
         rows::Number(0x0E, Byte(6), {-25, 24}, "-25\tPRG\n-24~24\t%+03.0f,v", {.defaultValue = -25}),
         // The delay of the part's notes: a time (0x11 off) or a note length times a count.
         rows::Number(0x0F, Byte(10), {0, 97}, program_lists::kDelayRule),
         rows::Enum(0x10, Bits(12, 0, 6), b.Text(NoteLengthRule())),
         rows::Switch(0x11, Bit(12, 7)),
         rows::Number(0x12, Byte(13), {1, 32}, "%02.0f,v", {.defaultValue = 1}),
         rows::Switch(0x13, Bit(27, 5))});
  // Ids 0x14 to 0x1B take the eight bits of byte 25 in order.
  for (uint16_t n = 0; n < 8; ++n) b.Add(rows::Enum(kFirstFilter + n, Bit(25, n), kFilterRule));
  // The last five, 0x1C to 0x20, use bits 0 to 4 of byte 27. Bits 5 and 7 of that byte belong to
  // rows 0x13 and 0x21.
  for (uint16_t n = 0; n < 5; ++n) b.Add(rows::Enum(kFirstFilter + 8 + n, Bit(27, n), kFilterRule));
  b.Add({rows::Switch(0x21, Bit(27, 7)),
         rows::Switch(kLocalSwitch, Bit(0, 0), {.flags = kFlagLocalByte}),
         rows::Note(0x23, Byte(30), {.defaultValue = 127}),  // key zone top
         rows::Enum(0x24, Bits(32, 0, 3), keySlopes),
         rows::Enum(0x25, Bits(32, 4, 7), keySlopes),
         rows::Note(0x26, Byte(31)),                         // key zone bottom
         rows::Number(0x27, Byte(33), {1, 127}, lists::kThreeDigitsRule, {.defaultValue = 1}),
         rows::Enum(0x28, Bits(35, 0, 3), velocitySlopes),
         rows::Enum(0x29, Bits(35, 4, 7), velocitySlopes),
         rows::Number(0x2A, Byte(34), {1, 127}, lists::kThreeDigitsRule, {.defaultValue = 1}),
         rows::Bus(rows::BusKind::kDrumKit, kBus, Bits(22, 0, 4), {.defaultValue = 1}),
         rows::Enum(0x2C, Bits(22, 5, 6), "0\tOff\n1\tFC1\n2\tFC2"),
         rows::Number(0x2D, Byte(15), {0, 127}, lists::kThreeDigitsRule),
         rows::Number(0x2E, Byte(16), {0, 127}, lists::kThreeDigitsRule)});
  // The routing of a drum program's kit buses while the bus is "DKit".
  for (int32_t n = 0; n < 5; ++n)
    b.Add(rows::Bus(rows::BusKind::kIfx, 0x2F + n, Byte(17 + n), {.defaultValue = 1 + n}));
  // Ids 0x34 to 0x3B use bytes 36 to 43, the last of the 44-byte record.
  for (int32_t n = 0; n < 8; ++n)
    b.Add(rows::Number(0x34 + n, Byte(36 + n), {-99, 99}, kSignedOffsetRule));
  return b;
}

}  // namespace

const ParamTableDesc& CombiTimbreTable() {
  // A function-local static is initialised once even when several threads make the first call
  // together, so the returned reference needs no lock.
  static const CStaticTable table{Build(Owner::kCombination)};
  return table.Desc();
}

const ParamTableDesc& MultiTrackTable() {
  static const CStaticTable table{Build(Owner::kMulti)};
  return table.Desc();
}
