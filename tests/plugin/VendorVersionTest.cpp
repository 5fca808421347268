// The vendor version hosts read: the build's version in the form they decode as a.b.c.d.
#include <gtest/gtest.h>

#include "plugin/VendorVersion.h"

namespace {

TEST(VendorVersion, DigitsGoAsThousandsAndLargerPartsAsBytes) {
  struct Case {
    int major, minor, patch;
    int32_t expected;
  };
  for (const Case& c : {Case{1, 0, 0, 1000}, Case{1, 2, 3, 1230}, Case{9, 9, 9, 9990}, Case{1, 10, 0, 0x010A00},
                        Case{2, 0, 12, 0x02000C}, Case{10, 0, 0, 0x0A0000}})
    EXPECT_EQ(EncodeVendorVersion(c.major, c.minor, c.patch), c.expected) << c.major << "." << c.minor << "." << c.patch;
}

}  // namespace
