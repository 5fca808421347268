/*
 * Measures packing one program bank for a SysEx dump and unpacking it again, over whole buffers,
 * in arriving pieces, and as a full build-and-decode round trip. Every case starts from the same
 * pseudo-random bank. Rates are all counted in bytes of the complete dump, so the directions can
 * be compared with each other and with a link's speed.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "link/SysExMessages.h"
#include "link/SysExPacking.h"

namespace {

constexpr size_t kBankData = 273920;  // one program bank; its dump is 313,065 bytes

// The fixed seed gives the same bytes on every run, and they use all eight bits, so the top bits
// that packing must carry vary too.
std::vector<uint8_t> Bank() {
  std::mt19937 rng(1);
  std::vector<uint8_t> v(kBankData);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

void BM_PackProgramBank(benchmark::State& state) {
  auto data = Bank();
  std::vector<uint8_t> out(sysex::PackedLength(data.size()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(sysex::Pack(data.data(), data.size(), out.data()));
    // Pack writes through a raw pointer; this makes the compiler treat those writes as seen.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sysex::DumpTotal(kBankData)));
}
BENCHMARK(BM_PackProgramBank);

void BM_UnpackProgramBank(benchmark::State& state) {
  auto packed = sysex::Pack(Bank());
  std::vector<uint8_t> out(kBankData);
  for (auto _ : state) {
    benchmark::DoNotOptimize(sysex::Unpack(packed.data(), packed.size(), out.data()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sysex::DumpTotal(kBankData)));
}
BENCHMARK(BM_UnpackProgramBank);

// As a dump arrives: the packed data in 1,024-byte pieces through the streaming unpacker.
void BM_UnpackProgramBankInPieces(benchmark::State& state) {
  auto packed = sysex::Pack(Bank());
  std::vector<uint8_t> out;
  out.reserve(kBankData);
  for (auto _ : state) {
    out.clear();
    // The unpacker carries state from piece to piece, so each pass needs a new one.
    sysex::C7to8Unpacker u;
    for (size_t at = 0; at < packed.size(); at += 1024) {
      u.Feed(packed.data() + at, std::min<size_t>(1024, packed.size() - at), out);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sysex::DumpTotal(kBankData)));
}
BENCHMARK(BM_UnpackProgramBankInPieces);

void BM_BuildAndDecodeBankDump(benchmark::State& state) {
  auto data = Bank();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    auto dump = sysex::BuildDump(0, 0x0F, 0, 0, 0, data);
    // std::get throws if the message decodes to anything but a Dump. The named dump outlives d,
    // whatever d refers to.
    auto d = std::get<sysex::Dump>(sysex::Decode(dump, 0));
    sysex::Unpack(d.packed.data(), d.packed.size(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sysex::DumpTotal(kBankData)));
}
BENCHMARK(BM_BuildAndDecodeBankDump);

}  // namespace
