/*
 * Hands out the preset program bytes in place, without a copy.
 */
#include "link/synth/ImageTemplates.h"
#include "link/synth/PresetProgramBytes.h"

namespace Q52730::templates {

const uint8_t* PresetPrograms() { return kPresetProgramBytes; }

}  // namespace Q52730::templates
