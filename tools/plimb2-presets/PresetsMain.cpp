// Writes the preset program area as a C++ source file: plimb2-presets OUT.cpp
#include <cstdio>
#include <vector>

#include "link/synth/ImageTemplates.h"
#include "tools/constant-bytes/ConstantBytesSource.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plimb2-presets OUT.cpp\n");
    return 2;
  }
  std::vector<uint8_t> area(Q52730::templates::kPresetAreaSize);
  Q52730::templates::MakePresetArea(area.data());
  // One more than the area is the smallest size the writer accepts, as the literal's closing zero
  // needs a place.
  const ConstantBytesSource source{"link/synth/PresetProgramBytes.h", "Q52730::templates", "kPresetProgramBytes",
                                   area.size() + 1};
  // A failed write returns 1, distinct from 2 for wrong usage.
  return WriteConstantBytesSource(argv[1], source, area) ? 0 : 1;
}
