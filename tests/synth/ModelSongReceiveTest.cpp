// Receiving songs from the simulated instrument: a receive that fails, is refused or is
// cancelled leaves the whole image as it was; one that is answered takes the instrument's song.
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "link/synth/ImageTemplates.h"
#include "platform/mainloop/RunLoop.h"
#include "tests/synth/SongTransferFixture.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using namespace Q52730;

constexpr int32_t kSongs[] = {0, 3};  // the current song and another one
constexpr int32_t kReceiveAll = 255;  // the menu's flags: the stored songs and the current multi
constexpr uint8_t kMultiKind = 0x02, kSongKind = 0x08;

// Presses Cancel in the progress window once the instrument has been asked for a dump of kind.
class CancelWhenAsked {
 public:
  CancelWhenAsked(plimb2::RunLoop& loop, plimb2sim::CSimInstrument& sim, linktest::ProgressLogs& progress,
                  uint8_t kind)
      : loop_(loop), target_(loop.NewTarget()) {
    timer_ = loop.AddTimer(target_, [this, &sim, &progress, kind] {
      if (pressed_ || !Asked(sim, kind)) return;
      pressed_ = progress.Last() && progress.Last()->PressCancel();
    });
    loop.StartTimer(timer_, 1, 1);
  }
  ~CancelWhenAsked() {
    loop_.RemoveTimer(timer_);
    loop_.Purge(target_);
  }
  bool Pressed() const { return pressed_; }

 private:
  static bool Asked(plimb2sim::CSimInstrument& sim, uint8_t kind) {
    for (const Bytes& m : FromEditor(sim))
      if (m.size() == 12 && m[0] == 0xF0 && m[6] == 0x72 && m[7] == kind) return true;
    return false;
  }
  plimb2::RunLoop& loop_;
  plimb2::RunLoop::TargetId target_;
  plimb2::RunLoop::TimerId timer_ = 0;
  bool pressed_ = false;
};

class ModelSongReceiveTest : public SongTransferFixture {
 protected:
  // Song s on both sides, with other settings, track and tempo on the instrument: whatever a
  // receive takes from it shows in the image.
  void TwoVersionsOf(int32_t s) {
    sim.WithMemory([s](plimb2sim::SimMemory& m) {
      plimb2sim::SimMemory::Multi& multi = m.multis[static_cast<size_t>(s)];
      multi.emptyFlag = 0;
      multi.data[30] ^= 0x5A;
      multi.data[1236] = 0x34;
      multi.data[1237] = 0x21;
      multi.trackByte = 5;
      multi.song = plimb2sim::SimMemory::DefaultSong(multi);
      multi.kind9.assign(plimb2sim::SimMemory::kKind9Block, 0);
    });
    uint8_t* record = Image() + img::MultiRecordOffset(s);
    templates::PutName(record, "Kept Song");
    record[img::kMultiEmptyFlagByte] = 0;
    ASSERT_NE(Record(s), SimRecord(s));
  }
  Bytes WholeImage() { return Slice(0, img::kImageSize); }
  // A receive of song (-1: all songs) with the instrument answering as fault says, Cancel pressed
  // once the faulty request is out where cancel is set: it fails with status and leaves the whole
  // image as it was, the songs not marked empty.
  void ExpectAFailedReceive(int32_t song, const Fault& fault, bool cancel, LinkStatus status) {
    std::vector<int32_t> songs = {song};
    if (song < 0) songs.assign(std::begin(kSongs), std::end(kSongs));
    for (const int32_t s : songs) TwoVersionsOf(s);
    const Bytes before = WholeImage();
    sim.ClearTranscript();
    sim.AddFault(fault);
    LinkStatus got = 1;
    bool ok;
    {
      std::optional<CancelWhenAsked> canceller;
      if (cancel) canceller.emplace(loop, sim, progress, static_cast<uint8_t>(fault.match.sub));
      ok = Run(kCmdReceiveSounds, 4, song < 0 ? -1 : 0, song, kReceiveAll, &got);
      if (canceller) EXPECT_TRUE(canceller->Pressed());
    }
    sim.ClearFaults();
    loop.RunUntilIdle();
    Model().ApplyReceived();
    EXPECT_FALSE(ok);
    EXPECT_EQ(got, status);
    for (const int32_t s : songs)
      EXPECT_EQ(Record(s)[img::kMultiEmptyFlagByte], 0) << "song " << s << " was left marked empty";
    EXPECT_TRUE(WholeImage() == before) << "the image changed";
  }
  size_t Requests(uint8_t kind) {
    size_t n = 0;
    for (const Bytes& m : FromEditor(sim)) n += m.size() == 12 && m[0] == 0xF0 && m[6] == 0x72 && m[7] == kind;
    return n;
  }
};

TEST_F(ModelSongReceiveTest, AFailedOrCancelledReceiveLeavesTheImageAsItWas) {
  struct Case {
    const char* what;
    Fault fault;
    bool cancel;  // Cancel pressed once the faulty request is out
    LinkStatus status;
  };
  const Case cases[] = {
      {"the multi refused", {Match::Function(0x72, kMultiKind), Fault::Action::kStatus, 0x01, 1}, false, 0xC0000001},
      {"the song refused after its multi came", {Match::Function(0x72, kSongKind), Fault::Action::kStatus, 0x01, 1},
       false, 0xC0000001},
      {"a truncated multi", {Match::Function(0x72, kMultiKind), Fault::Action::kTruncate, 100, 1}, false,
       linkstatus::kError},
      {"a song too short to read", {Match::Function(0x72, kSongKind), Fault::Action::kTruncate, 4, 1}, false,
       linkstatus::kError},
      {"the multi never answered", {Match::Function(0x72, kMultiKind), Fault::Action::kSilent, 0, -1}, true,
       linkstatus::kCancelled},
      {"the song never answered", {Match::Function(0x72, kSongKind), Fault::Action::kSilent, 0, -1}, true,
       linkstatus::kCancelled},
  };
  for (const int32_t song : kSongs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", song " + std::to_string(song));
      ExpectAFailedReceive(song, c.fault, c.cancel, c.status);
    }
  }
}

// Receiving all songs marks every one empty with a blank name before it asks: one that fails
// puts them all back.
TEST_F(ModelSongReceiveTest, AFailedReceiveOfAllSongsLeavesTheImageAsItWas) {
  struct Case {
    const char* what;
    Fault fault;
    bool cancel;
    LinkStatus status;
    size_t multiRequests;  // 0: not counted
  };
  const Case cases[] = {
      {"a song refused", {Match::Function(0x72, kSongKind), Fault::Action::kStatus, 0x01, 1}, false, 0xC0000001, 1},
      // A failing multi moves on to the next, and fails the whole receive at its end.
      {"a multi refused", {Match::Function(0x72, kMultiKind), Fault::Action::kStatus, 0x01, 1}, false, 0xC0000001,
       128},
      {"a multi never answered", {Match::Function(0x72, kMultiKind), Fault::Action::kSilent, 0, -1}, true,
       linkstatus::kCancelled, 0},
      {"a song never answered", {Match::Function(0x72, kSongKind), Fault::Action::kSilent, 0, -1}, true,
       linkstatus::kCancelled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectAFailedReceive(-1, c.fault, c.cancel, c.status);
    if (c.multiRequests) EXPECT_EQ(Requests(kMultiKind), c.multiRequests);
  }
}

// Receive All stops at the songs' stage when a song or a multi fails: the songs stay as they were
// (what came before them is the instrument's).
TEST_F(ModelSongReceiveTest, AReceiveOfEverythingThatFailsAtTheSongsKeepsThem) {
  for (const uint8_t kind : {kSongKind, kMultiKind}) {
    SCOPED_TRACE(static_cast<int>(kind));
    for (const int32_t song : kSongs) TwoVersionsOf(song);
    const Bytes before = Slice(img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize);
    sim.AddFault({Match::Function(0x72, kind), Fault::Action::kStatus, 0x01, 1});
    LinkStatus status = 1;
    EXPECT_FALSE(Run(kCmdReceiveAll, 0, 0, 0, 0, &status));
    sim.ClearFaults();
    loop.RunUntilIdle();
    Model().ApplyReceived();
    EXPECT_EQ(status, 0xC0000001u);
    EXPECT_TRUE(Slice(img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize) == before)
        << "the songs changed";
  }
}

// Answered, the song is the instrument's.
TEST_F(ModelSongReceiveTest, AnAnsweredReceiveTakesTheInstrumentsSong) {
  for (const int32_t song : kSongs) {
    SCOPED_TRACE(song);
    TwoVersionsOf(song);
    LinkStatus status = 1;
    EXPECT_TRUE(Run(kCmdReceiveSounds, 4, 0, song, kReceiveAll, &status));
    loop.RunUntilIdle();
    Model().ApplyReceived();
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Record(song), SimRecord(song));
  }
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
