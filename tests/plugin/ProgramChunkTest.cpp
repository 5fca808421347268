// Programs, chunks and the program-call skip counts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "link/synth/RemoteSynthImpl.h"
#include "tests/plugin/PluginFixture.h"

namespace {

class ProgramChunkTest : public PluginFixture {
 protected:
  // Index 1 marks a preset and 0 a bank. The length travels separately, so zero bytes inside the
  // string arrive too.
  VstIntPtr SetChunk(const std::string& bytes, bool preset = false) {
    return host.Dispatch(effect, effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(bytes.size()),
                         const_cast<char*>(bytes.data()));
  }
  void SetProgram(int p) { host.Dispatch(effect, effSetProgram, 0, p); }
};

// How many program calls are dropped after a chunk depends on the host's product and version. For
// Cubase VST 8199 it is one: 10 is dropped, 11 and 12 reach the model, and 3 - 1 = 2 selections
// remain.
TEST_F(ProgramChunkTest, SetProgramCallsIgnoredAfterSetChunkByHostRow) {
  struct Case {
    const char* product;
    VstInt32 version;
    size_t ignored;
  };
  const Case cases[] = {{"Cubase VST", 8200, 2}, {"Cubase VST", 8199, 1}, {"My Live", 1, 2}, {"Fake Host", 1, 0}};
  for (const Case& c : cases) {
    Load(c.product, c.version);
    ASSERT_EQ(SetChunk("state"), 1);
    SetProgram(10);
    SetProgram(11);
    SetProgram(12);
    // Has to be an ASSERT: back() on an empty vector in the next check would be undefined.
    ASSERT_EQ(model->selected.size(), 3 - c.ignored) << c.product << " " << c.version;
    EXPECT_EQ(model->selected.back().number, 12);
    // The next Load overwrites effect, so this instance has to be closed first.
    host.Close(effect);
  }
}

// 0x105 is 261; its low byte is 5, and the bank stays 4, which gives {4, 5}.
TEST_F(ProgramChunkTest, SetProgramKeepsTheBankAndTakesTheLowByte) {
  Load();
  model->current = {4, 1};
  SetProgram(0x105);
  ASSERT_EQ(model->selected.size(), 1u);
  EXPECT_EQ(model->selected[0], (Q52730::SoundRef{4, 5}));
  EXPECT_EQ(host.Dispatch(effect, effGetProgram), 5);
}

// A host may write back the program it has just read, and that must not select anything. The final
// call with 6 shows that a real change still gets through.
TEST_F(ProgramChunkTest, SetProgramOfTheCurrentProgramSelectsNothing) {
  Load();
  model->current = {4, 5};
  SetProgram(host.Dispatch(effect, effGetProgram));
  SetProgram(0x105);  // the same program in the bits that name it
  EXPECT_TRUE(model->selected.empty());
  SetProgram(6);
  ASSERT_EQ(model->selected.size(), 1u);
  EXPECT_EQ(model->selected[0], (Q52730::SoundRef{4, 6}));
}

TEST_F(ProgramChunkTest, SetProgramIgnoredWhileTransferringOrTheSequencerRuns) {
  Load();
  model->transferring = true;
  SetProgram(3);
  model->transferring = false;
  model->mode = 4;
  model->sequencerRunning = true;
  SetProgram(3);
  EXPECT_TRUE(model->selected.empty());
  // The sequencer flag is still true here, so this shows that it blocks program calls in mode 4
  // but not in mode 2.
  model->mode = 2;
  SetProgram(3);
  EXPECT_EQ(model->selected.size(), 1u);
}

TEST_F(ProgramChunkTest, SetChunkHandsTheBytesToTheModel) {
  Load();
  // The explicit length of 3 keeps the zero byte; a copy that stopped at the terminator would hold
  // just "a".
  EXPECT_EQ(SetChunk(std::string("a\0b", 3), true), 1);
  ASSERT_EQ(model->loaded.size(), 1u);
  EXPECT_EQ(model->loaded[0], std::string("a\0b", 3));
}

TEST_F(ProgramChunkTest, ChunkTheModelCannotReadIsReportedAndSkipsNoProgramCall) {
  // This host row drops two program calls after a chunk that loads, so the one selection below
  // proves that a failed load starts no skipping.
  Load("Cubase VST", 8200);
  model->loadResult = false;
  EXPECT_EQ(SetChunk("not a chunk"), 0);
  SetProgram(10);
  EXPECT_EQ(model->selected.size(), 1u);
}

TEST_F(ProgramChunkTest, SetChunkRefusesNullAndEmptyData) {
  Load();
  EXPECT_EQ(host.Dispatch(effect, effSetChunk, 0, 16, nullptr), 0);
  char byte = 1;
  EXPECT_EQ(host.Dispatch(effect, effSetChunk, 0, 0, &byte), 0);
  EXPECT_EQ(host.Dispatch(effect, effSetChunk, 0, -5, &byte), 0);
  EXPECT_TRUE(model->loaded.empty());
}

// The model keeps it until the sequencer stops: a chunk refused here would be lost.
TEST_F(ProgramChunkTest, SetChunkWhileTheSequencerRunsGoesToTheModel) {
  Load();
  void* data = nullptr;
  ASSERT_GT(host.Dispatch(effect, effGetChunk, 0, 0, &data), 0);
  // A copy, because data points into the plug-in's own buffer, which the last check reads again.
  std::string bank(static_cast<char*>(data), 5);
  model->mode = 4;
  model->sequencerRunning = true;
  EXPECT_EQ(SetChunk("other"), 1);
  ASSERT_EQ(model->loaded.size(), 1u);
  EXPECT_EQ(model->loaded[0], "other");
  EXPECT_EQ(std::string(static_cast<char*>(data), 5), bank);  // the bank buffer is untouched
}

TEST_F(ProgramChunkTest, GetChunkKindByModeAndChunkKind) {
  Load();
  // Indexed by mode: 0, 2, 4 and 8 have a preset kind of their own and the others give 0. Mode 9
  // lies past the nine entries, hence the bound in the check below. A bank is kind 2 whatever the
  // mode.
  const int32_t presetKinds[] = {9, 0, 8, 0, 10, 0, 0, 0, 24};
  for (int32_t mode = 0; mode <= 9; ++mode) {
    model->mode = mode;
    void* data = nullptr;
    host.Dispatch(effect, effGetChunk, 1, 0, &data);
    host.Dispatch(effect, effGetChunk, 0, 0, &data);
    ASSERT_EQ(model->savedKinds.size(), 2u);
    EXPECT_EQ(model->savedKinds[0], mode <= 8 ? presetKinds[mode] : 0) << mode;
    EXPECT_EQ(model->savedKinds[1], 2) << mode;
    model->savedKinds.clear();
  }
}

// The preset pointer is read after the bank call, so the two kinds need separate buffers; a shared
// one would have "bank" written over the preset.
TEST_F(ProgramChunkTest, GetChunkHandsOutTheWrittenBytesUntilTheNextCallOfTheSameKind) {
  Load();
  model->chunkToWrite = "preset-bytes";
  void* preset = nullptr;
  ASSERT_EQ(host.Dispatch(effect, effGetChunk, 1, 0, &preset), 12);
  model->chunkToWrite = "bank";
  void* bank = nullptr;
  ASSERT_EQ(host.Dispatch(effect, effGetChunk, 0, 0, &bank), 4);
  EXPECT_EQ(std::string(static_cast<char*>(preset), 12), "preset-bytes");
  EXPECT_EQ(std::string(static_cast<char*>(bank), 4), "bank");
}

TEST_F(ProgramChunkTest, FailedWriteGivesNoChunk) {
  Load();
  model->saveResult = false;
  void* data = nullptr;
  EXPECT_EQ(host.Dispatch(effect, effGetChunk, 0, 0, &data), 0);
  // The size of 0 reports the failure; the pointer is set all the same.
  EXPECT_NE(data, nullptr);
}

TEST_F(ProgramChunkTest, FavoritesProgramNamesBeyondTheListAreBlank) {
  Load();
  model->linkMode = 8;
  // The starting text shows that the blanks are really written and that the buffer is not just
  // left alone.
  char name[64] = "unchanged";
  EXPECT_EQ(host.Dispatch(effect, effGetProgramNameIndexed, 130, 0, name), 1);
  EXPECT_STREQ(name, "    ");
}

// The plug-in with its own model: the bank chunk it hands the host restores the image, and a
// damaged one changes nothing. Not connected, the loaded chunk waits to be sent at connect.
class ChunkRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehost::UseTempLockDir();
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/plimb2-chunk-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    config_ = dir;
    setenv("XDG_CONFIG_HOME", dir, 1);
    plimb2::RunLoop::SetMainForTesting(&loop);
    Q52730Vst::SetModelFactoryForTesting(nullptr);
  }
  void TearDown() override {
    // The instance is closed first, while its run loop and configuration folder still exist.
    host.Close(effect);
    plimb2::RunLoop::SetMainForTesting(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config_);
  }
  plimb2::ManualClock clock;
  plimb2::RunLoop loop{&clock};  // not pumped: no connect runs
  fakehost::FakeHost host;
  AEffect* effect = nullptr;
  std::string config_;
};

TEST_F(ChunkRoundTrip, BankChunkThroughTheDataFiles) {
  effect = host.Load(&Q52730VstMain);
  ASSERT_NE(effect, nullptr);
  auto* model = dynamic_cast<Q52730::CRemoteSynthImpl*>(static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect))->Model());
  ASSERT_NE(model, nullptr);
  uint8_t* image = model->GetImage();
  namespace img = Q52730::image;
  // Points into the model's image and is used to the end of the test, so loading a chunk has to
  // fill that image in place.
  uint8_t* bank = image + img::ProgramOffset(3, 0);
  // Neighbouring bytes differ and the pattern repeats only after 256 bytes: 1, 8, 15 and so on,
  // with 253 at i = 36 and 260 cut to 4 at i = 37. Bytes restored to the wrong offset would
  // therefore show up unless shifted by a multiple of 256.
  for (int32_t i = 0; i < img::kProgramBankSize; ++i) bank[i] = static_cast<uint8_t>(i * 7 + 1);
  const std::vector<uint8_t> saved(bank, bank + img::kProgramBankSize);
  void* data = nullptr;
  const VstIntPtr size = host.Dispatch(effect, effGetChunk, 0, 0, &data);
  ASSERT_GT(size, 0);
  const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  // Cleared so that a load that does nothing cannot pass for one that restores the bank, and so
  // that a refused chunk can be seen to leave the zeros.
  std::memset(bank, 0, img::kProgramBankSize);
  // Damaged: refused, the image as it was.
  std::vector<uint8_t> cut(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(chunk.size() / 2));
  EXPECT_EQ(host.Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(cut.size()), cut.data()), 0);
  EXPECT_EQ(std::vector<uint8_t>(bank, bank + img::kProgramBankSize), std::vector<uint8_t>(img::kProgramBankSize, 0));
  EXPECT_FALSE(model->IsTransferring());
  // Whole: the image takes it back, and it waits for the connect.
  std::vector<uint8_t> whole = chunk;
  EXPECT_EQ(host.Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(whole.size()), whole.data()), 1);
  EXPECT_EQ(std::vector<uint8_t>(bank, bank + img::kProgramBankSize), saved);
  EXPECT_TRUE(model->IsTransferring());
}

}  // namespace
