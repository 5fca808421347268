#include "link/synth/SharedDataWarmUp.h"

#include "model/DrumKitTable.h"
#include "model/ParamTable.h"
#include "model/effects/EffectTables.h"

namespace Q52730 {

// In the order the model reads them: the tables of its sections (the effect slots' default
// blocks build every effect type's table). The preset area is made at build time.
void WarmSharedModelData(uint8_t variant) {
  GetParamTable(&DrumKitParamTable(), variant);
  EffectDefaultBlock(0);
}

}  // namespace Q52730
