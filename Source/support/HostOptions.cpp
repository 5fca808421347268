/*
 * Reads the arguments from left to right into a HostOptions and stops at the first one it cannot
 * accept, leaving the reason in error.
 */
#include "Source/support/HostOptions.h"

namespace plimb2::host {

HostOptions ParseHostOptions(const std::vector<std::string>& args) {
  HostOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--self-test") {
      options.selfTest = true;
    } else if (a == "--plugin") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        options.error = "--plugin needs a path";
        return options;
      }
      // The increment consumes the path, so the loop does not read it as an option.
      options.pluginPath = args[++i];
    } else {
      options.error = "unknown argument \"" + a + "\"";
      return options;
    }
  }
  return options;
}

}  // namespace plimb2::host
