// The tests' bundle, loaded with dlopen by the fake host, and the users' bundle beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "plugin/VendorVersion.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"

namespace {

const std::string kBundleSo = PLIMB2_BUNDLE_SO;  // the tests' copy
// Never loaded by these tests, only inspected on disk with readelf, nm, stat and FileHolds.
const std::string kUsersBundleSo = PLIMB2_USERS_BUNDLE_SO;
const std::string kLockFile = "com.davu.plimb2.PlugInEditor.lock";

// Uses lstat, so a symbolic link counts as present even when its target is gone. Any error, such
// as a missing directory, reads as absent.
bool Exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

// Gives each test its own lock directory, library handle and fake host. No plug-in instance is
// made in SetUp, so a test can change the host first, as HostWithoutVersionGetsNothing does, or
// pick the entry name.
class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lock directory is set before the bundle is opened, so no plug-in code runs ahead of it.
    lockPath = fakehost::UseTempLockDir() + "/" + kLockFile;
    library = std::make_unique<fakehost::Library>(kBundleSo);
    ASSERT_TRUE(library->IsOpen()) << library->Error();
  }
  // Also runs when no instance was made, for example after a refused load, so FakeHost::Close is
  // then handed a null effect.
  void TearDown() override { host.Close(effect); }

  // Returns void because gtest's ASSERT macros need that. Calling it again replaces effect, so the
  // earlier instance must be closed by then.
  void Load() {
    effect = host.Load(library->Entry());
    ASSERT_NE(effect, nullptr);
  }
  // Sends a string opcode and returns what the plug-in wrote, with the opcode's own answer in
  // result when that is given. The buffer starts full of 'x', so an answer without a terminator
  // comes back with a tail of x's and fails the comparison. The zero in the last byte keeps the
  // read inside the buffer even then.
  std::string Text(VstInt32 opcode, VstIntPtr* result = nullptr) {
    char text[256];
    std::memset(text, 'x', sizeof text);
    text[255] = 0;
    VstIntPtr r = host.Dispatch(effect, opcode, 0, 0, text);
    if (result) *result = r;
    return text;
  }

  std::string lockPath;
  std::unique_ptr<fakehost::Library> library;
  // Declared after library, so it is destroyed first, while the plug-in's code is still mapped.
  fakehost::FakeHost host;
  AEffect* effect = nullptr;
};

TEST_F(BundleTest, BothEntryNamesGiveThePlugin) {
  ASSERT_NE(library->Entry("VSTPluginMain"), nullptr);
  ASSERT_NE(library->Entry("main"), nullptr);
  effect = host.Load(library->Entry("main"));
  EXPECT_NE(effect, nullptr);
}

TEST_F(BundleTest, Declaration) {
  Load();
  EXPECT_EQ(effect->magic, kEffectMagic);
  EXPECT_EQ(effect->numPrograms, 128);
  EXPECT_EQ(effect->numParams, 8);
  EXPECT_EQ(effect->numInputs, 0);
  EXPECT_EQ(effect->numOutputs, 2);
  EXPECT_EQ(effect->uniqueID, 0x504D4232);  // 'PMB2'
  // Compared for equality, so one flag too many fails just as a missing one does.
  EXPECT_EQ(effect->flags, effFlagsHasEditor | effFlagsCanMono | effFlagsCanReplacing | effFlagsProgramChunks |
                               effFlagsIsSynth);
  EXPECT_NE(effect->object, nullptr);
  EXPECT_EQ(effect->resvd2, 0);
  EXPECT_NE(effect->processReplacing, nullptr);
  EXPECT_EQ(host.Dispatch(effect, effGetPlugCategory), kPlugCategSynth);
  EXPECT_EQ(host.Dispatch(effect, effGetVendorVersion), kBuildVendorVersion);  // the top CMakeLists' version
  EXPECT_EQ(host.Dispatch(effect, effGetVstVersion), 2400);
  EXPECT_EQ(host.Dispatch(effect, effKeysRequired), 0);  // 0: the plug-in wants the keys
  EXPECT_EQ(host.Dispatch(effect, effSetBypass, 0, 1), 0);
  EXPECT_EQ(host.Dispatch(effect, effVendorSpecific, 1, 2), 0);
}

TEST_F(BundleTest, Strings) {
  Load();
  VstIntPtr r = 0;
  EXPECT_EQ(Text(effGetEffectName, &r), "PLIMB2 Plug-In Editor");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Text(effGetVendorString, &r), "DAVU");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Text(effGetProductString, &r), "PLIMB2 Plug-In Editor");
  EXPECT_EQ(r, 1);
}

TEST_F(BundleTest, CanDoAnswers) {
  Load();
  for (const char* yes : {"Q52730", "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                          "receiveVstMidiEvent", "receiveVstTimeInfo"})
    EXPECT_EQ(host.Dispatch(effect, effCanDo, 0, 0, const_cast<char*>(yes)), 1) << yes;
  // The near misses, one letter short ("receiveVstTimeInf") and one too long ("sendVstEventsX"),
  // show that the whole string has to match, not a prefix.
  for (const char* no : {"", "bypass", "receiveVstTimeInf", "sendVstEventsX", "midiProgramNames", "offline"})
    EXPECT_EQ(host.Dispatch(effect, effCanDo, 0, 0, const_cast<char*>(no)), 0) << no;
  EXPECT_EQ(host.Dispatch(effect, effCanDo, 0, 0, nullptr), 0);
}

TEST_F(BundleTest, PinProperties) {
  Load();
  VstPinProperties pin;
  // The pattern marks bytes that the plug-in leaves alone. The structure is 128 bytes, so the loop
  // below checks bytes 80 to 127.
  std::memset(&pin, 0x55, sizeof pin);
  EXPECT_EQ(host.Dispatch(effect, effGetOutputProperties, 1, 0, &pin), 1);
  EXPECT_STREQ(pin.label, "PLIMB2 Plug-In Editor");
  EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
  // Nothing past the first 80 bytes is written.
  const unsigned char* raw = reinterpret_cast<const unsigned char*>(&pin);
  for (size_t i = 80; i < sizeof pin; ++i) ASSERT_EQ(raw[i], 0x55) << i;
  // With two outputs the valid indices are 0 and 1, so 2 is the first one past the end. There are
  // no inputs, so even input 0 is refused.
  EXPECT_EQ(host.Dispatch(effect, effGetOutputProperties, 2, 0, &pin), 0);
  EXPECT_EQ(host.Dispatch(effect, effGetOutputProperties, -1, 0, &pin), 0);
  EXPECT_EQ(host.Dispatch(effect, effGetInputProperties, 0, 0, &pin), 0);
}

TEST_F(BundleTest, UnknownOpcodesAnswerZero) {
  Load();
  // Besides gaps in the opcode numbering, the list holds the largest and a negative 32-bit value,
  // which would show up a table lookup without a range check.
  for (VstInt32 opcode : {9, 16, 17, 18, 20, 21, 28, 30, 36, 37, 41, 46, 54, 55, 56, 62, 66, 80, 81, 99, 100000,
                          100123, 0x7fffffff, -1})
    EXPECT_EQ(host.Dispatch(effect, opcode, 0, 0, nullptr), 0) << opcode;
}

TEST_F(BundleTest, NullPointersAreRefused) {
  Load();
  // The list's type is spelled out because a bare braced list in a range-for needs all its
  // elements to have one type. The value 16 matters for effSetChunk, where it is the byte count: a
  // plausible size must not make a null chunk acceptable.
  for (VstInt32 opcode : std::initializer_list<VstInt32>{effGetEffectName, effGetVendorString, effGetProductString, effGetChunk, effSetChunk,
                          effProcessEvents, effGetProgramNameIndexed, effGetOutputProperties, effEditGetRect})
    EXPECT_EQ(host.Dispatch(effect, opcode, 0, 16, nullptr), 0) << opcode;
}

TEST_F(BundleTest, EditorRectangleBeforeOpen) {
  Load();
  ERect* rect = nullptr;
  EXPECT_EQ(host.Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_GT(rect->right, rect->left);
  EXPECT_GT(rect->bottom, rect->top);
}

TEST_F(BundleTest, SilentOutputs) {
  Load();
  // Value 1 switches the plug-in on, as a host does before it asks for audio.
  host.Dispatch(effect, effMainsChanged, 0, 1);
  auto out = host.Process(effect, 512, 0.25f);
  for (const auto& channel : out)
    for (float s : channel) ASSERT_EQ(s, 0.0f);
}

// The lock is taken on the message thread once the host has used the instance.
bool Eventually(const std::function<bool()>& done) {
  // Polls every 10 ms, up to 1000 times, so it gives up after about 10 seconds. The condition is
  // evaluated once more for the return value, so it must be cheap, free of side effects and still
  // true when asked again.
  for (int i = 0; i < 1000 && !done(); ++i) usleep(10000);
  return done();
}

// Loading alone must not create the lock file; switching the instance on does. The second instance
// gets the same calls while the first holds the lock, and closing the first must remove the file
// without the second taking it over.
TEST_F(BundleTest, ASecondInstanceInTheSameProcessLoadsAndLeavesTheLockToTheFirst) {
  Load();
  EXPECT_FALSE(Exists(lockPath)) << "taken before the host used the instance";
  host.Dispatch(effect, effMainsChanged, 0, 1);
  ASSERT_TRUE(Eventually([&] { return Exists(lockPath); }));
  AEffect* second = host.Load(library->Entry());
  ASSERT_NE(second, nullptr);
  host.Dispatch(second, effMainsChanged, 0, 1);  // stays offline
  host.Dispatch(second, effGetVendorVersion);
  host.Close(effect);
  EXPECT_FALSE(Exists(lockPath)) << "the offline instance took the lock";
  host.Close(second);
  // A fresh load must still work after both instances are closed, and it leaves TearDown a live
  // one to close.
  Load();
}

TEST_F(BundleTest, AScanInAnotherProcessLoadsWhileAnInstanceHoldsTheLock) {
  // Runs the probe program on the bundle and returns its exit code. A failed exec gives 127 and
  // death by a signal gives -1, so neither can pass for the 0 that the test expects.
  auto probe = [] {
    pid_t pid = fork();
    if (pid == 0) {
      // Between fork and exec only the forking thread exists in the child, and a lock held by
      // another thread would stay locked. So the child does nothing but exec, and _exit skips the
      // parent's exit handlers and buffered output.
      execl(PLIMB2_FAKEHOST_PROBE, PLIMB2_FAKEHOST_PROBE, kBundleSo.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  Load();
  host.Dispatch(effect, effMainsChanged, 0, 1);
  ASSERT_TRUE(Eventually([&] { return Exists(lockPath); }));
  EXPECT_EQ(probe(), 0);  // the host gets a plug-in
  EXPECT_TRUE(Exists(lockPath)) << "the scan touched the first instance's lock";
  host.Close(effect);
  EXPECT_FALSE(Exists(lockPath));
  EXPECT_EQ(probe(), 0);
}

TEST_F(BundleTest, StartUpAndCloseLeaveNoThreadAndNoLockFile) {
  // Taken after SetUp has opened the library, so threads started by the opening itself would
  // belong to the baseline.
  int before = fakehost::BaselineThreadCount();
  Load();
  // Shows that the plug-in really started a thread; without this the equality after the close
  // could hold for nothing.
  EXPECT_GT(fakehost::ThreadCount(), before);
  host.Dispatch(effect, effMainsChanged, 0, 1);
  host.Dispatch(effect, effIdle);  // answered; the message thread runs the posted connect
  host.Process(effect, 64);
  host.Close(effect);
  EXPECT_EQ(fakehost::SettledThreadCount(before), before);
  EXPECT_FALSE(Exists(lockPath));
}

// What a scan maps, in a fresh process: the drawing library comes with the first drawing, never
// with a load, the host's questions and a close.
TEST(BundleScan, AScanMapsNoDrawingLibrary) {
  // The quotes keep the shell from splitting the path at the spaces in "PLIMB2 Plug-In Editor.so".
  const std::string command = std::string("'") + PLIMB2_FAKEHOST_PROBE + "' '" + kBundleSo + "'";
  // With pclose as the deleter, the pipe is closed and its process reaped on every way out of the
  // test.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string said;
  std::array<char, 256> line{};
  while (fgets(line.data(), line.size(), pipe.get())) said += line.data();
  EXPECT_EQ(said, "plugin\ncairo not mapped\n");
}

// readelf -d lists only a library's direct dependencies. If the tool is missing or prints nothing,
// the libX11 check fails, so an empty list cannot pass as one without cairo.
TEST(BundleLinks, NeitherBundleNeedsTheDrawingLibraryAtLoad) {
  for (const std::string& so : {kBundleSo, kUsersBundleSo}) {
    std::string command = "readelf -d '" + so + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string needed;
    std::array<char, 512> line{};
    while (fgets(line.data(), line.size(), pipe.get()))
      if (std::strstr(line.data(), "(NEEDED)")) needed += line.data();
    EXPECT_NE(needed.find("libX11"), std::string::npos) << needed;  // the list was read
    EXPECT_EQ(needed.find("libcairo"), std::string::npos) << so << "\n" << needed;
  }
}

TEST_F(BundleTest, HostWithoutVersionGetsNothing) {
  host.version = 0;
  EXPECT_EQ(host.Load(library->Entry()), nullptr);
  // A single recorded call means the entry asked the host one thing and gave up, before any
  // further questions.
  EXPECT_EQ(host.Calls().size(), 1u);
  EXPECT_FALSE(Exists(lockPath));
}

TEST_F(BundleTest, HostIsAskedForProductAndVersionAtStartUp) {
  Load();
  EXPECT_EQ(host.CountOf(audioMasterVersion), 1);
  // At least once, not exactly once: the plug-in may ask for the product again, unlike the two
  // questions counted exactly.
  EXPECT_EQ(host.CountOf(audioMasterGetProductString) >= 1, true);
  EXPECT_EQ(host.CountOf(audioMasterGetVendorVersion), 1);
}

TEST(BundleExports, OnlyTheEntrySymbols) {
  for (const std::string& so : {kBundleSo, kUsersBundleSo}) {
    std::string command = "nm -D --defined-only '" + so + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::set<std::string> names;
    std::array<char, 512> line{};
    while (fgets(line.data(), line.size(), pipe.get())) {
      // An nm line ends in the symbol name, so "0000000000001139 T main" gives "main". Trailing
      // blanks go first, or the last space could be the line's end and the name would come out
      // empty.
      std::string s(line.data());
      while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
      auto space = s.find_last_of(' ');
      names.insert(space == std::string::npos ? s : s.substr(space + 1));
    }
    // Set equality refuses extra exports as well as missing ones.
    EXPECT_EQ(names, (std::set<std::string>{"VSTPluginMain", "main"})) << so;
  }
}

TEST(BundleLayout, PluginAndResourcesFolders) {
  for (const std::string& so : {kBundleSo, kUsersBundleSo}) {
    // Cuts ".../Contents/x86_64-linux/PLIMB2 Plug-In Editor.so" down to ".../Contents". Without
    // that folder in the path rfind finds nothing, the whole path stays, and the checks below
    // fail.
    std::string contents = so.substr(0, so.rfind("/x86_64-linux/"));
    struct stat st{};
    EXPECT_TRUE(stat((contents + "/Resources/Background_Base.png").c_str(), &st) == 0 && S_ISREG(st.st_mode)) << so;
    EXPECT_TRUE(so.ends_with("/PLIMB2 Plug-In Editor.vst/Contents/x86_64-linux/PLIMB2 Plug-In Editor.so")) << so;
  }
  // Were both paths the same, the comparisons between the two copies would test one file against
  // itself.
  EXPECT_NE(kBundleSo, kUsersBundleSo);
}

// Whether the file holds text anywhere; memmem over a mapping, as the libraries are large.
bool FileHolds(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A plain false would satisfy the EXPECT_FALSE made for the users' bundle, so a file that
    // cannot be read has to fail the test itself.
    ADD_FAILURE() << "cannot open " << path;
    return false;
  }
  struct stat st{};
  // A failed fstat takes the same path as a failed mapping. So does an empty file, since mmap
  // refuses a length of zero.
  void* data = fstat(fd, &st) == 0 ? mmap(nullptr, st.st_size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (data == MAP_FAILED) {
    ADD_FAILURE() << "cannot map " << path;
    return false;
  }
  const bool found = memmem(data, st.st_size, text.data(), text.size()) != nullptr;
  munmap(data, st.st_size);
  return found;
}

// The users' bundle has no test hooks: it reads none of the variables that the tests' copy reads.
TEST(BundleLayout, OnlyTheTestsCopyReadsTheTestVariables) {
  // Looks for the variable names as literal text in the binaries. Finding them in the tests' copy
  // proves that the search works, which gives the absence in the users' bundle its meaning.
  for (const char* variable : {"PLIMB2_TEST_LOCK_DIR", "PLIMB2_TEST_PAUSE_SCALE"}) {
    EXPECT_TRUE(FileHolds(kBundleSo, variable)) << variable;
    EXPECT_FALSE(FileHolds(kUsersBundleSo, variable)) << variable;
  }
}

}  // namespace
