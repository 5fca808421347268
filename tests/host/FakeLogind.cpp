#include "tests/host/FakeLogind.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace plimb2::test {

namespace {

constexpr int kStartSeconds = 30;

// True once a client could connect to the bus at address and say hello.
bool BusLetsAClientIn(const std::string& address) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  for (;;) {
    Peer probe(address);
    if (probe.ok()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

std::string StartPrivateBus(BackgroundProcess& daemon, const std::string& folder, std::string* error) {
  const std::string config = folder + "/bus.conf";
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:path=" << folder << "/bus</listen>\n"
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
  auto line = daemon.Start({"/usr/bin/dbus-daemon", "--config-file=" + config, "--print-address", "--nofork"}, 1,
                           kStartSeconds);
  std::string why;
  if (!line || line->empty())
    why = "dbus-daemon gave no address within " + std::to_string(kStartSeconds) + " s";
  else if (!BusLetsAClientIn(*line))
    why = "the bus at " + *line + " let no client in within " + std::to_string(kStartSeconds) + " s";
  if (why.empty()) return *line;
  if (error) {
    const std::string log = daemon.Log();
    *error = why + (daemon.HasEnded(1000) ? " (it has ended)" : "") +
             (log.empty() ? std::string("; it printed nothing") : "; it printed:\n" + log);
  }
  return {};
}

}  // namespace plimb2::test
