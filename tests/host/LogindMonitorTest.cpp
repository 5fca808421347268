// The logind event source against a private bus daemon, with this test playing logind.
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Source/support/HostHooks.h"
#include "Source/support/HostLog.h"
#include "Source/support/LogindMonitor.h"
#include "tests/host/FakeLogind.h"
#include "tests/host/Subprocess.h"

namespace plimb2::host {
namespace {

using test::Peer;
using test::kSessionPath;

// Gives each test its own bus daemon in a temporary directory, where a Peer can own logind's name
// and send its signals. Everything runs on the test's thread: a Peer sends, PumpUntil polls and
// dispatches the monitor, and the handler from Recorder appends to events_ while log lines collect
// in log_. Tests that need session signals first pump with the Peer passed in until
// SessionWatched() holds, because the monitor's session call is answered only inside that loop.
class LogindMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    std::string error;
    address_ = test::StartPrivateBus(daemon_, dir_.path(), &error);
    ASSERT_FALSE(address_.empty()) << error;
    // Installed last, so log_ starts empty of daemon start-up lines; several tests compare its
    // exact contents.
    previousSink_ = SetLogSink([this](std::string_view l) { log_.emplace_back(l); });
  }
  // The sink captures this, so it must be replaced before the fixture is destroyed.
  void TearDown() override { SetLogSink(previousSink_); }

  LogindMonitor::Handler Recorder() {
    // Routing comes before recording, so once a test sees events_ grow, RouteSystemEvent has
    // already returned for that event.
    return [this](SystemEvent e) { RouteSystemEvent(e, nullptr); events_.push_back(e); };
  }

  // Dispatches the monitor until done() holds; false after ten seconds of silence.
  bool PumpUntil(LogindMonitor& monitor, const std::function<bool()>& done, Peer* logind = nullptr,
                 bool withSession = true) {
    // Set once for the whole wait: traffic that does not satisfy done() does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::vector<pollfd> fds{{monitor.Fd(), POLLIN, 0}};
      int logindFd = -1;
      if (logind != nullptr && dbus_connection_get_unix_fd(logind->get(), &logindFd)) fds.push_back({logindFd, POLLIN, 0});
      // The result is ignored because a timeout only means another pass; the 100 ms cap keeps
      // done() and the deadline checked on a quiet bus.
      poll(fds.data(), fds.size(), 100);
      if (logind != nullptr) logind->AnswerSessionCall(withSession);
      // A false return ends the loop, but that last dispatch may itself have met the condition, as
      // when a test waits for Running() to turn false.
      if (!monitor.Dispatch()) return done();
    }
    return true;
  }

  test::TempDir dir_;
  // Declared after dir_, so it is destroyed first, while the directory it was started with still
  // exists.
  test::BackgroundProcess daemon_;
  std::string address_;
  std::vector<std::string> log_;
  std::vector<SystemEvent> events_;
  LogSink previousSink_;
};

TEST_F(LogindMonitorTest, PrepareForSleepFromLogindIsSleepThenWake) {
  Peer logind(address_);
  ASSERT_TRUE(logind.ok());
  ASSERT_TRUE(logind.OwnLogind());
  LogindMonitor monitor(Recorder());
  ASSERT_TRUE(monitor.Start(address_));
  ASSERT_TRUE(PumpUntil(monitor, [&] { return monitor.SessionWatched(); }, &logind));

  logind.SendPrepareForSleep(true);
  ASSERT_TRUE(PumpUntil(monitor, [&] { return events_.size() == 1; }));
  logind.SendPrepareForSleep(false);
  ASSERT_TRUE(PumpUntil(monitor, [&] { return events_.size() == 2; }));
  EXPECT_EQ(events_, (std::vector<SystemEvent>{SystemEvent::Sleep, SystemEvent::Wake}));
  EXPECT_EQ(log_, (std::vector<std::string>{"Sleep", "Awake"}));
}

TEST_F(LogindMonitorTest, SessionActiveChangesAreActivateAndInactivate) {
  Peer logind(address_);
  ASSERT_TRUE(logind.OwnLogind());
  LogindMonitor monitor(Recorder());
  ASSERT_TRUE(monitor.Start(address_, "37"));
  ASSERT_TRUE(PumpUntil(monitor, [&] { return monitor.SessionWatched(); }, &logind));
  EXPECT_EQ(monitor.SessionPath(), kSessionPath);

  // Sent first on the same connection, so it arrives before the real signal. If it got through, an
  // extra SessionInactive would break a size wait or the final comparison.
  logind.SendActive(false, "/org/freedesktop/login1/session/_99");  // someone else's session
  logind.SendActive(false);
  ASSERT_TRUE(PumpUntil(monitor, [&] { return events_.size() == 1; }));
  logind.SendActive(true);
  ASSERT_TRUE(PumpUntil(monitor, [&] { return events_.size() == 2; }));
  EXPECT_EQ(events_, (std::vector<SystemEvent>{SystemEvent::SessionInactive, SystemEvent::SessionActive}));
  EXPECT_EQ(log_, (std::vector<std::string>{"Inactivate", "Activate"}));
}

TEST_F(LogindMonitorTest, SignalsFromAnyoneButLogindAreIgnored) {
  Peer logind(address_);
  ASSERT_TRUE(logind.OwnLogind());
  Peer impostor(address_);
  ASSERT_TRUE(impostor.ok());
  LogindMonitor monitor(Recorder());
  ASSERT_TRUE(monitor.Start(address_));
  ASSERT_TRUE(PumpUntil(monitor, [&] { return monitor.SessionWatched(); }, &logind));

  impostor.SendPrepareForSleep(true);                                   // broadcast
  // D-Bus delivers a signal with an explicit destination without consulting match rules, so a
  // sender filter in the match rule alone would not stop this one.
  impostor.SendPrepareForSleep(true, monitor.UniqueName().c_str());     // sent to us alone
  impostor.SendActive(false);
  // Uses false where the impostor used true, so a leaked signal would show up as Sleep beside the
  // expected Wake.
  logind.SendPrepareForSleep(false);                                    // routed after the others
  ASSERT_TRUE(PumpUntil(monitor, [&] { return !events_.empty(); }));
  EXPECT_EQ(events_, std::vector<SystemEvent>{SystemEvent::Wake});
}

TEST_F(LogindMonitorTest, WithoutASessionSleepStillWorksAndOneLineSaysSo) {
  Peer logind(address_);
  ASSERT_TRUE(logind.OwnLogind());
  LogindMonitor monitor(Recorder());
  ASSERT_TRUE(monitor.Start(address_));
  // Waits on the log because SessionWatched() stays false here.
  ASSERT_TRUE(PumpUntil(monitor, [&] { return !log_.empty(); }, &logind, /*withSession=*/false));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("no login session"), std::string::npos) << log_[0];
  EXPECT_FALSE(monitor.SessionWatched());

  logind.SendPrepareForSleep(true);
  ASSERT_TRUE(PumpUntil(monitor, [&] { return events_.size() == 1; }));
  EXPECT_EQ(events_, std::vector<SystemEvent>{SystemEvent::Sleep});
}

TEST_F(LogindMonitorTest, NoBusIsOneLogLine) {
  LogindMonitor monitor(Recorder());
  EXPECT_FALSE(monitor.Start("unix:path=" + dir_.path() + "/no-such-bus"));
  EXPECT_FALSE(monitor.Running());
  EXPECT_EQ(monitor.Fd(), -1);
  ASSERT_EQ(log_.size(), 1u);
  // rfind from position 0 tests for a prefix, leaving the reason in parentheses free to vary.
  EXPECT_EQ(log_[0].rfind("PLIMB2 Editor: no system bus (", 0), 0u) << log_[0];
}

TEST_F(LogindMonitorTest, BusGoingAwayStopsTheMonitorWithOneLine) {
  LogindMonitor monitor(Recorder());
  ASSERT_TRUE(monitor.Start(address_));
  daemon_.Stop();
  ASSERT_TRUE(PumpUntil(monitor, [&] { return !monitor.Running(); }));
  // Dispatching again after the stop comes before the count below, so a repeated log line would be
  // caught.
  EXPECT_FALSE(monitor.Dispatch());
  std::vector<std::string> lost;
  for (const auto& l : log_)
    if (l.find("went away") != std::string::npos) lost.push_back(l);
  EXPECT_EQ(lost.size(), 1u);
}

}  // namespace
}  // namespace plimb2::host
