#pragma once
// What the host's product string and vendor version say about the host.
#include <cstdint>
#include <string>

struct HostTraits {
  bool standalone = false;  // our own standalone host
  bool auWrapper = false;
  bool cubase = false;
  // setProgram calls to ignore after setChunk (A) and after getChunk (B).
  int32_t skipAfterSetChunk = 0;
  int32_t skipAfterGetChunk = 0;
};

// A row of the host table: hosts whose product string contains `product`.
struct HostTableRow {
  const char* product;
  int32_t minimumVendorVersion;
  int32_t valueABelow, valueAAtOrAbove;
  int32_t valueBBelow, valueBAtOrAbove;
};

extern const char kStandaloneHostProduct[];  // "PLIMB2 Editor"
extern const char kCubaseHostProduct[];      // "Cubase VST"

HostTraits DetectHostTraits(const std::string& product, int32_t vendorVersion, const std::string& effectName);
