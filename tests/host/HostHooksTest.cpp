// Routing of the system events to the application's hooks, the MIDI set-up coalescing, the
// bundle lookup and the command line of the standalone editor.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/support/HostHooks.h"
#include "Source/support/HostLog.h"
#include "Source/support/HostOptions.h"
#include "Source/support/LibraryPin.h"
#include "Source/support/PluginLocator.h"

namespace plimb2::host {
namespace {

class RecordingHooks : public IHostHooks {
 public:
  void suspended() override { calls.push_back("suspended"); }
  void resumed() override { calls.push_back("resumed"); }
  void activate() override { calls.push_back("activate"); }
  void inactivate() override { calls.push_back("inactivate"); }
  void midiDevRemoved() override { calls.push_back("midiDevRemoved"); }
  void midiDevAdded() override { calls.push_back("midiDevAdded"); }
  std::vector<std::string> calls;
};

class CapturedLog {
 public:
  CapturedLog() { previous_ = SetLogSink([this](std::string_view l) { lines.emplace_back(l); }); }
  ~CapturedLog() { SetLogSink(previous_); }
  std::vector<std::string> lines;

 private:
  LogSink previous_;
};

TEST(SystemEventRouting, EachEventLogsItsLineAndCallsItsHook) {
  struct Case {
    SystemEvent event;
    const char* line;
    const char* hook;
  };
  const Case cases[] = {
      {SystemEvent::Sleep, "Sleep", "suspended"},
      {SystemEvent::Wake, "Awake", "resumed"},
      {SystemEvent::SessionActive, "Activate", "activate"},
      {SystemEvent::SessionInactive, "Inactivate", "inactivate"},
  };
  for (const auto& c : cases) {
    CapturedLog log;
    RecordingHooks app;
    RouteSystemEvent(c.event, &app);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line}) << c.line;
    EXPECT_EQ(app.calls, std::vector<std::string>{c.hook}) << c.line;
  }
}

TEST(SystemEventRouting, WithoutAnApplicationOnlyLogs) {
  CapturedLog log;
  RouteSystemEvent(SystemEvent::Sleep, nullptr);
  RouteSystemEvent(SystemEvent::Wake, nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Sleep", "Awake"}));
}

TEST(MidiSetupCoalescer, FoldsBurstsIntoOneHookCall) {
  struct Case {
    const char* name;
    std::vector<int> notices;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"one addition", {2, 1}, {"midiDevAdded"}},
      {"two additions, one notice", {2, 2, 1}, {"midiDevAdded"}},
      {"one removal", {3, 1}, {"midiDevRemoved"}},
      {"removal after addition cancels it", {2, 3, 1}, {"midiDevRemoved"}},
      {"addition after removal cancels it", {3, 3, 2, 1}, {"midiDevAdded"}},
      {"notice alone", {1}, {}},
      {"counts are spent by the notice", {2, 1, 1}, {"midiDevAdded"}},
      {"two batches", {2, 1, 3, 1}, {"midiDevAdded", "midiDevRemoved"}},
      {"other notices do nothing", {4, 0, 7, 1}, {}},
      {"no notice yet, no call", {2, 2}, {}},
  };
  for (const auto& c : cases) {
    MidiSetupCoalescer coalescer;
    RecordingHooks app;
    for (int n : c.notices) coalescer.OnNotification(n, &app);
    EXPECT_EQ(app.calls, c.calls) << c.name;
  }
}

TEST(MidiSetupCoalescer, WithoutAnApplicationNothingCounts) {
  MidiSetupCoalescer coalescer;
  coalescer.OnNotification(kMidiObjectAdded, nullptr);
  coalescer.OnNotification(kMidiObjectRemoved, nullptr);
  EXPECT_EQ(coalescer.addmidicount, 0);
  EXPECT_EQ(coalescer.removemidicount, 0);
  RecordingHooks app;
  coalescer.OnNotification(kMidiSetupChanged, &app);
  EXPECT_TRUE(app.calls.empty());
}

TEST(PluginLocator, UserFolderFirstThenSystemFolder) {
  EXPECT_EQ(DefaultBundlePaths("/home/u"),
            (std::vector<std::string>{"/home/u/.vst/PLIMB2 Plug-In Editor.vst",
                                      "/usr/lib/vst/DAVU/PLIMB2 Plug-In Editor.vst"}));
  EXPECT_EQ(DefaultBundlePaths(""), (std::vector<std::string>{"/usr/lib/vst/DAVU/PLIMB2 Plug-In Editor.vst"}));
}

TEST(PluginLocator, BundleGivesTheLibraryInside) {
  EXPECT_EQ(PluginBinaryFor("/a/PLIMB2 Plug-In Editor.vst"),
            "/a/PLIMB2 Plug-In Editor.vst/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so");
  EXPECT_EQ(PluginBinaryFor("/a/PLIMB2 Plug-In Editor.vst/"),
            "/a/PLIMB2 Plug-In Editor.vst/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so");
  EXPECT_EQ(PluginBinaryFor("/usr/lib/vst/Kars-vst.so"), "/usr/lib/vst/Kars-vst.so");
}

TEST(HostOptions, ParsesTheTestOptions) {
  auto o = ParseHostOptions({"--plugin", "/x/y.so", "--self-test"});
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.pluginPath, "/x/y.so");
  EXPECT_TRUE(o.selfTest);

  o = ParseHostOptions({});
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.pluginPath, "");
  EXPECT_FALSE(o.selfTest);
}

TEST(HostOptions, RejectsWhatItDoesNotKnow) {
  EXPECT_NE(ParseHostOptions({"--plugin"}).error, "");
  EXPECT_NE(ParseHostOptions({"--plugin", ""}).error, "");
  EXPECT_NE(ParseHostOptions({"-psn_0_1"}).error, "");
}

TEST(LibraryPin, APinnedLibraryOutlivesEveryOtherHandle) {
  const char* path = "/usr/lib/vst/Kars-vst.so";  // from dpf-plugins-vst (scripts/setup)
  ASSERT_EQ(dlopen(path, RTLD_NOW | RTLD_NOLOAD), nullptr) << "already loaded";
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  ASSERT_TRUE(PinSharedLibrary(path));
  dlclose(handle);
  dlclose(handle);  // the pin's own reference as well
  EXPECT_NE(dlopen(path, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(LibraryPin, ANonLibraryIsRefused) {
  EXPECT_FALSE(PinSharedLibrary("/etc/hostname"));
  EXPECT_FALSE(PinSharedLibrary("/nonexistent/x.so"));
}

}  // namespace
}  // namespace plimb2::host
