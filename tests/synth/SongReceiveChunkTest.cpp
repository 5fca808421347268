// A host that saves its project while songs are received: the bank chunk holds the songs as they
// were before the receive until it has succeeded, then the instrument's; never the blank records
// the receive leaves while it waits for the answers.
#include <optional>
#include <sstream>
#include <string>

#include "files/DataFileApi.h"
#include "files/DataFileTypes.h"
#include "link/synth/ImageTemplates.h"
#include "platform/mainloop/RunLoop.h"
#include "tests/synth/SongTransferFixture.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using namespace Q52730;

constexpr int32_t kSong = 3;
constexpr int32_t kReceiveAll = 255;  // the menu's flags: the stored songs and the current multi
constexpr uint8_t kSongKind = 0x08;

class SongReceiveChunkTest : public SongTransferFixture {
 protected:
  // The host's save: the bank chunk, read back into a blank image.
  Bytes SavedSongRecord() {
    std::ostringstream out;
    EXPECT_TRUE(Model().SaveToStream(out, datafile::kSelectedParts, 0));
    const std::string chunk = out.str();
    Bytes image(img::kImageSize, 0);
    CDataFileRecord record;
    record.image = image.data();
    Model().SetupSection().GetTransferSelection(record.transferSelection);
    CModifiedFlags modified;
    std::istringstream in(chunk);
    EXPECT_TRUE(LoadDataFile(in, 0, record, modified));
    return Bytes(image.begin() + img::MultiRecordOffset(kSong),
                 image.begin() + img::MultiRecordOffset(kSong) + img::kMultiRecordSize);
  }
  static bool SongAsked(plimb2sim::CSimInstrument& sim) {
    for (const Bytes& m : FromEditor(sim))
      if (m.size() == 12 && m[0] == 0xF0 && m[6] == 0x72 && m[7] == kSongKind) return true;
    return false;
  }
};

TEST_F(SongReceiveChunkTest, AChunkSavedDuringASongReceiveHoldsTheKeptSongsUntilItSucceeds) {
  struct Case {
    const char* what;
    int32_t song;  // -1: every song
    Fault fault;   // on the song's answer
    bool answered;
  };
  const Case cases[] = {
      {"one song, answered late", kSong, {Match::Function(0x72, kSongKind), Fault::Action::kDelay, 300, 1}, true},
      {"one song, never answered", kSong, {Match::Function(0x72, kSongKind), Fault::Action::kSilent, 0, -1}, false},
      {"all songs, answered late", -1, {Match::Function(0x72, kSongKind), Fault::Action::kDelay, 300, 1}, true},
      {"all songs, one never answered", -1, {Match::Function(0x72, kSongKind), Fault::Action::kSilent, 0, -1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      plimb2sim::SimMemory::Multi& multi = m.multis[kSong];
      multi.emptyFlag = 0;
      multi.data[30] ^= 0x5A;
      multi.song = plimb2sim::SimMemory::DefaultSong(multi);
      multi.kind9.assign(plimb2sim::SimMemory::kKind9Block, 0);
    });
    uint8_t* record = Image() + img::MultiRecordOffset(kSong);
    templates::PutName(record, "Kept Song");
    record[img::kMultiEmptyFlagByte] = 0;
    const Bytes kept = Record(kSong);
    ASSERT_NE(kept, SimRecord(kSong));
    ASSERT_EQ(SavedSongRecord(), kept);
    sim.ClearTranscript();
    sim.AddFault(c.fault);

    // Saved from the progress window's loop once the song has been asked for; a song never
    // answered is then cancelled.
    std::optional<Bytes> during;
    const plimb2::RunLoop::TargetId target = loop.NewTarget();
    const plimb2::RunLoop::TimerId timer = loop.AddTimer(target, [&] {
      if (during || !SongAsked(sim)) return;
      during = SavedSongRecord();
      if (!c.answered) EXPECT_TRUE(progress.Last() && progress.Last()->PressCancel());
    });
    loop.StartTimer(timer, 1, 1);
    LinkStatus status = 1;
    const bool ok = Run(kCmdReceiveSounds, 4, c.song < 0 ? -1 : 0, c.song, kReceiveAll, &status);
    loop.RemoveTimer(timer);
    loop.Purge(target);
    sim.ClearFaults();
    loop.RunUntilIdle();
    Model().ApplyReceived();

    ASSERT_TRUE(during.has_value()) << "the song was never asked for";
    EXPECT_EQ(*during, kept) << "saved during the receive";
    EXPECT_EQ(ok, c.answered);
    const Bytes after = SavedSongRecord();
    if (c.answered)
      EXPECT_EQ(after, SimRecord(kSong)) << "saved after the receive";
    else
      EXPECT_EQ(after, kept) << "saved after the receive";
    EXPECT_EQ(Record(kSong), after) << "the chunk and the image";
  }
}

}  // namespace
}  // namespace synthtest
