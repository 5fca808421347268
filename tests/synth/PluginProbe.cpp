// Loads the plug-in bundle's .so through the fake host in a process of its own and answers
// commands on standard input: "names" prints the 128 host program names and "end", "program"
// prints the current program, "getchunk <path>" writes the bank chunk into the file and prints its
// size, "setchunk <path>" hands the file to the plug-in as the bank chunk and prints the answer,
// "quit" closes the plug-in and prints "closed". Like a host with the editor closed, it never calls
// effIdle or effEditIdle; it switches the plug-in on (effMainsChanged(1)), which makes it connect.
// Prints "loaded" once the host has the plug-in ("none" and exit 3 when not).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>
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
    } else if (line.rfind("getchunk ", 0) == 0) {
      void* data = nullptr;
      const auto size = host.Dispatch(effect, effGetChunk, 0, 0, &data);
      std::ofstream out(line.substr(9), std::ios::binary);
      if (size > 0 && data) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
      std::printf("%ld\n", out.good() ? static_cast<long>(size) : -1L);
    } else if (line.rfind("setchunk ", 0) == 0) {
      std::ifstream in(line.substr(9), std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::printf("%ld\n", static_cast<long>(host.Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()),
                                                            bytes.data())));
    } else if (line == "quit") {
      break;
    }
    std::fflush(stdout);
  }
  host.Close(effect);
  std::puts("closed");
  return 0;
}
