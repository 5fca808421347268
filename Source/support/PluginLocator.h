#pragma once
// Where the standalone editor looks for the plug-in bundle, and the shared library inside one.
#include <string>
#include <vector>

namespace plimb2::host {

inline constexpr const char* kBundleName = "PLIMB2 Plug-In Editor.vst";
inline constexpr const char* kSystemVstFolder = "/usr/lib/vst/DAVU";

// The bundle in the user's VST folder (home/.vst), then the one in the system's folder.
std::vector<std::string> DefaultBundlePaths(const std::string& home);

// The shared library to load for path: a bundle folder "<name>.vst" gives
// "<name>.vst/Contents/x86_64-linux/<name>.so"; any other path is taken as the library itself.
std::string PluginBinaryFor(const std::string& path);

}  // namespace plimb2::host
