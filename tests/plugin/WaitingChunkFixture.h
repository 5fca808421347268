#pragma once
// Plug-in instances on the fake host over the simulated instrument, for the chunks a host gives
// while the connect's sync runs: a project saved with its current bank named, a new instance
// whose sync waits on the instrument while the host acts from its own thread, and the program
// names the host reads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/synth/PluginChunkFixture.h"

namespace synthtest {

using plimb2sim::Fault;
using plimb2sim::Match;
using Names = std::vector<std::string>;

inline constexpr int32_t kBankSize = 128;

class WaitingChunkFixture : public PluginChunkFixture {
 protected:
  void Settle(CRemoteSynthImpl& m) {
    Use();
    for (int i = 0; i < 20000 && (!m.IsConnected() || m.IsTransferring() || m.HasWaitingChunk() ||
                                 m.Link()->IsProgressOpen());
         ++i)
      loop.Pump(5);
    loop.RunFor(50);
    ASSERT_TRUE(m.IsConnected());
    ASSERT_FALSE(m.IsTransferring());
  }
  bool Seen(uint8_t fn, uint8_t kind) {
    return Eventually(
        [&] {
          for (const Bytes& m : FromEditor(sim))
            if (m.size() > 8 && m[6] == fn && m[7] == kind) return true;
          return false;
        },
        20000);
  }
  // What the host reads: the names of programs 0 to 127, and the current program's.
  Names Indexed() {
    Names out;
    for (int32_t i = 0; i < kBankSize; ++i) {
      char text[64] = "unchanged";
      out.push_back(host.Dispatch(effect, effGetProgramNameIndexed, i, 0, text) ? text : "<none>");
    }
    return out;
  }
  std::string Current() {
    char text[64] = "unchanged";
    host.Dispatch(effect, effGetProgramName, 0, 0, text);
    return text;
  }
  // Names of its own for every sound of the current bank of the instance's mode.
  static Names NameCurrentBank(CRemoteSynthImpl& m, const char* stem) {
    const int32_t mode = m.GetLinkMode();
    const int32_t bank = m.GetCurrentBankIndex().bank;
    Names names;
    for (int32_t n = 0; n < kBankSize; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "%-24.24s", (std::string(stem) + " " + std::to_string(n)).c_str());
      const int32_t at = mode == 0 ? img::CombinationOffset(bank, n) : img::ProgramOffset(bank, n);
      EXPECT_GE(at, 0) << "bank " << bank;
      if (at >= 0) std::memcpy(m.GetImage() + at, name, 24);
      names.push_back(name);
    }
    return names;
  }
  // The names of the sounds of the current bank of the instance's mode, in an image.
  static Names BankNamesOf(CRemoteSynthImpl& m, const Bytes& image) {
    const int32_t mode = m.GetLinkMode(), bank = m.GetCurrentBankIndex().bank;
    Names names;
    for (int32_t n = 0; n < kBankSize; ++n) {
      const int32_t at = mode == 0 ? img::CombinationOffset(bank, n) : img::ProgramOffset(bank, n);
      names.push_back(at < 0 ? std::string() : std::string(reinterpret_cast<const char*>(image.data() + at), 24));
    }
    return names;
  }
  // The project saved by an instance on the instrument in mode, its current bank named after stem.
  Bytes Project(uint8_t mode, const char* stem, Names& names) {
    sim.WithMemory([mode](plimb2sim::SimMemory& m) { m.mode = mode; });
    CRemoteSynthImpl& first = Open();
    Settle(first);
    if (first.GetLinkMode() != mode) first.SetMode(mode);
    EXPECT_EQ(first.GetLinkMode(), mode);
    names = NameCurrentBank(first, stem);
    return GetChunk(false);
  }
  // Opens a new instance and runs host on its own thread once the instance's sync has asked for
  // the first program bank, which the instrument leaves unanswered until the retry.
  template <typename Host>
  CRemoteSynthImpl& DuringTheSync(Host host) {
    CRemoteSynthImpl& next = Open();
    sim.ClearTranscript();
    sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent, 0, 1});
    std::atomic<bool> done{false};
    std::thread hostThread([&] {
      if (Seen(0x72, 0x0F)) host();
      done = true;
    });
    Use();
    for (int i = 0; i < 4000 && !done; ++i) loop.Pump(5);
    hostThread.join();
    return next;
  }
};

}  // namespace synthtest
