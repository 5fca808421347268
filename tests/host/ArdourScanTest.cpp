// Debian's Ardour 7 scanning the built plug-in beside the simulator program: its VST 2 scanner
// lists the plug-in as an instrument with MIDI in and an editor, and nothing reaches the
// instrument. Skips when Ardour's scanner is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/ScanChecks.h"
#include "tests/host/Subprocess.h"

namespace plimb2::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScanner = "/usr/lib/ardour7/ardour-vst-scanner";
constexpr const char* kArdourLibraries = "/usr/lib/ardour7";
constexpr const char* kBundleSo = PLIMB2_BUNDLE_SO;
constexpr const char* kSim = PLIMB2_SIM_PATH;
constexpr int kTimeoutSeconds = 60;

TEST(ArdourScan, TheScannerListsThePluginAndNothingReachesTheInstrument) {
  if (!fs::exists(kScanner)) GTEST_SKIP() << "Ardour 7 is not installed (" << kScanner << ")";
  ASSERT_TRUE(fs::exists(kBundleSo)) << kBundleSo;
  TempDir home;
  const std::string midiDir = home.path() + "/midi";
  const std::string transcript = home.path() + "/transcript.txt";
  const std::string cache = home.path() + "/cache";
  fs::create_directories(midiDir);
  std::vector<std::string> env = EnvironmentWith({{"HOME", home.path()},
                                                  {"XDG_CACHE_HOME", cache},
                                                  {"XDG_CONFIG_HOME", home.path() + "/config"},
                                                  {"PLIMB2_MIDI_DIR", midiDir},
                                                  {"PLIMB2_TEST_LOCK_DIR", home.path()},
                                                  {"LD_LIBRARY_PATH", kArdourLibraries}});
#ifdef PLIMB2_SANITIZED_BUNDLE
  // Ardour's scanner is not built with the sanitizers that the bundle needs: their runtime comes
  // first. Under it the scanner's exit blocks in a library's finaliser (it does so for any
  // plug-in), so the scan counts as done once the cache is written.
  env.push_back("LD_PRELOAD=" PLIMB2_ASAN_RUNTIME " " PLIMB2_UBSAN_RUNTIME);
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
#endif

  BackgroundProcess sim;
  ASSERT_TRUE(sim.Start({kSim, "--midi-dir", midiDir, "--pattern-memory", "--transcript", transcript}, 2,
                        kTimeoutSeconds, &env)
                  .has_value())
      << sim.Log();

  BackgroundProcess scanner;
  ASSERT_TRUE(scanner.Start({kScanner, "-v", "-f", kBundleSo}, 1, kTimeoutSeconds, &env).has_value())
      << scanner.Log();
  ASSERT_TRUE(scanner.ReadUntil("Saved VST2 plugin cache", kTimeoutSeconds)) << scanner.Output() << scanner.Log();
#ifdef PLIMB2_SANITIZED_BUNDLE
  scanner.Stop();
#else
  EXPECT_EQ(scanner.Wait(kTimeoutSeconds), 0) << scanner.Output() << scanner.Log();
#endif
  const std::string& said = scanner.Output();
  EXPECT_NE(said.find("Found Plugin: '2BMP' PLIMB2 Plug-In Editor"), std::string::npos) << said;

  // The cache file Ardour lists its plug-ins from.
  std::string info;
  for (const auto& entry : fs::recursive_directory_iterator(cache))
    if (entry.path().extension() == ".v2i") info = ReadAll(entry.path().string());
  ASSERT_FALSE(info.empty()) << "no cache file under " << cache;
  for (const char* field : {"name=\"PLIMB2 Plug-In Editor\"", "creator=\"DAVU\"", "category=\"Instrument\"",
                            "n_midi_inputs=\"1\"", "is_instrument=\"1\"", "has_editor=\"1\"", "n_outputs=\"2\""})
    EXPECT_NE(info.find(field), std::string::npos) << field << "\n" << info;

  sim.Stop();  // the transcript is complete once the simulator has ended
  EXPECT_EQ(MessagesFromTheEditor(transcript), 0) << ReadAll(transcript);
  // The tests' bundle keeps the lock in PLIMB2_TEST_LOCK_DIR: a scan never takes it.
  EXPECT_FALSE(fs::exists(home.path() + "/com.davu.plimb2.PlugInEditor.lock"));
}

}  // namespace
}  // namespace plimb2::test
