// Files on disk: a save replaces the old file only when the new one is whole, follows a link to
// its file, and refuses what is not a regular file without blocking on it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "files/DataFileApi.h"
#include "files/SafeFile.h"

namespace {

namespace fs = std::filesystem;
using Q52730::files::ReadRegularFile;
using Q52730::files::WriteFileAtomically;

// Gives each test a new directory and removes it afterwards. Write runs the function under test,
// and Names lists the directory, so a temporary file left by a save shows up as an extra name.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A local array and not a pointer to a literal, because mkdtemp writes the chosen name over
    // the six X.
    char name[] = "/tmp/plimb2-safefile-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override {
    std::error_code ec;
    // A failed assertion can end a test while the directory is still read-only, and its entries
    // could not be deleted then. The error code keeps both calls from throwing.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  bool Write(const std::string& path, const std::string& text, std::string* message = nullptr) {
    std::string m;
    const bool ok = WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), m);
    if (message) *message = m;
    return ok;
  }
  // Only the names the test made: no temporary file left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(SafeFileTest, CreatesAndReplacesKeepingTheMode) {
  const std::string p = Path("bank.PMB2bpr");
  ASSERT_TRUE(Write(p, "first"));
  EXPECT_EQ(Contents(p), "first");
  // The umask can only be read by setting it, so it is put back at once. With 022, a new file must
  // get 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  // Under a umask of 022 a new file would not get this mode, so finding it after the next save
  // shows that it came from the old file.
  ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
  ASSERT_TRUE(Write(p, "second, longer"));
  EXPECT_EQ(Contents(p), "second, longer");
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"bank.PMB2bpr"});
}

TEST_F(SafeFileTest, ALinkStaysAndItsFileIsReplaced) {
  // Link and target are in different directories. A save that renamed its new file over the given
  // path would replace the link and leave the target old.
  fs::create_directory(dir / "real");
  const std::string target = Path("real/sound.PMB2pr");
  Put(target, "old");
  fs::create_symlink(target, dir / "link.PMB2pr");
  ASSERT_TRUE(Write(Path("link.PMB2pr"), "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.PMB2pr"));
  EXPECT_EQ(Contents(target), "new");
  // A link to a missing file is refused rather than guessed at.
  fs::create_symlink(dir / "missing", dir / "dangling");
  std::string message;
  EXPECT_FALSE(Write(Path("dangling"), "x", &message));
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(SafeFileTest, WhatIsNotARegularFileIsRefusedAndKept) {
  const std::string fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string message;
  EXPECT_FALSE(Write(fifo, "data", &message));  // returns at once: nobody reads the FIFO
  EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_fifo(fifo));
  fs::create_directory(dir / "folder");
  EXPECT_FALSE(Write(Path("folder"), "data"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  fs::create_symlink(fifo, dir / "link-to-pipe");
  EXPECT_FALSE(Write(Path("link-to-pipe"), "data"));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "link-to-pipe", "pipe"}));
}

// A write that fails part way (the file size limit, which binds root too) keeps the old file and
// leaves no temporary file.
TEST_F(SafeFileTest, AFailedWriteKeepsTheOldFile) {
  const std::string p = Path("all.PMB2all");
  Put(p, "precious");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Room for the start of the 100000 bytes but not for the rest, so the write fails after it has
  // begun. Only the soft limit is lowered, so the test can raise it again.
  small.rlim_cur = 4096;
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error instead.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  // Kept in a variable so that the limit, which holds for the whole process, and the signal
  // handler are restored before the checks.
  const bool written = Write(p, std::string(100000, 'n'), &message);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_NE(message.find("Cannot write"), std::string::npos) << message;
  EXPECT_EQ(Contents(p), "precious");
  EXPECT_EQ(Names(), std::vector<std::string>{"all.PMB2all"});
  // A missing folder.
  EXPECT_FALSE(Write(Path("no/such/folder/file"), "x"));
}

// A file the user made read-only is not replaced, also through a link; the error says why.
TEST_F(SafeFileTest, AReadOnlyFileIsRefusedAndKept) {
  const std::string p = Path("kept.PMB2pr");
  Put(p, "precious");
  // A rename over a file needs write access to its directory only, so this mode would not stop a
  // replacement by itself; the save has to look at it.
  ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
  ASSERT_EQ(::symlink(p.c_str(), Path("link.PMB2pr").c_str()), 0);
  for (const std::string& target : {p, Path("link.PMB2pr")}) {
    SCOPED_TRACE(target);
    std::string message;
    EXPECT_FALSE(Write(target, "replacement", &message));
    EXPECT_NE(message.find("read-only"), std::string::npos) << message;
    EXPECT_EQ(Contents(p), "precious");
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept.PMB2pr", "link.PMB2pr"}));
  }
  // Writable again, it is replaced as before.
  ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
  EXPECT_TRUE(Write(p, "replacement"));
  EXPECT_EQ(Contents(p), "replacement");
}

TEST_F(SafeFileTest, AFolderWithoutWriteAccessKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the size-limit case covers root";
  const std::string p = Path("all.PMB2all");
  Put(p, "precious");
  // Without write access no new name can be made in the directory, so a save cannot put its new
  // file beside the old one.
  ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
  std::string message;
  EXPECT_FALSE(Write(p, "replacement", &message));
  EXPECT_FALSE(message.empty());
  ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
  EXPECT_EQ(Contents(p), "precious");
  EXPECT_EQ(Names(), std::vector<std::string>{"all.PMB2all"});
}

TEST_F(SafeFileTest, ReadingRefusesWhatIsNotARegularFile) {
  std::vector<uint8_t> bytes;
  std::string message;
  const std::string fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadRegularFile(fifo, 1 << 20, bytes, message));  // returns at once
  // This device never runs out of bytes, so it has no end at which a read could finish.
  EXPECT_FALSE(ReadRegularFile("/dev/zero", 1 << 20, bytes, message));
  EXPECT_FALSE(ReadRegularFile(dir.string(), 1 << 20, bytes, message));
  EXPECT_FALSE(ReadRegularFile(Path("missing"), 1 << 20, bytes, message));
  // Starts at a value the probe must overwrite, so the 0 below shows that a failed probe still
  // sets the type.
  int32_t type = -1;
  EXPECT_FALSE(ProbeDataFile(fifo, &type, nullptr));
  EXPECT_EQ(type, 0);
  const std::string big = Path("big");
  Put(big, std::string(2000, 'x'));
  // The limit is inclusive: the 2000 bytes are refused at 1999 and read at 2000.
  EXPECT_FALSE(ReadRegularFile(big, 1999, bytes, message));
  ASSERT_TRUE(ReadRegularFile(big, 2000, bytes, message)) << message;
  EXPECT_EQ(bytes.size(), 2000u);
}

}  // namespace
