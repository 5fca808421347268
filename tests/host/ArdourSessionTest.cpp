// Debian's Ardour 7 with a session holding the built plug-in beside the simulator program, driven
// by Ardour's headless Lua session tool on its dummy backend: the plug-in syncs, Ardour lists the
// instrument's program names, the session is saved, closed and reopened, the plug-in's chunk
// comes back (Ardour, looking at once on the reopen while the sync still runs, lists the names
// the chunk holds), and the instrument's memory ends as it began, byte for byte. Skips when Ardour's
// Lua session tool is not installed.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/ScanChecks.h"
#include "tests/host/Subprocess.h"

namespace plimb2::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLuaTool = "/usr/bin/ardour7-lua";
constexpr const char* kScanner = "/usr/lib/ardour7/ardour-vst-scanner";
constexpr const char* kArdourLibraries = "/usr/lib/ardour7";
constexpr const char* kBundle = PLIMB2_BUNDLE_PATH;
constexpr const char* kBundleSo = PLIMB2_BUNDLE_SO;
constexpr const char* kSim = PLIMB2_SIM_PATH;
constexpr const char* kScript = PLIMB2_ARDOUR_SESSION_SCRIPT;
constexpr const char* kSessionName = "plimb2";
constexpr int kTimeoutSeconds = 120;
// The plug-in's sync has ended once the instrument's transcript has been still this long.
constexpr auto kSettled = std::chrono::seconds(3);

// Ardour's own settings for the test's home: the dummy backend listed, the plug-in's folder
// searched for VST 2 plug-ins.
void WriteArdourConfig(const std::string& configHome, const std::string& vstFolder) {
  fs::create_directories(configHome + "/ardour7");
  std::ofstream(configHome + "/ardour7/config") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                   "<Ardour>\n  <Config>\n"
                                                   "    <Option name=\"hide-dummy-backend\" value=\"0\"/>\n"
                                                   "    <Option name=\"plugin-path-lxvst\" value=\""
                                                << vstFolder << "\"/>\n  </Config>\n</Ardour>\n";
}

struct Transcript {
  int fromEditor = 0;
  int bigDumps = 0;  // messages of the instrument longer than 1,000 bytes
};

Transcript CountTranscript(const std::string& path) {
  Transcript count;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    long long ms = 0;
    std::string direction;
    size_t size = 0;
    if (!(fields >> ms >> direction >> size)) continue;
    if (direction == "in") ++count.fromEditor;
    if (direction == "out" && size > 1000) ++count.bigDumps;
  }
  return count;
}

// Waits until the instrument has sent more than `before` big dumps and its transcript has
// then stayed still for kSettled.
bool WaitForSyncToSettle(const std::string& transcript, int before) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(kTimeoutSeconds);
  std::uintmax_t lastSize = 0;
  auto stillSince = Clock::now();
  while (Clock::now() < deadline) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(transcript, error);
    if (error || size != lastSize) {
      lastSize = error ? 0 : size;
      stillSince = Clock::now();
    } else if (Clock::now() - stillSince >= kSettled && CountTranscript(transcript).bigDumps > before) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The program names Ardour listed, trailing blanks dropped.
std::vector<std::string> ProgramNames(const std::string& output) {
  std::vector<std::string> names;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    int index = -1;
    int used = 0;
    if (std::sscanf(line.c_str(), "program %d %n", &index, &used) < 1 || used == 0) continue;
    std::string name = line.substr(static_cast<size_t>(used));
    name.erase(name.find_last_not_of(' ') + 1);
    if (index == static_cast<int>(names.size())) names.push_back(name);
  }
  return names;
}

// The plug-in's chunk in a saved session, decoded; empty when there is none.
std::vector<uint8_t> SavedChunk(const std::string& sessionFile) {
  const std::string xml = ReadAll(sessionFile);
  const size_t node = xml.find("<lxvst ");
  if (node == std::string::npos) return {};
  const size_t open = xml.find("<chunk", node);
  const size_t start = open == std::string::npos ? open : xml.find('>', open);
  const size_t end = start == std::string::npos ? start : xml.find("</chunk>", start);
  if (end == std::string::npos) return {};
  const std::string text = xml.substr(start + 1, end - start - 1);
  gsize size = 0;
  guchar* bytes = g_base64_decode(text.c_str(), &size);
  std::vector<uint8_t> chunk(bytes, bytes + size);
  g_free(bytes);
  return chunk;
}

// The transcript's last lines, for failure messages.
std::string TranscriptTail(const std::string& path, size_t count = 40) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string tail;
  for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
  return tail;
}

// A chunk without the plug-in's closing record of where each part of the memory came from: its
// origin bytes, their count, a version byte and the tag "PMB2orgn".
std::vector<uint8_t> WithoutOrigins(std::vector<uint8_t> chunk) {
  static constexpr char kTag[] = "PMB2orgn";
  constexpr size_t kTagSize = sizeof kTag - 1;
  if (chunk.size() < kTagSize + 2 || !std::equal(chunk.end() - kTagSize, chunk.end(), kTag)) return chunk;
  const size_t record = chunk[chunk.size() - kTagSize - 2] + kTagSize + 2;
  chunk.resize(chunk.size() - std::min(record, chunk.size()));
  return chunk;
}

// Where two byte strings part, for failure messages.
std::string DescribeDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t first = 0;
  while (first < a.size() && first < b.size() && a[first] == b[first]) ++first;
  size_t differing = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) differing += a[i] != b[i];
  return std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes, " + std::to_string(differing) +
         " differ, the first at " + std::to_string(first);
}

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ArdourSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kLuaTool) || !fs::exists(kScanner))
      GTEST_SKIP() << "Ardour 7 is not installed (" << kLuaTool << ", " << kScanner << ")";
    ASSERT_TRUE(fs::is_directory(kBundle)) << kBundle;
    const std::string vstFolder = home_.path() + "/vst";
    fs::create_directories(vstFolder);
    fs::copy(kBundle, vstFolder + "/" + fs::path(kBundle).filename().string(), fs::copy_options::recursive);
    bundleSo_ = vstFolder + "/" + fs::path(kBundle).filename().string() + "/" +
                fs::relative(kBundleSo, kBundle).string();
    ASSERT_TRUE(fs::exists(bundleSo_)) << bundleSo_;
    // Ardour takes a scan's cache entry as stale unless the plug-in's file is older than it by a
    // whole second; a copy and a scan within one second would leave the plug-in unlisted.
    fs::last_write_time(bundleSo_, fs::last_write_time(bundleSo_) - std::chrono::seconds(10));
    fs::create_directories(midiDir_);
    fs::create_directories(lockDir_);
    fs::permissions(lockDir_, fs::perms::owner_all, fs::perm_options::replace);
    WriteArdourConfig(home_.path() + "/config", vstFolder);
    std::map<std::string, std::string> variables = {{"HOME", home_.path()},
                                                    {"XDG_CACHE_HOME", home_.path() + "/cache"},
                                                    {"XDG_CONFIG_HOME", home_.path() + "/config"},
                                                    {"XDG_DATA_HOME", home_.path() + "/data"},
                                                    {"PLIMB2_MIDI_DIR", midiDir_},
                                                    {"PLIMB2_TEST_LOCK_DIR", lockDir_},
                                                    {"DISPLAY", ""},
                                                    {"LD_LIBRARY_PATH", kArdourLibraries}};
#ifdef PLIMB2_SANITIZED_BUNDLE
    // Ardour is not built with the sanitizers that the bundle needs. With their runtime preloaded
    // its Lua tool hangs before main (on glibc's gettext lock), so the runtime comes in with the
    // bundle instead, and checks the bundle's own code.
    variables["ASAN_OPTIONS"] = "verify_asan_link_order=0:detect_leaks=0";
#endif
    env_ = EnvironmentWith(variables);
  }

  // The simulator's memory as it starts without an image, written to imagePath.
  void WriteStartingImage(const std::string& imagePath) {
    const std::string otherMidiDir = home_.path() + "/other-midi";
    fs::create_directories(otherMidiDir);
    BackgroundProcess sim;
    const auto said =
        sim.Start({kSim, "--midi-dir", otherMidiDir, "--pattern-memory", "--save-image", imagePath}, 2, kTimeoutSeconds, &env_);
    ASSERT_TRUE(said && said->find("ready") != std::string::npos) << said.value_or("") << sim.Log();
    sim.Stop();
    ASSERT_TRUE(fs::exists(imagePath)) << sim.Log();
    ASSERT_EQ(fs::file_size(imagePath), 5993185u);
  }

  // Ardour's VST 2 scanner writes the cache from which Ardour lists the plug-in.
  void ScanThePlugin() {
    BackgroundProcess scanner;
    ASSERT_TRUE(scanner.Start({kScanner, "-f", bundleSo_}, 1, kTimeoutSeconds, &env_).has_value()) << scanner.Log();
    ASSERT_TRUE(scanner.ReadUntil("Saved VST2 plugin cache", kTimeoutSeconds)) << scanner.Output() << scanner.Log();
    scanner.Stop();
  }

  // One run of the Lua session tool: the session made or reopened, the names listed (on a
  // reopen at once, else once the sync has ended), the session saved, Ardour ended. Returns what the tool printed.
  std::string RunSession(const std::string& phase, const std::string& transcript) {
    const std::string go = home_.path() + "/go-" + phase;
    std::vector<std::string> env = env_;
    env.push_back("ARDOUR_TEST_SESSION_DIR=" + home_.path() + "/session");
    env.push_back("ARDOUR_TEST_SESSION_NAME=" + std::string(kSessionName));
    env.push_back("ARDOUR_TEST_GO=" + go);
    env.push_back("ARDOUR_TEST_PHASE=" + phase);
    const int dumpsBefore = CountTranscript(transcript).bigDumps;
    BackgroundProcess ardour;
    EXPECT_TRUE(ardour.Start({kLuaTool, kScript}, 1, kTimeoutSeconds, &env).has_value()) << ardour.Log();
    if (!ardour.ReadUntil("ready\n", kTimeoutSeconds)) {
      ADD_FAILURE() << phase << ": the session did not open\n" << ardour.Output() << ardour.Log();
      return ardour.Output();
    }
    EXPECT_TRUE(WaitForSyncToSettle(transcript, dumpsBefore)) << phase << ": no sync\n" << TranscriptTail(transcript);
    std::ofstream(go) << "go\n";
    EXPECT_TRUE(ardour.ReadUntil("saved\n", kTimeoutSeconds)) << phase << "\n" << ardour.Output() << ardour.Log();
    const std::string output = ardour.Output();
    const std::string log = ardour.Log();
#ifdef PLIMB2_SANITIZED_BUNDLE
    // Under the preloaded runtime Ardour's exit may block in a library's finaliser, as the
    // scanner's does; the plug-in has been closed by then.
    if (!ardour.Wait(kTimeoutSeconds)) ardour.Stop();
#else
    EXPECT_EQ(ardour.Wait(kTimeoutSeconds), 0) << phase << "\n" << output << log;
#endif
    return output + log;
  }

  std::string SessionFile() const { return home_.path() + "/session/" + kSessionName + ".ardour"; }

  TempDir home_;
  std::string midiDir_ = home_.path() + "/midi";
  std::string lockDir_ = home_.path() + "/lock";
  std::string bundleSo_;
  std::vector<std::string> env_;
};

std::vector<std::string> SimulatorProgramNames() {
  std::vector<std::string> names;
  char name[32];
  for (int i = 0; i < 128; ++i) {
    std::snprintf(name, sizeof name, "Sim Prog A-%03d", i);
    names.push_back(name);
  }
  return names;
}

TEST_F(ArdourSession, SyncsListsTheNamesSavesAndReopensWithTheMemoryUnchanged) {
  const std::string before = home_.path() + "/before.img";
  const std::string after = home_.path() + "/after.img";
  const std::string transcript = home_.path() + "/transcript.txt";
  ASSERT_NO_FATAL_FAILURE(WriteStartingImage(before));
  ASSERT_NO_FATAL_FAILURE(ScanThePlugin());

  BackgroundProcess sim;
  const auto said = sim.Start({kSim, "--midi-dir", midiDir_, "--load-image", before, "--save-image", after,
                               "--transcript", transcript},
                              2, kTimeoutSeconds, &env_);
  ASSERT_TRUE(said && said->find("ready") != std::string::npos) << said.value_or("") << sim.Log();

  const std::string created = RunSession("create", transcript);
  EXPECT_EQ(ProgramNames(created), SimulatorProgramNames()) << created;
  const std::vector<uint8_t> chunk = SavedChunk(SessionFile());
  ASSERT_FALSE(chunk.empty()) << ReadAll(SessionFile());

  const std::string reopened = RunSession("reopen", transcript);
  EXPECT_EQ(ProgramNames(reopened), SimulatorProgramNames()) << reopened;
  // What the session gave back is in the plug-in again; only the record of where each part of
  // the memory came from may now say "the chunk".
  const std::vector<uint8_t> chunkAgain = SavedChunk(SessionFile());
  EXPECT_TRUE(WithoutOrigins(chunkAgain) == WithoutOrigins(chunk))
      << "the reopened session saved another chunk: " << DescribeDifference(chunk, chunkAgain);

  sim.Stop();  // the image is written as the simulator ends
  ASSERT_TRUE(fs::exists(after)) << sim.Log();
  EXPECT_TRUE(ReadBytes(after) == ReadBytes(before)) << "the instrument's memory changed\n" << TranscriptTail(transcript);
  EXPECT_GE(CountTranscript(transcript).bigDumps, 6) << TranscriptTail(transcript);
}

}  // namespace
}  // namespace plimb2::test
