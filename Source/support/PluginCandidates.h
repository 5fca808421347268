#pragma once
// Trying the places where the plug-in may be, in order, until one gives a plug-in.
#include <functional>
#include <string>
#include <vector>

namespace plimb2::host {

enum class CandidateResult {
  kFound,      // the scan found the plug-in: this library stays loaded for the process
  kMissing,    // no library file there
  kNotLoaded,  // a file, but no plug-in came of it (not a library, or it refused to start)
};

struct CandidateTry {
  std::string binary;  // the library tried for the candidate (PluginBinaryFor)
  CandidateResult result;
};

// Tries each candidate (a bundle or a library) in order until scan(binary) finds the plug-in in
// one, and reports what became of each tried. While scan runs the library is held loaded, so
// that the scan and the instance made later share one load; only the library found is kept
// loaded afterwards, every other one is let go again.
std::vector<CandidateTry> TryPluginCandidates(const std::vector<std::string>& candidates,
                                              const std::function<bool(const std::string& binary)>& scan);

}  // namespace plimb2::host
