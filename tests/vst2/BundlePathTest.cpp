/*
 * Checks how a plug-in library finds the Resources folder of the bundle it lies in. The first
 * tests call the path functions directly, one with plain strings and one on the running test
 * program. The LoadedBundle tests go the whole way: they copy a probe library into a temporary
 * folder tree, load it with dlopen under the name a host might use, and compare the folder it
 * reports with the real one. Handles stay open until the end of each test, and the tree is deleted
 * after they are closed.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/vst2/BundlePath.h"

namespace {

namespace fs = std::filesystem;

// Only the text of the path counts here; none of these files needs to exist. The file must lie in
// a named folder, inside Contents, inside another named folder. For
// /a/B/Contents/x86_64-linux/B.so the last three parts are replaced by Contents/Resources/, and
// the result keeps its final slash. Other shapes give an empty string.
TEST(BundlePath, ResourcesOnlyForTheBundleShape) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/u/.vst/PLIMB2 Plug-In Editor.vst/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so",
       "/home/u/.vst/PLIMB2 Plug-In Editor.vst/Contents/Resources/"},
      {"/a/B.vst/Contents/aarch64-linux/other.so", "/a/B.vst/Contents/Resources/"},
      {"B.vst/Contents/x86_64-linux/B.so", "B.vst/Contents/Resources/"},
      // A bundle copied into a folder of another name is the same bundle.
      {"/a/B/Contents/x86_64-linux/B.so", "/a/B/Contents/Resources/"},
      {"/home/u/PLIMB2 Plug-In Editor (copy)/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so",
       "/home/u/PLIMB2 Plug-In Editor (copy)/Contents/Resources/"},
      {"/a/.vst/Contents/x86_64-linux/B.so", "/a/.vst/Contents/Resources/"},
      {"/a/b/c/d.so", ""},                                  // no bundle folder
      {"/Contents/x86_64-linux/B.so", ""},                  // no folder above Contents
      {"Contents/x86_64-linux/B.so", ""},
      {"/a/B.vst/Resources/x86_64-linux/B.so", ""},         // not Contents
      {"/a/B.vst/Contents//B.so", ""},                      // no architecture folder
      {"/a/B.vst/Contents/x86_64-linux/", ""},              // no file
      {"/home/u/.vst/B.so", ""},                            // a library linked into ~/.vst
      {"/b/c/d.so", ""},
      {"d.so", ""},
      {"", ""},
  };
  for (const auto& [so, resources] : cases) EXPECT_EQ(plimb2::ResourcesFolderFor(so), resources) << so;
}

TEST(BundlePath, KnowsTheFileItWasLoadedFrom) {
  // The function is linked into this test, so the answer is the test program's own file. Only part
  // of the name is compared, as the build folder can be anywhere.
  std::string self = plimb2::LoadedFromPath();
  EXPECT_NE(self.find("shell_vst2_path_test"), std::string::npos) << self;
  EXPECT_EQ(self.front(), '/');
}

// A bundle made in a temporary folder around a copy of the probe library.
class LoadedBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/plimb2-bundle-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The library reports resolved paths. If /tmp is itself a link, expected paths built on the
    // unresolved name would not match. realpath allocates the result, hence the free.
    char* real = realpath(pattern, nullptr);
    root_ = real;
    free(real);
  }
  void TearDown() override {
    for (void* handle : handles_) dlclose(handle);
    // With an error code remove_all reports failure without throwing, so a failed cleanup does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A copy of the probe at path (a library of its own: dlopen loads each file once).
  std::string Install(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    // A real copy is needed, not a link: dlopen recognises a file by its inode and would hand back
    // the library already loaded from elsewhere.
    fs::copy_file(PLIMB2_BUNDLE_PROBE, path);
    return path;
  }
  // Loads the library by the name given and asks it for its resources.
  std::string ResourcesSeenBy(const std::string& name) {
    // RTLD_LOCAL keeps the copies' equal symbol names apart, and RTLD_NOW makes an unresolved
    // symbol fail here and not in a later call.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    // ASSERT cannot be used in a function that returns a value, so a failure gives a text that
    // matches no expected folder.
    if (!handle) return "(not loaded)";
    handles_.push_back(handle);
    auto probe = reinterpret_cast<const char* (*)()>(dlsym(handle, "Plimb2ProbeResourcesFolder"));
    return probe ? probe() : "(no probe)";
  }

  std::string root_;
  std::vector<void*> handles_;
};

TEST_F(LoadedBundle, ALibraryLinkedIntoTheVstFolderFindsItsOwnBundle) {
  const std::string bundle = root_ + "/bundles/Probe.vst";
  const std::string so = Install(bundle + "/Contents/x86_64-linux/Probe.so");
  fs::create_directories(root_ + "/.vst");
  fs::create_symlink(so, root_ + "/.vst/Probe.so");
  // Taken literally, the name has no Contents folder above the file and would give an empty
  // string; the link has to be followed first.
  EXPECT_EQ(ResourcesSeenBy(root_ + "/.vst/Probe.so"), bundle + "/Contents/Resources/");
}

TEST_F(LoadedBundle, ABundleLoadedThroughALinkedFolderOrDotDotFindsTheRealOne) {
  const std::string bundle = root_ + "/bundles/Probe.vst";
  Install(bundle + "/Contents/x86_64-linux/Probe.so");
  fs::create_directories(root_ + "/.vst");
  fs::create_directory_symlink(bundle, root_ + "/.vst/Linked.vst");
  // The unresolved path also has the bundle shape, so without resolving it the answer would be a
  // folder under Linked.vst.
  EXPECT_EQ(ResourcesSeenBy(root_ + "/.vst/Linked.vst/Contents/x86_64-linux/Probe.so"), bundle + "/Contents/Resources/");

  const std::string other = root_ + "/other/Second.vst";
  Install(other + "/Contents/x86_64-linux/Second.so");
  // Read as text, ".." stands where Contents should be. The first ".." resolves only because the
  // bundles folder was made above.
  EXPECT_EQ(ResourcesSeenBy(root_ + "/bundles/../other/Second.vst/Contents/x86_64-linux/../x86_64-linux/Second.so"),
            other + "/Contents/Resources/");
}

TEST_F(LoadedBundle, ABundleCopiedIntoAFolderOfAnyNameFindsItsOwnResources) {
  // None of these names ends in ".vst", so the Contents folder alone must mark the bundle.
  for (const std::string name : {"Probe", "PLIMB2 Plug-In Editor (copy)", "Probe.vst.old"}) {
    const std::string bundle = root_ + "/copies/" + name;
    Install(bundle + "/Contents/x86_64-linux/" + name + ".so");
    EXPECT_EQ(ResourcesSeenBy(bundle + "/Contents/x86_64-linux/" + name + ".so"), bundle + "/Contents/Resources/")
        << name;
  }
}

TEST_F(LoadedBundle, ALibraryOutsideABundleHasNoResources) {
  const std::string so = Install(root_ + "/a/b/c/Loose.so");
  // The depth is right, but the folder is named b and not Contents. An empty answer also shows
  // that the probe was loaded and called, since either failure would give a text in brackets.
  EXPECT_EQ(ResourcesSeenBy(so), "");
}

}  // namespace
