#include "Source/support/LibraryPin.h"

#include <dlfcn.h>

namespace plimb2::host {

bool PinSharedLibrary(const std::string& path) {
  // The handle is never closed: with RTLD_NODELETE the library stays mapped in any case.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) != nullptr;
}

}  // namespace plimb2::host
