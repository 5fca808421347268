#include "link/synth/SharedDataWarmUp.h"

#include "link/synth/ImageTemplates.h"
#include "model/DrumKitTable.h"
#include "model/ParamTable.h"
#include "model/effects/EffectTables.h"

namespace Q52730 {

// In the order the model reads them: the presets at its bank lists, then the tables of its
// sections (the effect slots' default blocks build every effect type's table).
void WarmSharedModelData(uint8_t variant) {
  templates::PresetProgramArea();
  GetParamTable(&DrumKitParamTable(), variant);
  EffectDefaultBlock(0);
}

}  // namespace Q52730
