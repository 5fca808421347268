// A host chunk given while a data file's load sends its parts to the instrument: it waits for the
// load's end, is then loaded and sent (the host's chunk came later, so it is what stays), and a
// chunk still waiting when the next file load begins loads before that file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "files/DataFileTypes.h"
#include "tests/plugin/WaitingChunkFixture.h"

namespace synthtest {
namespace {

class FileLoadChunkTest : public WaitingChunkFixture {
 protected:
  // An all-data file of m whose program bank B is named after stem, while m and the instrument
  // keep their own bank B.
  std::string FileWithBankB(CRemoteSynthImpl& m, const char* stem) {
    const int32_t at = img::ProgramOffset(1, 0);
    const Bytes kept(m.GetImage() + at, m.GetImage() + at + img::kProgramBankSize);
    for (int32_t n = 0; n < kBankSize; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "%-24.24s", (std::string(stem) + " " + std::to_string(n)).c_str());
      std::memcpy(m.GetImage() + img::ProgramOffset(1, n), name, 24);
    }
    const std::string path = config.Path() + "/" + stem + ".file";
    EXPECT_TRUE(m.SaveFile(path, Q52730::datafile::kAllData, 0));
    std::memcpy(m.GetImage() + at, kept.data(), kept.size());
    return path;
  }
};

TEST_F(FileLoadChunkTest, AChunkGivenWhileAFileLoadTransmitsLoadsOnceTheLoadHasEnded) {
  Names names;
  const Bytes project = Project(2, "Project", names);
  ASSERT_FALSE(project.empty());
  CRemoteSynthImpl& next = Connected(2);
  const std::string path = FileWithBankB(next, "File");

  // The host's call is served by the loop that runs while the file's parts go out.
  bool given = false, waited = false;
  loop.Post(loop.NewTarget(), [&] {
    EXPECT_EQ(SetChunk(project, false), 1);
    given = true;
    waited = next.HasWaitingChunk();
  });
  ASSERT_TRUE(next.LoadFile(path, 0));
  ASSERT_TRUE(given) << "the host's call came after the load";
  ASSERT_TRUE(waited) << "the chunk loaded while the file's parts went out";

  // Step by step: the load's end has queued the waiting chunk's load.
  for (int i = 0; i < 100 && next.HasWaitingChunk(); ++i) loop.Pump(0);
  EXPECT_FALSE(next.HasWaitingChunk()) << "nothing took the waiting chunk on";
  Settle(next);
  EXPECT_EQ(BankNamesOf(next, ImageOf(next)), names) << "the image";
  EXPECT_EQ(BankNamesOf(next, sim.Memory().ToImage()), names) << "the instrument";
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
