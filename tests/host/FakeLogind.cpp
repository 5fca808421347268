#include "tests/host/FakeLogind.h"

#include <fstream>

namespace plimb2::test {

std::string StartPrivateBus(BackgroundProcess& daemon, const std::string& folder) {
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
  auto line = daemon.Start({"/usr/bin/dbus-daemon", "--config-file=" + config, "--print-address", "--nofork"}, 1, 30);
  return line ? *line : std::string();
}

}  // namespace plimb2::test
