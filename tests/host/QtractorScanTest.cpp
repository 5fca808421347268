// Debian's Qtractor scanning the built plug-in beside the simulator program: its scanner, fed
// the bundle twice in one process as Qtractor does for a folder, lists the plug-in as a VST 2
// instrument with MIDI in and an editor each time, and nothing reaches the instrument. Skips
// when Qtractor is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/ScanChecks.h"
#include "tests/host/Subprocess.h"

namespace plimb2::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScanner = "/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan";
constexpr const char* kBundleSo = PLIMB2_BUNDLE_SO;
constexpr const char* kSim = PLIMB2_SIM_PATH;
constexpr int kTimeoutSeconds = 60;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(QtractorScan, TheScannerListsThePluginTwiceAndNothingReachesTheInstrument) {
  if (!fs::exists(kScanner)) GTEST_SKIP() << "Qtractor is not installed (" << kScanner << ")";
  ASSERT_TRUE(fs::exists(kBundleSo)) << kBundleSo;
  TempDir home;
  const std::string midiDir = home.path() + "/midi";
  const std::string transcript = home.path() + "/transcript.txt";
  const std::string request = home.path() + "/request.txt";
  fs::create_directories(midiDir);
  {
    std::ofstream out(request);
    out << "VST:" << kBundleSo << "\nVST:" << kBundleSo << "\n";
  }
  std::vector<std::string> env = EnvironmentWith({{"HOME", home.path()},
                                                  {"XDG_CONFIG_HOME", home.path() + "/config"},
                                                  {"PLIMB2_MIDI_DIR", midiDir},
                                                  {"PLIMB2_TEST_LOCK_DIR", home.path()}});
#ifdef PLIMB2_SANITIZED_BUNDLE
  // The scanner is not built with the sanitizers that the bundle needs: their runtime comes first.
  env.push_back("LD_PRELOAD=" PLIMB2_ASAN_RUNTIME " " PLIMB2_UBSAN_RUNTIME);
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
#endif

  BackgroundProcess sim;
  ASSERT_TRUE(sim.Start({kSim, "--midi-dir", midiDir, "--pattern-memory", "--transcript", transcript}, 2,
                        kTimeoutSeconds, &env)
                  .has_value())
      << sim.Log();

  // The scanner reads its requests from standard input, one "<type>:<file>" a line.
  const ProcessResult scan =
      RunProcess({"/bin/sh", "-c", "exec \"$0\" < \"$1\"", kScanner, request}, env, kTimeoutSeconds);
  ASSERT_EQ(scan.exitCode, 0) << scan.out << scan.err;

  // "VST|name|audio in:out|MIDI in:out|parameters:…|flags|file|index|unique id"
  const std::string expected = std::string("VST|PLIMB2 Plug-In Editor|0:2|1:1|8:0|GUI,EXT,RT|") + kBundleSo +
                               "|0|0x504d4232";
  std::vector<std::string> listed;
  for (const std::string& line : Lines(scan.out))
    if (line.rfind("VST|", 0) == 0) listed.push_back(line);
  EXPECT_EQ(listed, (std::vector<std::string>{expected, expected})) << scan.out << scan.err;

  sim.Stop();  // the transcript is complete once the simulator has ended
  EXPECT_EQ(MessagesFromTheEditor(transcript), 0) << ReadAll(transcript);
  // The tests' bundle keeps the lock in PLIMB2_TEST_LOCK_DIR: a scan never takes it.
  EXPECT_FALSE(fs::exists(home.path() + "/com.davu.plimb2.PlugInEditor.lock"));
}

}  // namespace
}  // namespace plimb2::test
