/*
 * Declares the label kinds that effect row tables share by address. A row stores a pointer in its
 * .as field, so one definition serves all its users and an edit to a list shows up in each of
 * them. The numbers after a declaration read as effect type, then parameter id, and the id is the
 * row's .id, not its place in the row array. They are plain comments which nothing checks, so they
 * need updating by hand when a row changes its kind.
 */
#pragma once
#include "model/effects/EffectRows.h"

// The label lists of the effect parameters, each after the effect types and parameter numbers
// that use it.
namespace fx {

// Worked example: 1/0 is type 1, Stereo Compressor, and its row with id 0, Envelope Select.
extern const ValueKind kEnvelopeMixOrEach;  // 1/0
// The dots mean the list of uses goes on; search for the constant before changing its labels.
extern const ValueKind kLowShelfFreq;  // 1/12, 9/17, 64/23, 105/10, 106/10, 107/12 ...
extern const ValueKind kHighShelfFreq;  // 1/13, 9/18, 64/24, 105/11, 106/11, 107/13 ...
// 3/16 is the limiter's Envelope Source, which has the highest id but one and yet is the first
// parameter on its page.
extern const ValueKind kControlInput;  // 3/16, 130/13
extern const ValueKind kLimiterEnvelope;  // 3/0
// 3/8 and 6/12 are the PEQ Insert rows, 3/9 and 6/13 the Trigger Monitor rows.
extern const ValueKind kOffOn;  // 3/8, 3/9, 6/12, 6/13, 11/10, 11/16 ...
extern const ValueKind kGateEnvelopeSource;  // 6/10
extern const ValueKind kGateEnvelope;  // 6/0
// 6/2 is the gate's Polarity, placed after id 3, Threshold, in the rows.
extern const ValueKind kPolarity;  // 6/2, 93/1, 120/7
extern const ValueKind kPeakingOrLowShelf;  // 7/1
extern const ValueKind kPeakingOrHighShelf;  // 7/2
extern const ValueKind kGraphicEqType;  // 8/0
extern const ValueKind kWahSweepMode;  // 11/2
extern const ValueKind kPresetOrCustom;  // 12/0, 62/1
extern const ValueKind kSweepMode;  // 12/7, 44/15, 46/5, 58/2
extern const ValueKind kZubWahType;  // 13/0
extern const ValueKind kPedalOrAuto;  // 13/3
extern const ValueKind kUpOrDown;  // 13/7
extern const ValueKind kStepTriOrRandom;  // 14/0, 74/1
extern const ValueKind kFilterType;  // 15/4
extern const ValueKind kTriangleOrSine;  // 15/13, 29/0, 40/0, 45/13, 50/3, 52/5 ...
// Not interchangeable with kOffOn, as its labels run the other way.
extern const ValueKind kOnOff;  // 15/25
extern const ValueKind kNoteOrFixed;  // 16/0
extern const ValueKind kDmodOrLfo;  // 17/0
extern const ValueKind kVowel;  // 17/11, 17/12, 17/13
extern const ValueKind kRecordSpeed;  // 19/0
extern const ValueKind kToggleOrMoment;  // 20/2, 63/2, 63/5, 122/2, 131/2, 131/9 ...
extern const ValueKind kOverdriveOrHiGain;  // 20/5, 48/3, 56/0, 57/0, 86/0, 118/0
extern const ValueKind kGuitarCabinet;  // 21/4
extern const ValueKind kBassCabinet;  // 22/4, 24/13, 128/13
extern const ValueKind kBassAmp;  // 23/3, 24/3
extern const ValueKind kNormalOrWetInvert;  // 26/8, 27/8, 45/19, 50/9, 52/11, 55/8 ...
extern const ValueKind kMicType;  // 28/3, 129/3
extern const ValueKind kMicPosition;  // 28/4, 129/4
extern const ValueKind kStepTriSinOrRandom;  // 34/0
extern const ValueKind kEgOrDmod;  // 35/4, 75/4
extern const ValueKind kResonatorControl;  // 36/0
// Two parameters of one effect share this list, so they offer the same notes.
extern const ValueKind kResonatorPitch;  // 36/6, 36/7
extern const ValueKind kTremoloWaveform;  // 37/0, 61/1
extern const ValueKind kEnvTremoloWaveform;  // 39/2
extern const ValueKind kPhaserTremoloType;  // 41/0
extern const ValueKind kFixedOrNote;  // 42/1
extern const ValueKind kRoutingP4eqWah;  // 44/20
extern const ValueKind kRoutingCompWah;  // 46/10
// Shared by five effect types, so a label added for one appears in all five.
extern const ValueKind kAmpSimType;  // 47/3, 56/11, 58/7, 59/5, 61/0
extern const ValueKind kRoutingCompAmp;  // 47/4
extern const ValueKind kRoutingCompOdhg;  // 48/14
extern const ValueKind kRoutingCompP4eq;  // 49/16
extern const ValueKind kRoutingCompPhaser;  // 50/10
extern const ValueKind kRoutingLimiterP4eq;  // 51/18
extern const ValueKind kRoutingLimiterPhaser;  // 52/12
extern const ValueKind kRoutingExciterComp;  // 53/5
extern const ValueKind kRoutingExciterLimiter;  // 54/7
extern const ValueKind kRoutingOdhgAmp;  // 56/12
extern const ValueKind kRoutingOdhgPhaser;  // 57/18
extern const ValueKind kRoutingWahAmp;  // 58/8
extern const ValueKind kRoutingDecimatorAmp;  // 59/6
extern const ValueKind kRoutingDecimatorComp;  // 60/8
extern const ValueKind kOrganPreset;  // 62/2
extern const ValueKind kRotateOrStop;  // 63/0, 131/7
extern const ValueKind kSlowOrFast;  // 63/3, 131/10
extern const ValueKind kMonoOrStereo;  // 65/3, 66/5
extern const ValueKind kBlackChorusMode;  // 66/2
extern const ValueKind kBiphaseAngle;  // 68/2
extern const ValueKind kDmodOrAutofade;  // 76/2, 77/3, 77/12
extern const ValueKind kLoopOrOneShot;  // 78/0
extern const ValueKind kPitchShifterMode;  // 80/0
extern const ValueKind kPreOrPost;  // 80/7, 133/11
extern const ValueKind kTriangleOrSquare;  // 81/1
extern const ValueKind kRoutingCompFlanger;  // 83/10
extern const ValueKind kRoutingLimiterFlanger;  // 84/12
extern const ValueKind kRoutingOdhgFlanger;  // 86/18
extern const ValueKind kStereoOrCross;  // 90/15
extern const ValueKind kMultitapMode;  // 91/15, 101/15
extern const ValueKind kLfoOrDmod;  // 92/0, 102/0
extern const ValueKind kDmodPolarity;  // 92/19, 102/19
extern const ValueKind kDynamicTarget;  // 93/0
extern const ValueKind kRecMode;  // 97/0
extern const ValueKind kDmodOrInput;  // 97/1
extern const ValueKind kDirectMixMode;  // 97/4
// Used by several parameters of the same effect, such as 100/5 and 100/9.
extern const ValueKind kTimeOver;  // 99/11, 100/5, 100/9, 101/0, 101/1, 102/12 ...
extern const ValueKind kReflectionType;  // 113/0, 134/0
extern const ValueKind kRoutingCompMultitap;  // 115/9
extern const ValueKind kRoutingLimiterMultitap;  // 116/11
extern const ValueKind kGateTrigger;  // 120/4
extern const ValueKind kOverdriveOrHyperGain;  // 122/5
extern const ValueKind kGuitarAmp;  // 123/3
extern const ValueKind kThruOrOn;  // 123/24
extern const ValueKind kBassTubeAmp;  // 128/3
extern const ValueKind kVocoderInput;  // 130/14
// Six parameters of type 132, ids 16 to 21, listed here out of numeric order.
extern const ValueKind kTapStatus;  // 132/17, 132/20, 132/18, 132/21, 132/19, 132/16
extern const ValueKind kPanningPreset;  // 132/24
// A separate list from kPitchShifterMode, with one more speed; the same position names a different
// speed in each.
extern const ValueKind kPitchShiftSpeed;  // 133/2
extern const ValueKind kPitchPairMode;  // 133/3

}  // namespace fx
