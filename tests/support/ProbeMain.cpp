// Loads a plug-in bundle's .so in a process of its own and scans it as a host does (the
// program names, the editor's size, close): prints "plugin" and exits 0 when the host got a
// plug-in, prints "none" and exits 3 when not. A second line says whether the scan mapped the
// drawing library: "cairo mapped" or "cairo not mapped".
#include <array>
#include <cstdio>
#include <cstring>

#include "tests/support/FakeHost.h"

namespace {

bool Mapped(const char* library) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return false;
  bool found = false;
  std::array<char, 1024> line{};
  while (!found && std::fgets(line.data(), line.size(), maps)) found = std::strstr(line.data(), library) != nullptr;
  std::fclose(maps);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <plugin.so>\n", argv[0]);
    return 2;
  }
  fakehost::Library library(argv[1]);
  if (!library.IsOpen()) {
    std::fprintf(stderr, "%s\n", library.Error().c_str());
    return 2;
  }
  fakehost::FakeHost host;
  AEffect* effect = host.Load(library.Entry());
  std::puts(effect ? "plugin" : "none");
  if (!effect) return 3;
  for (VstInt32 program = 0; program < 128; ++program) {
    char name[kVstMaxProgNameLen + 1] = {};
    host.Dispatch(effect, effGetProgramNameIndexed, program, 0, name);
  }
  ERect* rect = nullptr;
  host.Dispatch(effect, effEditGetRect, 0, 0, &rect);
  host.Close(effect);
  std::puts(Mapped("libcairo") ? "cairo mapped" : "cairo not mapped");
  return 0;
}
