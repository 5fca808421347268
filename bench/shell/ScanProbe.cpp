// One host scan of a VST 2 plug-in in a process of its own, as hosts' scanners do: load the
// library, create the plug-in, ask what a scanner lists (name, vendor, product, category,
// version, MIDI input), close it. Exits 0 when the host got a plug-in, 3 when not, 2 on misuse.
#include <cstdio>

#include "tests/support/FakeHost.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <plugin.so>\n", argv[0]);
    return 2;
  }
  fakehost::Library library(argv[1]);
  fakehost::EntryProc entry = library.IsOpen() ? library.Entry() : nullptr;
  if (!entry && library.IsOpen()) entry = library.Entry("main");
  if (!entry) {
    std::fprintf(stderr, "%s\n", library.Error().c_str());
    return 2;
  }
  fakehost::FakeHost host;
  AEffect* effect = host.Load(entry);
  if (!effect) return 3;
  char text[256] = {};
  host.Dispatch(effect, effOpen);
  host.Dispatch(effect, effGetEffectName, 0, 0, text);
  host.Dispatch(effect, effGetVendorString, 0, 0, text);
  host.Dispatch(effect, effGetProductString, 0, 0, text);
  host.Dispatch(effect, effGetPlugCategory);
  host.Dispatch(effect, effGetVendorVersion);
  char midiIn[] = "receiveVstMidiEvent";
  host.Dispatch(effect, effCanDo, 0, 0, midiIn);
  host.Close(effect);
  return 0;
}
