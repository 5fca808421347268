// One program or one combination as a file of its own ("Program", "Combi") and as the preset
// chunk of program and combination mode: what is saved loads back into the current sound and
// reaches the instrument; a refused send changes nothing.
#include <filesystem>
#include <sstream>

#include "files/ChunkWrapping.h"
#include "files/DataFileTypes.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using plimb2sim::Fault;
using plimb2sim::Match;

struct SoundFile {
  const char* what;
  int32_t type;
  uint8_t mode;     // the mode whose preset chunk is this type
  uint8_t buffer;   // the instrument's current buffer
  int32_t offset;   // the current sound in the image
  int32_t size;
};
const SoundFile kSoundFiles[] = {
    {"program", ft::kProgram, 2, 0, img::kCurrentProgramOffset, img::kProgramSize},
    {"combination", ft::kCombination, 0, 1, img::kCurrentCombinationOffset, img::kCombinationSize},
};

class ModelSoundFilesTest : public SynthFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Model().Connect(false, true)); }
  Bytes Current(const SoundFile& f) { return Slice(f.offset, f.size); }
  Bytes InstrumentCurrent(const SoundFile& f) {
    const plimb2sim::SimMemory memory = sim.Memory();
    return f.buffer == 0 ? memory.currentProgram : memory.currentCombination;
  }
  // A sound unlike the one the image holds (its name and its bytes after the name).
  void ChangeCurrent(const SoundFile& f) {
    uint8_t* sound = Model().GetImage() + f.offset;
    for (int32_t i = 30; i < 40; ++i) sound[i] ^= 0x01;
    sound[0] = sound[0] == 'X' ? 'Y' : 'X';
  }
  std::string Path(const SoundFile& f) { return config.Path() + "/" + f.what + ".file"; }
};

TEST_F(ModelSoundFilesTest, ASavedSoundLoadsBackAndReachesTheInstrument) {
  for (const SoundFile& f : kSoundFiles) {
    const Bytes saved = Current(f);
    ASSERT_TRUE(Model().SaveFile(Path(f), f.type, 0)) << f.what;
    ChangeCurrent(f);
    ASSERT_NE(Current(f), saved) << f.what;
    EXPECT_TRUE(Model().LoadFile(Path(f), 0)) << f.what;
    EXPECT_EQ(Current(f), saved) << f.what;
    EXPECT_EQ(InstrumentCurrent(f), saved) << f.what;
  }
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
}

TEST_F(ModelSoundFilesTest, APresetChunkOfProgramOrCombinationModeLoadsBack) {
  for (const SoundFile& f : kSoundFiles) {
    ASSERT_EQ(Model().SetMode(f.mode), f.mode) << f.what;
    const Bytes saved = Current(f);
    std::stringstream chunk;
    ASSERT_TRUE(Model().SaveToStream(chunk, ft::PresetChunkType(f.mode), 0)) << f.what;
    ChangeCurrent(f);
    chunk.seekg(0);
    EXPECT_TRUE(Model().LoadFromStream(chunk, false, false)) << f.what;
    EXPECT_EQ(Current(f), saved) << f.what;
    EXPECT_EQ(InstrumentCurrent(f), saved) << f.what;
  }
}

TEST_F(ModelSoundFilesTest, ASoundTheInstrumentRefusesChangesNothing) {
  for (const SoundFile& f : kSoundFiles) {
    ASSERT_TRUE(Model().SaveFile(Path(f), f.type, 0)) << f.what;
    ChangeCurrent(f);
    const Bytes image = Slice(0, img::kImageSize);
    const Bytes instrument = InstrumentCurrent(f);
    sim.AddFault({Match::Function(0x75, f.buffer), Fault::Action::kStatus, 0x02});  // write protected
    EXPECT_FALSE(Model().LoadFile(Path(f), 0)) << f.what;
    EXPECT_TRUE(Slice(0, img::kImageSize) == image) << f.what << ": the image changed";
    EXPECT_EQ(InstrumentCurrent(f), instrument) << f.what;
  }
}

}  // namespace
}  // namespace synthtest
