/*
 * Fixed reference data that effect names, parameter names and value labels can be compared
 * against; there are no functions here. Two tables are joined by numbers: the first gives each
 * effect type its title and parameter string, the second gives lists of value texts and names the
 * type and parameter pairs that use them. To find the text for a value, take the type and the
 * parameter id from the first table, look for that pair in the second, then match the value
 * against the labels there. Labels marked with the sentinel must be counted in order first.
 * Nothing changes after initialization, so lookups share no mutable state.
 */
#pragma once
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

// The effect types as the instrument names them: the title and the parameters of each type in
// page order ("id name" joined by "; "), and every label list with the type/parameter pairs
// that show it. A label without a number of its own counts on from the one before.
namespace expected {

// One row of the type table. It is a plain aggregate filled by position, and the title and the
// parameter string are both character pointers, so swapping them in a row would still compile and
// would only show up as wrong data. The pointers refer to string literals, which live as long as
// the program: a row owns nothing, can be copied freely and must not have its strings freed.
// Compare the contents of the strings, not the pointers, since equal literals need not share an
// address.
struct EffectType {
  // The number that ties a row to the label lists, where it is the first half of a user pair. Use
  // it, and not the title, as the key, because titles repeat: types 69 and 132 are both "Multitap
  // Chorus/Delay", and types 113 and 134 are both "Early Reflections". In the table below it also
  // equals the position of the row, counted from zero.
  int32_t type;
  // Kept exactly as it should compare, including case, spaces and punctuation. Several titles
  // contain " - ", "/" or "+", as in "Parametric 4-Band EQ - Wah/Auto Wah", so those characters
  // are part of the name and cannot be used to separate fields. A title alone does not identify a
  // type, because two of them occur twice.
  const char* title;
  // Split this at "; " and then cut each piece at its first space only, because names contain
  // spaces themselves: "12 Pre LEQ Fc" gives id 12 and name "Pre LEQ Fc". The order of the pieces
  // carries information separate from the ids: in type 1, id 12 stands between 3 and 4. Ids can
  // also have gaps: type 9 goes from 5 to 11 and lists 14 parameters with a highest id of 18, so
  // neither the count nor the position gives the id. Names repeat within a type, as "Source" does
  // for ids 7 and 10 of type 1.
  const char* params;
};

// Rows run from type 0 to type 134 without gaps, so the index of a row equals its type; inserting
// or removing one in the middle breaks that. Long parameter strings are adjacent literals that the
// language joins, so each part that is continued must end in "; " with its space, or two entries
// would run together without the full separator. Spelling varies between types, such as
// "H/R.Balance" in 63 and "H/R. Balance" in 131, or "Pre Delay" in 113 and "Pre Dly" in 134;
// making them uniform would change the expected text. Being inline, the array is one object shared
// by every source file that includes it.
inline const EffectType kEffectTypes[] = {
    {0, "No Effect",
     ""},
    {1, "Stereo Compressor",
     "0 Envelope Select; 1 Sensitivity; 2 Attack; 3 EQ Trim; 12 Pre LEQ Fc; "
      "4 Pre LEQ Gain; 13 Pre HEQ Fc; 5 Pre HEQ Gain; 6 Output Level; 7 Source; 8 Amount; "
      "9 Wet/Dry; 10 Source; 11 Amount"},
    {2, "Red Comp",
     "0 Sensitivity; 1 Attack; 2 Level; 3 Wet/Dry; 4 Source; 5 Amount"},
    {3, "Stereo Limiter",
     "16 Envelope Source; 17 FX Control Trim; 0 Envelope Select; 1 Ratio; 2 Threshold; "
      "3 Attack; 4 Release; 5 Gain Adjust; 6 Source; 7 Amount; 8 PEQ Insert; "
      "9 Trigger Monitor; 10 PEQ Cutoff; 11 Q; 12 Gain; 13 Wet/Dry; 14 Source; 15 Amount"},
    {4, "Multiband Limiter",
     "0 Ratio; 1 Threshold; 2 Attack; 3 Release; 4 Low; 5 Mid; 6 High; 7 Gain Adjust; "
      "8 Source; 9 Amount; 10 Wet/Dry; 11 Source; 12 Amount"},
    {5, "Stereo Mastering Limiter",
     "3 Threshold; 4 Out Ceiling; 5 Release; 0 Wet/Dry; 1 Source; 2 Amount"},
    {6, "Stereo Gate",
     "10 Envelope Source; 11 FX Control Trim; 0 Envelope Select; 1 Source; 3 Threshold; "
      "2 Polarity; 4 Attack; 5 Release; 12 PEQ Insert; 13 Trigger Monitor; 14 PEQ Cutoff; "
      "15 Q; 16 Gain; 7 Wet/Dry; 8 Source; 9 Amount"},
    {7, "Stereo Parametric 4-Band EQ",
     "0 Trim; 1 Band1; 2 Band4; 3 Source; 4 Amount; 5 Cutoff; 6 Q; 7 Gain; 8 Cutoff; 9 Q; "
      "10 Gain; 11 Cutoff; 12 Q; 13 Gain; 14 Cutoff; 15 Q; 16 Gain; 17 Wet/Dry; 18 Source; "
      "19 Amount"},
    {8, "Stereo Graphic 7-Band EQ",
     "0 Type; 1 Trim; 2 Band1; 3 Band2; 4 Band3; 5 Band4; 6 Band5; 7 Band6; 8 Band7; "
      "9 Wet/Dry; 10 Source; 11 Amount"},
    {9, "Stereo Exciter",
     "0 Blend; 1 Source; 2 Amount; 3 Emphasis Freq; 4 Source; 5 Amount; 11 EQ Trim; "
      "17 Pre LEQ Fc; 12 Pre LEQ Gain; 18 Pre HEQ Fc; 13 Pre HEQ Gain; 14 Wet/Dry; "
      "15 Source; 16 Amount"},
    {10, "Stereo Isolator",
     "3 Trim; 4 Low/Mid; 6 Gain; 7 Source; 8 Amount; 5 Mid/High; 9 Gain; 10 Source; "
      "11 Amount; 12 Gain; 13 Source; 14 Amount; 0 Wet/Dry; 1 Source; 2 Amount"},
    {11, "Stereo Wah/Auto Wah",
     "0 Frequency Bottom; 1 Frequency Top; 2 Sweep Mode; 3 Source; 4 Response; "
      "5 Envelope Sens; 6 Envelope Shape; 7 LFO Freq; 8 Source; 9 Amount; 10 MIDI Sync; "
      "11 BPM; 12 Base Note; 13 Times; 15 Resonance; 16 LPF; 22 Output Level; 23 Source; "
      "24 Amount; 17 Wet/Dry; 18 Source; 19 Amount"},
    {12, "Stereo Vintage Wah",
     "0 Mode; 5 Shape; 6 Invert; 1 Frequency Bottom; 2 Frequency Top; 3 Resonance Bottom; "
      "4 Resonance Top; 7 Sweep Mode; 9 Source; 8 Manual; 11 Envelope Sens; 10 Response; "
      "14 LFO Freq; 15 Source; 16 Amount; 17 MIDI Sync; 18 BPM; 19 Base Note; 20 Times; "
      "21 Output Level; 22 Source; 23 Amount; 24 Wet/Dry; 25 Source; 26 Amount"},
    {13, "ZUB Wah",
     "0 Type; 1 Open; 2 Close; 3 Mode; 4 Pedal Source; 5 Pedal Manual; "
      "6 Auto Sensitivity; 7 Auto Polarity; 8 Auto Attack; 9 Wet/Dry; 10 Source; 11 Amount"},
    {14, "Stereo Random Filter",
     "0 LFO Waveform; 1 Phase; 2 LFO Freq; 3 Source; 4 Amount; 5 Step Freq; 6 Amount; "
      "7 MIDI Sync; 8 BPM; 9 Base Note; 10 Times; 11 Step Base Note; 12 Times; 14 Manual; "
      "24 Source; 25 Amount; 15 Depth; 16 Source; 17 Amount; 18 Resonance; 19 Wet/Dry; "
      "20 Source; 21 Amount"},
    {15, "Stereo Multi Mode Filter",
     "4 Filter Type; 3 Trim; 5 Cutoff; 6 Source; 7 Amount; 8 Resonance; 9 Source; "
      "10 Amount; 13 LFO Waveform; 14 Phase; 22 Depth; 15 LFO Freq; 16 Source; 17 Amount; "
      "18 MIDI Sync; 19 BPM; 20 Base Note; 21 Times; 25 Drive Sw; 26 Output Level; "
      "23 Drive Gain; 24 Low Boost; 0 Wet/Dry; 1 Source; 2 Amount"},
    {16, "Stereo Sub Oscillator",
     "0 OSC Mode; 1 Interval; 3 Fine; 4 Fixed Freq; 5 Source; 6 Amount; 7 Env. Pre LPF; "
      "8 Env. Sens; 9 Env. Shape; 10 Wet/Dry; 11 Source; 12 Amount"},
    {17, "Talking Modulator",
     "0 Sweep Mode; 1 Manual Voice Ctrl.; 2 Source; 14 Formant Shift; 15 Resonance; "
      "11 Top; 12 Center; 13 Bottom; 3 LFO Freq; 4 Source; 5 Amount; 6 MIDI Sync; 7 BPM; "
      "8 Base Note; 9 Times; 16 Wet/Dry; 17 Source; 18 Amount"},
    {18, "Stereo Decimator",
     "0 Pre LPF; 1 Sampling Freq; 2 Source; 3 Amount; 15 Depth; 16 Source; 17 Amount; "
      "4 High Damp; 12 LFO Freq; 13 Source; 14 Amount; 20 MIDI Sync; 21 BPM; 22 Base Note; "
      "23 Times; 5 Resolution; 6 Output Level; 7 Source; 8 Amount; 9 Wet/Dry; 10 Source; "
      "11 Amount"},
    {19, "Stereo Analog Record",
     "0 Speed; 1 Flutter; 2 Density; 3 Tone; 4 Level; 5 Source; 6 Amount; 7 Level; "
      "8 Source; 9 Amount; 10 EQ Trim; 11 Cutoff; 12 Q; 13 Gain; 14 Wet/Dry; 15 Source; "
      "16 Amount"},
    {20, "Overdrive/Hi-Gain Wah",
     "0 Wah; 1 Source; 2 Switch Mode; 3 Sweep Range; 4 Source; 5 Drive Mode; 6 Drive; "
      "7 Pre Low Cut; 16 Mid2 CutOff; 17 Mid2 Q; 18 Mid2 Gain; 13 Mid1 CutOff; 14 Mid1 Q; "
      "15 Mid1 Gain; 11 Low CutOff; 12 Low Gain; 8 Output Level; 9 Source; 10 Amount; "
      "19 Direct Mix; 20 Speaker Simulation; 21 Wet/Dry; 22 Source; 23 Amount"},
    {21, "Stereo Guitar Cabinet",
     "3 Trim; 4 Type; 0 Wet/Dry; 1 Source; 2 Amount"},
    {22, "Stereo Bass Cabinet",
     "3 Trim; 4 Type; 0 Wet/Dry; 1 Source; 2 Amount"},
    {23, "Bass Amp Model",
     "3 Type; 4 Volume; 5 Source; 6 Amount; 7 Bass; 8 Middle; 9 Middle Range; 10 Treble; "
      "11 Presence; 0 Wet/Dry; 1 Source; 2 Amount"},
    {24, "Bass Amp Model + Cabinet",
     "3 Amp Type; 4 Volume; 5 Source; 6 Amount; 7 Bass; 8 Middle; 9 Middle Range; "
      "10 Treble; 11 Presence; 12 Cabinet On; 13 Cabinet Type; 0 Wet/Dry; 1 Source; "
      "2 Amount"},
    {25, "Treble Booster",
     "0 Drive; 1 Level; 2 Tone; 3 Wet/Dry; 4 Source; 5 Amount"},
    {26, "Tube PreAmp Modeling",
     "3 Low Cut; 4 High Cut; 5 Gain; 6 Saturation; 7 Bias; 8 Phase; 9 Low Cut; "
      "10 High Cut; 11 Gain; 12 Saturation; 13 Bias; 14 Output Level; 0 Wet/Dry; 1 Source; "
      "2 Amount"},
    {27, "Stereo Tube PreAmp Modeling",
     "3 Low Cut; 4 High Cut; 5 Gain; 6 Saturation; 7 Bias; 8 Phase; 9 Low Cut; "
      "10 High Cut; 11 Gain; 12 Saturation; 13 Bias; 14 Output Level; 0 Wet/Dry; 1 Source; "
      "2 Amount"},
    {28, "Mic Modeling + PreAmp",
     "3 Type; 4 Position; 5 Low Cut; 6 High Cut; 7 Gain; 8 Saturation; 9 Bias; "
      "10 Output Level; 0 Wet/Dry; 1 Source; 2 Amount"},
    {29, "Stereo Phaser",
     "11 Manual; 22 Source; 23 Amount; 12 Depth; 13 Source; 14 Amount; 15 Resonance; "
      "16 High Damp; 0 LFO Waveform; 1 Shape; 2 Phase; 3 LFO Freq; 4 Source; 5 Amount; "
      "6 MIDI Sync; 7 BPM; 8 Base Note; 9 Times; 17 Wet/Dry; 18 Source; 19 Amount"},
    {30, "Small Phaser",
     "0 Speed; 1 Color; 2 Wet/Dry; 3 Source; 4 Amount"},
    {31, "Orange Phaser",
     "0 Speed; 1 Depth; 2 Resonance; 3 Manual; 4 Wet/Dry; 5 Source; 6 Amount"},
    {32, "Black Phaser",
     "0 Speed; 1 Depth; 2 Resonance; 3 Manual; 4 Wet/Dry; 5 Source; 6 Amount"},
    {33, "U-VIBE",
     "0 Speed; 1 Depth; 2 Mix; 3 Wet/Dry; 4 Source; 5 Amount"},
    {34, "Stereo Random Phaser",
     "14 Manual; 23 Source; 24 Amount; 15 Depth; 16 Resonance; 17 High Damp; "
      "0 LFO Waveform; 1 Phase; 2 LFO Freq; 3 Source; 4 Amount; 5 Step Freq; 6 Amount; "
      "7 MIDI Sync; 8 BPM; 9 Base Note; 10 Times; 11 Step Base Note; 12 Times; 18 Wet/Dry; "
      "19 Source; 20 Amount"},
    {35, "Stereo Envelope Phaser",
     "0 Bottom; 1 Top; 2 Bottom; 3 Top; 4 Sweep Mode; 5 Source; 6 EG Attack; 7 EG Decay; "
      "8 Resonance; 9 High Damp; 10 Wet/Dry; 11 Source; 12 Amount"},
    {36, "2Voice Resonator",
     "3 Trim; 0 Control Mode; 2 Dmod Source; 6 Pitch; 19 Fine; 12 Level; 8 Resonance; "
      "10 High Damp; 14 Pan; 1 LFO/Dmod Invert; 5 Mod Depth; 7 Pitch; 20 Fine; 13 Level; "
      "9 Resonance; 11 High Damp; 15 Pan; 4 LFO Freq; 23 MIDI Sync; 24 BPM; 25 Base Note; "
      "26 Times; 16 Wet/Dry; 17 Source; 18 Amount"},
    {37, "Stereo Tremolo",
     "11 Depth; 12 Source; 13 Amount; 0 LFO Waveform; 1 Shape; 2 Phase; 3 LFO Freq; "
      "4 Source; 5 Amount; 6 MIDI Sync; 7 BPM; 8 Base Note; 9 Times; 14 Wet/Dry; "
      "15 Source; 16 Amount"},
    {38, "TEX Tremolo",
     "0 Speed; 1 Depth; 2 Spread; 3 Level Adjust; 4 Wet/Dry; 5 Source; 6 Amount"},
    {39, "Stereo Envelope Tremolo",
     "0 Sens; 1 Shape; 7 Depth; 8 Amount; 2 LFO Waveform; 3 Shape; 4 Phase; 5 LFO Freq; "
      "6 Amount; 9 Wet/Dry; 10 Source; 11 Amount"},
    {40, "Stereo Auto Pan",
     "11 Depth; 12 Source; 13 Amount; 0 LFO Waveform; 1 Shape; 2 Phase; 3 LFO Freq; "
      "4 Source; 5 Amount; 6 MIDI Sync; 7 BPM; 8 Base Note; 9 Times; 14 Wet/Dry; "
      "15 Source; 16 Amount"},
    {41, "Stereo Phaser + Tremolo",
     "10 Manual; 14 Resonance; 15 Wet/Dry; 0 LFO Phase Type; 1 LFO Phase; 11 Depth; "
      "12 Source; 13 Amount; 2 LFO Freq; 3 Source; 4 Amount; 16 Shape; 17 Depth; "
      "18 Source; 19 Amount; 5 MIDI Sync; 6 BPM; 7 Base Note; 8 Times; 20 Wet/Dry; "
      "21 Source; 22 Amount"},
    {42, "Stereo Ring Modulator",
     "0 Pre LPF; 1 OSC Mode; 2 Fixed Freq; 3 Source; 4 Amount; 5 Note Offset; "
      "7 Note Fine; 24 Direct Mix; 16 LFO Depth; 17 Source; 18 Amount; 8 LFO Freq; "
      "9 Source; 10 Amount; 11 MIDI Sync; 12 BPM; 13 Base Note; 14 Times; 19 Wet/Dry; "
      "20 Source; 21 Amount"},
    {43, "Parametric 4-Band EQ - Exciter",
     "0 Trim; 1 Cutoff; 2 Q; 3 Gain; 4 Cutoff; 5 Q; 6 Gain; 7 Cutoff; 8 Q; 9 Gain; "
      "10 Cutoff; 11 Q; 12 Gain; 13 Blend; 14 Emphasis Freq; 15 Wet/Dry; 16 Source; "
      "17 Amount"},
    {44, "Parametric 4-Band EQ - Wah/Auto Wah",
     "0 Trim; 1 Cutoff; 2 Q; 3 Gain; 4 Cutoff; 5 Q; 6 Gain; 7 Cutoff; 8 Q; 9 Gain; "
      "10 Cutoff; 11 Q; 12 Gain; 15 Sweep Mode; 16 Source; 17 LFO Freq; "
      "13 Frequency Bottom; 14 Frequency Top; 18 Resonance; 19 LPF; 24 Wet/Dry; 25 Source; "
      "26 Amount; 20 Routing; 21 Wet/Dry; 22 Source; 23 Amount"},
    {45, "Parametric 4-Band EQ - Phaser",
     "0 Trim; 1 Cutoff; 2 Q; 3 Gain; 4 Cutoff; 5 Q; 6 Gain; 7 Cutoff; 8 Q; 9 Gain; "
      "10 Cutoff; 11 Q; 12 Gain; 13 LFO Waveform; 14 LFO Freq; 15 Manual; 16 Depth; "
      "17 Resonance; 19 Output Mode; 18 Wet/Dry; 23 Source; 24 Amount; 20 Wet/Dry; "
      "21 Source; 22 Amount"},
    {46, "Compressor - Wah/Auto Wah",
     "14 Pre EQ Trim; 15 LEQ Gain; 16 HEQ Gain; 0 Sensitivity; 1 Attack; 2 Level; "
      "3 Frequency Bottom; 4 Frequency Top; 5 Sweep Mode; 6 Source; 7 LFO Freq; "
      "8 Resonance; 9 LPF; 17 Wet/Dry; 18 Source; 19 Amount; 10 Routing; 11 Wet/Dry; "
      "12 Source; 13 Amount"},
    {47, "Compressor - Amp Simulation",
     "0 Sensitivity; 1 Attack; 2 Level; 8 Pre EQ Trim; 9 LEQ Gain; 10 HEQ Gain; "
      "3 Amp Type; 4 Routing; 5 Wet/Dry; 6 Source; 7 Amount"},
    {48, "Compressor - Overdrive/Hi-Gain",
     "0 Sensitivity; 1 Attack; 2 Level; 3 Drive Mode; 4 Drive; 5 Level; 18 Source; "
      "19 Amount; 6 Low Cutoff; 7 Low Gain; 8 Mid1 Cutoff; 9 Mid1 Q; 10 Mid1 Gain; "
      "11 Mid2 Cutoff; 12 Mid2 Q; 13 Mid2 Gain; 20 Wet/Dry; 21 Source; 22 Amount; "
      "14 Routing; 15 Wet/Dry; 16 Source; 17 Amount"},
    {49, "Compressor - Parametric 4-Band EQ",
     "0 Sensitivity; 1 Attack; 2 Level; 3 Trim; 4 Cutoff; 5 Q; 6 Gain; 7 Cutoff; 8 Q; "
      "9 Gain; 10 Cutoff; 11 Q; 12 Gain; 13 Cutoff; 14 Q; 15 Gain; 16 Routing; 17 Wet/Dry; "
      "18 Source; 19 Amount"},
    {50, "Compressor - Phaser",
     "0 Sensitivity; 1 Attack; 2 Level; 14 Pre EQ Trim; 15 LEQ Gain; 16 HEQ Gain; "
      "3 LFO Waveform; 4 LFO Freq; 5 Manual; 6 Depth; 7 Resonance; 9 Output Mode; "
      "8 Wet/Dry; 17 Source; 18 Amount; 10 Routing; 11 Wet/Dry; 12 Source; 13 Amount"},
    {51, "Limiter - Parametric 4-Band EQ",
     "0 Ratio; 1 Threshold; 2 Attack; 3 Release; 4 Gain Adjust; 5 Trim; 6 Cutoff; 7 Q; "
      "8 Gain; 9 Cutoff; 10 Q; 11 Gain; 12 Cutoff; 13 Q; 14 Gain; 15 Cutoff; 16 Q; "
      "17 Gain; 18 Routing; 19 Wet/Dry; 20 Source; 21 Amount"},
    {52, "Limiter - Phaser",
     "0 Ratio; 1 Threshold; 2 Attack; 3 Release; 4 Gain Adjust; 5 LFO Waveform; "
      "6 LFO Freq; 7 Manual; 8 Depth; 9 Resonance; 11 Output Mode; 10 Wet/Dry; 16 Source; "
      "17 Amount; 12 Routing; 13 Wet/Dry; 14 Source; 15 Amount"},
    {53, "Exciter - Compressor",
     "0 Blend; 1 Emphasis Freq; 9 Pre EQ Trim; 10 LEQ Gain; 11 HEQ Gain; 2 Sensitivity; "
      "3 Attack; 4 Level; 5 Routing; 6 Wet/Dry; 7 Source; 8 Amount"},
    {54, "Exciter - Limiter",
     "0 Blend; 1 Emphasis Freq; 11 Pre EQ Trim; 12 LEQ Gain; 13 HEQ Gain; 2 Ratio; "
      "3 Threshold; 4 Attack; 5 Release; 6 Gain Adjust; 7 Routing; 8 Wet/Dry; 9 Source; "
      "10 Amount"},
    {55, "Exciter - Phaser",
     "0 Blend; 1 Emphasis Freq; 12 Pre EQ Trim; 13 LEQ Gain; 14 HEQ Gain; 2 LFO Waveform; "
      "3 LFO Freq; 4 Manual; 5 Depth; 6 Resonance; 8 Output Mode; 7 Wet/Dry; 15 Source; "
      "16 Amount; 9 Wet/Dry; 10 Source; 11 Amount"},
    {56, "Overdrive/Hi-Gain - Amp Simulation",
     "0 Drive Mode; 1 Drive; 2 Level; 16 Source; 17 Amount; 3 Low Cutoff; 4 Low Gain; "
      "5 Mid1 Cutoff; 6 Mid1 Q; 7 Mid1 Gain; 8 Mid2 Cutoff; 9 Mid2 Q; 10 Mid2 Gain; "
      "11 Amp Type; 12 Routing; 13 Wet/Dry; 14 Source; 15 Amount"},
    {57, "Overdrive/Hi-Gain - Phaser",
     "0 Drive Mode; 1 Drive; 2 Level; 22 Source; 23 Amount; 3 Low Cutoff; 4 Low Gain; "
      "5 Mid1 Cutoff; 6 Mid1 Q; 7 Mid1 Gain; 8 Mid2 Cutoff; 9 Mid2 Q; 10 Mid2 Gain; "
      "11 LFO Waveform; 12 LFO Freq; 13 Manual; 14 Depth; 15 Resonance; 17 Output Mode; "
      "16 [Phs]Wet/Dry; 24 [Phs]Source; 25 [Phs]Amount; 18 Routing; 19 Wet/Dry; 20 Source; "
      "21 Amount"},
    {58, "Wah - Amp Simulation",
     "0 Frequency Bottom; 1 Frequency Top; 2 Sweep Mode; 3 Source; 4 LFO Freq; "
      "5 Resonance; 6 LPF; 12 Wet/Dry; 13 Source; 14 Amount; 7 Amp Type; 8 Routing; "
      "9 Wet/Dry; 10 Source; 11 Amount"},
    {59, "Decimator - Amp Simulation",
     "0 Pre LPF; 1 Sampling Freq; 2 High Damp; 3 Resolution; 4 Level; 5 Amp Type; "
      "6 Routing; 7 Wet/Dry; 8 Source; 9 Amount"},
    {60, "Decimator - Compressor",
     "0 Pre LPF; 1 Sampling Freq; 2 High Damp; 3 Resolution; 4 Level; 5 Sensitivity; "
      "6 Attack; 7 Level; 8 Routing; 9 Wet/Dry; 10 Source; 11 Amount"},
    {61, "Amp Simulation - Tremolo",
     "0 Amp Type; 1 LFO Waveform; 2 LFO Shape; 3 LFO Freq; 4 Depth; 5 Wet/Dry; 6 Source; "
      "7 Amount"},
    {62, "Organ Vibrato/Chorus",
     "0 Input Trim; 1 Control Mode; 2 Preset Type; 3 Source; 4 Amount; 5 Mix; 6 Source; "
      "7 Amount; 8 Depth; 9 Source; 10 Amount; 11 Speed; 12 Source; 13 Amount; 14 Wet/Dry; "
      "15 Source; 16 Amount"},
    {63, "Rotary Speaker",
     "0 Mode; 1 Source; 2 Switch Mode; 3 Speed; 4 Source; 5 Switch Mode; 11 H/R.Balance; "
      "6 Manual Speed; 9 Acceleration; 10 Ratio; 7 Acceleration; 8 Ratio; 12 Distance; "
      "13 Spread; 14 Wet/Dry; 15 Source; 16 Amount"},
    {64, "Stereo Chorus",
     "0 LFO Waveform; 1 Phase; 2 LFO Freq; 3 Source; 4 Amount; 5 MIDI Sync; 6 BPM; "
      "7 Base Note; 8 Times; 10 L Pre Delay; 11 R Pre Delay; 12 Depth; 15 Pre EQ Trim; "
      "23 Pre LEQ Fc; 16 LEQ Gain; 24 Pre HEQ Fc; 17 HEQ Gain; 18 Wet/Dry; 19 Source; "
      "20 Amount"},
    {65, "Vintage Chorus",
     "0 Speed; 1 Depth; 2 Manual; 3 Output Mode; 4 Wet/Dry; 5 Source; 6 Amount"},
    {66, "Black Chorus",
     "0 Speed; 1 Intensity; 2 Mode; 3 Width; 4 Input Gain; 5 Output Mode; 6 Wet/Dry; "
      "7 Source; 8 Amount"},
    {67, "Stereo Harmonic Chorus",
     "0 LFO Waveform; 1 Phase; 2 LFO Freq; 3 Source; 4 Amount; 5 MIDI Sync; 6 BPM; "
      "7 Base Note; 8 Times; 10 Pre Delay; 11 Depth; 14 High/Low Split; 15 Feedback; "
      "16 High Damp; 17 Low Level; 18 High Level; 19 Wet/Dry; 20 Source; 21 Amount"},
    {68, "Stereo Biphase Modulation",
     "2 Phase Sw; 0 LFO1 Waveform; 3 LFO1 Freq; 4 Source; 5 Amount; 1 LFO2 Waveform; "
      "6 LFO2 Freq; 7 Amount; 8 Depth1; 11 Depth2; 13 L Pre Delay; 14 R Pre Delay; "
      "15 Feedback; 16 High Damp; 17 Wet/Dry; 18 Source; 19 Amount"},
    {69, "Multitap Chorus/Delay",
     "0 LFO Freq; 17 Tap1 Feedback; 22 Source; 18 Amount; 1 Delay(000); 2 Depth; 3 Level; "
      "4 Pan; 5 Delay(180); 6 Depth; 7 Level; 8 Pan; 9 Delay(090); 10 Depth; 11 Level; "
      "12 Pan; 13 Delay(270); 14 Depth; 15 Level; 16 Pan; 19 Wet/Dry; 20 Source; 21 Amount"},
    {70, "Ensemble",
     "0 Speed; 1 Source; 2 Amount; 3 Depth; 4 Source; 5 Amount; 6 Shimmer; 7 Wet/Dry; "
      "8 Source; 9 Amount"},
    {71, "Sestrel Ensemble",
     "0 Depth; 1 Source; 2 Amount; 3 Wet/Dry; 4 Source; 5 Amount"},
    {72, "Stereo Flanger",
     "0 Delay Time; 12 Depth; 13 Feedback; 14 High Damp; 1 LFO Waveform; 2 Shape; "
      "3 Phase; 4 LFO Freq; 5 Source; 6 Amount; 7 MIDI Sync; 8 BPM; 9 Base Note; 10 Times; "
      "15 Wet/Dry; 16 Source; 17 Amount"},
    {73, "Vintage Flanger",
     "0 Speed; 1 Depth; 2 Resonance; 3 Manual; 4 LFO Reset Source; 5 Reset Offset; "
      "6 Wet/Dry; 7 Source; 8 Amount"},
    {74, "Stereo Random Flanger",
     "0 Delay Time; 15 Depth; 16 Feedback; 17 High Damp; 1 LFO Waveform; 2 Phase; "
      "3 LFO Freq; 4 Source; 5 Amount; 6 Step Freq; 7 Amount; 8 MIDI Sync; 9 BPM; "
      "10 Base Note; 11 Times; 12 Step Base Note; 13 Times; 18 Wet/Dry; 19 Source; "
      "20 Amount"},
    {75, "Stereo Envelope Flanger",
     "0 Bottom; 1 Top; 2 Bottom; 3 Top; 4 Sweep Mode; 5 Source; 6 EG Attack; 7 EG Decay; "
      "8 Feedback; 9 High Damp; 10 Wet/Dry; 11 Source; 12 Amount"},
    {76, "Stereo Vibrato",
     "17 Source; 19 Fade-In Delay; 18 Fade-In Rate; 11 Depth; 12 Source; 13 Amount; "
      "0 LFO Waveform; 1 Shape; 2 LFO Freq Mod; 3 LFO Freq; 4 Source; 5 Amount; "
      "6 MIDI Sync; 7 BPM; 8 Base Note; 9 Times; 14 Wet/Dry; 15 Source; 16 Amount"},
    {77, "Stereo Auto Fade Modulation",
     "16 Source; 17 Fade-In Rate; 18 Fade-In Delay; 3 LFO Freq Mod; 12 Wet/Dry Mod; "
      "7 L Delay; 8 R Delay; 9 Depth; 10 Feedback; 11 High Damp; 0 LFO Waveform; 1 Shape; "
      "2 Phase; 4 LFO Freq; 5 Source; 6 Amount; 13 Wet/Dry; 14 Source; 15 Amount"},
    {78, "Doppler",
     "10 Depth; 11 Source; 12 Amount; 13 Depth; 14 Source; 15 Amount; 0 LFO Mode; "
      "1 Source; 19 LFO Sync; 2 LFO Freq; 3 Source; 4 Amount; 5 MIDI Sync; 6 BPM; "
      "7 Base Note; 8 Times; 16 Wet/Dry; 17 Source; 18 Amount"},
    {79, "Detune",
     "7 Input Lvl Dmod; 6 Source; 0 Pitch Shift; 1 Source; 2 Amount; 3 Delay Time; "
      "4 Feedback; 5 High Damp; 8 Wet/Dry; 9 Source; 10 Amount"},
    {80, "Pitch Shifter",
     "11 Input Lvl Dmod; 10 Source; 0 Mode; 1 Shift; 2 Source; 3 Amount; 4 Fine; "
      "5 Amount; 6 Delay Time; 7 Feedback Position; 8 Feedback; 9 High Damp; 12 Wet/Dry; "
      "13 Source; 14 Amount"},
    {81, "Pitch Shift Modulation",
     "0 Pitch Shift; 10 Depth; 11 Source; 12 Amount; 13 Pan; 1 LFO Waveform; 2 LFO Freq; "
      "3 Source; 4 Amount; 5 MIDI Sync; 6 BPM; 7 Base Note; 8 Times; 14 Wet/Dry; "
      "15 Source; 16 Amount"},
    {82, "Parametric 4-Band EQ - Chorus/Flanger",
     "0 Trim; 1 Cutoff; 2 Q; 3 Gain; 4 Cutoff; 5 Q; 6 Gain; 7 Cutoff; 8 Q; 9 Gain; "
      "10 Cutoff; 11 Q; 12 Gain; 14 LFO Waveform; 15 LFO Freq; 13 Delay Time; 16 Depth; "
      "17 Feedback; 19 Output Mode; 18 Wet/Dry; 23 Source; 24 Amount; 20 Wet/Dry; "
      "21 Source; 22 Amount"},
    {83, "Compressor - Chorus/Flanger",
     "0 Sensitivity; 1 Attack; 2 Level; 14 Pre EQ Trim; 15 LEQ Gain; 16 HEQ Gain; "
      "4 LFO Waveform; 5 LFO Freq; 3 Delay Time; 6 Depth; 7 Feedback; 9 Output Mode; "
      "8 Wet/Dry; 17 Source; 18 Amount; 10 Routing; 11 Wet/Dry; 12 Source; 13 Amount"},
    {84, "Limiter - Chorus/Flanger",
     "0 Ratio; 1 Threshold; 2 Attack; 3 Release; 4 Gain Adjust; 6 LFO Waveform; "
      "7 LFO Freq; 5 Delay Time; 8 Depth; 9 Feedback; 16 Pre EQ Trim; 17 LEQ Gain; "
      "18 HEQ Gain; 11 Output Mode; 10 Wet/Dry; 19 Source; 20 Amount; 12 Routing; "
      "13 Wet/Dry; 14 Source; 15 Amount"},
    {85, "Exciter - Chorus/Flanger",
     "0 Blend; 1 Emphasis Freq; 12 Pre EQ Trim; 13 LEQ Gain; 14 HEQ Gain; 3 LFO Waveform; "
      "4 LFO Freq; 2 Delay Time; 5 Depth; 6 Feedback; 8 Output Mode; 7 Wet/Dry; 15 Source; "
      "16 Amount; 9 Wet/Dry; 10 Source; 11 Amount"},
    {86, "Overdrive/Hi-Gain - Chorus/Flanger",
     "0 Drive Mode; 1 Drive; 2 Level; 22 Source; 23 Amount; 3 Low Cutoff; 4 Low Gain; "
      "5 Mid1 Cutoff; 6 Mid1 Q; 7 Mid1 Gain; 8 Mid2 Cutoff; 9 Mid2 Q; 10 Mid2 Gain; "
      "12 LFO Waveform; 13 LFO Freq; 11 Delay Time; 14 Depth; 15 Feedback; 17 Output Mode; "
      "16 Wet/Dry; 24 Source; 25 Amount; 18 Routing; 19 Wet/Dry; 20 Source; 21 Amount"},
    {87, "Phaser - Chorus/Flanger",
     "0 LFO Waveform; 1 LFO Freq; 2 Manual; 3 Depth; 4 Resonance; 5 Wet/Dry; "
      "7 LFO Waveform; 8 LFO Freq; 6 Delay Time; 9 Depth; 10 Feedback; 16 Pre EQ Trim; "
      "17 LEQ Gain; 18 HEQ Gain; 12 Output Mode; 11 Wet/Dry; 19 Source; 20 Amount; "
      "13 Wet/Dry; 14 Source; 15 Amount"},
    {88, "Grain Shifter",
     "13 Duration; 14 Source; 15 Amount; 12 LFO Sync Src; 5 Sample Cycle; 6 Source; "
      "7 Amount; 8 MIDI Sync; 9 BPM; 10 Base Note; 11 Times; 0 Wet/Dry; 1 Source; 2 Amount"},
    {89, "L/C/R Delay",
     "12 Input Lvl Dmod; 11 Source; 9 High Damp; 10 Low Damp; 13 Spread; 0 Delay Time; "
      "1 Level; 2 Delay Time; 3 Level; 4 Delay Time; 5 Level; 6 C Delay Feedback; "
      "7 Source; 8 Amount; 14 Wet/Dry; 15 Source; 16 Amount"},
    {90, "Stereo/Cross Delay",
     "13 Input Lvl Dmod; 12 Source; 15 Stereo/Cross; 0 L Delay; 1 R Delay; 5 L Feedback; "
      "7 Source; 8 Amount; 6 R Feedback; 9 Amount; 10 High Damp; 11 Low Damp; 14 Spread; "
      "2 Wet/Dry; 3 Source; 4 Amount"},
    {91, "Stereo Multitap Delay",
     "11 Input Lvl Dmod; 10 Source; 15 Mode; 8 High Damp; 9 Low Damp; 0 Time; 16 Level; "
      "1 Time; 5 Feedback; 6 Source; 7 Amount; 12 Spread; 13 Source; 14 Amount; 2 Wet/Dry; "
      "3 Source; 4 Amount"},
    {92, "Stereo Modulation Delay",
     "0 Modulation Mode; 19 Dmod Modulation; 1 Source; 2 Response; 6 LFO Dmod Sync; "
      "3 LFO Waveform; 7 Source; 12 Delay Time; 14 Feedback; 10 Depth; 8 LFO Phase; "
      "5 LFO Freq; 4 Shape; 13 Delay Time; 15 Feedback; 11 Depth; 9 LFO Phase; "
      "22 LFO BPM/MIDI Sync; 23 LFO BPM; 24 Base Note; 25 Times; 16 Wet/Dry; 17 Source; "
      "18 Amount"},
    {93, "Stereo Dynamic Delay",
     "0 Control Target; 1 Polarity; 14 Offset; 2 Threshold; 3 Attack; 4 Release; "
      "5 L Delay Time; 6 R Delay Time; 10 Feedback; 11 High Damp; 12 Low Damp; 13 Spread; "
      "7 Wet/Dry; 8 Source; 9 Amount"},
    {94, "Stereo Auto Panning Delay",
     "4 High Damp; 5 Low Damp; 10 Pan Depth; 11 Source; 12 Amount; 0 Delay Time; "
      "2 Feedback; 1 Delay Time; 3 Feedback; 6 LFO Waveform; 7 Shape; 8 Phase; "
      "9 Panning Freq; 18 MIDI Sync; 19 BPM; 20 Base Note; 21 Times; 13 Wet/Dry; "
      "14 Source; 15 Amount"},
    {95, "Tape Echo",
     "4 Input Trim; 0 Pre Tone; 22 Wow Flutter; 23 Depth; 19 High Damp; 20 Low Damp; "
      "21 Saturation; 1 Delay Time; 2 Source; 3 Amount; 7 Level; 8 Pan; 9 Feedback Amount; "
      "5 Position; 10 Level; 11 Pan; 12 Feedback Amount; 6 Position; 13 Level; 14 Pan; "
      "15 Feedback Amount; 16 Feedback Level; 17 Source; 18 Amount; 24 Wet/Dry; 25 Source; "
      "26 Amount"},
    {96, "Echo Plus",
     "0 Time; 1 Feedback; 2 Tone; 3 Low Damp; 4 In Level Mod.Src; 5 In Level Mod.Int; "
      "6 Wet/Dry; 7 Source; 8 Amount"},
    {97, "Auto Reverse",
     "0 Rec Mode; 8 Reverse Time; 1 Envelope; 2 Source; 3 Threshold; 9 Response; "
      "4 Direct Mix; 5 Wet/Dry; 6 Source; 7 Amount"},
    {98, "Sequence BPM Delay",
     "9 Input Lvl Dmod; 8 Source; 0 BPM; 2 Rhythm; 13 Tap1 Pan; 14 Tap2 Pan; 15 Tap3 Pan; "
      "16 Tap4 Pan; 3 Feedback; 4 Source; 5 Amount; 6 High Damp; 7 Low Damp; 10 Wet/Dry; "
      "11 Source; 12 Amount"},
    {99, "L/C/R BPM Delay",
     "18 Input Lvl Dmod; 17 Source; 11 Time Over?>; 0 BPM; 15 High Damp; 16 Low Damp; "
      "19 Spread; 2 Base Note; 3 Times; 4 Level; 5 Base Note; 6 Times; 7 Level; "
      "8 Base Note; 9 Times; 10 Level; 12 C Delay Feedback; 13 Source; 14 Amount; "
      "20 Wet/Dry; 21 Source; 22 Amount"},
    {100, "Stereo BPM Delay",
     "21 Input Lvl Dmod; 20 Source; 0 BPM; 18 High Damp; 19 Low Damp; 5 Time Over?>; "
      "2 Base Note; 3 Times; 4 Adjust; 13 Feedback; 15 Source; 16 Amount; 9 Time Over?>; "
      "6 Base Note; 7 Times; 8 Adjust; 14 Feedback; 17 Amount; 10 Wet/Dry; 11 Source; "
      "12 Amount"},
    {101, "Stereo BPM Multitap Delay",
     "11 Input Lvl Dmod; 10 Source; 15 Mode; 17 BPM; 8 High Damp; 9 Low Damp; "
      "0 Time Over?>; 18 Base Note; 20 Times; 1 Time Over?>; 19 Base Note; 21 Times; "
      "16 Tap1 Level; 5 Feedback(Tap2); 6 Source; 7 Amount; 12 Spread; 13 Source; "
      "14 Amount; 2 Wet/Dry; 3 Source; 4 Amount"},
    {102, "Stereo BPM Modulation Delay",
     "26 Delay BPM; 0 Modulation Mode; 19 Dmod Modulation; 1 Source; 2 Response; "
      "6 LFO Dmod Sync; 3 LFO Waveform; 7 Source; 12 Time Over?>; 27 Base Note; 29 Times; "
      "10 Depth; 14 Feedback; 8 LFO Phase; 5 LFO Freq; 4 Shape; 13 Time Over?>; "
      "28 Base Note; 30 Times; 11 Depth; 15 Feedback; 9 LFO Phase; 22 LFO BPM/MIDI Sync; "
      "23 LFO BPM; 24 Base Note; 25 Times; 16 Wet/Dry; 17 Source; 18 Amount"},
    {103, "Stereo BPM Auto Panning Delay",
     "23 Delay BPM; 4 High Damp; 5 Low Damp; 10 Pan Depth; 11 Source; 12 Amount; "
      "0 Time Over?>; 24 Base Note; 26 Times; 2 Feedback; 1 Time Over?>; 25 Base Note; "
      "27 Times; 3 Feedback; 6 LFO Waveform; 7 Shape; 8 Phase; 9 Panning Freq; "
      "18 MIDI Sync; 19 BPM; 20 Base Note; 21 Times; 13 Wet/Dry; 14 Source; 15 Amount"},
    {104, "Tape Echo BPM",
     "7 Input Trim; 0 Pre Tone; 25 Wow Flutter; 26 Depth; 22 High Damp; 23 Low Damp; "
      "24 Saturation; 30 Time Over?>; 1 Delay BPM; 2 Delay Note; 3 Times; 4 Source; "
      "5 Dmod Max Note; 6 Times; 10 Level; 11 Pan; 12 Feedback Amount; 8 Position; "
      "13 Level; 14 Pan; 15 Feedback Amount; 9 Position; 16 Level; 17 Pan; "
      "18 Feedback Amount; 19 Feedback Level; 20 Source; 21 Amount; 27 Wet/Dry; 28 Source; "
      "29 Amount"},
    {105, "Reverb Hall",
     "4 Pre EQ Trim; 10 Pre LEQ Fc; 5 LEQ Gain; 11 Pre HEQ Fc; 6 HEQ Gain; 0 Reverb Time; "
      "1 High Damp; 3 Delay Thru; 7 Wet/Dry; 8 Source; 9 Amount"},
    {106, "Reverb Plate",
     "4 Pre EQ Trim; 10 Pre LEQ Fc; 5 LEQ Gain; 11 Pre HEQ Fc; 6 HEQ Gain; 0 Reverb Time; "
      "1 High Damp; 3 Delay Thru; 7 Wet/Dry; 8 Source; 9 Amount"},
    {107, "Reverb Room",
     "6 Pre EQ Trim; 12 Pre LEQ Fc; 7 LEQ Gain; 13 Pre HEQ Fc; 8 HEQ Gain; 0 Reverb Time; "
      "1 High Damp; 2 Pre Delay; 3 Delay Thru; 4 ER Level; 5 Reverb Level; 9 Wet/Dry; "
      "10 Source; 11 Amount"},
    {108, "Reverb Bright Room",
     "6 Pre EQ Trim; 12 Pre LEQ Fc; 7 LEQ Gain; 13 Pre HEQ Fc; 8 HEQ Gain; 0 Reverb Time; "
      "1 High Damp; 2 Pre Delay; 3 Delay Thru; 4 ER Level; 5 Reverb Level; 9 Wet/Dry; "
      "10 Source; 11 Amount"},
    {109, "Reverb2 Spring",
     "0 Time; 1 High Damp; 2 Low Damp; 3 Pre Delay; 4 Wet/Dry; 5 Source; 6 Amount"},
    {110, "Reverb2 Hall",
     "0 Time; 1 High Damp; 2 Low Damp; 3 Pre Delay; 4 Wet/Dry; 5 Source; 6 Amount"},
    {111, "Reverb2 Plate",
     "0 Time; 1 High Damp; 2 Low Damp; 3 Pre Delay; 4 Wet/Dry; 5 Source; 6 Amount"},
    {112, "Reverb2 Room",
     "0 Time; 1 High Damp; 2 Low Damp; 3 Pre Delay; 4 Wet/Dry; 5 Source; 6 Amount"},
    {113, "Early Reflections",
     "3 Pre EQ Trim; 9 Pre LEQ Fc; 4 LEQ Gain; 10 Pre HEQ Fc; 5 HEQ Gain; 0 Type; "
      "1 ER Time; 2 Pre Delay; 6 Wet/Dry; 7 Source; 8 Amount"},
    {114, "Parametric 4-Band EQ - Multitap Delay",
     "0 Trim; 1 Cutoff; 2 Q; 3 Gain; 4 Cutoff; 5 Q; 6 Gain; 7 Cutoff; 8 Q; 9 Gain; "
      "10 Cutoff; 11 Q; 12 Gain; 13 Tap1 Time; 15 Tap1 Level; 14 Tap2 Time; "
      "16 Feedback(Tap2); 17 High Damp; 18 [Dly]Wet/Dry; 22 [Dly]Source; 23 [Dly]Amount; "
      "19 Wet/Dry; 20 Source; 21 Amount"},
    {115, "Compressor - Multitap Delay",
     "0 Sensitivity; 1 Attack; 2 Level; 13 Pre EQ Trim; 14 LEQ Gain; 15 HEQ Gain; "
      "3 Tap1 Time; 5 Tap1 Level; 4 Tap2 Time; 6 Feedback(Tap2); 7 High Damp; "
      "8 [Dly]Wet/Dry; 16 [Dly]Source; 17 [Dly]Amount; 9 Routing; 10 Wet/Dry; 11 Source; "
      "12 Amount"},
    {116, "Limiter - Multitap Delay",
     "0 Ratio; 1 Threshold; 2 Attack; 3 Release; 4 Gain Adjust; 5 Tap1 Time; "
      "7 Tap1 Level; 6 Tap2 Time; 8 Feedback(Tap2); 9 High Damp; 10 [Dly]Wet/Dry; "
      "15 [Dly]Source; 16 [Dly]Amount; 11 Routing; 12 Wet/Dry; 13 Source; 14 Amount"},
    {117, "Exciter - Multitap Delay",
     "0 Blend; 1 Emphasis Freq; 11 Pre EQ Trim; 12 LEQ Gain; 13 HEQ Gain; 2 Tap1 Time; "
      "4 Tap1 Level; 3 Tap2 Time; 5 Feedback(Tap2); 6 High Damp; 7 [Dly]Wet/Dry; "
      "14 [Dly]Source; 15 [Dly]Amount; 8 Wet/Dry; 9 Source; 10 Amount"},
    {118, "Overdrive/Hi-Gain - Multitap Delay",
     "0 Drive Mode; 1 Drive; 2 Level; 20 Source; 21 Amount; 3 Low Cutoff; 4 Low Gain; "
      "5 Mid1 Cutoff; 6 Mid1 Q; 7 Mid1 Gain; 8 Mid2 Cutoff; 9 Mid2 Q; 10 Mid2 Gain; "
      "11 Tap1 Time; 13 Tap1 Level; 12 Tap2 Time; 14 Feedback(Tap2); 15 High Damp; "
      "16 [Dly]Wet/Dry; 22 [Dly]Source; 23 [Dly]Amount; 17 Wet/Dry; 18 Source; 19 Amount"},
    {119, "Chorus/Flanger - Multitap Delay",
     "1 LFO Waveform; 2 LFO Freq; 0 Delay Time; 3 Depth; 4 Feedback; 15 Pre EQ Trim; "
      "16 LEQ Gain; 17 HEQ Gain; 5 Wet/Dry; 6 Tap1 Time; 8 Tap1 Level; 7 Tap2 Time; "
      "9 Feedback(Tap2); 10 High Damp; 11 [Dly]Wet/Dry; 18 [Dly]Source; 19 [Dly]Amount; "
      "12 Wet/Dry; 13 Source; 14 Amount"},
    {120, "Reverb - Gate",
     "0 Reverb Time; 14 Pre EQ Trim; 17 LEQ Fc; 15 LEQ Gain; 18 HEQ Fc; 16 HEQ Gain; "
      "1 High Damp; 2 Pre Delay; 3 Reverb Balance; 6 Input Reverb Mix; 4 Envelope Select; "
      "5 Source; 7 Polarity; 8 Threshold; 9 Attack; 10 Release; 11 Wet/Dry; 12 Source; "
      "13 Amount"},
    {121, "Stereo Multiband Limiter",
     "0 Ratio; 1 Threshold; 2 Attack; 3 Release; 4 Low; 5 Mid; 6 High; 7 Gain Adjust; "
      "8 Source; 9 Amount; 10 Wet/Dry; 11 Source; 12 Amount"},
    {122, "Overdrive/Hyper Gain Wah",
     "0 Wah; 1 Source; 2 Switch Mode; 3 Sweep Range; 4 Source; 5 Drive Mode; 6 Drive; "
      "7 Pre Low Cut; 16 Mid2 CutOff; 17 Mid2 Q; 18 Mid2 Gain; 13 Mid1 CutOff; 14 Mid1 Q; "
      "15 Mid1 Gain; 11 Low CutOff; 12 Low Gain; 8 Output Level; 9 Source; 10 Amount; "
      "19 Direct Mix; 20 Speaker Simulation; 21 Wet/Dry; 22 Source; 23 Amount"},
    {123, "Guitar Amp Model + Parametric 4-Band EQ",
     "3 Amp Type; 4 Drive Gain; 5 Volume; 6 Source; 7 Amount; 8 Bass; 9 Middle; "
      "10 Treble; 11 Cut(ZUB)/Presence; 24 Post P4EQ; 12 Cutoff; 13 Q; 14 Gain; 15 Cutoff; "
      "16 Q; 17 Gain; 18 Cutoff; 19 Q; 20 Gain; 21 Cutoff; 22 Q; 23 Gain; 0 Wet/Dry; "
      "1 Source; 2 Amount"},
    {124, "Guitar Amp Model Clean Combo",
     "0 Gain; 1 Volume; 2 Bass; 3 Middle; 4 Treble; 5 Presence; 6 Wet/Dry; 7 Source; "
      "8 Amount"},
    {125, "Guitar Amp Model California",
     "0 Gain; 1 Volume; 2 Bass; 3 Middle; 4 Treble; 5 Presence; 6 Wet/Dry; 7 Source; "
      "8 Amount"},
    {126, "Guitar Amp Model Tweed",
     "0 Gain; 1 Volume; 2 Bass; 3 Middle; 4 Treble; 5 Presence; 6 Wet/Dry; 7 Source; "
      "8 Amount"},
    {127, "Guitar Amp Model Modded OD",
     "0 Gain; 1 Volume; 2 Bass; 3 Middle; 4 Treble; 5 Presence; 6 Wet/Dry; 7 Source; "
      "8 Amount"},
    {128, "Bass Tube Amp Model + Cabinet",
     "3 Amp Type; 4 Gain; 5 Volume; 6 Source; 7 Amount; 8 Bass; 9 Middle; 10 Treble; "
      "11 Presence; 12 Cabinet Simulator; 13 Cabinet Type; 0 Wet/Dry; 1 Source; 2 Amount"},
    {129, "Stereo Mic Modeling + PreAmp",
     "3 Type; 4 Position; 5 Low Cut; 6 High Cut; 7 Gain; 8 Saturation; 9 Bias; "
      "10 Output Level; 0 Wet/Dry; 1 Source; 2 Amount"},
    {130, "Vocoder",
     "0 Trim; 4 Noise Level; 5 Source; 6 Amount; 1 Trim; 13 Source; 14 Select; "
      "2 Formant Shift; 3 Response; 7 Low Gain; 8 High Gain; 9 Mod. High Mix; 10 Wet/Dry; "
      "11 Source; 12 Amount"},
    {131, "Rotary Speaker Overdrive",
     "0 Overdrive; 1 Source; 2 Switch Mode; 3 Gain; 4 Level; 5 Tone; 6 Speaker Simulator; "
      "7 Mode Switch; 8 Source; 9 Switch Mode; 10 Speed Switch; 11 Source; 12 Switch Mode; "
      "18 H/R. Balance; 13 Manual Speed; 16 Acceleration; 17 Ratio; 14 Acceleration; "
      "15 Ratio; 19 Distance; 20 Spread; 21 Wet/Dry; 22 Source; 23 Amount"},
    {132, "Multitap Chorus/Delay",
     "0 LFO Freq; 5 Delay(000); 11 Depth; 17 Status; 8 Delay(180); 14 Depth; 20 Status; "
      "6 Delay(060); 12 Depth; 18 Status; 9 Delay(240); 15 Depth; 21 Status; 7 Delay(120); "
      "13 Depth; 19 Status; 4 Delay(300); 10 Depth; 16 Status; 22 Tap1 Feedback; "
      "25 Source; 23 Amount; 24 Panning Preset; 1 Wet/Dry; 2 Source; 3 Amount"},
    {133, "Stereo Pitch Shifter",
     "1 Input Lvl Dmod; 0 Source; 2 Mode; 3 L/R Pitch; 4 Shift; 5 Source; 6 Amount; "
      "7 Fine; 8 Amount; 9 L Delay Time; 10 R Delay Time; 11 Feedback Position; "
      "12 Feedback; 13 High Damp; 14 Spread; 15 Wet/Dry; 16 Source; 17 Amount"},
    {134, "Early Reflections",
     "3 Pre EQ Trim; 9 Pre LEQ Fc; 4 LEQ Gain; 10 Pre HEQ Fc; 5 HEQ Gain; 0 Type; "
      "1 ER Time; 2 Pre Dly; 6 Wet/Dry; 7 Source; 8 Amount"},
};

// Marks a label whose value follows from its position. A small negative number such as -1 would
// not do, because -1 is a real code here: type 6, parameter 10 uses it for "D-mod". Test for this
// value before doing arithmetic or comparing codes, since the table keeps the marker itself and
// not the counted result. For example, if a label had code 5 and the next two had this marker,
// those two would stand for 6 and 7; adding one to the marker instead would give a meaningless
// large negative number.
constexpr int32_t kCounted = INT32_MIN;  // no number of its own

// Pairs one parameter value with the text shown for it. The meaning of an entry can depend on its
// neighbours: when the code is the counted marker, the label cannot be understood without the
// labels before it, so do not sort, filter or copy single entries out of a list before the codes
// have been worked out. The text pointer refers to a string literal, so copying a label copies
// only the pointer and leaves nothing to free.
struct Label {
  // Either the value itself or the counted marker. Explicit codes may be negative or start far
  // from zero: type 6, parameter 10 runs from -1 to 2, and type 36, parameters 6 and 7 run from 81
  // for "A6" to 107 for "B8". Such a code is therefore not an index into the list; value 84, "C7",
  // is the fourth entry, at index 3. In the lists below a list either gives a number to each of
  // its labels or to none, though the counting rule also allows the two to be mixed.
  int32_t code;
  // A "|" inside the text separates two spellings of the same label, a longer and a shorter one,
  // as in "Percussion Condenser|Perc. Condenser". Split there before comparing, because the whole
  // string equals neither spelling. Digits at the start are part of the text and not the code:
  // "1:Wide 1" is simply the first label of its list. Runs of spaces count as well, as in "0
  // deg" and "2 : L 135     246 R", so trimming or collapsing blanks would change the expected
  // text.
  const char* text;
};
// Groups the parameters that share one set of value texts, so the set is written once however many
// parameters use it. Both members are vectors, so the object owns its pairs and labels, and
// copying it copies both arrays, though not the literals the labels point to. Take it by reference
// when walking the table. The member order matters, because the initializers below are positional:
// users come first, labels second.
struct LabelList {
  // The second number is the parameter id from the type's parameter string, not its place in that
  // string: {1, 12} means "Pre LEQ Fc", which is the fifth entry of type 1. Both halves are plain
  // integers, so a swapped pair compiles and may name something that exists: {11, 10} is "MIDI
  // Sync" of type 11, whereas {10, 11} is an "Amount" of type 10. One type may appear several
  // times in a list, as type 3 does with parameters 8 and 9. Entering the same pair in two lists
  // would leave that parameter with two competing sets of texts.
  std::vector<std::pair<int32_t, int32_t>> users;  // type, parameter
  // The order is data, because a counted label takes its value from its place. Type 15, parameter
  // 25 has "On" before "Off", the reverse of the list shared by the other on/off parameters, so it
  // needs a list of its own; putting it in the shared one would exchange its two meanings. The
  // same holds for type 16, parameter 0 and type 42, parameter 1, which have the same two texts in
  // opposite order. Inserting a label in the middle of a counted list shifts the value of each
  // label after it.
  std::vector<Label> labels;
};

// Look up a pair by scanning the users of each list. The lists are roughly ordered by their first
// user, but later types also sit in early lists, such as {134, 9} in the second, so a search that
// stops at the first higher type would miss entries. Not finding a pair is normal: {1, 1},
// "Sensitivity", has no list, and type 43 appears nowhere. Lists that look alike are separate
// because their texts differ: type 11, parameter 2 has "Dmod" where type 12, parameter 7 has
// "D-mod", and types 20 and 122 differ in "Hi-Gain" and "Hyper-Gain".
inline const std::vector<LabelList> kLabelLists = {
    {{{1, 0}},
     {{kCounted, "L/R Mix"}, {kCounted, "L/R Individually"}}},
    {{{1, 12}, {9, 17}, {64, 23}, {105, 10}, {106, 10}, {107, 12}, {108, 12}, {113, 9},
      {120, 17}, {134, 9}},
     {{kCounted, "Low"}, {kCounted, "Mid-Low"}}},
    {{{1, 13}, {9, 18}, {64, 24}, {105, 11}, {106, 11}, {107, 13}, {108, 13}, {113, 10},
      {120, 18}, {134, 10}},
     {{kCounted, "High"}, {kCounted, "Mid-High"}}},
    {{{3, 16}, {130, 13}},
     {{kCounted, "Input"}, {kCounted, "FX Control 1"}, {kCounted, "FX Control 2"}}},
    {{{3, 0}},
     {{kCounted, "L/R Mix"}, {kCounted, "L Only"}, {kCounted, "R Only"},
      {kCounted, "L/R Individually"}}},
    {{{3, 8}, {3, 9}, {6, 12}, {6, 13}, {11, 10}, {11, 16}, {12, 6}, {12, 17}, {14, 7},
      {15, 18}, {17, 6}, {18, 0}, {18, 20}, {20, 0}, {20, 20}, {24, 12}, {29, 6}, {30, 1},
      {34, 7}, {36, 1}, {36, 23}, {37, 6}, {40, 6}, {41, 5}, {42, 11}, {44, 19}, {46, 9},
      {58, 6}, {59, 0}, {60, 0}, {64, 5}, {67, 5}, {72, 7}, {74, 8}, {76, 6}, {78, 19},
      {78, 5}, {81, 5}, {88, 8}, {92, 6}, {92, 22}, {94, 18}, {102, 6}, {102, 22}, {103, 18},
      {122, 0}, {122, 20}, {128, 12}, {131, 0}, {131, 6}},
     {{kCounted, "Off"}, {kCounted, "On"}}},
    {{{6, 10}},
     {{-1, "D-mod"}, {0, "Input"}, {1, "FXControl 1"}, {2, "FXControl 2"}}},
    {{{6, 0}},
     {{1, "L/R Mix"}, {2, "L Only"}, {3, "R Only"}}},
    {{{6, 2}, {93, 1}, {120, 7}},
     {{kCounted, "+"}, {kCounted, "-"}}},
    {{{7, 1}},
     {{kCounted, "Peaking"}, {kCounted, "Shelving-Low"}}},
    {{{7, 2}},
     {{kCounted, "Peaking"}, {kCounted, "Shelving-High"}}},
    {{{8, 0}},
     {{kCounted, "1:Wide 1"}, {kCounted, "2:Wide 2"}, {kCounted, "3:Wide 3"},
      {kCounted, "4:Half Wide 1"}, {kCounted, "5:Half Wide 2"}, {kCounted, "6:Half Wide 3"},
      {kCounted, "7:Low"}, {kCounted, "8:Wide Low"}, {kCounted, "9:Mid"},
      {kCounted, "10:Wide Mid"}, {kCounted, "11:High"}, {kCounted, "12:Wide High"}}},
    {{{11, 2}},
     {{kCounted, "Auto"}, {kCounted, "Dmod"}, {kCounted, "LFO"}}},
    {{{12, 0}, {62, 1}},
     {{kCounted, "Preset"}, {kCounted, "Custom"}}},
    {{{12, 7}, {44, 15}, {46, 5}, {58, 2}},
     {{kCounted, "Auto"}, {kCounted, "D-mod"}, {kCounted, "LFO"}}},
    {{{13, 0}},
     {{kCounted, "W521"}, {kCounted, "W522"}}},
    {{{13, 3}},
     {{kCounted, "Pedal"}, {kCounted, "Auto"}}},
    {{{13, 7}},
     {{kCounted, "Up"}, {kCounted, "Down"}}},
    {{{14, 0}, {74, 1}},
     {{kCounted, "Step-Tri"}, {kCounted, "Random"}}},
    {{{15, 4}},
     {{kCounted, "LPF"}, {kCounted, "HPF"}, {kCounted, "BPF"}, {kCounted, "BRF"}}},
    {{{15, 13}, {29, 0}, {40, 0}, {45, 13}, {50, 3}, {52, 5}, {55, 2}, {57, 11}, {64, 0},
      {67, 0}, {68, 0}, {68, 1}, {72, 1}, {76, 0}, {77, 0}, {82, 14}, {83, 4}, {84, 6},
      {85, 3}, {86, 12}, {87, 0}, {87, 7}, {92, 3}, {94, 6}, {102, 3}, {103, 6}, {119, 1}},
     {{kCounted, "Triangle"}, {kCounted, "Sine"}}},
    {{{15, 25}},
     {{kCounted, "On"}, {kCounted, "Off"}}},
    {{{16, 0}},
     {{kCounted, "Note (Key Follow)"}, {kCounted, "Fixed"}}},
    {{{17, 0}},
     {{kCounted, "D-mod"}, {kCounted, "LFO"}}},
    {{{17, 11}, {17, 12}, {17, 13}},
     {{kCounted, "A"}, {kCounted, "I"}, {kCounted, "U"}, {kCounted, "E"}, {kCounted, "O"}}},
    {{{19, 0}},
     {{kCounted, "33 1/3 RPM"}, {kCounted, "45 RPM"}, {kCounted, "78 RPM"}}},
    {{{20, 2}, {63, 2}, {63, 5}, {122, 2}, {131, 2}, {131, 9}, {131, 12}},
     {{kCounted, "Toggle"}, {kCounted, "Moment"}}},
    {{{20, 5}, {48, 3}, {56, 0}, {57, 0}, {86, 0}, {118, 0}},
     {{kCounted, "Overdrive"}, {kCounted, "Hi-Gain"}}},
    {{{21, 4}},
     {{kCounted, "TWEED - 1x12"}, {kCounted, "TWEED - 4x10"}, {kCounted, "BLACK - 2x10"},
      {kCounted, "BLACK - 2x12"}, {kCounted, "ZUB YQ17 - 1x12"},
      {kCounted, "ZUB YQ33 - 2x12"}, {kCounted, "ZUB YD808 - 4x12|ZUB YD808 4x12"},
      {kCounted, "UK H30 - 4x12"}, {kCounted, "UK T75 - 4x12"}, {kCounted, "US V30 - 4x12"}}},
    {{{22, 4}, {24, 13}, {128, 13}},
     {{kCounted, "LA - 4x10"}, {kCounted, "MODERN - 4x10"}, {kCounted, "METAL - 4x10"},
      {kCounted, "CLASSIC - 8x10"}, {kCounted, "UK - 4x12"}, {kCounted, "STUDIO - 1x15"},
      {kCounted, "JAZZ - 1x15"}, {kCounted, "ZUB YQ190 - 2x15|ZUB YQ190 2x15"},
      {kCounted, "US - 2x15"}, {kCounted, "UK - 4x15"}, {kCounted, "LA - 1x18"},
      {kCounted, "COMBI - 1x12 & 1x18|CMB 1x12&1x18"}}},
    {{{23, 3}, {24, 3}},
     {{kCounted, "LA STUDIO"}, {kCounted, "JAZZ COMBO"}, {kCounted, "GOLD PANEL"},
      {kCounted, "SCOOPED"}, {kCounted, "VALVE2"}, {kCounted, "VALVE"}, {kCounted, "CLASSIC"}}},
    {{{26, 8}, {27, 8}, {45, 19}, {50, 9}, {52, 11}, {55, 8}, {57, 17}, {82, 19}, {83, 9},
      {84, 11}, {85, 8}, {86, 17}, {87, 12}},
     {{kCounted, "Normal"}, {kCounted, "Wet Invert"}}},
    {{{28, 3}, {129, 3}},
     {{kCounted, "Vintage Dynamic"}, {kCounted, "Multi Condenser"},
      {kCounted, "Percussion Condenser|Perc. Condenser"}, {kCounted, "Drums Dynamic"},
      {kCounted, "Vocal Dynamic"}, {kCounted, "Multi Dynamic"},
      {kCounted, "Vocal Condenser"}, {kCounted, "Vocal Tube"}, {kCounted, "Kick Dynamic"}}},
    {{{28, 4}, {129, 4}},
     {{kCounted, "Close"}, {kCounted, "On"}, {kCounted, "Off"}, {kCounted, "Far"}}},
    {{{34, 0}},
     {{kCounted, "Step-Tri"}, {kCounted, "Step-Sin"}, {kCounted, "Random"}}},
    {{{35, 4}, {75, 4}},
     {{kCounted, "EG"}, {kCounted, "D-mod"}}},
    {{{36, 0}},
     {{kCounted, "Manual"}, {kCounted, "LFO"}, {kCounted, "D-mod"}}},
    {{{36, 6}, {36, 7}},
     {{81, "A6"}, {82, "A#6"}, {83, "B6"}, {84, "C7"}, {85, "C#7"}, {86, "D7"}, {87, "D#7"},
      {88, "E7"}, {89, "F7"}, {90, "F#7"}, {91, "G7"}, {92, "G#7"}, {93, "A7"}, {94, "A#7"},
      {95, "B7"}, {96, "C8"}, {97, "C#8"}, {98, "D8"}, {99, "D#8"}, {100, "E8"}, {101, "F8"},
      {102, "F#8"}, {103, "G8"}, {104, "G#8"}, {105, "A8"}, {106, "A#8"}, {107, "B8"}}},
    {{{37, 0}, {61, 1}},
     {{kCounted, "Triangle"}, {kCounted, "Sine"}, {kCounted, "Vintage"}, {kCounted, "Up"},
      {kCounted, "Down"}}},
    {{{39, 2}},
     {{kCounted, "Triangle"}, {kCounted, "Sine"}, {kCounted, "Vintage"}}},
    {{{41, 0}},
     {{kCounted, "Phs-Tml"}, {kCounted, "Phs-Spin"}, {kCounted, "Phs-T LR"},
      {kCounted, "Phs LR - Trml"}, {kCounted, "Phs LR - Spin"}, {kCounted, "Phs LR - Tr LR"}}},
    {{{42, 1}},
     {{kCounted, "Fixed"}, {kCounted, "Note (Key Follow)"}}},
    {{{44, 20}},
     {{kCounted, "P4EQ->Wah"}, {kCounted, "Wah->P4EQ"}}},
    {{{46, 10}},
     {{kCounted, "Comp->Wah"}, {kCounted, "Wah->Comp"}}},
    {{{47, 3}, {56, 11}, {58, 7}, {59, 5}, {61, 0}},
     {{kCounted, "SS"}, {kCounted, "EL84"}, {kCounted, "6L6"}}},
    {{{47, 4}},
     {{kCounted, "Comp->Amp"}, {kCounted, "Amp->Comp"}}},
    {{{48, 14}},
     {{kCounted, "Comp->OD/HG"}, {kCounted, "OD/HG->Comp"}}},
    {{{49, 16}},
     {{kCounted, "Comp->P4EQ"}, {kCounted, "P4EQ->Comp"}}},
    {{{50, 10}},
     {{kCounted, "Comp->Phaser"}, {kCounted, "Phaser->Comp"}}},
    {{{51, 18}},
     {{kCounted, "Limiter->P4EQ"}, {kCounted, "P4EQ->Limiter"}}},
    {{{52, 12}},
     {{kCounted, "Limiter->Phaser"}, {kCounted, "Phaser->Limiter"}}},
    {{{53, 5}},
     {{kCounted, "Exciter->Comp"}, {kCounted, "Comp->Exciter"}}},
    {{{54, 7}},
     {{kCounted, "Exciter->Limiter"}, {kCounted, "Limiter->Exciter"}}},
    {{{56, 12}},
     {{kCounted, "OD/HG->Amp"}, {kCounted, "Amp->OD/HG"}}},
    {{{57, 18}},
     {{kCounted, "OD/HG->Phaser"}, {kCounted, "Phaser->OD/HG"}}},
    {{{58, 8}},
     {{kCounted, "Wah->Amp"}, {kCounted, "Amp->Wah"}}},
    {{{59, 6}},
     {{kCounted, "Decimator->Amp"}, {kCounted, "Amp->Decimator"}}},
    {{{60, 8}},
     {{kCounted, "Decimator->Comp"}, {kCounted, "Comp->Decimator"}}},
    {{{62, 2}},
     {{kCounted, "V1"}, {kCounted, "C1"}, {kCounted, "V2"}, {kCounted, "C2"},
      {kCounted, "V3"}, {kCounted, "C3"}}},
    {{{63, 0}, {131, 7}},
     {{kCounted, "Rotate"}, {kCounted, "Stop"}}},
    {{{63, 3}, {131, 10}},
     {{kCounted, "Slow"}, {kCounted, "Fast"}}},
    {{{65, 3}, {66, 5}},
     {{kCounted, "Mono"}, {kCounted, "Stereo"}}},
    {{{66, 2}},
     {{kCounted, "Chorus"}, {kCounted, "Pitch Modulation"}, {kCounted, "Flanger"}}},
    {{{68, 2}},
     {{kCounted, "0   deg"}, {kCounted, "180 deg"}}},
    {{{76, 2}, {77, 3}, {77, 12}},
     {{kCounted, "D-mod"}, {kCounted, "AUTOFADE"}}},
    {{{78, 0}},
     {{kCounted, "Loop"}, {kCounted, "1-Shot"}}},
    {{{80, 0}},
     {{1, "Medium"}, {2, "Fast"}}},
    {{{80, 7}, {133, 11}},
     {{kCounted, "Pre"}, {kCounted, "Post"}}},
    {{{81, 1}},
     {{kCounted, "Triangle"}, {kCounted, "Square"}}},
    {{{83, 10}},
     {{kCounted, "Comp->Flanger"}, {kCounted, "Flanger->Comp"}}},
    {{{84, 12}},
     {{kCounted, "Limiter->Flanger"}, {kCounted, "Flanger->Limiter"}}},
    {{{86, 18}},
     {{kCounted, "OD/HG->Flanger"}, {kCounted, "Flanger->OD/HG"}}},
    {{{90, 15}},
     {{kCounted, "Stereo"}, {kCounted, "Cross"}}},
    {{{91, 15}, {101, 15}},
     {{kCounted, "Normal"}, {kCounted, "Cross Feedback"}, {kCounted, "Cross Pan1"},
      {kCounted, "Cross Pan2"}}},
    {{{92, 0}, {102, 0}},
     {{kCounted, "LFO"}, {kCounted, "D-mod"}}},
    {{{92, 19}, {102, 19}},
     {{kCounted, "L/R:+/+"}, {kCounted, "L/R:+/-"}}},
    {{{93, 0}},
     {{kCounted, "None"}, {kCounted, "Out"}, {kCounted, "FB"}}},
    {{{97, 0}},
     {{kCounted, "Single"}, {kCounted, "Multi"}}},
    {{{97, 1}},
     {{kCounted, "D-mod"}, {kCounted, "Input"}}},
    {{{97, 4}},
     {{kCounted, "Always On"}, {kCounted, "Always Off"}, {kCounted, "Cross Fade"}}},
    {{{99, 11}, {100, 5}, {100, 9}, {101, 0}, {101, 1}, {102, 12}, {102, 13}, {103, 0},
      {103, 1}, {104, 30}},
     {{kCounted, "----"}, {kCounted, "OVER!"}}},
    {{{113, 0}, {134, 0}},
     {{kCounted, "Sharp"}, {kCounted, "Loose"}, {kCounted, "Modulated"}, {kCounted, "Reverse"}}},
    {{{115, 9}},
     {{kCounted, "Comp->Mt.Delay"}, {kCounted, "Mt.Delay->Comp"}}},
    {{{116, 11}},
     {{kCounted, "Limiter->Mt.Delay"}, {kCounted, "Mt.Delay->Limiter"}}},
    {{{120, 4}},
     {{kCounted, "Dmod"}, {kCounted, "Input"}}},
    {{{122, 5}},
     {{kCounted, "Overdrive"}, {kCounted, "Hyper-Gain"}}},
    {{{123, 3}},
     {{kCounted, "ZUB YQ17"}, {kCounted, "ZUB YQ17TB"}, {kCounted, "ZUB YQ33"},
      {kCounted, "ZUB YQ33TB"}, {kCounted, "UK BLUES"}, {kCounted, "UK 70'S"},
      {kCounted, "UK 80'S"}, {kCounted, "UK 90'S"}, {kCounted, "UK MODERN"},
      {kCounted, "US MODERN"}, {kCounted, "US HIGAIN"}, {kCounted, "BOUTIQUE OD"},
      {kCounted, "BOUTIQUE CL"}, {kCounted, "BLACK - 2x12"}, {kCounted, "TWEED - 1x12"},
      {kCounted, "TWEED - 4x10"}}},
    {{{123, 24}},
     {{kCounted, "Thru"}, {kCounted, "On"}}},
    {{{128, 3}},
     {{kCounted, "STUDIO COMBO"}, {kCounted, "ZUB YQ190"}, {kCounted, "UK MAJOR"}}},
    {{{130, 14}},
     {{kCounted, "L/R Mix"}, {kCounted, "L Only"}, {kCounted, "R Only"}}},
    {{{132, 17}, {132, 20}, {132, 18}, {132, 21}, {132, 19}, {132, 16}},
     {{kCounted, "Always On"}, {kCounted, "Always Off"}, {kCounted, "On->Off(dm)"},
      {kCounted, "Off->On(dm)"}}},
    {{{132, 24}},
     {{kCounted, "1 : L 1 2 3 4 5 6 R"}, {kCounted, "2 : L 135     246 R"},
      {kCounted, "3 : L 1 3 5 2 4 6 R"}, {kCounted, "4 : L 1 4 5 6 3 2 R"}}},
    {{{133, 2}},
     {{kCounted, "Slow"}, {kCounted, "Medium"}, {kCounted, "Fast"}}},
    {{{133, 3}},
     {{kCounted, "Normal"}, {kCounted, "Up/Down"}}},
};

}  // namespace expected
