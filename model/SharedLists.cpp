/*
 * Builds the shared item lists and turns them into enumeration rules. A list function fills a
 * function-local static vector on its first call, and the matching rule function joins that vector
 * into a static string through MakeRule and returns its c_str(). Because the rule's initializer
 * calls the list function, either may be called first, and the language makes the first
 * initialization thread-safe. The returned pointers and references stay valid because the statics
 * are not modified after they are built. An item's position is its code, so reordering a list
 * changes what a stored value means.
 */
#include "model/SharedLists.h"

#include <array>
#include <cstdio>

namespace lists {

namespace {

std::vector<std::string> FromTexts(std::initializer_list<const char*> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

// "0\tfirst\n1\tsecond...": one coded line per item.
std::string MakeRule(const std::vector<std::string>& items, size_t count) {
  // Stops at the smaller of count and the number of items, so too large a count gives a shorter
  // rule instead of a read past the end. A count of 0 gives an empty string.
  std::string rule;
  for (size_t i = 0; i < count && i < items.size(); ++i) {
    // The separator goes before each line but the first, so the rule doesn't end in a newline that
    // would read as one more, empty line.
    if (i) rule.push_back('\n');
    rule.append(std::to_string(i));
    rule.push_back('\t');
    rule.append(items[i]);
  }
  return rule;
}

// Works on its own copy of the list and only lengthens items: one that already has width
// characters or more is kept whole.
std::vector<std::string> Pad(std::vector<std::string> items, size_t width) {
  for (std::string& item : items)
    if (item.size() < width) item.resize(width, ' ');
  return items;
}

std::vector<std::string> MakeNoteNames() {
  static const char* const kPitch[12] = {"C", "C#", "D", "D#", "E", "F",
                                         "F#", "G", "G#", "A", "A#", "B"};
  std::vector<std::string> names;
  // The remainder picks the pitch and the quotient the octave, shifted by one: note 60 gives 60 %
  // 12 = 0 and 60 / 12 - 1 = 4, "C4". Note 0 gives "C-1" and note 127 gives "G9".
  for (int note = 0; note < kNoteCount; ++note)
    names.push_back(std::string(kPitch[note % 12]) + std::to_string(note / 12 - 1));
  return names;
}

std::vector<std::string> MakeMasterEffectNames() {
  std::vector<std::string> names;
  const std::vector<std::string>& types = EffectTypeNames();
  for (int type = 0; type < kEffectTypeCount; ++type) {
    // Types 121 to 134 start again from 0, so type 130 gets number 9 and "D09:Vocoder" becomes
    // "009:Vocoder".
    const int number = type <= 120 ? type : type - 121;
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%03d:", number);
    // substr(4) cuts the old prefix, three characters and a colon, so each name in EffectTypeNames
    // must keep that shape; a name shorter than four characters would throw std::out_of_range.
    names.push_back(prefix + types[static_cast<size_t>(type)].substr(4));
  }
  // Type 123 would come out as "002:Guitar Amp+P4EQ"; this list spells it with blanks around the
  // plus sign. The index must follow if effect types are inserted before it.
  names[123] = "002:Guitar Amp + P4EQ";
  return names;
}

// A note glyph, "3" for a triplet (or blanks), the tab stop and the fraction.
std::string NoteLength(char glyph, bool triplet, const char* blanks, const char* fraction) {
  // The glyph is a single character code, so the count-and-character constructor is used. For 0x1A
  // with a triplet the result is the glyph, "3", a carriage return and " (1/24)": two thirds of
  // the 1/16 that the glyph alone stands for.
  std::string text(1, glyph);
  text.append(triplet ? "3" : blanks);
  text.push_back('\r');
  text.append(fraction);
  return text;
}

// Runs from the shortest note to the longest, which lets BaseNoteRule offer just the short ones by
// cutting the list after count items.
std::vector<std::string> MakeBaseNotes() {
  return {NoteLength('\x19', false, "", " (1/32)"), NoteLength('\x1A', true, "", " (1/24)"),
          NoteLength('\x1A', false, "", " (1/16)"), NoteLength('\x1B', true, "", " (1/12)"),
          NoteLength('\x1B', false, "", " (1/8)"),  NoteLength('\x1C', true, "", " (1/6)"),
          NoteLength('\x1C', false, "", " (1/4)"),  NoteLength('\x1D', true, "", " (1/3)"),
          NoteLength('\x1D', false, "", " (1/2)"),  NoteLength('\x1E', false, "", " (1/1)")};
}

// Starts one step earlier than the base notes, at 1/48, so the codes differ: 1/16 is 3 here but 2
// in MakeBaseNotes. Notes without a triplet get two blanks in place of the "3".
std::vector<std::string> MakeResolutions() {
  return {NoteLength('\x19', true, "  ", " (1/48)"), NoteLength('\x19', false, "  ", " (1/32)"),
          NoteLength('\x1A', true, "  ", " (1/24)"), NoteLength('\x1A', false, "  ", " (1/16)"),
          NoteLength('\x1B', true, "  ", " (1/12)"), NoteLength('\x1B', false, "  ", " (1/8)"),
          NoteLength('\x1C', true, "  ", " (1/6)"),  NoteLength('\x1C', false, "  ", " (1/4)")};
}

std::string MakeBankProgramRule() {
  // The position is the bank part of the value, value / 128, so these names must stay in the order
  // of the bank indexes.
  static const char* const kBanks[kBankProgramBanks] = {
      "A",    "B",    "C",    "D",    "E",    "F",    "UA",   "UB",   "UC",   "UD",  "G",
      "g(1)", "g(2)", "g(3)", "g(4)", "g(5)", "g(6)", "g(7)", "g(8)", "g(9)", "g(d)"};
  std::string rule;
  for (int bank = 0; bank < kBankProgramBanks; ++bank) {
    // Banks of the image number their programs from 0, the preset banks from 1.
    const int first = bank < 10 ? 0 : 1;
    // The longest line, that of bank 20, has 28 characters, so 64 leaves ample room for the
    // terminator.
    char line[64];
    // Each line maps 128 values to the numbers shown. Bank 6 gives "768~895", "0~127" and
    // "UA%03.0f,v"; bank 10 gives "1280~1407", "1~128" and "G%03.0f,v", so value 1280 reads
    // "G001". The doubled percent sign leaves a single one in the rule for the later formatting of
    // the number.
    std::snprintf(line, sizeof line, "%d~%d\t%d~%d\t%s%%03.0f,v", bank * 128, bank * 128 + 127,
                  first, first + 127, kBanks[bank]);
    if (bank) rule.push_back('\n');
    rule.append(line);
  }
  return rule;
}

}  // namespace

const std::vector<std::string>& NoteNames() {
  static const std::vector<std::string> names = MakeNoteNames();
  return names;
}

std::string NoteName(int note) {
  return note >= 0 && note < kNoteCount ? NoteNames()[static_cast<size_t>(note)] : std::string();
}

// The match is exact, including case and the sharp spelling: "A4" gives 69, while "Db4" gives -1.
// The index found is the note number itself.
int FindNoteName(std::string_view name) {
  const std::vector<std::string>& names = NoteNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

const char* NoteNameRule() {
  static const std::string rule = MakeRule(NoteNames(), kNoteCount);
  return rule.c_str();
}

const std::vector<std::string>& EffectTypeNames() {
  // The type is the position, not the number in the prefix: "D00" is type 121. A change in the
  // number of names must be matched in kEffectTypeCount, up to which MakeMasterEffectNames indexes
  // this list.
  static const std::vector<std::string> names = FromTexts({
      "000:No Effect", "S01:Stereo Compressor", "S02:Red Comp", "S03:Stereo Limiter",
      "S04:Multiband Limiter", "S05:Stereo Mastering Limiter", "S06:Stereo Gate",
      "S07:Stereo Parametric 4EQ", "S08:Stereo Graphic 7EQ", "S09:Stereo Exciter",
      "S10:Stereo Isolator", "S11:Stereo Wah/Auto Wah", "S12:Stereo Vintage Wah", "S13:ZUB Wah",
      "S14:Stereo Random Filter", "S15:Stereo Multi Mode Filter", "S16:Stereo Sub Oscillator",
      "S17:Talking Modulator", "S18:Stereo Decimator", "S19:Stereo Analog Record",
      "S20:OD/Hi Gain Wah", "S21:Stereo Guitar Cabinet", "S22:Stereo Bass Cabinet",
      "S23:Bass Amp Model", "S24:Bass Amp Model+Cab", "S25:Treble Booster",
      "S26:Tube PreAmp Modeling", "S27:St. Tube PreAmp", "S28:Mic Modeling+PreAmp",
      "S29:Stereo Phaser", "S30:Small PHASE", "S31:Orange PHASE", "S32:Black PHASE",
      "S33:U-VIBE", "S34:Stereo Random Phaser", "S35:Stereo Envelope Phaser",
      "S36:2Voice Resonator", "S37:Stereo Tremolo", "S38:TEXTREM", "S39:Stereo Envelope Tremolo",
      "S40:Stereo Auto Pan", "S41:Stereo Phaser+Tremolo", "S42:Stereo Ring Modulator",
      "S43:P4EQ - Exciter", "S44:P4EQ - Wah", "S45:P4EQ - Phaser", "S46:Comp - Wah",
      "S47:Comp - Amp Sim", "S48:Comp - OD/Hi Gain", "S49:Comp - P4EQ", "S50:Comp - Phaser",
      "S51:Limiter - P4EQ", "S52:Limiter - Phaser", "S53:Exciter - Comp",
      "S54:Exciter - Limiter", "S55:Exciter - Phaser", "S56:OD/Hi Gain - Amp Sim",
      "S57:OD/Hi Gain - Phaser", "S58:Wah - Amp Sim", "S59:Decimator - Amp Sim",
      "S60:Decimator - Comp", "S61:Amp Sim - Tremolo", "S62:Organ Vibrato/Chorus",
      "S63:Rotary Speaker", "S64:Stereo Chorus", "S65:Vintage Chorus", "S66:Black Chorus",
      "S67:Stereo Harmonic Chorus", "S68:Stereo Biphase Mod.", "S69:Multitap Chorus/Delay",
      "S70:Ensemble", "S71:Sestrel Ensemble", "S72:Stereo Flanger", "S73:Vintage Flanger",
      "S74:Stereo Random Flanger", "S75:Stereo Envelope Flanger", "S76:Stereo Vibrato",
      "S77:Stereo Auto Fade Mod.", "S78:Doppler", "S79:Detune", "S80:Pitch Shifter",
      "S81:Pitch Shift Mod.", "S82:P4EQ - Chorus/Flanger", "S83:Comp - Chorus/Flanger",
      "S84:Limiter - Chorus/Flanger", "S85:Exciter - Chorus/Flanger",
      "S86:OD/Hi Gain - Cho/Flanger", "S87:Phaser - Chorus/Flanger", "088:Grain Shifter",
      "089:L/C/R Delay", "090:Stereo/Cross Delay", "091:Stereo Multitap Delay",
      "092:Stereo Modulation Delay", "093:Stereo Dynamic Delay", "094:St. Auto Panning Delay",
      "095:Tape Echo", "096:Echo Plus", "097:Auto Reverse", "098:Sequence BPM Delay",
      "099:L/C/R BPM Delay", "100:Stereo BPM Delay", "101:St. BPM Multitap Delay",
      "102:Stereo BPM Mod. Delay", "103:St. BPM Auto Panning Delay", "104:Tape Echo BPM",
      "105:Reverb Hall", "106:Reverb Plate", "107:Reverb Room", "108:Reverb Bright Room",
      "109:Reverb2 Spring", "110:Reverb2 Hall", "111:Reverb2 Plate", "112:Reverb2 Room",
      "113:Early Reflections", "114:P4EQ - Multitap Delay", "115:Comp - Multitap Delay",
      "116:Limiter - Multitap Delay", "117:Exciter - Multitap Delay",
      "118:OD/Hi Gain - Multitap Delay", "119:Cho/Flng - Multitap Delay", "120:Reverb - Gate",
      "D00:Stereo Multiband Limiter", "D01:OD/Hyper Gain Wah", "D02:Guitar Amp+P4EQ",
      "D03:G.Amp Clean Combo", "D04:G.Amp California", "D05:G.Amp Tweed",
      "D06:G.Amp Modded OD", "D07:Bass Tube Amp+Cabinet", "D08:St. Mic Model+PreAmp",
      "D09:Vocoder", "D10:Rotary Speaker OD", "D11:Multitap Chorus/Delay",
      "D12:Stereo Pitch Shifter", "D13:Early Reflections",
  });
  return names;
}

const char* EffectTypeRule() {
  static const std::string rule = MakeRule(EffectTypeNames(), kEffectTypeCount);
  return rule.c_str();
}

const std::vector<std::string>& MasterEffectTypeNames() {
  static const std::vector<std::string> names = MakeMasterEffectNames();
  return names;
}

const char* MasterEffectTypeRule() {
  // Numbers repeat in the labels but the codes don't: code 2 is "002:Red Comp" and code 123 is
  // "002:Guitar Amp + P4EQ". Identify a type by its code, not by its label.
  static const std::string rule = MakeRule(MasterEffectTypeNames(), kEffectTypeCount);
  return rule.c_str();
}

const std::vector<std::string>& ModulationSources() {
  // Padding happens before the list is stored, so the labels of ModulationSourceRule carry the
  // trailing blanks too. A comparison with a plain "Off" fails, since the item has 20 blanks after
  // it.
  static const std::vector<std::string> names = Pad(
      FromTexts({"Off", "Gate1", "Gate1+Damper", "Gate2", "Gate2+Damper", "Note Number",
                 "Velocity", "Exp Velocity", "After Touch", "Pitch Bend", "Mod Wheel: #01",
                 "JS-Y: #02", "Pedal: #04", "FXControl1:#12", "FXControl2:#13", "Ribbon: #16",
                 "Value Slider:#18", "KnobM1:#17", "KnobM2:#19", "KnobM3:#20", "KnobM4:#21",
                 "KnobM1 [+]", "KnobM2 [+]", "KnobM3 [+]", "KnobM4 [+]", "Damper:#64",
                 "PortamentSW:#65", "Sostenuto:#66", "Soft: #67", "SW 1: #80", "SW 2: #81",
                 "FootSW:#82", "MIDI CC#83", "MIDI CC#85", "MIDI CC#86", "MIDI CC#87",
                 "MIDI CC#88", "Tempo"}),
      23);
  return names;
}

const char* ModulationSourceRule() {
  static const std::string rule = MakeRule(ModulationSources(), kModulationSourceCount);
  return rule.c_str();
}

const std::vector<std::string>& AmsSources() {
  // These codes are separate from those of ModulationSources even where the labels agree:
  // "Velocity" is 14 here and 6 there, "Gate1" 47 and 1. The items are not padded.
  static const std::vector<std::string> names = FromTexts({
      "Off", "AMS Mixer1", "AMS Mixer2", "Pitch EG", "Filter EG", "Amp EG", "LFO 1", "LFO 2",
      "Common LFO", "Filter Kbd Trk", "Amp Kbd Trk", "Common Kbd Trk 1", "Common Kbd Trk 2",
      "Note Number", "Velocity", "Exp. Velocity", "Poly After", "After Touch", "Pitch Bend",
      "Mod Wheel:CC#01", "JS-Y:CC#02", "JS+Y & AT/2", "JS-Y & AT/2", "Pedal:CC#04",
      "MIDI:CC#16", "Value Slider:#18", "Knob Mod1:#17", "Knob Mod2:#19", "Knob Mod3:#20",
      "Knob Mod4:#21", "Knob Mod1[+]", "Knob Mod2[+]", "Knob Mod3[+]", "Knob Mod4[+]",
      "Damper:#64", "PortamentoSW:#65", "Sostenuto:#66", "Soft:CC#67", "SW 1:CC#80",
      "SW 2:CC#81", "Foot SW:#82", "MIDI:CC#83", "MIDI:CC#85", "MIDI:CC#86", "MIDI:CC#87",
      "MIDI:CC#88", "Tempo", "Gate1", "Gate1+Damper", "Gate2", "Gate2+Damper",
  });
  return names;
}

const char* AmsSourceRule() {
  static const std::string rule = MakeRule(AmsSources(), kAmsSourceCount);
  return rule.c_str();
}

const std::vector<std::string>& ScaleTypes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list = FromTexts(
        {"Equal Temperament", "Pure Major", "Pure Minor", "Arabic", "Pythagoras", "Werkmeister",
         "Kirnberger", "Slendro", "Pelog", "Stretch", "User All Notes Scale"});
    // Follows the eleven fixed names, so user octave scale i has code 11 + i: "User Octave Scale
    // 00" is 11 and "User Octave Scale 15" is 26.
    for (int i = 0; i < 16; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "User Octave Scale %02d", i);
      list.push_back(name);
    }
    return list;
  }();
  return names;
}

const char* ScaleTypeRule() {
  static const std::string rule = MakeRule(ScaleTypes(), kScaleTypeCount);
  return rule.c_str();
}

const std::vector<std::string>& ScaleKeys() {
  // Same order as the pitches in MakeNoteNames, so a key's code equals note % 12.
  static const std::vector<std::string> names =
      FromTexts({"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"});
  return names;
}

const char* ScaleKeyRule() {
  static const std::string rule = MakeRule(ScaleKeys(), 12);
  return rule.c_str();
}

const std::vector<std::string>& BaseNotes() {
  static const std::vector<std::string> names = MakeBaseNotes();
  return names;
}

const char* BaseNoteRule(int count) {
  // Entry n holds the rule of the first n base notes, hence one entry more than there are notes;
  // entry 0 is empty. Building every length up front lets rows with different counts keep their
  // pointers at the same time.
  static const std::array<std::string, kBaseNoteCount + 1> rules = [] {
    std::array<std::string, kBaseNoteCount + 1> all;
    for (size_t n = 0; n < all.size(); ++n) all[n] = MakeRule(BaseNotes(), n);
    return all;
  }();
  // The limits keep the index inside the array: -3 is taken as 0 and gives the empty rule, 50 is
  // taken as 10 and gives the full one.
  if (count < 0) count = 0;
  if (count > kBaseNoteCount) count = kBaseNoteCount;
  return rules[static_cast<size_t>(count)].c_str();
}

const std::vector<std::string>& Resolutions() {
  static const std::vector<std::string> names = MakeResolutions();
  return names;
}

const char* ResolutionRule() {
  static const std::string rule = MakeRule(Resolutions(), kResolutionCount);
  return rule.c_str();
}

const std::vector<std::string>& DrumLaneNames() {
  static const std::vector<std::string> names =
      FromTexts({"Kick", "Snare 1", "Snare 2", "H.H Close", "H.H Open", "Crash", "Ride",
                 "Tom L", "Tom H", "Perc 1", "Perc 2", "SFX"});
  return names;
}

const char* BankProgramRule() {
  static const std::string rule = MakeBankProgramRule();
  return rule.c_str();
}

}  // namespace lists
