#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The vocabularies that many parameter tables, sections and helpers share. Each list is built
// once, on first use, and kept for the process's life; every function may be called from any
// thread. ...Names() gives the items in value order; ...Rule() gives the same items as an
// enumeration rule ("0\tOff\n1\tOn": one "code TAB label" line per item, codes from 0), ready
// for a row's .rule field.
//
//   .rule = lists::NoteNameRule()            key rows: "C-1" to "G9"
//   .rule = lists::EffectTypeRule()          IFX and MFX1 type rows: "000:No Effect" ...
//   .rule = lists::BaseNoteRule(2)           a base-note row that offers 1/32 and 1/24 only
//   lists::NoteName(60) == "C4"
namespace lists {

// Rules that are one fixed text.
inline constexpr const char* kOffOnRule = "0\tOff\n1\tOn";
// Three digits: 000 to 127.
inline constexpr const char* kThreeDigitsRule = "%03.0f,v";
inline constexpr const char* kWetDryRule = "0\tDry\n1~99\t%2.0f:%2.0f,v,100-v\n100\tWet";
inline constexpr const char* kPanRule = "0~63\tL%03.0f,v\n64\tC064\n65~127\tR%03.0f,v";
// Pan whose 0 stands for a random position.
inline constexpr const char* kPanRndRule = "0\tRND\n1~63\tL%03.0f,v\n64\tC064\n65~127\tR%03.0f,v";
// Hundredths of a beat per minute; 3999 follows the sound's tempo.
inline constexpr const char* kBpmRule = "3999\tMIDI\n4000~30000\t40~300\t%.02f,v";
inline constexpr const char* kTempoRule = "4000~30000\t40~300\t%.02f,v";

// Note numbers 0 to 127: "C-1", "C#-1", ... "G9".
constexpr int kNoteCount = 128;
const std::vector<std::string>& NoteNames();
std::string NoteName(int note);  // empty outside 0-127
int FindNoteName(std::string_view name);  // -1 when no note has that name
const char* NoteNameRule();

// Effect types 0 to 134: "000:No Effect", "S01:Stereo Compressor", ... "D13:Early Reflections".
constexpr int kEffectTypeCount = 135;
const std::vector<std::string>& EffectTypeNames();
const char* EffectTypeRule();
// The master effect list (the MFX2 type row): the same names with plain three-digit numbers,
// "000:" to "120:" and again "000:" to "013:" for types 121 to 134.
const std::vector<std::string>& MasterEffectTypeNames();
const char* MasterEffectTypeRule();

// Modulation sources of the effect parameters, 0 to 37, each blank-padded to 23 characters.
constexpr int kModulationSourceCount = 38;
const std::vector<std::string>& ModulationSources();
const char* ModulationSourceRule();

// Alternate modulation sources of the program's oscillator rows, 0 to 50.
constexpr int kAmsSourceCount = 51;
const std::vector<std::string>& AmsSources();
const char* AmsSourceRule();

// Scale types 0 to 26 and the twelve scale keys "C" to "B".
constexpr int kScaleTypeCount = 27;
const std::vector<std::string>& ScaleTypes();
const char* ScaleTypeRule();
const std::vector<std::string>& ScaleKeys();
const char* ScaleKeyRule();

// Note lengths are drawn with the bitmap font's note glyphs (0x19 1/32 to 0x1E whole); a "3"
// after a glyph marks the triplet, and a carriage return is the font's tab stop.
// Base notes 0 to 9 (1/32 to 1/1); BaseNoteRule(count) holds the first count of them.
constexpr int kBaseNoteCount = 10;
const std::vector<std::string>& BaseNotes();
const char* BaseNoteRule(int count = kBaseNoteCount);
// Resolutions 0 to 7 (1/48 to 1/4).
constexpr int kResolutionCount = 8;
const std::vector<std::string>& Resolutions();
const char* ResolutionRule();

// The twelve step-sequencer lanes and drum-track instruments: "Kick" ... "SFX".
constexpr int kDrumLaneCount = 12;
const std::vector<std::string>& DrumLaneNames();

// Bank and program as one 14-bit value (bank x 128 + program), banks by their list index:
// 0-5 "A000" to "F127", 6-9 "UA000" to "UD127", 10 "G001" to "G128", 11-19 "g(1)001" to
// "g(9)128", 20 "g(d)001" to "g(d)128". 21 lines.
constexpr int kBankProgramBanks = 21;
const char* BankProgramRule();

}  // namespace lists
