// Programs, chunks and the program-call skip counts.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/plugin/PluginFixture.h"

namespace {

class ProgramChunkTest : public PluginFixture {
 protected:
  VstIntPtr SetChunk(const std::string& bytes, bool preset = false) {
    return host.Dispatch(effect, effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(bytes.size()),
                         const_cast<char*>(bytes.data()));
  }
  void SetProgram(int p) { host.Dispatch(effect, effSetProgram, 0, p); }
};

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
    ASSERT_EQ(model->selected.size(), 3 - c.ignored) << c.product << " " << c.version;
    EXPECT_EQ(model->selected.back().number, 12);
    host.Close(effect);
  }
}

TEST_F(ProgramChunkTest, SetProgramKeepsTheBankAndTakesTheLowByte) {
  Load();
  model->current = {4, 1};
  SetProgram(0x105);
  ASSERT_EQ(model->selected.size(), 1u);
  EXPECT_EQ(model->selected[0], (Q52730::SoundRef{4, 5}));
  EXPECT_EQ(host.Dispatch(effect, effGetProgram), 5);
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
  model->mode = 2;
  SetProgram(3);
  EXPECT_EQ(model->selected.size(), 1u);
}

TEST_F(ProgramChunkTest, SetChunkHandsTheBytesToTheModel) {
  Load();
  EXPECT_EQ(SetChunk(std::string("a\0b", 3), true), 1);
  ASSERT_EQ(model->loaded.size(), 1u);
  EXPECT_EQ(model->loaded[0], std::string("a\0b", 3));
}

TEST_F(ProgramChunkTest, ChunkTheModelCannotReadIsReportedAndSkipsNoProgramCall) {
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

TEST_F(ProgramChunkTest, SetChunkRefusedWhileTheSequencerRuns) {
  Load();
  void* data = nullptr;
  ASSERT_GT(host.Dispatch(effect, effGetChunk, 0, 0, &data), 0);
  std::string bank(static_cast<char*>(data), 5);
  model->mode = 4;
  model->sequencerRunning = true;
  EXPECT_EQ(SetChunk("other"), 0);
  EXPECT_TRUE(model->loaded.empty());
  EXPECT_EQ(std::string(static_cast<char*>(data), 5), bank);  // the bank buffer is untouched
}

TEST_F(ProgramChunkTest, GetChunkKindByModeAndChunkKind) {
  Load();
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
  EXPECT_NE(data, nullptr);
}

TEST_F(ProgramChunkTest, FavoritesProgramNamesBeyondTheListAreBlank) {
  Load();
  model->linkMode = 8;
  char name[64] = "unchanged";
  EXPECT_EQ(host.Dispatch(effect, effGetProgramNameIndexed, 130, 0, name), 1);
  EXPECT_STREQ(name, "    ");
}

TEST(ChunkRoundTrip, BankChunkThroughTheDataFiles) {
  GTEST_SKIP() << "the chunk body is written and read by the data-file layer, which is not built yet";
}

}  // namespace
