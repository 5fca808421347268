/*
 * Derives host traits from the product string: the standalone name returns at once with the other
 * defaults, while other names pass through the skip table and then exact comparisons.
 */
#include "plugin/HostDetection.h"

const char kStandaloneHostProduct[] = "PLIMB2 Editor";
const char kCubaseHostProduct[] = "Cubase VST";

namespace {

// Searched in order; the first row whose text occurs in the product string applies.
constexpr HostTableRow kHostTable[] = {
    {"Cubase VST", 8200, 1, 2, 0, 0},
    {"Live", 0, 0, 2, 0, 0},
};

}  // namespace

HostTraits DetectHostTraits(const std::string& product, int32_t vendorVersion, const std::string& effectName) {
  HostTraits traits;
  if (product == kStandaloneHostProduct) {
    traits.standalone = true;
    return traits;
  }
  for (const HostTableRow& row : kHostTable) {
    if (product.find(row.product) == std::string::npos) continue;
    // For "Cubase VST", version 8199 gives A = 1 and 8200 gives A = 2; B is 0 either way.
    bool below = vendorVersion < row.minimumVendorVersion;
    traits.skipAfterSetChunk = below ? row.valueABelow : row.valueAAtOrAbove;
    traits.skipAfterGetChunk = below ? row.valueBBelow : row.valueBAtOrAbove;
    break;
  }
  if (product != effectName + "RTAS" && product == effectName + "AU") traits.auWrapper = true;
  // Exact, unlike the table's substring search: a longer string containing "Cubase VST" gets the
  // row's counts but not this flag.
  traits.cubase = product == kCubaseHostProduct;
  return traits;
}
