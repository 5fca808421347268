// The ALSA sequencer source of MIDI set-up changes: one log line without a sequencer; with one,
// a client that comes and goes is reported as added, then removed, each batch with its notice.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Source/support/HostHooks.h"
#include "Source/support/HostLog.h"
#include "Source/support/SeqAnnounceMonitor.h"

namespace plimb2::host {
namespace {

// Both tests ask this, with opposite conditions, so on a given machine one of them runs and the
// other is skipped.
bool HaveSequencer() { return access("/dev/snd/seq", R_OK | W_OK) == 0; }

class SeqAnnounceMonitorTest : public ::testing::Test {
 protected:
  // The sink that was set before is kept for TearDown to put back. The lambda holds this fixture,
  // so it must not stay installed after the test.
  void SetUp() override { previous_ = SetLogSink([this](std::string_view l) { log_.emplace_back(l); }); }
  void TearDown() override { SetLogSink(previous_); }

  // Dispatches until a set-up-changed notice arrives, for at most ten seconds.
  bool PumpUntilNotice(SeqAnnounceMonitor& monitor) {
    // 100 rounds of at most 100 ms each make the ten seconds; rounds that wake early shorten the
    // total.
    for (int round = 0; round < 100; ++round) {
      std::vector<pollfd> fds;
      for (int fd : monitor.Fds()) fds.push_back({fd, POLLIN, 0});
      poll(fds.data(), fds.size(), 100);
      // Only notices added by this Dispatch count, so one left from an earlier round cannot end
      // the wait.
      const size_t before = notices_.size();
      monitor.Dispatch();
      for (size_t i = before; i < notices_.size(); ++i)
        if (notices_[i] == kMidiSetupChanged) return true;
    }
    return false;
  }

  std::vector<std::string> log_;
  std::vector<int> notices_;
  LogSink previous_;
};

TEST_F(SeqAnnounceMonitorTest, WithoutASequencerOneLogLine) {
  if (HaveSequencer()) GTEST_SKIP() << "this machine has /dev/snd/seq";
  SeqAnnounceMonitor monitor([this](int n) { notices_.push_back(n); });
  EXPECT_FALSE(monitor.Start());
  EXPECT_FALSE(monitor.Running());
  EXPECT_TRUE(monitor.Fds().empty());
  // Dispatch is called although Start failed: the checks below show that it adds no second log
  // line and no notice.
  monitor.Dispatch();
  ASSERT_EQ(log_.size(), 1u);
  // rfind from position 0 is a prefix test, which leaves the reason inside the parentheses open.
  EXPECT_EQ(log_[0].rfind("PLIMB2 Editor: no ALSA sequencer (", 0), 0u) << log_[0];
  EXPECT_TRUE(notices_.empty());
}

TEST_F(SeqAnnounceMonitorTest, AClientComingAndGoingIsAddedThenRemoved) {
  if (!HaveSequencer()) GTEST_SKIP() << "no /dev/snd/seq on this machine";
  SeqAnnounceMonitor monitor([this](int n) { notices_.push_back(n); });
  ASSERT_TRUE(monitor.Start());
  EXPECT_TRUE(log_.empty());

  snd_seq_t* other = nullptr;
  ASSERT_EQ(snd_seq_open(&other, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
  ASSERT_GE(snd_seq_create_simple_port(other, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC), 0);
  ASSERT_TRUE(PumpUntilNotice(monitor));
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_.front(), kMidiObjectAdded);
  EXPECT_EQ(notices_.back(), kMidiSetupChanged);

  // Without this, front() below would still be the added notice from the first batch.
  notices_.clear();
  snd_seq_close(other);
  ASSERT_TRUE(PumpUntilNotice(monitor));
  EXPECT_EQ(notices_.front(), kMidiObjectRemoved);
  EXPECT_EQ(notices_.back(), kMidiSetupChanged);
}

}  // namespace
}  // namespace plimb2::host
