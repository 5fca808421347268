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
#include "tests/host/Subprocess.h"

namespace plimb2::host {
namespace {

constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_37";

// One connection of the test (logind itself, or an impostor).
class Peer {
 public:
  explicit Peer(const std::string& address) {
    DBusError e;
    dbus_error_init(&e);
    c_ = dbus_connection_open_private(address.c_str(), &e);
    if (c_ != nullptr && !dbus_bus_register(c_, &e)) {
      dbus_connection_close(c_);
      dbus_connection_unref(c_);
      c_ = nullptr;
    }
    dbus_error_free(&e);
    if (c_ != nullptr) dbus_connection_set_exit_on_disconnect(c_, FALSE);
  }
  ~Peer() {
    if (c_ == nullptr) return;
    dbus_connection_close(c_);
    dbus_connection_unref(c_);
  }
  bool ok() const { return c_ != nullptr; }
  DBusConnection* get() const { return c_; }

  bool OwnLogind() {
    DBusError e;
    dbus_error_init(&e);
    const int r = dbus_bus_request_name(c_, "org.freedesktop.login1", DBUS_NAME_FLAG_DO_NOT_QUEUE, &e);
    dbus_error_free(&e);
    return r == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
  }

  // Sends PrepareForSleep(sleeping), to everyone or to one destination, and waits until the bus
  // has routed it (a round trip to the bus behind it).
  void SendPrepareForSleep(bool sleeping, const char* destination = nullptr) {
    DBusMessage* m = dbus_message_new_signal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    dbus_bool_t b = sleeping;
    dbus_message_append_args(m, DBUS_TYPE_BOOLEAN, &b, DBUS_TYPE_INVALID);
    if (destination != nullptr) dbus_message_set_destination(m, destination);
    dbus_connection_send(c_, m, nullptr);
    dbus_message_unref(m);
    RoundTrip();
  }

  void SendActive(bool active, const char* path = kSessionPath) {
    DBusMessage* m = dbus_message_new_signal(path, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    DBusMessageIter args, dict, entry, variant, invalidated;
    dbus_message_iter_init_append(m, &args);
    const char* iface = "org.freedesktop.login1.Session";
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iface);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    const char* name = "Active";
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &name);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "b", &variant);
    dbus_bool_t b = active;
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &b);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&dict, &entry);
    dbus_message_iter_close_container(&args, &dict);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &invalidated);
    dbus_message_iter_close_container(&args, &invalidated);
    dbus_connection_send(c_, m, nullptr);
    dbus_message_unref(m);
    RoundTrip();
  }

  void RoundTrip() {
    DBusError e;
    dbus_error_init(&e);
    char* id = dbus_bus_get_id(c_, &e);
    dbus_free(id);
    dbus_error_free(&e);
  }

  // Answers one waiting GetSession / GetSessionByPID call, with the session's path or an error.
  // Returns false when none is waiting.
  bool AnswerSessionCall(bool withSession) {
    dbus_connection_read_write(c_, 0);
    while (DBusMessage* m = dbus_connection_pop_message(c_)) {
      const bool isCall = dbus_message_is_method_call(m, "org.freedesktop.login1.Manager", "GetSession") ||
                          dbus_message_is_method_call(m, "org.freedesktop.login1.Manager", "GetSessionByPID");
      if (isCall) {
        DBusMessage* reply = nullptr;
        if (withSession) {
          reply = dbus_message_new_method_return(m);
          const char* path = kSessionPath;
          dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
        } else {
          reply = dbus_message_new_error(m, "org.freedesktop.login1.NoSessionForPID", "no session");
        }
        dbus_connection_send(c_, reply, nullptr);
        dbus_connection_flush(c_);
        dbus_message_unref(reply);
        dbus_message_unref(m);
        return true;
      }
      dbus_message_unref(m);
    }
    return false;
  }

 private:
  DBusConnection* c_ = nullptr;
};

class LogindMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    const std::string config = dir_.path() + "/bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>system</type>\n"
                             "  <listen>unix:path=" << dir_.path() << "/bus</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow user=\"*\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "    <allow send_type=\"method_call\"/>\n"
                             "    <allow send_type=\"signal\"/>\n"
                             "    <allow send_requested_reply=\"true\" send_type=\"method_return\"/>\n"
                             "    <allow send_requested_reply=\"true\" send_type=\"error\"/>\n"
                             "    <allow receive_type=\"method_call\"/>\n"
                             "    <allow receive_type=\"method_return\"/>\n"
                             "    <allow receive_type=\"error\"/>\n"
                             "    <allow receive_type=\"signal\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    auto line = daemon_.Start({"/usr/bin/dbus-daemon", "--config-file=" + config, "--print-address", "--nofork"}, 1, 30);
    ASSERT_TRUE(line.has_value()) << "dbus-daemon did not start";
    address_ = *line;
    previousSink_ = SetLogSink([this](std::string_view l) { log_.emplace_back(l); });
  }
  void TearDown() override { SetLogSink(previousSink_); }

  LogindMonitor::Handler Recorder() {
    return [this](SystemEvent e) { RouteSystemEvent(e, nullptr); events_.push_back(e); };
  }

  // Dispatches the monitor until done() holds; false after ten seconds of silence.
  bool PumpUntil(LogindMonitor& monitor, const std::function<bool()>& done, Peer* logind = nullptr,
                 bool withSession = true) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::vector<pollfd> fds{{monitor.Fd(), POLLIN, 0}};
      int logindFd = -1;
      if (logind != nullptr && dbus_connection_get_unix_fd(logind->get(), &logindFd)) fds.push_back({logindFd, POLLIN, 0});
      poll(fds.data(), fds.size(), 100);
      if (logind != nullptr) logind->AnswerSessionCall(withSession);
      if (!monitor.Dispatch()) return done();
    }
    return true;
  }

  test::TempDir dir_;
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
  impostor.SendPrepareForSleep(true, monitor.UniqueName().c_str());     // sent to us alone
  impostor.SendActive(false);
  logind.SendPrepareForSleep(false);                                    // routed after the others
  ASSERT_TRUE(PumpUntil(monitor, [&] { return !events_.empty(); }));
  EXPECT_EQ(events_, std::vector<SystemEvent>{SystemEvent::Wake});
}

TEST_F(LogindMonitorTest, WithoutASessionSleepStillWorksAndOneLineSaysSo) {
  Peer logind(address_);
  ASSERT_TRUE(logind.OwnLogind());
  LogindMonitor monitor(Recorder());
  ASSERT_TRUE(monitor.Start(address_));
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
  EXPECT_EQ(log_[0].rfind("PLIMB2 Editor: no system bus (", 0), 0u) << log_[0];
}

TEST_F(LogindMonitorTest, BusGoingAwayStopsTheMonitorWithOneLine) {
  LogindMonitor monitor(Recorder());
  ASSERT_TRUE(monitor.Start(address_));
  daemon_.Stop();
  ASSERT_TRUE(PumpUntil(monitor, [&] { return !monitor.Running(); }));
  EXPECT_FALSE(monitor.Dispatch());
  std::vector<std::string> lost;
  for (const auto& l : log_)
    if (l.find("went away") != std::string::npos) lost.push_back(l);
  EXPECT_EQ(lost.size(), 1u);
}

}  // namespace
}  // namespace plimb2::host
