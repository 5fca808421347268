// Loads a plug-in bundle's .so in a process of its own: prints "plugin" and exits 0 when the
// host got a plug-in, prints "none" and exits 3 when not.
#include <cstdio>

#include "tests/support/FakeHost.h"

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
  host.Close(effect);
  return 0;
}
