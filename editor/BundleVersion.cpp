/*
 * Cuts the build's version string before its third dot.
 */
#include "editor/BundleVersion.h"

#ifndef PLIMB2_BUNDLE_VERSION
#error "the build defines PLIMB2_BUNDLE_VERSION"
#endif

std::string CutBundleVersion(const std::string& version) {
  size_t at = 0;
  for (int dots = 0; dots < 3; ++dots) {
    // The first search starts at 0, each later one just past the dot found before.
    at = version.find('.', at == 0 && dots == 0 ? 0 : at + 1);
    if (at == std::string::npos) return version;
  }
  return version.substr(0, at);
}

std::string GetBundleVersion() { return CutBundleVersion(PLIMB2_BUNDLE_VERSION); }
