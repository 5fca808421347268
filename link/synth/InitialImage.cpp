/*
 * Hands out the prebuilt, read-only image bytes under the templates' name.
 */
#include "link/synth/ImageTemplates.h"
#include "link/synth/InitialImageBytes.h"

namespace Q52730::templates {

const uint8_t* InitialImage() { return kInitialImageBytes; }

}  // namespace Q52730::templates
