#pragma once
#include <cstddef>
#include <cstdint>

#include "model/ImageLayout.h"

namespace Q52730::templates {

// The initial memory image's bytes (image::kImageSize), then zeros to the end of the page, made
// when the project is built; read-only data on a page of its own, which a model's image maps
// copy-on-write from the file that contains it.
inline constexpr size_t kInitialImageArraySize = (static_cast<size_t>(image::kImageSize) + 4095) / 4096 * 4096;
static_assert(kInitialImageArraySize > static_cast<size_t>(image::kImageSize));
extern const uint8_t kInitialImageBytes[];

}  // namespace Q52730::templates
