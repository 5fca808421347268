#pragma once
#include <cstdint>

namespace Q52730::templates {

// The preset program area's bytes (image::kPresetProgramBankCount banks of programs), made when
// the project is built; in read-only memory that every process maps from the same file.
extern const uint8_t kPresetProgramBytes[];

}  // namespace Q52730::templates
