// The host table and the host flags.
#include <gtest/gtest.h>

#include "model/ProcessGlobals.h"
#include "plugin/HostDetection.h"
#include "tests/plugin/PluginFixture.h"

namespace {

// Runs the host table directly over product and version pairs, then loads the plug-in under some
// of those names to see the same flags arrive in the plug-in object, in its product string and in
// the process-wide Cubase flag.
const std::string kEffect = "PLIMB2 Plug-In Editor";

TEST(HostDetection, ProductAndVendorVersionGiveFlagsAndSkipCounts) {
  struct Case {
    const char* product;
    int32_t version;
    bool standalone, au, cubase;
    // The skip counts expected after a set chunk (a) and after a get chunk (b).
    int32_t a, b;
  };
  // The flags need the whole product name, while the skip counts also match inside a longer one:
  // "My Cubase VST 5" at 8200 gets the count 2 but no cubase flag. For Cubase the version decides
  // the count, 8199 giving 1 and 8200 giving 2.
  const Case cases[] = {
      {"PLIMB2 Editor", 9000, true, false, false, 0, 0},
      {"PLIMB2 Plug-In EditorAU", 1, false, true, false, 0, 0},
      {"PLIMB2 Plug-In EditorRTAS", 1, false, false, false, 0, 0},
      {"Cubase VST", 8199, false, false, true, 1, 0},
      {"Cubase VST", 8200, false, false, true, 2, 0},
      {"My Cubase VST 5", 8200, false, false, false, 2, 0},
      {"My Cubase VST 5", 100, false, false, false, 1, 0},
      {"Live", 0, false, false, false, 2, 0},
      {"My Live 11", 11000, false, false, false, 2, 0},
      {"Fake Host", 1, false, false, false, 0, 0},
      {"", 0, false, false, false, 0, 0},
      {"PLIMB2 Editor 2", 1, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    HostTraits t = DetectHostTraits(c.product, c.version, kEffect);
    EXPECT_EQ(t.standalone, c.standalone) << c.product;
    EXPECT_EQ(t.auWrapper, c.au) << c.product;
    EXPECT_EQ(t.cubase, c.cubase) << c.product;
    EXPECT_EQ(t.skipAfterSetChunk, c.a) << c.product << " " << c.version;
    EXPECT_EQ(t.skipAfterGetChunk, c.b) << c.product << " " << c.version;
  }
}

class HostFlagsTest : public PluginFixture {};

TEST_F(HostFlagsTest, StandaloneHostChangesTheProductString) {
  Load("PLIMB2 Editor");
  char text[kVstMaxProductStrLen] = {};
  EXPECT_EQ(host.Dispatch(effect, effGetProductString, 0, 0, text), 1);
  EXPECT_STREQ(text, "PLIMB2 Editor");
  EXPECT_TRUE(Plugin()->IsStandaloneHost());
  EXPECT_FALSE(Plugin()->IsAUWrapperHost());
}

TEST_F(HostFlagsTest, CubaseHostIsPublished) {
  Load("Cubase VST", 8200);
  EXPECT_TRUE(IsCubaseHost());
  // The flag lives outside the instance, so the next load under another name has to clear it.
  host.Close(effect);
  Load("Fake Host");
  EXPECT_FALSE(IsCubaseHost());
}

// The wrapper's suffix on the host name must not reach the product string; the standalone name
// above does replace it.
TEST_F(HostFlagsTest, AuWrapperHost) {
  Load("PLIMB2 Plug-In EditorAU");
  EXPECT_TRUE(Plugin()->IsAUWrapperHost());
  char text[kVstMaxProductStrLen] = {};
  host.Dispatch(effect, effGetProductString, 0, 0, text);
  EXPECT_STREQ(text, "PLIMB2 Plug-In Editor");
}

}  // namespace
