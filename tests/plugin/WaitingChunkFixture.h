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

#include "files/DataFileTypes.h"
#include "tests/synth/PluginChunkFixture.h"

namespace synthtest {

using plimb2sim::Fault;
using plimb2sim::Match;
using Names = std::vector<std::string>;

inline constexpr int32_t kBankSize = 128;
inline constexpr uint8_t kFavoritesMode = 8;

// A favorite's 16 bytes in an image, and the favorite an image's record makes current.
inline Bytes FavoriteIn(const Bytes& image, int32_t favorite) {
  const int32_t at = img::FavoriteOffset(favorite);
  return Bytes(image.begin() + at, image.begin() + at + img::kFavoriteSize);
}
inline int32_t CurrentFavorite(const Bytes& image) { return image[img::CurrentSoundRecordOffset(3) + 1]; }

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
  // The instance's image and the instrument both hold names in that bank.
  void ExpectBothHold(CRemoteSynthImpl& m, const Names& names) {
    EXPECT_EQ(BankNamesOf(m, ImageOf(m)), names) << "the image";
    EXPECT_EQ(BankNamesOf(m, sim.Memory().ToImage()), names) << "the instrument";
  }
  // The model of the instance open now.
  CRemoteSynthImpl& Instance() {
    return *dynamic_cast<CRemoteSynthImpl*>(static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect))->Model());
  }
  // A new instance, connected to the instrument in mode and settled.
  CRemoteSynthImpl& Connected(uint8_t mode) {
    sim.WithMemory([mode](plimb2sim::SimMemory& m) { m.mode = mode; });
    CRemoteSynthImpl& m = Open();
    Settle(m);
    if (m.GetLinkMode() != mode) m.SetMode(mode);
    EXPECT_EQ(m.GetLinkMode(), mode);
    return m;
  }
  // The project saved by an instance on the instrument in mode, its current bank named after stem.
  Bytes Project(uint8_t mode, const char* stem, Names& names) {
    CRemoteSynthImpl& first = Connected(mode);
    names = NameCurrentBank(first, stem);
    return GetChunk(false);
  }
  // The instrument's favorites each of its own (favorite f points at sound f).
  void NumberFavorites() {
    sim.WithMemory([](plimb2sim::SimMemory& memory) {
      for (size_t f = 0; f < plimb2sim::SimMemory::kFavorites; ++f) memory.Favorite(f)[3] = static_cast<uint8_t>(f);
    });
  }
  // The preset a host saves of favorite, current on m (in favorites mode), with the favorite
  // changed by step from what m and the instrument hold; m holds its own favorite again after.
  Bytes FavoritePreset(CRemoteSynthImpl& m, int32_t favorite, Bytes& changed, int32_t step = 1) {
    m.SelectSound(Q52730::SoundRef{0, static_cast<uint8_t>(favorite)});
    const int32_t at = img::FavoriteOffset(favorite);
    const Bytes original = FavoriteIn(ImageOf(m), favorite);
    changed = original;
    changed[3] = static_cast<uint8_t>((changed[3] + step) & 0x7F);
    std::memcpy(m.GetImage() + at, changed.data(), changed.size());
    const Bytes preset = GetChunk(true);
    std::memcpy(m.GetImage() + at, original.data(), original.size());
    EXPECT_FALSE(preset.empty());
    return preset;
  }
  // A file of m (all data, or program bank B alone) whose bank B is named after stem, while m and
  // the instrument keep their own bank B.
  std::string FileWithBankB(CRemoteSynthImpl& m, const char* stem, int32_t type = Q52730::datafile::kAllData) {
    const int32_t at = img::ProgramOffset(1, 0);
    const Bytes kept(m.GetImage() + at, m.GetImage() + at + img::kProgramBankSize);
    for (int32_t n = 0; n < kBankSize; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "%-24.24s", (std::string(stem) + " " + std::to_string(n)).c_str());
      std::memcpy(m.GetImage() + img::ProgramOffset(1, n), name, 24);
    }
    const std::string path = config.Path() + "/" + stem + ".file";
    EXPECT_TRUE(m.SaveFile(path, type, type == Q52730::datafile::kProgramBank ? 1 : 0));
    std::memcpy(m.GetImage() + at, kept.data(), kept.size());
    return path;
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
