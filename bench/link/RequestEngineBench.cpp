// The request engine's own costs: filling 1,024-byte blocks with packed data, assembling and
// unpacking an incoming dump in pieces, and a whole bank request and transmission through the
// link to the simulated instrument on the in-process loopback.
#include <benchmark/benchmark.h>

#include <random>

#include "link/LinkPause.h"
#include "link/ReceiveBuffer.h"
#include "link/RemoteMIDIImpl.h"
#include "link/SysExMessages.h"
#include "link/SysExRequest.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "tools/plimb2-sim/SimDevices.h"

namespace {

// The size ties several places together: OnPrograms accepts only this length, and the literal
// 313065 used below is the length of a dump of this many bytes. Change them together.
constexpr size_t kBankData = 273920;

std::vector<uint8_t> Bank() {
  std::mt19937 rng(1);
  std::vector<uint8_t> v(kBankData);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Drives the request by hand, with no MIDI backend: Start, then FillBlock until it reports the
// end, then End. The blocks are overwritten one after another and go nowhere, so the time is that
// of filling them.
void BM_FillBlocksOfABank(benchmark::State& state) {
  plimb2::RunLoop loop;
  CSysExRequest request(std::make_unique<CAsyncProgressUISheetMac>(), loop);
  const auto data = Bank();
  const auto header = sysex::BuildDumpHeader(0, 0x0F, 0, 0, 0);
  uint8_t block[CSysExRequest::kBlockSize];
  for (auto _ : state) {
    CSysExRequest::Spec spec;
    spec.flags = CSysExRequest::kSend;
    // The spec carries bare pointers to the header and the bank. Both are made once outside the
    // loop and stay alive until End.
    spec.message = header.data();
    spec.messageLength = static_cast<uint32_t>(header.size());
    spec.data = data.data();
    spec.dataLength = static_cast<uint32_t>(data.size());
    request.Start(spec, nullptr);
    // Read after Start, so that the number passed to FillBlock belongs to the request just
    // started.
    const uint64_t generation = request.Generation();
    bool finished = false, stale = false;
    while (!finished) benchmark::DoNotOptimize(request.FillBlock(generation, block, sizeof block, finished, stale));
    request.End();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sysex::DumpTotal(kBankData)));
}
BENCHMARK(BM_FillBlocksOfABank);

// Feeds one finished dump as if it were arriving. The loop leaves out the last byte, the end mark
// of the SysEx message: of 313,065 bytes it appends 313,064, as 76 pieces of 4,096 and one of
// 1,768.
void BM_ReceiveABankIn4KiBPieces(benchmark::State& state) {
  const auto dump = sysex::BuildDump(0, 0x0F, 0, 0, 0, Bank());
  CReceiveBuffer buffer;
  // Done ahead of the loop, so that setting up the storage is not timed.
  buffer.Reserve();
  for (auto _ : state) {
    buffer.StartMessage();
    for (size_t at = 0; at + 1 < dump.size(); at += 4096) {
      buffer.Append(dump.data() + at, std::min<size_t>(4096, dump.size() - 1 - at));
      // Called after every piece with the same figures: the length of the whole dump, the header's
      // length and the size of the unpacked bank.
      buffer.BeginUnpack(313065, sysex::kDumpHeaderLength, kBankData);
    }
    // The result has to be read before Reset, which readies the buffer for the next pass.
    benchmark::DoNotOptimize(buffer.Unpacked().size());
    buffer.Reset();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(dump.size()));
}
BENCHMARK(BM_ReceiveABankIn4KiBPieces);

// Nothing to see: requests wait without a window.
struct NoCallback : Q52730::IRemoteMIDICallback {
  LinkStatus OnShortMessage(Q52730::IRemoteMIDI*, int64_t, const uint8_t*, uint32_t, int32_t) override { return 0; }
  LinkStatus OnProgramChange(int32_t, int32_t) override { return 0; }
  LinkStatus OnModeData(const uint8_t*) override { return 0; }
  LinkStatus OnCurrentProgram(const uint8_t*, uint32_t) override { return 0; }
  // The one answer that depends on its data: anything but a full bank is refused with 1, where 0
  // stands for success.
  LinkStatus OnPrograms(int32_t, int32_t, const uint8_t*, uint32_t n) override { return n == kBankData ? 0 : 1; }
  LinkStatus OnCurrentCombination(const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnCombinations(int32_t, int32_t, const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnCurrentMulti(const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnMulti(int32_t, const uint8_t*, uint32_t) override { return 0; }
  void OnSong(int32_t, const uint8_t*, uint32_t) override {}
  LinkStatus OnDumpKind9(int32_t, const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnGlobal(const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnDrumKits(int32_t, int32_t, const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnArpPatterns(int32_t, const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnFavorites(int32_t, const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnSystemRTC(const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnExBankInfo(int32_t, Q52730::CNextDumpRecord*) override { return 0; }
  LinkStatus OnExBankList(bool, Q52730::CNextDumpRecord*, const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnExBankSampleList(bool, int32_t, Q52730::CNextDumpRecord*, const uint8_t*, uint32_t) override {
    return 0;
  }
  void OnExBankChanged() override {}
  LinkStatus OnMasterVolume(int32_t) override { return 0; }
  void OnModeChanged(int32_t) override {}
  void OnParameterChange(int32_t, int32_t, int32_t) override {}
  LinkStatus OnGlobalArrayParameter(int32_t, int32_t) override { return 0; }
  LinkStatus OnDrumKitParameter(int32_t, int32_t, int32_t, int32_t) override { return 0; }
  LinkStatus OnArpPatternParameter(int32_t, int32_t, int32_t, int32_t) override { return 0; }
  LinkStatus OnDeviceState(int32_t) override { return 0; }
  void OnTrackProgramChange(int32_t, int32_t, int32_t, int32_t) override {}
  int32_t GetTrackChannel(int32_t, int32_t) override { return 0; }
  void OnSequencerRunning(int32_t, bool, bool) override {}
};

// A link connected to the simulated instrument within the process. Member order matters: device is
// constructed from backend and sim, so these come first, and link comes after the loop, backend
// and model that it is given pointers to. Each benchmark builds its own rig before timing starts.
struct Rig {
  Rig() : device(backend, sim) {
    plimb2::RunLoop::SetMainForTesting(&loop);
    // A scale of 0 takes the link's deliberate pauses out of the timing.
    linkpause::SetScale(0);
    Q52730::CRemoteMIDIImpl::Setup setup;
    setup.backend = &backend;
    setup.loop = &loop;
    setup.progressUI = std::make_unique<CAsyncProgressUISheetMac>();
    // The setup owns the progress UI through a unique_ptr, so it can only be moved.
    link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
    // The names must match the ports the simulated device offers. A failure is kept in connected,
    // which the benchmarks check before their first request.
    connected = link->TryPortPair(&model, false, "PLIMB2 Simulator:MIDI Out", "PLIMB2 Simulator:MIDI In");
  }
  // The link goes first, while the main loop is still registered and the backend and model it
  // points to still exist.
  ~Rig() {
    link.reset();
    plimb2::RunLoop::SetMainForTesting(nullptr);
  }
  plimb2::RunLoop loop;
  plimb2::midi::LoopbackBackend backend;
  plimb2sim::CSimInstrument sim;
  plimb2sim::CSimLoopbackDevice device;
  NoCallback model;
  std::unique_ptr<Q52730::CRemoteMIDIImpl> link;
  bool connected = false;
};

// Times the full exchange, from the request to the bank handed to OnPrograms. The -1 in place of a
// program number asks for the whole bank. The rate counts the incoming dump of 313,065 bytes and
// leaves out the request itself.
void BM_RequestABankFromTheSimulator(benchmark::State& state) {
  Rig rig;
  if (!rig.connected) return state.SkipWithError("not connected");
  for (auto _ : state) {
    if (rig.link->RequestPrograms(3, -1) != 0) return state.SkipWithError("request failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 313065);
}
BENCHMARK(BM_RequestABankFromTheSimulator)->Unit(benchmark::kMillisecond);

// The opposite direction with the same byte count per iteration, so its rate can be set beside
// that of the request.
void BM_TransmitABankToTheSimulator(benchmark::State& state) {
  Rig rig;
  if (!rig.connected) return state.SkipWithError("not connected");
  const auto data = Bank();
  for (auto _ : state) {
    if (rig.link->TransmitPrograms(3, -1, data.data(), kBankData, false) != 0)
      return state.SkipWithError("transmission failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 313065);
}
BENCHMARK(BM_TransmitABankToTheSimulator)->Unit(benchmark::kMillisecond);

}  // namespace
