/*
 * Defines the enumerated value kinds that effect rows point to through their .as field. Each kind
 * joins a numeric range starting at 0 with a rule string holding one label per line, so a list
 * written here has maximum + 1 lines. The literals of a rule are joined by the language, so a
 * forgotten \n fuses two labels and leaves the list one line short. Line order carries the
 * meaning: moving a label changes what an already stored number shows. Including the header
 * matters too, since its extern declarations give these const objects external linkage.
 */
#include "model/effects/EffectLabelLists.h"

#include "model/SharedLists.h"

namespace fx {

const ValueKind kEnvelopeMixOrEach{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "L/R Mix\n"
            "L/R Individually"};
const ValueKind kLowShelfFreq{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Low\n"
            "Mid-Low"};
const ValueKind kHighShelfFreq{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "High\n"
            "Mid-High"};
// Three labels in a two-bit field, W16(11, 7, 8) in the limiter: bit 7 of byte 11 and bit 0 of
// byte 12. The field could hold 3, which has no label, so the maximum stays at 2.
const ValueKind kControlInput{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Input\n"
            "FX Control 1\n"
            "FX Control 2"};
// Four labels use up the two bits of W8(2, 6, 7); a fifth would need a wider field.
const ValueKind kLimiterEnvelope{
    .kind = kParamEnum, .minimum = 0, .maximum = 3,
    .rule = "L/R Mix\n"
            "L Only\n"
            "R Only\n"
            "L/R Individually"};
// The one kind here with kParamEnumSwitch, and the one whose labels come from the shared lists;
// changing that rule reaches its other users as well.
const ValueKind kOffOn{
    .kind = kParamEnumSwitch, .minimum = 0, .maximum = 1, .rule = lists::kOffOnRule};
// Here each line starts with its own number and a tab, and those numbers run from -1 to 2 while
// the range counts the four lines as 0 to 3. The field W8(6, 3, 5) is three bits wide, which as a
// signed number holds -4 to 3, hence isSigned; no other kind here sets it.
const ValueKind kGateEnvelopeSource{
    .kind = kParamEnum, .isSigned = true, .minimum = 0, .maximum = 3,
    .rule = "-1\tD-mod\n"
            "0\tInput\n"
            "1\tFXControl 1\n"
            "2\tFXControl 2"};
const ValueKind kGateEnvelope{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "1\tL/R Mix\n"
            "2\tL Only\n"
            "3\tR Only"};
// One bit in the gate, W8(0, 0, 0), just below Wet/Dry, which starts at bit 1 of the same byte.
const ValueKind kPolarity{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "+\n"
            "-"};
const ValueKind kPeakingOrLowShelf{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Peaking\n"
            "Shelving-Low"};
const ValueKind kPeakingOrHighShelf{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Peaking\n"
            "Shelving-High"};
const ValueKind kGraphicEqType{
    .kind = kParamEnum, .minimum = 0, .maximum = 11,
    .rule = "1:Wide 1\n"
            "2:Wide 2\n"
            "3:Wide 3\n"
            "4:Half Wide 1\n"
            "5:Half Wide 2\n"
            "6:Half Wide 3\n"
            "7:Low\n"
            "8:Wide Low\n"
            "9:Mid\n"
            "10:Wide Mid\n"
            "11:High\n"
            "12:Wide High"};
// Same choices in the same order as kSweepMode; only the spelling "Dmod" differs, so merging the
// two would change the text shown.
const ValueKind kWahSweepMode{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Auto\n"
            "Dmod\n"
            "LFO"};
const ValueKind kPresetOrCustom{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Preset\n"
            "Custom"};
const ValueKind kSweepMode{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Auto\n"
            "D-mod\n"
            "LFO"};
const ValueKind kZubWahType{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "W521\n"
            "W522"};
const ValueKind kPedalOrAuto{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Pedal\n"
            "Auto"};
const ValueKind kUpOrDown{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Up\n"
            "Down"};
const ValueKind kStepTriOrRandom{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Step-Tri\n"
            "Random"};
const ValueKind kFilterType{
    .kind = kParamEnum, .minimum = 0, .maximum = 3,
    .rule = "LPF\n"
            "HPF\n"
            "BPF\n"
            "BRF"};
const ValueKind kTriangleOrSine{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Triangle\n"
            "Sine"};
// On comes first, so this is not kOffOn with another name: exchanging the two would reverse the
// labels of stored settings.
const ValueKind kOnOff{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "On\n"
            "Off"};
// The reverse order of kFixedOrNote; a field must keep the kind its stored numbers were written
// for.
const ValueKind kNoteOrFixed{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Note (Key Follow)\n"
            "Fixed"};
// The reverse order of kLfoOrDmod.
const ValueKind kDmodOrLfo{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "D-mod\n"
            "LFO"};
const ValueKind kVowel{
    .kind = kParamEnum, .minimum = 0, .maximum = 4,
    .rule = "A\n"
            "I\n"
            "U\n"
            "E\n"
            "O"};
const ValueKind kRecordSpeed{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "33 1/3 RPM\n"
            "45 RPM\n"
            "78 RPM"};
const ValueKind kToggleOrMoment{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Toggle\n"
            "Moment"};
const ValueKind kOverdriveOrHiGain{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Overdrive\n"
            "Hi-Gain"};
// The bar in the seventh line separates two forms of one label, the second shorter. It doesn't
// start a new entry: the list has ten lines for the range 0 to 9, whatever bars they hold.
const ValueKind kGuitarCabinet{
    .kind = kParamEnum, .minimum = 0, .maximum = 9,
    .rule = "TWEED - 1x12\n"
            "TWEED - 4x10\n"
            "BLACK - 2x10\n"
            "BLACK - 2x12\n"
            "ZUB YQ17 - 1x12\n"
            "ZUB YQ33 - 2x12\n"
            "ZUB YD808 - 4x12|ZUB YD808 4x12\n"
            "UK H30 - 4x12\n"
            "UK T75 - 4x12\n"
            "US V30 - 4x12"};
const ValueKind kBassCabinet{
    .kind = kParamEnum, .minimum = 0, .maximum = 11,
    .rule = "LA - 4x10\n"
            "MODERN - 4x10\n"
            "METAL - 4x10\n"
            "CLASSIC - 8x10\n"
            "UK - 4x12\n"
            "STUDIO - 1x15\n"
            "JAZZ - 1x15\n"
            "ZUB YQ190 - 2x15|ZUB YQ190 2x15\n"
            "US - 2x15\n"
            "UK - 4x15\n"
            "LA - 1x18\n"
            "COMBI - 1x12 & 1x18|CMB 1x12&1x18"};
const ValueKind kBassAmp{
    .kind = kParamEnum, .minimum = 0, .maximum = 6,
    .rule = "LA STUDIO\n"
            "JAZZ COMBO\n"
            "GOLD PANEL\n"
            "SCOOPED\n"
            "VALVE2\n"
            "VALVE\n"
            "CLASSIC"};
const ValueKind kNormalOrWetInvert{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Normal\n"
            "Wet Invert"};
// Nine lines, 0 to 8; the bar in the third gives a shorter form of the same label, not a tenth
// entry.
const ValueKind kMicType{
    .kind = kParamEnum, .minimum = 0, .maximum = 8,
    .rule = "Vintage Dynamic\n"
            "Multi Condenser\n"
            "Percussion Condenser|Perc. Condenser\n"
            "Drums Dynamic\n"
            "Vocal Dynamic\n"
            "Multi Dynamic\n"
            "Vocal Condenser\n"
            "Vocal Tube\n"
            "Kick Dynamic"};
const ValueKind kMicPosition{
    .kind = kParamEnum, .minimum = 0, .maximum = 3,
    .rule = "Close\n"
            "On\n"
            "Off\n"
            "Far"};
const ValueKind kStepTriSinOrRandom{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Step-Tri\n"
            "Step-Sin\n"
            "Random"};
const ValueKind kEgOrDmod{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "EG\n"
            "D-mod"};
const ValueKind kResonatorControl{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Manual\n"
            "LFO\n"
            "D-mod"};
const ValueKind kResonatorPitch{
    .kind = kParamEnum, .minimum = 0, .maximum = 26,
    .rule = "81\tA6\n"
            "82\tA#6\n"
            "83\tB6\n"
            "84\tC7\n"
            "85\tC#7\n"
            "86\tD7\n"
            "87\tD#7\n"
            "88\tE7\n"
            "89\tF7\n"
            "90\tF#7\n"
            "91\tG7\n"
            "92\tG#7\n"
            "93\tA7\n"
            "94\tA#7\n"
            "95\tB7\n"
            "96\tC8\n"
            "97\tC#8\n"
            "98\tD8\n"
            "99\tD#8\n"
            "100\tE8\n"
            "101\tF8\n"
            "102\tF#8\n"
            "103\tG8\n"
            "104\tG#8\n"
            "105\tA8\n"
            "106\tA#8\n"
            "107\tB8"};
const ValueKind kTremoloWaveform{
    .kind = kParamEnum, .minimum = 0, .maximum = 4,
    .rule = "Triangle\n"
            "Sine\n"
            "Vintage\n"
            "Up\n"
            "Down"};
const ValueKind kEnvTremoloWaveform{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Triangle\n"
            "Sine\n"
            "Vintage"};
const ValueKind kPhaserTremoloType{
    .kind = kParamEnum, .minimum = 0, .maximum = 5,
    .rule = "Phs-Tml\n"
            "Phs-Spin\n"
            "Phs-T LR\n"
            "Phs LR - Trml\n"
            "Phs LR - Spin\n"
            "Phs LR - Tr LR"};
const ValueKind kFixedOrNote{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Fixed\n"
            "Note (Key Follow)"};
const ValueKind kRoutingP4eqWah{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "P4EQ->Wah\n"
            "Wah->P4EQ"};
const ValueKind kRoutingCompWah{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Comp->Wah\n"
            "Wah->Comp"};
const ValueKind kAmpSimType{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "SS\n"
            "EL84\n"
            "6L6"};
const ValueKind kRoutingCompAmp{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Comp->Amp\n"
            "Amp->Comp"};
const ValueKind kRoutingCompOdhg{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Comp->OD/HG\n"
            "OD/HG->Comp"};
const ValueKind kRoutingCompP4eq{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Comp->P4EQ\n"
            "P4EQ->Comp"};
const ValueKind kRoutingCompPhaser{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Comp->Phaser\n"
            "Phaser->Comp"};
const ValueKind kRoutingLimiterP4eq{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Limiter->P4EQ\n"
            "P4EQ->Limiter"};
const ValueKind kRoutingLimiterPhaser{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Limiter->Phaser\n"
            "Phaser->Limiter"};
const ValueKind kRoutingExciterComp{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Exciter->Comp\n"
            "Comp->Exciter"};
const ValueKind kRoutingExciterLimiter{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Exciter->Limiter\n"
            "Limiter->Exciter"};
const ValueKind kRoutingOdhgAmp{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "OD/HG->Amp\n"
            "Amp->OD/HG"};
const ValueKind kRoutingOdhgPhaser{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "OD/HG->Phaser\n"
            "Phaser->OD/HG"};
const ValueKind kRoutingWahAmp{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Wah->Amp\n"
            "Amp->Wah"};
const ValueKind kRoutingDecimatorAmp{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Decimator->Amp\n"
            "Amp->Decimator"};
const ValueKind kRoutingDecimatorComp{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Decimator->Comp\n"
            "Comp->Decimator"};
const ValueKind kOrganPreset{
    .kind = kParamEnum, .minimum = 0, .maximum = 5,
    .rule = "V1\n"
            "C1\n"
            "V2\n"
            "C2\n"
            "V3\n"
            "C3"};
const ValueKind kRotateOrStop{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Rotate\n"
            "Stop"};
const ValueKind kSlowOrFast{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Slow\n"
            "Fast"};
const ValueKind kMonoOrStereo{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Mono\n"
            "Stereo"};
const ValueKind kBlackChorusMode{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Chorus\n"
            "Pitch Modulation\n"
            "Flanger"};
// The extra spaces after 0 make the label as wide as "180 deg", seven characters each.
const ValueKind kBiphaseAngle{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "0   deg\n"
            "180 deg"};
const ValueKind kDmodOrAutofade{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "D-mod\n"
            "AUTOFADE"};
const ValueKind kLoopOrOneShot{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Loop\n"
            "1-Shot"};
const ValueKind kPitchShifterMode{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "1\tMedium\n"
            "2\tFast"};
const ValueKind kPreOrPost{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Pre\n"
            "Post"};
const ValueKind kTriangleOrSquare{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Triangle\n"
            "Square"};
const ValueKind kRoutingCompFlanger{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Comp->Flanger\n"
            "Flanger->Comp"};
const ValueKind kRoutingLimiterFlanger{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Limiter->Flanger\n"
            "Flanger->Limiter"};
const ValueKind kRoutingOdhgFlanger{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "OD/HG->Flanger\n"
            "Flanger->OD/HG"};
const ValueKind kStereoOrCross{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Stereo\n"
            "Cross"};
const ValueKind kMultitapMode{
    .kind = kParamEnum, .minimum = 0, .maximum = 3,
    .rule = "Normal\n"
            "Cross Feedback\n"
            "Cross Pan1\n"
            "Cross Pan2"};
const ValueKind kLfoOrDmod{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "LFO\n"
            "D-mod"};
const ValueKind kDmodPolarity{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "L/R:+/+\n"
            "L/R:+/-"};
const ValueKind kDynamicTarget{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "None\n"
            "Out\n"
            "FB"};
const ValueKind kRecMode{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Single\n"
            "Multi"};
const ValueKind kDmodOrInput{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "D-mod\n"
            "Input"};
const ValueKind kDirectMixMode{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Always On\n"
            "Always Off\n"
            "Cross Fade"};
const ValueKind kTimeOver{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "----\n"
            "OVER!"};
const ValueKind kReflectionType{
    .kind = kParamEnum, .minimum = 0, .maximum = 3,
    .rule = "Sharp\n"
            "Loose\n"
            "Modulated\n"
            "Reverse"};
const ValueKind kRoutingCompMultitap{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Comp->Mt.Delay\n"
            "Mt.Delay->Comp"};
const ValueKind kRoutingLimiterMultitap{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Limiter->Mt.Delay\n"
            "Mt.Delay->Limiter"};
// The same pair as kDmodOrInput apart from the spelling "Dmod".
const ValueKind kGateTrigger{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Dmod\n"
            "Input"};
// Differs from kOverdriveOrHiGain in the second label alone.
const ValueKind kOverdriveOrHyperGain{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Overdrive\n"
            "Hyper-Gain"};
const ValueKind kGuitarAmp{
    .kind = kParamEnum, .minimum = 0, .maximum = 15,
    .rule = "ZUB YQ17\n"
            "ZUB YQ17TB\n"
            "ZUB YQ33\n"
            "ZUB YQ33TB\n"
            "UK BLUES\n"
            "UK 70'S\n"
            "UK 80'S\n"
            "UK 90'S\n"
            "UK MODERN\n"
            "US MODERN\n"
            "US HIGAIN\n"
            "BOUTIQUE OD\n"
            "BOUTIQUE CL\n"
            "BLACK - 2x12\n"
            "TWEED - 1x12\n"
            "TWEED - 4x10"};
const ValueKind kThruOrOn{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Thru\n"
            "On"};
const ValueKind kBassTubeAmp{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "STUDIO COMBO\n"
            "ZUB YQ190\n"
            "UK MAJOR"};
// The same three labels as kGateEnvelope, but without numbers before them.
const ValueKind kVocoderInput{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "L/R Mix\n"
            "L Only\n"
            "R Only"};
const ValueKind kTapStatus{
    .kind = kParamEnum, .minimum = 0, .maximum = 3,
    .rule = "Always On\n"
            "Always Off\n"
            "On->Off(dm)\n"
            "Off->On(dm)"};
// Each label draws the six taps from left to right, and each tap occurs once. The five spaces in
// the second line are part of the picture: "135     246" is eleven characters wide, like "1 2 3 4
// 5 6".
const ValueKind kPanningPreset{
    .kind = kParamEnum, .minimum = 0, .maximum = 3,
    .rule = "1 : L 1 2 3 4 5 6 R\n"
            "2 : L 135     246 R\n"
            "3 : L 1 3 5 2 4 6 R\n"
            "4 : L 1 4 5 6 3 2 R"};
const ValueKind kPitchShiftSpeed{
    .kind = kParamEnum, .minimum = 0, .maximum = 2,
    .rule = "Slow\n"
            "Medium\n"
            "Fast"};
const ValueKind kPitchPairMode{
    .kind = kParamEnum, .minimum = 0, .maximum = 1,
    .rule = "Normal\n"
            "Up/Down"};
}  // namespace fx
