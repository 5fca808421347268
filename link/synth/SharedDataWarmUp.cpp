#include "link/synth/SharedDataWarmUp.h"

#include "model/DrumKitTable.h"
#include "model/ParamTable.h"

namespace Q52730 {

// The drum kits' table: the model's sections bind it last, after the others, which the message
// thread builds meanwhile. The preset area and the initial image are made at build time; each
// effect type's table is built when a slot first takes the type.
void WarmSharedModelData(uint8_t variant) { GetParamTable(&DrumKitParamTable(), variant); }

}  // namespace Q52730
