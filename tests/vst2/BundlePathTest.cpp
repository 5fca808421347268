#include <gtest/gtest.h>

#include "platform/vst2/BundlePath.h"

namespace {

TEST(BundlePath, ResourcesBesideTheArchitectureFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/u/.vst/PLIMB2 Plug-In Editor.vst/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so",
       "/home/u/.vst/PLIMB2 Plug-In Editor.vst/Contents/Resources/"},
      {"/a/b/c/d.so", "/a/Contents/Resources/"},
      {"/b/c/d.so", ""},
      {"d.so", ""},
      {"", ""},
  };
  for (const auto& [so, resources] : cases) EXPECT_EQ(plimb2::ResourcesFolderFor(so), resources) << so;
}

TEST(BundlePath, KnowsTheFileItWasLoadedFrom) {
  std::string self = plimb2::LoadedFromPath();
  EXPECT_NE(self.find("shell_vst2_path_test"), std::string::npos) << self;
}

}  // namespace
