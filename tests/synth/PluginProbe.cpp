// Loads the plug-in bundle's .so through the fake host in a process of its own and answers
// commands on standard input: "names" prints the 128 host program names and "end", "program"
// prints the current program, "quit" closes the plug-in and prints "closed". Like a host with the
// editor closed, it never calls effIdle or effEditIdle; it switches the plug-in on
// (effMainsChanged(1)), which makes it connect. Prints "loaded" once the host has the plug-in
// ("none" and exit 3 when not).
#include <cstdio>
#include <iostream>
#include <string>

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
  if (!effect) {
    std::puts("none");
    return 3;
  }
  host.Dispatch(effect, effMainsChanged, 0, 1);
  std::puts("loaded");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "names") {
      for (int i = 0; i < 128; ++i) {
        char text[256] = {};
        host.Dispatch(effect, effGetProgramNameIndexed, i, -1, text);
        std::printf("%s\n", text);
      }
      std::puts("end");
    } else if (line == "program") {
      std::printf("%d\n", static_cast<int>(host.Dispatch(effect, effGetProgram)));
    } else if (line == "quit") {
      break;
    }
    std::fflush(stdout);
  }
  host.Close(effect);
  std::puts("closed");
  return 0;
}
