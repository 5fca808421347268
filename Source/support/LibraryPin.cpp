#include "Source/support/LibraryPin.h"

#include <dlfcn.h>

namespace plimb2::host {

bool PinSharedLibrary(const std::string& path) {
  // The handle is never closed: with RTLD_NODELETE the library stays mapped in any case.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) != nullptr;
}

LibraryHold::LibraryHold(const std::string& path)
    : path_(path), handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

LibraryHold::~LibraryHold() {
  if (handle_) dlclose(handle_);
}

bool LibraryHold::Pin() { return handle_ && PinSharedLibrary(path_); }

}  // namespace plimb2::host
