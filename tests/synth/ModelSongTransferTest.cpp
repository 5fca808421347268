// The one-song transfers of multi mode against the simulated instrument: the song records of the
// image and of the instrument after each, and the command's status.
#include "tests/synth/SongTransferFixture.h"

namespace synthtest {
namespace {

using namespace Q52730;

constexpr int32_t kEmptySong = 7;  // no song there on the instrument after FillPattern

class ModelSongTransferTest : public SongTransferFixture {};

// Write SEQ sends the current multi and has the instrument store it: the song it stores into is
// the current one, which the image's record must then equal.
TEST_F(ModelSongTransferTest, WriteSeqLeavesTheCurrentSongEqualOnTheInstrument) {
  Image()[img::kCurrentMultiOffset + 30] ^= 0x22;
  Image()[img::kCurrentMultiOffset + 1500] ^= 0x41;
  LinkStatus status = 1;
  ASSERT_TRUE(Run(kCmdWriteSound, 4, 0, Song(), 0, &status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(Slice(img::MultiRecordOffset(0), img::kMultiSize), Slice(img::kCurrentMultiOffset, img::kMultiSize));
  EXPECT_EQ(SimRecord(0), Record(0));
  EXPECT_TRUE(sim.Violations().empty());
}

// A current multi that was only sent (not stored) stays out of the song; a song select takes the
// stored song back.
TEST_F(ModelSongTransferTest, TheInstrumentStoresOnlyACurrentMultiSentSinceTheSongWasSelected) {
  const Bytes stored = SimRecord(0);
  Image()[img::kCurrentMultiOffset + 30] ^= 0x22;
  ASSERT_GE(Link().TransmitCurrentMulti(Image() + img::kCurrentMultiOffset, img::kMultiSize), 0);
  ASSERT_GE(Link().SendSongSelect(0), 0);
  ASSERT_GE(Link().StoreMultis(), 0);
  EXPECT_EQ(SimRecord(0), stored);
}

// Deleting the only song: the instrument keeps it (emptied of its tracks), as the model does; the
// song then goes to and comes from the instrument again without an error.
TEST_F(ModelSongTransferTest, DeletingTheOnlySongKeepsItOnBothSidesAndItStillTransfers) {
  ASSERT_TRUE(Run(kCmdDeleteSong, 0, 0, 0, 0, nullptr));
  EXPECT_TRUE(SimHas(0));
  EXPECT_EQ(Record(0)[img::kMultiEmptyFlagByte], 0);
  EXPECT_EQ(SimRecord(0), Record(0));
  EXPECT_EQ(SongDumpLengths(), std::vector<size_t>{1});

  LinkStatus status = 1;
  EXPECT_TRUE(Run(kCmdReceiveSounds, 4, 0, 0, 255, &status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(SimRecord(0), Record(0));
  status = 1;
  EXPECT_TRUE(Run(kCmdTransmitSounds, 4, 0, 0, 6, &status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(SimRecord(0), Record(0));
  EXPECT_TRUE(sim.Violations().empty());
}

// One song where the image's record is empty: received, it stays empty; transmitted, the song is
// deleted on the instrument and nothing else goes out. Neither is an error, whether the
// instrument had a song there or not.
TEST_F(ModelSongTransferTest, AnEmptySongTransfersWithoutAnError) {
  struct Case {
    const char* what;
    int32_t command;
    bool instrumentHasIt;  // before the command
  };
  const Case cases[] = {
      {"received, none there", kCmdReceiveSounds, false},
      {"transmitted, none there", kCmdTransmitSounds, false},
      {"transmitted over a song", kCmdTransmitSounds, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model().ClearSongs(kEmptySong);
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      plimb2sim::SimMemory::Multi& multi = m.multis[kEmptySong];
      multi.emptyFlag = c.instrumentHasIt ? 0 : 1;
      multi.song = c.instrumentHasIt ? plimb2sim::SimMemory::DefaultSong(multi) : Bytes{};
    });
    sim.ClearTranscript();
    const Bytes otherSongs = Slice(img::MultiRecordOffset(0), img::kMultiRecordSize);
    LinkStatus status = 1;
    const int32_t flags = c.command == kCmdReceiveSounds ? 255 : 6;
    EXPECT_TRUE(Run(c.command, 4, 0, kEmptySong, flags, &status));
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Record(kEmptySong)[img::kMultiEmptyFlagByte], 1);
    EXPECT_FALSE(SimHas(kEmptySong));
    if (c.command == kCmdTransmitSounds) {
      EXPECT_EQ(SongDumpLengths(), std::vector<size_t>{1});
      for (const Bytes& m : FromEditor(sim))
        EXPECT_FALSE(m.size() > 8 && m[0] == 0xF0 && m[6] == 0x73 && (m[7] == 0x02 || m[7] == 0x09))
            << "the empty record's settings were sent";
    }
    EXPECT_EQ(Slice(img::MultiRecordOffset(0), img::kMultiRecordSize), otherSongs);
  }
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
