// A library that says where its bundle's resources are, to be loaded from a bundle or a link.
#include <string>

#include "platform/vst2/BundlePath.h"

extern "C" __attribute__((visibility("default"))) const char* Plimb2ProbeResourcesFolder() {
  static std::string folder;
  folder = plimb2::BundleResourcesFolder();
  return folder.c_str();
}
