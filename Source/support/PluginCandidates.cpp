/*
 * Resolves each candidate to its library, records those that are not regular files as missing, and
 * scans the others under a hold until one succeeds.
 */
#include "Source/support/PluginCandidates.h"

#include <sys/stat.h>

#include "Source/support/LibraryPin.h"
#include "Source/support/PluginLocator.h"

namespace plimb2::host {

std::vector<CandidateTry> TryPluginCandidates(const std::vector<std::string>& candidates,
                                              const std::function<bool(const std::string& binary)>& scan) {
  std::vector<CandidateTry> tries;
  for (const std::string& candidate : candidates) {
    const std::string binary = PluginBinaryFor(candidate);
    struct stat st{};
    if (stat(binary.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      tries.push_back({binary, CandidateResult::kMissing});
      continue;
    }
    LibraryHold held(binary);
    const bool found = scan(binary);
    if (found) held.Pin();
    // Recorded before the break, so after a success the list ends with kFound and later candidates
    // have no entry.
    tries.push_back({binary, found ? CandidateResult::kFound : CandidateResult::kNotLoaded});
    if (found) break;
  }
  return tries;
}

}  // namespace plimb2::host
