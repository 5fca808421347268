#pragma once
#include <string>

// The bundle's version as the build gives it, cut before its third '.' (1.0.0.7 -> 1.0.0; a
// version with fewer than three dots stays whole).
std::string CutBundleVersion(const std::string& version);
std::string GetBundleVersion();
