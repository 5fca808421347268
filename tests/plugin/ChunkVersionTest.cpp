// A host chunk whose native header holds a version the editor does not know is refused wherever
// it is given (connected, before the connect, during the connect's sync, where a preset takes the
// same road as a bank): the host is told, and neither the instance nor the instrument changes. The
// same chunk of version 0 loads.
#include <gtest/gtest.h>

#include <string>

#include "files/ByteOrder.h"
#include "files/ChunkWrapping.h"
#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;

class ChunkVersionTest : public WaitingChunkFixture {
 protected:
  // The instance's chunk (a bank, or its program as a preset) with its first program's name
  // changed, so that a load shows, and version in its native header.
  Bytes ChunkOf(CRemoteSynthImpl& m, bool preset, uint32_t version) {
    const int32_t at = preset ? img::kCurrentProgramOffset : img::ProgramOffset(0, 0);
    const Bytes kept(m.GetImage() + at, m.GetImage() + at + 24);
    std::memcpy(m.GetImage() + at, "A chunk of another day  ", 24);
    Bytes chunk = GetChunk(preset);
    std::memcpy(m.GetImage() + at, kept.data(), kept.size());
    EXPECT_GT(chunk.size(), 32u);
    if (chunk.size() > 32) Q52730::bytes::PutBE32(chunk.data() + 8, version);
    return chunk;
  }
};

TEST_F(ChunkVersionTest, AChunkOfAVersionTheEditorDoesNotKnowIsRefusedWhereverItIsGiven) {
  enum class When { kConnected, kBeforeTheConnect, kDuringTheSync };
  struct Case {
    const char* what;
    bool preset;
    When when;
  };
  const Case cases[] = {
      {"a bank, connected", false, When::kConnected},
      {"a bank, before the connect", false, When::kBeforeTheConnect},
      {"a bank, during the sync", false, When::kDuringTheSync},
      {"a program preset, connected", true, When::kConnected},
      {"a program preset, before the connect", true, When::kBeforeTheConnect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gsv::MessageBoxScript script;
    script.Press("OK");  // the retry after the sync's unanswered bank
    CRemoteSynthImpl& source = Connected(2);
    const Bytes chunk = ChunkOf(source, c.preset, 7);
    const Bytes instrument = sim.Memory().ToImage();
    VstIntPtr answer = -1;
    Bytes before;
    switch (c.when) {
      case When::kConnected: {
        CRemoteSynthImpl& m = Connected(2);
        before = ImageOf(m);
        answer = SetChunk(chunk, c.preset);
        EXPECT_TRUE(ImageOf(m) == before) << "the image changed: " << Differences(ImageOf(m), before);
        Settle(m);
        EXPECT_TRUE(ImageOf(m) == before) << "the image changed: " << Differences(ImageOf(m), before);
        break;
      }
      case When::kBeforeTheConnect: {
        CRemoteSynthImpl& m = Open();
        before = ImageOf(m);
        answer = SetChunk(chunk, c.preset);
        EXPECT_TRUE(ImageOf(m) == before) << "the image changed: " << Differences(ImageOf(m), before);
        Settle(m);
        break;
      }
      case When::kDuringTheSync: {
        CRemoteSynthImpl& m = DuringTheSync([&] { answer = SetChunk(chunk, c.preset); });
        EXPECT_FALSE(m.HasWaitingChunk()) << "the refused chunk waits to load";
        Settle(m);
        break;
      }
    }
    EXPECT_EQ(answer, 0) << "the host is told";
    const Bytes after = sim.Memory().ToImage();
    EXPECT_TRUE(after == instrument) << "the instrument changed: " << Differences(after, instrument);
    EXPECT_TRUE(sim.Violations().empty());
  }
}

TEST_F(ChunkVersionTest, TheSameChunkOfVersionZeroLoads) {
  for (const bool preset : {false, true}) {
    SCOPED_TRACE(preset ? "a program preset" : "a bank");
    CRemoteSynthImpl& source = Connected(2);
    const Bytes chunk = ChunkOf(source, preset, 0);
    CRemoteSynthImpl& m = Connected(2);
    EXPECT_EQ(SetChunk(chunk, preset), 1);
    Settle(m);
    const int32_t at = preset ? img::kCurrentProgramOffset : img::ProgramOffset(0, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.GetImage() + at), 24), "A chunk of another day  ");
  }
}

}  // namespace
}  // namespace synthtest
