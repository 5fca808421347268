#pragma once
#include <cstdint>

// The plug-in's version as effGetVendorVersion answers it, in the form hosts decode: major * 1000
// + minor * 100 + patch * 10 while each part is one digit (1.0.0 -> 1000, read as 1.0.0.0);
// beyond that major << 16 | minor << 8 | patch, which hosts read from 0x10000 on.
constexpr int32_t EncodeVendorVersion(int major, int minor, int patch) {
  if (major >= 1 && major <= 9 && minor >= 0 && minor <= 9 && patch >= 0 && patch <= 9)
    return major * 1000 + minor * 100 + patch * 10;
  return (major & 0xFF) << 16 | (minor & 0xFF) << 8 | (patch & 0xFF);
}

#ifdef PLIMB2_VERSION_MAJOR
// The build's version (the top CMakeLists.txt).
constexpr int32_t kBuildVendorVersion =
    EncodeVendorVersion(PLIMB2_VERSION_MAJOR, PLIMB2_VERSION_MINOR, PLIMB2_VERSION_PATCH);
#endif
