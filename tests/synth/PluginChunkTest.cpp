// The host's chunks through the plug-in with its own model, on the fake host: a bank chunk of one
// instance restores the image in the next (the global data are not in it), preset chunks come
// back, damaged or foreign chunks change nothing, a chunk set before connect is what connect
// transmits to the simulated instrument, and chunk saves on host threads meet file saves on the
// main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "files/DataFileService.h"
#include "plugin/Q52730Vst.h"
#include "tests/files/SyntheticImage.h"
#include "tests/synth/PluginChunkFixture.h"

namespace synthtest {
namespace {

using PluginChunkTest = PluginChunkFixture;

TEST_F(PluginChunkTest, ABankChunkOfOneInstanceRestoresItsImageInTheNextExceptTheGlobalData) {
  CRemoteSynthImpl& first = Open();
  const Bytes given = filetest::MakeImage(7);
  std::memcpy(first.GetImage(), given.data(), given.size());
  // A loaded image gets its derived effect flags (the delay time-over bits) from the model: the
  // first instance takes its own chunk once, so that it holds the image as a model keeps it.
  ASSERT_EQ(SetChunk(GetChunk(false), false), 1);
  const Bytes saved = ImageOf(first);
  const Bytes chunk = GetChunk(false);
  ASSERT_FALSE(chunk.empty());

  CRemoteSynthImpl& next = Open();
  const Bytes before = ImageOf(next);
  ASSERT_NE(before, saved);
  ASSERT_EQ(SetChunk(chunk, false), 1);
  Bytes expected = saved;
  std::copy(before.begin() + img::kGlobalOffset, before.begin() + img::kGlobalOffset + img::kGlobalSize,
            expected.begin() + img::kGlobalOffset);
  const Bytes after = ImageOf(next);
  EXPECT_TRUE(after == expected) << "differ at " << Differences(after, expected);
  // The global data stayed the new instance's own.
  EXPECT_TRUE(std::equal(after.begin() + img::kGlobalOffset, after.begin() + img::kGlobalOffset + img::kGlobalSize,
                         before.begin() + img::kGlobalOffset));
  EXPECT_FALSE(std::equal(after.begin() + img::kGlobalOffset, after.begin() + img::kGlobalOffset + img::kGlobalSize,
                          saved.begin() + img::kGlobalOffset));
  // Not connected: it waits to be transmitted at connect.
  EXPECT_TRUE(next.IsTransferring());
}

TEST_F(PluginChunkTest, PresetChunksOfEachSoundModeComeBack) {
  struct Case {
    int32_t mode;
    int32_t offset, size;  // what the preset holds; a negative offset: the current favorite
  };
  const Case cases[] = {{2, img::kCurrentProgramOffset, img::kProgramSize},
                        {0, img::kCurrentCombinationOffset, img::kCombinationSize},
                        {8, -1, img::kFavoriteSize}};
  for (Case c : cases) {
    CRemoteSynthImpl& m = Open();
    Bytes given = filetest::MakeImage(11);
    // A current favorite other than favorite 0, whose record differs from favorite 0's.
    given[img::CurrentSoundRecordOffset(3) + 1] = 7;
    ASSERT_FALSE(std::equal(given.begin() + img::FavoriteOffset(0), given.begin() + img::FavoriteOffset(1),
                            given.begin() + img::FavoriteOffset(7)));
    if (c.offset < 0) c.offset = img::FavoriteOffset(7);
    std::memcpy(m.GetImage(), given.data(), given.size());
    m.ApplyModeChanged(c.mode);
    ASSERT_EQ(m.GetMode(), c.mode);
    const Bytes sound(given.begin() + c.offset, given.begin() + c.offset + c.size);
    const Bytes chunk = GetChunk(true);
    ASSERT_FALSE(chunk.empty()) << c.mode;
    std::memset(m.GetImage() + c.offset, 0x11, static_cast<size_t>(c.size));
    EXPECT_EQ(SetChunk(chunk, true), 1) << c.mode;
    EXPECT_EQ(Bytes(m.GetImage() + c.offset, m.GetImage() + c.offset + c.size), sound) << c.mode;
  }
}

TEST_F(PluginChunkTest, DamagedOrForeignChunksAreRefusedAndChangeNothing) {
  CRemoteSynthImpl& source = Open();
  const Bytes given = filetest::MakeImage(5);
  std::memcpy(source.GetImage(), given.data(), given.size());
  const Bytes bank = GetChunk(false);
  source.ApplyModeChanged(8);
  const Bytes favorite = GetChunk(true);  // the wrapped form
  ASSERT_FALSE(bank.empty());
  ASSERT_GT(favorite.size(), 96u);

  struct Case {
    const char* what;
    Bytes bytes;
    bool preset;
  };
  std::vector<Case> cases;
  cases.push_back({"bank chunk cut in half", Bytes(bank.begin(), bank.begin() + static_cast<long>(bank.size() / 2)), false});
  cases.push_back({"bank chunk without its last byte", Bytes(bank.begin(), bank.end() - 1), false});
  Bytes flipped = bank;
  flipped[flipped.size() / 3] ^= 0x5A;
  cases.push_back({"bank chunk with a damaged block", flipped, false});
  Bytes foreign = favorite;
  std::memcpy(foreign.data() + 32, "XYZ1", 4);
  cases.push_back({"a chunk of another plug-in", foreign, true});
  cases.push_back({"favorite chunk cut inside its header", Bytes(favorite.begin(), favorite.begin() + 60), true});
  cases.push_back({"random bytes", Bytes(4000, 0xA7), false});
  Bytes fxb(400, 0);
  std::memcpy(fxb.data(), "CcnK\0\0\0\0FxBk", 12);
  cases.push_back({"an ordinary bank file", fxb, false});

  CRemoteSynthImpl& target = Open();
  const Bytes before = ImageOf(target);
  for (const Case& c : cases) {
    EXPECT_EQ(SetChunk(c.bytes, c.preset), 0) << c.what;
    EXPECT_TRUE(ImageOf(target) == before) << c.what << ": differ at " << Differences(ImageOf(target), before);
    EXPECT_FALSE(target.IsTransferring()) << c.what;
  }
}

TEST_F(PluginChunkTest, ABankChunkSetBeforeConnectTransmitsItsRecordsAndReceivesWhatItDoesNotCarry) {
  // A project whose instance was changed in a few slices and never saw the instrument.
  CRemoteSynthImpl& first = Open();
  uint8_t* image = first.GetImage();
  for (int32_t i = 0; i < img::kProgramBankSize; ++i) image[img::ProgramOffset(3, 0) + i] = static_cast<uint8_t>(i * 13);
  for (int32_t i = 0; i < img::kCombinationBankSize; ++i)
    image[img::CombinationOffset(1, 0) + i] = static_cast<uint8_t>(i * 7 + 3);
  for (int32_t i = 0; i < img::kDrumKitSize; ++i) image[img::UserDrumKitOffset(44) + i] = static_cast<uint8_t>(i * 5);
  std::memcpy(image + img::FavoriteOffset(9), "favorite record!", 16);
  const Bytes saved = ImageOf(first);
  const Bytes chunk = GetChunk(false);
  ASSERT_FALSE(chunk.empty());
  const Bytes before = sim.Memory().ToImage();

  // The host restores its project: a new instance, the chunk, then the instance's own connect.
  CRemoteSynthImpl& next = Open();
  ASSERT_EQ(SetChunk(chunk, false), 1);
  ASSERT_TRUE(next.IsTransferring());
  sim.ClearTranscript();
  Use();
  for (int i = 0; i < 2000 && !next.IsConnected(); ++i) loop.Pump(5);
  ASSERT_TRUE(next.IsConnected());
  EXPECT_FALSE(next.IsTransferring());

  const Bytes theirs = sim.Memory().ToImage();
  const Bytes ours = ImageOf(next);
  // The project's records go out; the instrument keeps its own everywhere else, in the same
  // banks too (the other kits and favorites were never the project's).
  struct Part {
    const char* what;
    int32_t offset, size;
  };
  const Part project[] = {{"program bank D", img::ProgramOffset(3, 0), img::kProgramBankSize},
                          {"combination bank B", img::CombinationOffset(1, 0), img::kCombinationBankSize},
                          {"drum kit 44", img::UserDrumKitOffset(44), img::kDrumKitSize},
                          {"favorite 9", img::FavoriteOffset(9), img::kFavoriteSize}};
  Bytes expected = before;
  for (const Part& p : project) std::copy(saved.begin() + p.offset, saved.begin() + p.offset + p.size, expected.begin() + p.offset);
  const Part stored[] = {{"program banks", img::kProgramBanksOffset, img::kUserProgramBankCount * img::kProgramBankSize},
                         {"combination banks", img::kCombinationBanksOffset,
                          img::kCombinationBankCount * img::kCombinationBankSize},
                         {"drum kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize},
                         {"favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize},
                         {"arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize}};
  for (const Part& p : stored) {
    const auto n = static_cast<size_t>(p.size);
    EXPECT_EQ(0, std::memcmp(expected.data() + p.offset, theirs.data() + p.offset, n))
        << p.what << ": " << Differences(Bytes(expected.begin() + p.offset, expected.begin() + p.offset + p.size),
                                         Bytes(theirs.begin() + p.offset, theirs.begin() + p.offset + p.size));
    EXPECT_EQ(0, std::memcmp(theirs.data() + p.offset, ours.data() + p.offset, n)) << p.what;
  }
  // Only what the chunk does not carry was asked for: nine program banks, not bank D.
  size_t requests = 0;
  for (const Bytes& m : FromEditor(sim)) requests += m.size() == 12 && m[6] == 0x72 && m[7] == 0x0F;
  EXPECT_EQ(requests, 9u);
  EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(PluginChunkTest, ChunkSavesOnHostThreadsMeetFileSavesOnTheMainThread) {
  // Connected and settled first: the pumps below serve the host calls and run no connect.
  CRemoteSynthImpl& m = Open();
  Use();
  for (int i = 0; i < 2000 && !m.IsConnected(); ++i) loop.Pump(5);
  ASSERT_TRUE(m.IsConnected());
  loop.RunFor(500);
  const Bytes bankReference = GetChunk(false), presetReference = GetChunk(true);
  ASSERT_FALSE(bankReference.empty());
  ASSERT_FALSE(presetReference.empty());
  const std::string file = config.Path() + "/selected-parts";
  ASSERT_TRUE(Q52730::datafile::SaveModelToFile(m.DataFiles(), file, 2, 0));
  const auto read = [&] {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const Bytes fileReference = read();
  ASSERT_FALSE(fileReference.empty());

  constexpr int kRounds = 12;
  std::atomic<int> finished{0};
  std::atomic<int> bankSame{0}, presetSame{0};
  // Each host thread asks for one kind: the buffer it is handed is its until its next call.
  std::thread bankThread([&] {
    for (int i = 0; i < kRounds; ++i) bankSame += GetChunk(false) == bankReference;
    ++finished;
  });
  std::thread presetThread([&] {
    for (int i = 0; i < kRounds; ++i) presetSame += GetChunk(true) == presetReference;
    ++finished;
  });
  int fileSame = 0, fileSaves = 0;
  while (finished.load() < 2) {
    loop.Pump(1);
    if (Q52730::datafile::SaveModelToFile(m.DataFiles(), file, 2, 0)) fileSame += read() == fileReference;
    ++fileSaves;
  }
  bankThread.join();
  presetThread.join();
  EXPECT_EQ(bankSame.load(), kRounds);
  EXPECT_EQ(presetSame.load(), kRounds);
  EXPECT_EQ(fileSame, fileSaves);
  EXPECT_GT(fileSaves, 1);
}

}  // namespace
}  // namespace synthtest
