#pragma once
#include <span>

#include "model/effects/EffectRows.h"

// The effect types by family, each list in type order.
namespace fx {

std::span<const FxType> DynamicsEffects();  // compressors, limiters and gates
std::span<const FxType> EqFilterEffects();  // equalisers, exciters, wahs, filters and the vocoder
std::span<const FxType> AmpDriveEffects();  // overdrive, amplifier, cabinet and preamplifier models
std::span<const FxType> PhaserTremoloEffects();  // phasers, tremolos, pans, the resonator and the ring modulator
std::span<const FxType> ChorusPitchEffects();  // rotary speakers, choruses, flangers, vibratos and pitch shifters
std::span<const FxType> CombinedEffects();  // two effects in one
std::span<const FxType> DelayEffects();  // delays and echoes
std::span<const FxType> ReverbEffects();  // reverbs and early reflections

}  // namespace fx
