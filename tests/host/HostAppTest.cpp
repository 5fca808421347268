// The built "PLIMB2 Editor" run under a private X server: with our bundle, with a third-party
// VST 2 synth from Debian, and with no plug-in to load.
#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/InstanceLock.h"
#include "tests/host/FakeLogind.h"
#include "tests/host/Subprocess.h"
#include "tests/host/XWindowCloser.h"

namespace plimb2::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEditor = PLIMB2_EDITOR_PATH;
constexpr const char* kBundle = PLIMB2_BUNDLE_PATH;
constexpr const char* kThirdPartySynth = "/usr/lib/vst/Kars-vst.so";
constexpr int kTimeoutSeconds = 90;

std::map<std::string, std::string> ReportOf(const std::string& out) {
  std::map<std::string, std::string> report;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(": ");
    if (colon != std::string::npos) report[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return report;
}

// What the sanitizers and JUCE's own checks print when something went wrong.
void ExpectCleanRun(const ProcessResult& r) {
  for (const char* bad : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                          "JUCE Assertion failure"})
    EXPECT_EQ(r.err.find(bad), std::string::npos) << bad << " in:\n" << r.err;
}

double PeakOf(const std::string& audioLine) {
  const auto at = audioLine.find("peak ");
  return at == std::string::npos ? -1.0 : std::atof(audioLine.c_str() + at + 5);
}

class HostAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(home_.path().empty());
    ASSERT_TRUE(x_.Start()) << x_.Error();
  }

  // A home of its own: the user's VST folder, and the plug-in's preferences and lock.
  std::vector<std::string> Env(std::map<std::string, std::string> more = {}) {
    more.insert({{"DISPLAY", x_.Display()},
                 {"HOME", home_.path()},
                 {"XDG_CONFIG_HOME", home_.path() + "/.config"},
                 {"XDG_RUNTIME_DIR", home_.path()},
                 {CInstanceLock::kTestFolderVariable, home_.path()},
                 {"LSAN_OPTIONS", "suppressions=" PLIMB2_LSAN_SUPPRESSIONS},
                 {"VST_PATH", ""}});
    return EnvironmentWith(more);
  }

  ProcessResult Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{kEditor};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, Env(), kTimeoutSeconds);
  }

  TempDir home_;
  XvfbServer x_;
};

TEST_F(HostAppTest, OurBundleFromTheUsersVstFolderLoadsShowsItsEditorAndCloses) {
  if (!fs::is_directory(kBundle)) GTEST_SKIP() << "plug-in bundle not built: " << kBundle;
  fs::create_directories(home_.path() + "/.vst");
  fs::copy(kBundle, home_.path() + "/.vst/PLIMB2 Plug-In Editor.vst", fs::copy_options::recursive);

  const ProcessResult r = Run({"--self-test"});
  ASSERT_FALSE(r.timedOut) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ExpectCleanRun(r);
  auto report = ReportOf(r.out);
  EXPECT_EQ(report["plugin"], home_.path() + "/.vst/PLIMB2 Plug-In Editor.vst/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so");
  EXPECT_EQ(report["name"], "PLIMB2 Plug-In Editor");
  EXPECT_EQ(report["vendor"], "DAVU");
  // As JUCE's hosting reads effGetVendorVersion: the top CMakeLists' version and a build number.
  EXPECT_EQ(report["version"], PLIMB2_PROJECT_VERSION ".0");
  EXPECT_EQ(report["product"], "PLIMB2 Editor");  // the plug-in knows it runs in standalone mode
  EXPECT_EQ(report["instrument"], "1");
  EXPECT_EQ(report["inputs"], "0");
  EXPECT_EQ(report["outputs"], "2");
  EXPECT_EQ(report["window"].rfind("PLIMB2 Editor ", 0), 0u) << report["window"];
  EXPECT_NE(report["editor"].find(" shown"), std::string::npos) << report["editor"];
  EXPECT_EQ(report["editor"].rfind("820x600 ", 0), 0u) << report["editor"];  // Background_Base's size
  EXPECT_EQ(PeakOf(report["audio"]), 0.0) << report["audio"];  // the plug-in plays silence
}

TEST_F(HostAppTest, SecondCopyWhileAnotherInstanceHoldsTheLockFailsWithAMessage) {
  if (!fs::is_directory(kBundle)) GTEST_SKIP() << "plug-in bundle not built: " << kBundle;
  // The other instance: the plug-in's lock held in the runtime folder the editor gets.
  const std::string lockPath = home_.path() + "/" + CInstanceLock::kFileName;
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);

  const ProcessResult r = Run({"--plugin", kBundle, "--self-test"});
  close(fd);
  ASSERT_FALSE(r.timedOut) << r.err;
  EXPECT_NE(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.signal, 0);
  EXPECT_NE(r.err.find("PLIMB2 Editor: no VST 2 plug-in could be loaded; looked for:\n  " + std::string(kBundle) +
                       "/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so (present, but it did not load or refused to start"),
            std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("name:"), std::string::npos);
  ExpectCleanRun(r);
}

TEST_F(HostAppTest, ThirdPartySynthLoadsPlaysABlockAndClosesCleanly) {
  ASSERT_TRUE(fs::exists(kThirdPartySynth)) << kThirdPartySynth << " missing: scripts/setup installs dpf-plugins-vst";
  const ProcessResult r = Run({"--plugin", kThirdPartySynth, "--self-test"});
  ASSERT_FALSE(r.timedOut) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ExpectCleanRun(r);
  auto report = ReportOf(r.out);
  EXPECT_EQ(report["plugin"], kThirdPartySynth);
  EXPECT_EQ(report["instrument"], "1");
  EXPECT_EQ(report["inputs"], "0");
  EXPECT_NE(report["outputs"], "");
  EXPECT_EQ(report["window"].rfind("PLIMB2 Editor ", 0), 0u) << report["window"];
  // The note reached the synth through the event list and came back as sound.
  EXPECT_GT(PeakOf(report["audio"]), 0.0) << report["audio"];
}

TEST_F(HostAppTest, SleepAndWakeFromLogindReachTheRunningEditor) {
  ASSERT_TRUE(fs::exists(kThirdPartySynth)) << kThirdPartySynth << " missing: scripts/setup installs dpf-plugins-vst";
  TempDir busDir;
  BackgroundProcess bus;
  std::string busError;
  const std::string address = StartPrivateBus(bus, busDir.path(), &busError);
  ASSERT_FALSE(address.empty()) << busError;
  Peer logind(address);
  ASSERT_TRUE(logind.OwnLogind());

  const auto env = Env({{"DBUS_SYSTEM_BUS_ADDRESS", address}, {"XDG_SESSION_ID", ""}});
  BackgroundProcess editor;
  ASSERT_TRUE(editor.Start({kEditor, "--plugin", kThirdPartySynth}, 2, kTimeoutSeconds, &env).has_value());

  // The editor asks for its login session once it listens for sleep notices.
  bool asked = false;
  int fd = -1;
  ASSERT_TRUE(dbus_connection_get_unix_fd(logind.get(), &fd));
  for (int round = 0; round < 10 * kTimeoutSeconds && !asked; ++round) {
    pollfd pfd{fd, POLLIN, 0};
    poll(&pfd, 1, 100);
    asked = logind.AnswerSessionCall(true);
  }
  ASSERT_TRUE(asked) << editor.Output();

  logind.SendPrepareForSleep(true);
  EXPECT_TRUE(editor.ReadUntil("\nSleep\n", kTimeoutSeconds)) << editor.Output();
  logind.SendPrepareForSleep(false);
  EXPECT_TRUE(editor.ReadUntil("\nAwake\n", kTimeoutSeconds)) << editor.Output();
  EXPECT_EQ(editor.Output().find("no system bus"), std::string::npos) << editor.Output();
  editor.Stop();
}

TEST_F(HostAppTest, ClosingTheWindowQuitsTheEditor) {
  std::vector<std::string> plugins{kThirdPartySynth};
  if (fs::is_directory(kBundle)) plugins.push_back(kBundle);  // the one with an editor
  for (const auto& plugin : plugins) {
    XWindowCloser closer;
    ASSERT_TRUE(closer.Connect(x_.Display())) << "no connection to " << x_.Display() << "; the server printed:\n"
                                              << x_.Log();
    const auto env = Env();
    BackgroundProcess editor;
    ASSERT_TRUE(editor.Start({kEditor, "--plugin", plugin}, 2, kTimeoutSeconds, &env).has_value()) << plugin;
    // A request that comes while the editor is still starting up can go unseen (JUCE does not
    // read it then); the close button is pressed again while the window is there. Once it has
    // gone, the editor is only ending (a loaded machine may take longer than a press's wait).
    std::optional<int> status;
    for (int press = 0; press < 20 && !status; ++press) {
      const bool pressed = closer.CloseWhenMapped("PLIMB2 Editor", press == 0 ? kTimeoutSeconds : 2);
      if (press == 0) ASSERT_TRUE(pressed) << plugin << "\n" << editor.Output();
      status = editor.Wait(pressed ? 3 : kTimeoutSeconds);
    }
    editor.ReadUntil("\x01", 1);  // what is left of its output, up to its end
    ASSERT_TRUE(status.has_value()) << plugin << ": still running\n" << editor.Output();
    EXPECT_EQ(*status, 0) << plugin << "\n" << editor.Output();
    ProcessResult r;
    r.err = editor.Output();
    ExpectCleanRun(r);
  }
}

// Window managers of today show _NET_WM_NAME (UTF-8) and fall back on WM_NAME only without it.
TEST_F(HostAppTest, TheWindowCarriesItsNameInUtf8) {
  ASSERT_TRUE(fs::exists(kThirdPartySynth)) << kThirdPartySynth << " missing: scripts/setup installs dpf-plugins-vst";
  XWindowCloser closer;
  ASSERT_TRUE(closer.Connect(x_.Display())) << x_.Log();
  const auto env = Env();
  BackgroundProcess editor;
  ASSERT_TRUE(editor.Start({kEditor, "--plugin", kThirdPartySynth}, 2, kTimeoutSeconds, &env).has_value());
  EXPECT_EQ(closer.Utf8NameWhenMapped("PLIMB2 Editor", kTimeoutSeconds), "PLIMB2 Editor") << editor.Output();
  editor.Stop();
}

TEST_F(HostAppTest, WithoutAPluginTheStartFailsWithAMessage) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  const std::string missing = home_.path() + "/nowhere/PLIMB2 Plug-In Editor.vst";
  const std::string notAPlugin = home_.path() + "/not-a-plugin.so";
  std::ofstream(notAPlugin) << "not a shared library\n";
  const std::vector<Case> cases = {
      {"named bundle missing", {"--plugin", missing, "--self-test"},
       "no VST 2 plug-in could be loaded; looked for:\n  " + missing +
           "/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so (missing)"},
      {"not a plug-in", {"--plugin", notAPlugin, "--self-test"},
       "no VST 2 plug-in could be loaded; looked for:\n  " + notAPlugin + " (present, but it did not load"},
      {"unknown option", {"--frobnicate"}, "unknown argument \"--frobnicate\""},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Run(c.args);
    ASSERT_FALSE(r.timedOut) << c.name;
    EXPECT_NE(r.exitCode, 0) << c.name;
    EXPECT_EQ(r.signal, 0) << c.name;
    EXPECT_NE(r.err.find("PLIMB2 Editor: " + c.message), std::string::npos) << c.name << ":\n" << r.err;
    EXPECT_EQ(r.out.find("name:"), std::string::npos) << c.name;
    ExpectCleanRun(r);
  }
}

TEST_F(HostAppTest, DefaultLookupNamesBothFoldersWhenNeitherHoldsTheBundle) {
  if (fs::exists("/usr/lib/vst/DAVU/PLIMB2 Plug-In Editor.vst"))
    GTEST_SKIP() << "the bundle is installed in the system folder on this machine";
  const ProcessResult r = Run({});
  ASSERT_FALSE(r.timedOut);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("PLIMB2 Editor: no VST 2 plug-in could be loaded; looked for:\n  " + home_.path() +
                       "/.vst/PLIMB2 Plug-In Editor.vst/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so (missing)\n"
                       "  /usr/lib/vst/DAVU/PLIMB2 Plug-In Editor.vst/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so (missing)"),
            std::string::npos) << r.err;
  ExpectCleanRun(r);
}

}  // namespace
}  // namespace plimb2::test
