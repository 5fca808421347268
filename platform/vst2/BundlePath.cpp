#include "platform/vst2/BundlePath.h"

#include <dlfcn.h>

namespace plimb2 {

std::string ResourcesFolderFor(const std::string& soPath) {
  // Three components up from the .so: the architecture folder, Contents, the bundle.
  std::string path = soPath;
  for (int up = 0; up < 3; ++up) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return {};
    path.erase(slash);
  }
  return path + "/Contents/Resources/";
}

std::string LoadedFromPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LoadedFromPath), &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

std::string BundleResourcesFolder() { return ResourcesFolderFor(LoadedFromPath()); }

}  // namespace plimb2
