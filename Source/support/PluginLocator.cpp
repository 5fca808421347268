/*
 * Builds the bundle search list and derives a bundle's library path from the path text alone,
 * without looking at the disk.
 */
#include "Source/support/PluginLocator.h"

#include <filesystem>

namespace plimb2::host {

std::vector<std::string> DefaultBundlePaths(const std::string& home) {
  std::vector<std::string> paths;
  if (!home.empty()) paths.push_back((std::filesystem::path(home) / ".vst" / kBundleName).string());
  paths.push_back((std::filesystem::path(kSystemVstFolder) / kBundleName).string());
  return paths;
}

std::string PluginBinaryFor(const std::string& path) {
  std::filesystem::path p(path);
  while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();  // trailing slash
  if (p.extension() != ".vst") return path;
  // The suffix is appended as text because replace_extension would cut a stem like "A.1" to "A".
  return (p / "Contents" / "x86_64-linux" / p.stem()).string() + ".so";
}

}  // namespace plimb2::host
