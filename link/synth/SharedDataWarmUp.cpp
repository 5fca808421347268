#include "link/synth/SharedDataWarmUp.h"

#include "link/synth/ImageTemplates.h"
#include "model/DrumKitTable.h"
#include "model/ParamTable.h"

namespace Q52730 {

// In the order the model reads them: the presets at its bank lists, the table at its sections.
void WarmSharedModelData(uint8_t variant) {
  templates::PresetProgramArea();
  GetParamTable(&DrumKitParamTable(), variant);
}

}  // namespace Q52730
