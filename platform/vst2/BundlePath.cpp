#include "platform/vst2/BundlePath.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <memory>

namespace plimb2 {

std::string BundleFolderFor(const std::string& soPath) {
  // <bundle>/Contents/<architecture>/<file>: take the last three components off, in turn.
  std::string path = soPath;
  std::string parts[3];  // the file, the architecture folder, "Contents"
  for (std::string& part : parts) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    part = path.substr(slash + 1);
    path.erase(slash);
    if (part.empty()) return {};
  }
  if (parts[2] != "Contents") return {};
  // The bundle is the folder that holds Contents, whatever it is called (a copy of the bundle
  // may have lost its ".vst"); there must be one.
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return {};
  return path;
}

std::string ResourcesFolderFor(const std::string& soPath) {
  std::string bundle = BundleFolderFor(soPath);
  return bundle.empty() ? bundle : bundle + "/Contents/Resources/";
}

std::string LoadedFromPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LoadedFromPath), &info) == 0 || !info.dli_fname) return {};
  // The name the library was loaded by, which may be a link (a .so linked into ~/.vst/): the
  // bundle is where the file really is.
  std::unique_ptr<char, decltype(&free)> real(realpath(info.dli_fname, nullptr), &free);
  return real ? std::string(real.get()) : std::string();
}

std::string BundleResourcesFolder() { return ResourcesFolderFor(LoadedFromPath()); }

}  // namespace plimb2
