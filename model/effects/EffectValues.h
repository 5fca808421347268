#pragma once
#include "model/effects/EffectRows.h"

// The value kinds of the effect parameters, other than the label lists of single parameters
// (EffectLabelLists.h).
namespace fx {

// Wet/Dry balance: 0 dry, 1 to 99 dry:wet, 100 wet.
extern const ValueKind kWetDry;
// Modulation amount -100 to +100.
extern const ValueKind kAmount;
// -100 to +100.
extern const ValueKind kBipolar;
// Feedback -100 to +100.
extern const ValueKind kFeedback;
// 0 to 100.
extern const ValueKind kLevel;
// 0 to 50 (tap levels of the three-tap delays).
extern const ValueKind kLevel50;
// 0 to 100 %.
extern const ValueKind kPercent;
// Damping 0 to 100 %.
extern const ValueKind kDamp;
// Envelope times 1 to 100.
extern const ValueKind kTime;
// Sensitivities 1 to 100.
extern const ValueKind kSensitivity;
// Speeds 1 to 100.
extern const ValueKind kSpeed;
// Tempo in hundredths of a beat per minute; 3999 follows the sound's tempo.
extern const ValueKind kBpm;
// Note multiples 1 to 16.
extern const ValueKind kTimes16;
// Note multiples 1 to 8.
extern const ValueKind kTimes8;
// Gain -15.0 to +15.0 dB in half decibels.
extern const ValueKind kGainDb;
// Gain -38 to +24 dB.
extern const ValueKind kGainAdjust;
// Threshold -40 to 0 dB.
extern const ValueKind kThreshold;
// Ceiling -12.0 to 0.0 dB.
extern const ValueKind kOutCeiling;
// Ratio 1.0:1 to 50.0:1, and Inf:1.
extern const ValueKind kRatio;
// Q 0.5 to 10.0.
extern const ValueKind kQ;
// Frequency 20 Hz to 20 kHz, in steps from 10 Hz to 1 kHz.
extern const ValueKind kFrequency;
// LFO frequency 0.02 to 1.00 Hz in hundredths, then 1.1 to 20.0 Hz in tenths.
extern const ValueKind kLfoFrequency;
// Sampling frequency 1.0 to 48.0 kHz.
extern const ValueKind kSamplingFrequency;
// Oscillator frequency 0 to 12000 Hz in 10 Hz steps.
extern const ValueKind kFixedFrequency;
// Emphasis 1 to 70.
extern const ValueKind kEmphasis;
// Delay 0 to 2730 ms.
extern const ValueKind kDelayLong;
// Delay 0 to 1360 ms.
extern const ValueKind kDelay;
// Delay 0 to 1000 ms.
extern const ValueKind kDelayShort;
// Modulation delay 0.0 to 50.0 ms.
extern const ValueKind kModulationDelay;
// Flanger delay 0.0 to 15.0 ms.
extern const ValueKind kFlangerDelay;
// Chorus tap delay 0.0 to 200.0 ms.
extern const ValueKind kTapDelay;
// Pre delay 0 to 200 ms.
extern const ValueKind kPreDelay;
// Early reflection time 10 to 800 ms.
extern const ValueKind kReflectionTime;
// Reverb time 0.1 to 10.0 s.
extern const ValueKind kReverbTime;
// Reverse time 0.20 to 1.39 s.
extern const ValueKind kReverseTime;
// Fade-in delay 0.00 to 5.00 s.
extern const ValueKind kFadeDelay;
// Fade-in rate 1 to 20.
extern const ValueKind kFadeRate;
// Phase -180 to +180 degrees in steps of 10.
extern const ValueKind kPhase;
// Detune -50 to +50 cents.
extern const ValueKind kCents50;
// Fine tune -100 to +100 cents.
extern const ValueKind kCents100;
// Pitch -24 to +24 semitones.
extern const ValueKind kSemitones24;
// Pitch -48 to +48 semitones.
extern const ValueKind kSemitones48;
// Formant shift -50 to +50.
extern const ValueKind kFormant;
// Resolution 4 to 24 bits.
extern const ValueKind kResolution;
// Delay adjustment -2.50 to +2.50 % of the tempo delay.
extern const ValueKind kDelayAdjust;
// Acceleration 1 to 15.
extern const ValueKind kAcceleration;
// Rotor speed ratio 0.50 to 2.00.
extern const ValueKind kRotaryRatio;
// Amplifier knobs 0.0 to 10.0.
extern const ValueKind kAmpKnob;
// Pan from L50 through C to R50.
extern const ValueKind kPan;
// The 38 modulation sources, each label blank-padded to 23 characters.
extern const ValueKind kModSource;
// Note lengths 1/32 to 1/1: glyph 0x19 to 0x1E ("3" after it: triplet), a carriage return
// and the length.
extern const ValueKind kBaseNote;
// The first eight note lengths, 1/32 to 1/3.
extern const ValueKind kStepBaseNote;
// Four-step rhythm figures: 0x1A a sixteenth, 0x19 two thirty-seconds, 0x1F a rest (the fonts' rest glyph).
extern const ValueKind kRhythm;

}  // namespace fx
