/*
 * Checks helpers for paths and bounded C strings: taking a file extension, appending to a buffer,
 * and deriving the resource folder from the plug-in bundle. The bundle path is state shared by the
 * process, so the test that sets it clears it again.
 */
#include "toolkit/GsvPlatform.h"

#include <gtest/gtest.h>

#include <string>

TEST(GsvPlatform, FileExtension) {
  struct Case {
    const char* path;
    int size;
    bool ok;
    const char* ext;
  } cases[] = {
      {"song.PMB2all", 64, true, ".PMB2all"},
      {"/a/b/song.pcg", 64, true, ".pcg"},
      {".hidden", 64, false, ""},
      {"noext", 64, false, ""},
      {"dir.d/name", 64, false, ""},  // a dot in a folder name is no extension
      {"dir.d/name.pcg", 64, true, ".pcg"},
      {"/a/b/.hidden", 64, false, ""},
      {"/a/b.c/", 64, false, ""},
      {"song.PMB2all", 4, true, ".PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // With size 4, three characters and the terminator fit, so ".PMB2all" comes back as ".PM" and
    // the call still succeeds.
    char out[64] = "untouched";
    EXPECT_EQ(GsvGetFileExtension(c.path, out, c.size), c.ok);
    if (c.ok) {
      EXPECT_STREQ(out, c.ext);
    }
  }
}

TEST(GsvPlatform, StrCatRefusesWhatDoesNotFit) {
  char buf[8] = "abc";
  EXPECT_TRUE(GsvStrCat(buf, sizeof buf, "def"));
  EXPECT_STREQ(buf, "abcdef");
  EXPECT_FALSE(GsvStrCat(buf, sizeof buf, "gh"));
  EXPECT_STREQ(buf, "abcdef");
  // Seven characters and the terminator fill the eight bytes exactly.
  EXPECT_TRUE(GsvStrCat(buf, sizeof buf, "g"));
  EXPECT_STREQ(buf, "abcdefg");
}

TEST(GsvPlatform, BundleOnlyForAnImageInsideOne) {
  // The test binary is the image here (build/…/tests/toolkit/toolkit_platform_test): no bundle.
  EXPECT_EQ(GsvFindPluginBundle(), "");
  GsvSetPluginBundle("/x/PLIMB2 Plug-In Editor.vst");
  EXPECT_EQ(GsvGetResourceFolder(), "/x/PLIMB2 Plug-In Editor.vst/Contents/Resources");
  GsvSetPluginBundle("");
  EXPECT_EQ(GsvGetResourceFolder(), "");
}
