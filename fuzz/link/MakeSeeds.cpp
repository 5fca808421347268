// Writes seed inputs for the link's fuzz targets from what the simulated instrument, its memory
// filled with its pattern, answers to the editor's requests: whole bank dumps, single records,
// the expansion-bank exchange, and dumps for records outside the image.
// Usage: link_seed_writer <folder>; the seeds go to <folder>/<target>/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/SysExMessages.h"
#include "model/ImageLayout.h"
#include "tools/plimb2-sim/SimInstrument.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Strings the simulator's answers together as one byte stream, without packet boundaries. It keeps
// adding until the caller clears bytes, so one collector serves every seed.
class Collect : public plimb2sim::IEmitter {
 public:
  bool Emit(const plimb2sim::PacketList& packets) override {
    for (const Bytes& p : packets) bytes.insert(bytes.end(), p.begin(), p.end());
    return true;
  }
  Bytes bytes;
};

void Write(const fs::path& folder, const std::string& name, const Bytes& prefix, const Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Seed {
  const char* name;
  std::vector<Bytes> requests;  // what the editor sends; the answers are the seed
  Bytes pattern;                // the reply template of the received-dump target (kind, p1, p2, p3)
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  plimb2sim::CSimInstrument sim;
  sim.WithMemory([](plimb2sim::SimMemory& m) {
    m.FillPattern();
    // Set after the fill, which could otherwise overwrite it. The 0 is the same value that the
    // request builders below get as their first argument.
    m.global[Q52730::image::kGlobalMidiChannelByte] = 0;
  });
  // The bank numbers 2 and 3 come back as the last argument of the two 0x15 requests below.
  sim.SetExBanks({{2, "EXA1", "Expansion Multisamples", 3}, {7, "EXB2", "Second Bank", 1}},
                 {{3, "EXD1", "Expansion Drums", 2}});
  Collect collect;
  sim.SetEmitter(&collect);
  using namespace sysex;
  // Except in current-buffers, the first pattern byte repeats the code of one of the requests.
  // After it, 0x80 fills the places that are not given a value: program asks for 0x00, 2, 0, 5 and
  // carries 0x00, 2, 0x80, 5. MIDI data bytes stop at 0x7F, so 0x80 cannot be mistaken for a
  // parameter.
  const Seed seeds[] = {
      {"program-bank", {BuildDumpRequest(0, 0x0F, 3, 0, 0)}, {0x0F, 3, 0x80, 0x80}},
      {"combination-bank", {BuildDumpRequest(0, 0x11, 1, 0, 0)}, {0x11, 0x80, 0x80, 0x80}},
      {"drum-kits", {BuildDumpRequest(0, 0x12, 0, 0, 0)}, {0x12, 0x80, 0x80, 0x80}},
      {"arpeggio-patterns", {BuildDumpRequest(0, 0x17, 0, 0, 0)}, {0x17, 0x80, 0x80, 0x80}},
      {"program", {BuildDumpRequest(0, 0x00, 2, 0, 5)}, {0x00, 2, 0x80, 5}},
      {"records",
       {BuildDumpRequest(0, 0x01, 0x41, 0, 9), BuildDumpRequest(0, 0x02, 0, 0, 0), BuildDumpRequest(0, 0x08, 0, 0, 0),
        BuildDumpRequest(0, 0x03, 0, 0, 0), BuildDumpRequest(0, 0x04, 0x40, 0, 3), BuildDumpRequest(0, 0x16, 0, 9, 4),
        BuildDumpRequest(0, 0x1A, 2, 0, 0), BuildDumpRequest(0, 0x1C, 0, 0, 0)},
       {0x03, 0x80, 0x80, 0x80}},
      {"favorites", {BuildDumpRequest(0, 0x1B, 0, 0, 0), BuildDumpRequest(0, 0x19, 0, 0, 127)}, {0x19, 0x80, 0x80, 0x80}},
      {"current-buffers",
       {BuildCurrentBufferRequest(0, kCurrentProgram), BuildCurrentBufferRequest(0, kCurrentCombination),
        BuildCurrentBufferRequest(0, kCurrentMulti), BuildModeRequest(0)},
       {0x80, 0x80, 0x80, 0x80}},
      {"expansion-banks",
       {BuildDumpRequest(0, 0x13, 0, 0, 0), BuildDumpRequest(0, 0x14, 0, 0, 0), BuildDumpRequest(0, 0x15, 0, 0, 2),
        BuildDumpRequest(0, 0x14, 0x40, 0, 0), BuildDumpRequest(0, 0x15, 0x40, 0, 3)},
       {0x15, 0x80, 0x80, 0x80}},
  };
  for (const Seed& s : seeds) {
    // Without this each seed would also hold the answers of the seeds before it.
    collect.bytes.clear();
    for (const Bytes& r : s.requests) sim.Receive(r.data(), r.size());
    // Missing answers are only reported; the seeds are still written, with their prefix alone.
    if (collect.bytes.empty()) std::fprintf(stderr, "%s: no answer\n", s.name);
    Write(root / "link_midi_in_fuzz", s.name, {0x35}, collect.bytes);
    // Seeds for this target open with five bytes, one control byte and the four of the pattern, so
    // program starts 0xB5 0x00 0x02 0x80 0x05. A pattern of another length would move the start of
    // the dumps.
    Bytes prefix = {0xB5};
    prefix.insert(prefix.end(), s.pattern.begin(), s.pattern.end());
    Write(root / "link_received_fuzz", s.name, prefix, collect.bytes);
  }

  // Records the image has no room for, and dumps that stop short.
  std::vector<Bytes> outside;
  const Bytes program(2140, 0x21), pattern(552, 0x22), favorite(32, 0x23), song(4, 0x24);
  outside.push_back(BuildDump(0, 0x00, 10, 0, 0, program));
  outside.push_back(BuildDump(0, 0x00, 0x7F, 0, 5, program));
  outside.push_back(BuildDump(0, 0x16, 0, 10, 0, pattern));
  outside.push_back(BuildDump(0, 0x19, 0, 0, 0x7F, favorite));
  outside.push_back(BuildDump(0, 0x02, 0, 0x7F, 0x7F, Bytes(1980, 0x25)));
  outside.push_back(BuildDump(0, 0x08, 0, 0, 3, song));
  outside.push_back(BuildDump(0, 0x04, 2, 0, 0, Bytes(8728, 0x26)));
  // One byte less than the 4988 that the PCG seeds use for their GLB1 data.
  outside.push_back(BuildDump(0, 0x03, 0, 0, 0, Bytes(4987, 0x27)));
  // 273920 is 128 programs of 2140 bytes. Cutting the message to 70000 bytes drops its own end
  // byte along with most of the data, so kEnd is put back and the dump arrives closed but short.
  Bytes cut = BuildDump(0, 0x0F, 0, 0, 0, Bytes(273920, 0x28));
  cut.resize(70000);
  cut.push_back(kEnd);
  outside.push_back(cut);
  const Bytes all = Join(outside);
  Write(root / "link_midi_in_fuzz", "outside", {0x53}, all);
  Write(root / "link_received_fuzz", "outside", {0x93, 0x80, 0x80, 0x80, 0x80}, all);

  // One message longer than what the assembler holds, unended, then a short one.
  Bytes endless = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x73, 0x0F, 0x00, 0x00, 0x00, 0x00};
  // Twelve header bytes are followed by 69988 bytes of 0x11. The filler stays below 0x80, so
  // nothing in it can end the message or begin another.
  endless.resize(70000, 0x11);
  const Bytes mode = BuildModeChange(0, 2);
  // Appended with no kEnd between, so the short message starts while the long one is still open.
  endless.insert(endless.end(), mode.begin(), mode.end());
  Write(root / "link_midi_in_fuzz", "endless", {0x77}, endless);
  return 0;
}
