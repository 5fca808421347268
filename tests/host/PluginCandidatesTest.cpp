// Which libraries stay loaded after the editor tried the places the plug-in may be.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Source/support/PluginCandidates.h"
#include "tests/host/Subprocess.h"

namespace plimb2::host {
namespace {

namespace fs = std::filesystem;

bool IsLoaded(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

class PluginCandidatesTest : public ::testing::Test {
 protected:
  // A bundle at folder/<name>.vst holding a fresh copy of the probe library.
  std::string Bundle(const std::string& name) {
    const std::string bundle = dir_.path() + "/" + name + ".vst";
    fs::create_directories(bundle + "/Contents/x86_64-linux");
    fs::copy_file(PLIMB2_PROBE_MODULE, bundle + "/Contents/x86_64-linux/" + name + ".so");
    return bundle;
  }
  test::TempDir dir_;
};

TEST_F(PluginCandidatesTest, OnlyTheLibraryFoundStaysLoaded) {
  const std::string refusing = Bundle("Refusing"), missing = dir_.path() + "/Missing.vst", found = Bundle("Found"),
                    later = Bundle("Later");
  std::vector<std::string> scanned;
  // As JUCE's scan: it loads the library, finds the plug-in or not, and unloads it.
  auto scan = [&](const std::string& binary) {
    scanned.push_back(binary);
    void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    const bool isThePlugin = binary.find("/Found.vst/") != std::string::npos;
    if (handle) dlclose(handle);
    EXPECT_TRUE(IsLoaded(binary)) << "not held during the scan: " << binary;
    return isThePlugin;
  };
  const auto tries = TryPluginCandidates({refusing, missing, found, later}, scan);

  ASSERT_EQ(tries.size(), 3u);
  EXPECT_EQ(tries[0].result, CandidateResult::kNotLoaded);
  EXPECT_EQ(tries[1].result, CandidateResult::kMissing);
  EXPECT_EQ(tries[1].binary, missing + "/Contents/x86_64-linux/Missing.so");
  EXPECT_EQ(tries[2].result, CandidateResult::kFound);
  EXPECT_EQ(scanned, (std::vector<std::string>{tries[0].binary, tries[2].binary}));

  EXPECT_FALSE(IsLoaded(tries[0].binary)) << "a library that gave no plug-in stays loaded";
  EXPECT_TRUE(IsLoaded(tries[2].binary));
  EXPECT_FALSE(IsLoaded(later + "/Contents/x86_64-linux/Later.so"));
}

TEST_F(PluginCandidatesTest, AFileThatIsNoLibraryIsNotLoadedAndNothingStays) {
  const std::string notALibrary = dir_.path() + "/not-a-plugin.so";
  fs::copy_file("/etc/hostname", notALibrary);
  int scans = 0;
  const auto tries = TryPluginCandidates({notALibrary}, [&](const std::string&) {
    ++scans;
    return false;
  });
  ASSERT_EQ(tries.size(), 1u);
  EXPECT_EQ(tries[0].result, CandidateResult::kNotLoaded);
  EXPECT_EQ(scans, 1);  // the scan reports why it would not load
}

}  // namespace
}  // namespace plimb2::host
