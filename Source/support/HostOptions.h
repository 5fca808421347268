#pragma once
// The standalone editor's command line:
//   --plugin <path>   load this bundle or shared library instead of looking in the VST folders
//   --self-test       report, play a few blocks off-line, close the editor and quit
#include <string>
#include <vector>

namespace plimb2::host {

struct HostOptions {
  std::string pluginPath;  // empty: the default bundle locations
  bool selfTest = false;
  std::string error;       // set when the command line is not understood
};

HostOptions ParseHostOptions(const std::vector<std::string>& args);

inline constexpr const char* kHostUsage = "usage: \"PLIMB2 Editor\" [--plugin <bundle or .so>] [--self-test]";

}  // namespace plimb2::host
