/*
 * Runs the preference store against real files in a temporary configuration folder that the
 * fixture creates and removes for each test. Most tests write through one store object and read
 * through a second one, or compare the file's bytes, so that values held in memory cannot pass for
 * stored ones. Cases that need another process, user, resource limit or a time limit run in a
 * forked child, which reports by exit code: 0 is success and other numbers tell which step failed.
 * Damaged or unreadable files must yield defaults, and a failed write must leave the old file in
 * place.
 */
#include "toolkit/GsvPreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kApp = "PLIMB2 Editor";

struct Prefs : ::testing::Test {
  fs::path root;
  std::string oldXdg;
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/plimb2-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    if (const char* x = getenv("XDG_CONFIG_HOME")) oldXdg = x;
    // Has to be set before a test calls Open; forked children inherit it and so work on the same
    // folder.
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  }
  void TearDown() override {
    if (oldXdg.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    fs::remove_all(root);
  }
  fs::path File() const { return root / kApp / "preferences"; }
  std::string Read(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The buffer is filled with 0xAA so that a missing terminator shows up as stray bytes in the
  // result. The size passed on counts the terminator: 4 leaves room for three characters.
  std::string GetString(CGsvPreferences& p, const char* key, int size = 256, const char* def = "default") {
    std::string buf(size, '\xAA');
    p.GetString(key, buf.data(), size, def);
    return buf.c_str();
  }
};

}  // namespace

TEST_F(Prefs, ValuesSurviveANewProcess) {
  int status = 0;
  pid_t   child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      // The inner block destroys p before _exit, which runs no destructors. Sync is not called
      // here, so the values must be on disk by the time p is gone.
      CGsvPreferences p;
      if (!p.Open(kApp)) _exit(2);
      p.SetInt("Local.Control", -7);
      p.SetString("MIDI In Port", "USB port \\ one\nline two\ttab");
      p.SetString("key with spaces", "");
    }
    _exit(0);
  }
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  CGsvPreferences p;
  ASSERT_TRUE(p.Open(kApp));
  EXPECT_EQ(p.GetInt("Local.Control", 1), -7);
  EXPECT_EQ(GetString(p, "MIDI In Port"), "USB port \\ one\nline two\ttab");
  // A stored empty string counts as a value; a missing key would have given "default".
  EXPECT_EQ(GetString(p, "key with spaces"), "");
  EXPECT_EQ(fs::status(File().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Prefs, TypesAndSizesFallBackToDefaults) {
  {
    CGsvPreferences p;
    ASSERT_TRUE(p.Open(kApp));
    p.SetString("digits", "123");
    p.SetInt("number", 42);
    p.SetString("long", "abcdefgh");
  }
  CGsvPreferences p;
  ASSERT_TRUE(p.Open(kApp));
  EXPECT_EQ(p.GetInt("digits", 5), 5);  // a string, even of digits, is not a number
  EXPECT_EQ(p.GetInt("missing", 9), 9);
  EXPECT_EQ(GetString(p, "number"), "default");
  // A default that is too long is cut: size 4 holds "abc" and the terminator.
  EXPECT_EQ(GetString(p, "missing", 4, "abcdef"), "abc");
  // Eight characters and the terminator need exactly 9 bytes; with 8 the default is returned
  // instead of a cut value.
  EXPECT_EQ(GetString(p, "long", 9), "abcdefgh");
  EXPECT_EQ(GetString(p, "long", 8, "xy"), "xy");  // stored text does not fit: the default
}

TEST_F(Prefs, DamagedFileGivesDefaultsAMessageAndIsKeptWhenReplaced) {
  fs::create_directories(File().parent_path());
  const std::string damaged = "PLIMB2-PREFERENCES 1\ni Local.Control 12x\n";
  // The unnamed stream closes at the end of the statement, so the text is on disk before Open
  // reads it.
  std::ofstream(File()) << damaged;
  CGsvPreferences p;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(p.Open(kApp));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("damaged"), std::string::npos);
  EXPECT_NE(p.LastError().find(File().string()), std::string::npos);
  EXPECT_EQ(p.GetInt("Local.Control", 3), 3);
  p.SetInt("Local.Control", 4);
  ASSERT_TRUE(p.Sync());
  // Replacing a damaged file moves its bytes unchanged to a ".bad" file beside it.
  EXPECT_EQ(Read(File().string() + ".bad"), damaged);
  CGsvPreferences again;
  ASSERT_TRUE(again.Open(kApp));
  EXPECT_EQ(again.GetInt("Local.Control", 3), 4);
}

TEST_F(Prefs, UnknownFormatsAreDamaged) {
  const char* cases[] = {
      "",                                           // no header
      "something else\n",                           // wrong header
      "PLIMB2-PREFERENCES 1\nx key 1\n",            // unknown type
      "PLIMB2-PREFERENCES 1\ns key bad\\q\n",       // unknown escape
      "PLIMB2-PREFERENCES 1\ns key trunc\\x4\n",    // cut hex escape
      "PLIMB2-PREFERENCES 1\ni key 99999999999\n",  // out of int range
      "PLIMB2-PREFERENCES 1\nikey 1\n",             // no separator
  };
  fs::create_directories(File().parent_path());
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::ofstream(File(), std::ios::trunc) << text;
    CGsvPreferences p;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(p.Open(kApp));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(p.LastError().empty());
    EXPECT_EQ(p.GetInt("key", -1), -1);
  }
}

TEST_F(Prefs, UnreadableFileGivesDefaultsAndIsKeptWhenReplaced) {
  // Changing owners and switching to another user, as done below, take root's rights.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file another user cannot read";
  fs::create_directories(File().parent_path());
  const std::string old = "PLIMB2-PREFERENCES 1\ni Local.Control 1\n";
  std::ofstream(File()) << old;
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);  // root's, 0600
  constexpr uid_t kNobody = 65534;
  // Both folders go to the other user, so the child can enter them and replace files there, while
  // the preferences file itself stays root's and closed to it.
  ASSERT_EQ(chown(root.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(File().parent_path().c_str(), kNobody, kNobody), 0);
  fs::permissions(root, fs::perms::owner_all);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to change first: once the user id is no longer root's, setgid would be
    // refused.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    CGsvPreferences p;
    if (!p.Open(kApp)) _exit(2);
    if (p.LastError().find("cannot be read") == std::string::npos) _exit(4);
    if (p.GetInt("Local.Control", 7) != 7) _exit(5);
    p.SetInt("Local.Control", 2);
    // Sync must be called explicitly, because _exit skips p's destructor.
    _exit(p.Sync() ? 0 : 6);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(File().string() + ".bad"), old);  // the unreadable file is not lost
}

TEST_F(Prefs, FailedWriteKeepsTheOldFile) {
  {
    CGsvPreferences p;
    ASSERT_TRUE(p.Open(kApp));
    p.SetString("Auto Load File", "/home/user/old.PMB2all");
  }
  const std::string before = Read(File());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With the signal ignored, a write beyond the limit returns an error instead of ending the
    // child.
    signal(SIGXFSZ, SIG_IGN);
    // Set in the child alone, so the test process keeps its own limit. The 4096-character value
    // below cannot fit in 64 bytes.
    rlimit limit{64, 64};  // the new file cannot be written whole
    setrlimit(RLIMIT_FSIZE, &limit);
    CGsvPreferences p;
    if (!p.Open(kApp)) _exit(2);
    p.SetString("Auto Load File", std::string(4096, 'x').c_str());
    bool ok = p.Sync();
    _exit(ok ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "Sync reported success for a write that could not complete";
  EXPECT_EQ(Read(File()), before);
  // The old file must be the sole entry, so a failed write also has to clean up what it had begun.
  for (const auto& entry : fs::directory_iterator(File().parent_path()))
    EXPECT_EQ(entry.path().filename(), "preferences") << "temporary file left behind";
}

// As above with SIGXFSZ at its default action, which would end the process (a host).
TEST_F(Prefs, TheFileSizeLimitFailsTheWriteWithoutEndingTheProcess) {
  {
    CGsvPreferences p;
    ASSERT_TRUE(p.Open(kApp));
    p.SetString("Auto Load File", "/home/user/old.PMB2all");
  }
  const std::string before = Read(File());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set explicitly because a forked child inherits the parent's signal handling, which might be
    // to ignore it.
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    CGsvPreferences p;
    if (!p.Open(kApp)) _exit(2);
    p.SetString("Auto Load File", std::string(4096, 'x').c_str());
    if (p.Sync()) _exit(1);
    // "File too large" is the system's text for EFBIG, which shows that the write failed because
    // of the limit and not for another reason.
    _exit(p.LastError().find("File too large") == std::string::npos ? 3 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(File()), before);
  for (const auto& entry : fs::directory_iterator(File().parent_path()))
    EXPECT_EQ(entry.path().filename(), "preferences") << "temporary file left behind";
}

TEST_F(Prefs, AReadOnlyFileIsKept) {
  {
    CGsvPreferences p;
    ASSERT_TRUE(p.Open(kApp));
    p.SetInt("Local.Control", 1);
  }
  const std::string before = Read(File());
  // Replacing a file by rename needs write permission on the folder, not on the file, so the mode
  // alone would not prevent a replacement.
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read);
  CGsvPreferences p;
  ASSERT_TRUE(p.Open(kApp));
  p.SetInt("Local.Control", 0);
  EXPECT_FALSE(p.Sync());
  EXPECT_NE(p.LastError().find("read-only"), std::string::npos) << p.LastError();
  EXPECT_EQ(Read(File()), before);
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  // No value is set again before this call: the change refused above is still pending in p and is
  // written once the file is writable.
  EXPECT_TRUE(p.Sync());
  EXPECT_NE(Read(File()), before);
}

TEST_F(Prefs, WithoutAnIdNothingIsStored) {
  CGsvPreferences p;
  // The refused id leaves p usable but without storage: SetInt keeps nothing, GetInt gives the
  // default, and Sync succeeds because there is nothing to write.
  EXPECT_FALSE(p.Open("../escape"));
  p.SetInt("a", 1);
  EXPECT_EQ(p.GetInt("a", 2), 2);
  EXPECT_TRUE(p.Sync());
  EXPECT_TRUE(fs::is_empty(root));
}

// What stands in the file's place must not stall Open (the plug-in opens its preferences in the
// host's process) nor be read as a file: the defaults are used and the path is left alone.
TEST_F(Prefs, AFifoOrDeviceInTheFilesPlaceGivesDefaultsAtOnce) {
  enum class Kind { kFifo, kLinkToDevice };
  for (Kind kind : {Kind::kFifo, Kind::kLinkToDevice}) {
    SCOPED_TRACE(kind == Kind::kFifo ? "FIFO" : "link to a device");
    fs::create_directories(File().parent_path());
    // Clears the FIFO left by the first round; for a symbolic link, remove would take the link and
    // not its target.
    fs::remove(File());
    if (kind == Kind::kFifo)
      ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    else
      fs::create_symlink("/dev/null", File());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Opening a FIFO for reading normally blocks until a writer appears. In a child, such a
      // stall ends after ten seconds without hanging the test run.
      alarm(10);  // a stalled Open ends the child by SIGALRM
      CGsvPreferences p;
      if (!p.Open(kApp)) _exit(2);
      if (p.LastError().find("cannot be read") == std::string::npos) _exit(3);
      _exit(p.GetInt("Local.Control", 7) == 7 ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "Open did not return (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // symlink_status looks at the link itself, so this checks that the link is still there, not
    // that /dev/null exists.
    EXPECT_TRUE(fs::exists(fs::symlink_status(File())));
  }
}
