// A song the host gives that the instrument does not take stays in the instance, but it is not
// the instrument's: the project saved then, with another song current, sends it when it is
// reopened, so that the instance and the instrument hold the same song.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/plugin/WaitingChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

constexpr uint8_t kSequencerMode = 4, kBankDump = 0x73, kMultiKind = 0x02;
const std::string kSong = "Host song, not taken    ";

class UnsentSongTest : public WaitingChunkFixture {
 protected:
  static int32_t SongAt(const Bytes& image) { return img::MultiRecordOffset(image[img::CurrentSoundRecordOffset(2) + 1]); }
  static std::string NameAt(const Bytes& image, int32_t at) {
    return std::string(reinterpret_cast<const char*>(image.data() + at), 24);
  }
};

TEST_F(UnsentSongTest, ASongTheInstrumentDidNotTakeGoesOutWhenTheProjectReopens) {
  sim.WithMemory([](plimb2sim::SimMemory& m) {
    m.mode = kSequencerMode;
    // A second song to select.
    plimb2sim::SimMemory::Multi& second = m.multis[1];
    second.data = m.multis[0].data;
    std::memcpy(second.data.data(), "Sim song two            ", 24);
    second.emptyFlag = 0;
    second.song = plimb2sim::SimMemory::DefaultSong(second);
  });
  CRemoteSynthImpl& m = Open();
  Settle(m);
  if (m.GetLinkMode() != kSequencerMode) m.SetMode(kSequencerMode);
  ASSERT_EQ(m.GetLinkMode(), kSequencerMode);
  const Bytes original = ImageOf(m);
  const int32_t song = SongAt(original);
  ASSERT_GE(song, 0);
  const std::string before = NameAt(original, song);
  ASSERT_NE(before, kSong);
  std::memcpy(m.GetImage() + img::kCurrentMultiOffset, kSong.data(), 24);
  const Bytes preset = GetChunk(true);
  std::memcpy(m.GetImage() + img::kCurrentMultiOffset, original.data() + img::kCurrentMultiOffset, 24);

  // The instrument refuses the song; Cancel keeps it in the instance only.
  {
    sim.AddFault({plimb2sim::Match::Function(kBankDump, kMultiKind), plimb2sim::Fault::Action::kStatus, 0x01, 1});
    gsv::MessageBoxScript script;
    script.Press("Cancel");
    EXPECT_EQ(SetChunk(preset, true), 1);
    Settle(m);
    sim.ClearFaults();
    ASSERT_EQ(script.calls().size(), 1u) << "the retry question";
  }
  ASSERT_EQ(NameAt(ImageOf(m), song), kSong) << "the instance's song";
  ASSERT_EQ(NameAt(sim.Memory().ToImage(), song), before) << "the instrument's song";
  // Another song is current when the project is saved: the current multi does not carry it.
  const int32_t number = original[img::CurrentSoundRecordOffset(2) + 1];
  int32_t other = 0;
  while (other < img::kMultiRecordCount &&
         (other == number || original[img::MultiRecordOffset(other) + img::kMultiEmptyFlagByte] != 0))
    ++other;
  ASSERT_LT(other, img::kMultiRecordCount) << "a second song";
  m.SelectSound(Q52730::SoundRef{0, static_cast<uint8_t>(other)});
  ASSERT_NE(SongAt(ImageOf(m)), song);
  EXPECT_NE(m.OriginOf(Q52730::RecordOf(Q52730::kSliceMultiBank, (song - img::kMultiBankOffset) / img::kMultiRecordSize)),
            Q52730::RecordOrigin::kInstrument)
      << "the song counted as the instrument's";
  const Bytes project = GetChunk(false);
  ASSERT_FALSE(project.empty());

  CRemoteSynthImpl& next = Open();
  EXPECT_EQ(SetChunk(project, false), 1);
  Settle(next);
  EXPECT_EQ(NameAt(ImageOf(next), song), kSong) << "the reopened instance's song";
  EXPECT_EQ(NameAt(sim.Memory().ToImage(), song), kSong) << "the instrument's song after the reopen";
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
