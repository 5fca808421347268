// The descriptors the preferences hold while they write are closed in any program started
// meanwhile (a file panel, a host's helper): each is marked close-on-exec from the moment it
// exists. The check runs where Sync makes its file durable: this binary's fsync looks at the
// descriptor it is given, then syncs it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/GsvPreferences.h"

namespace fs = std::filesystem;

namespace {

struct SyncedDescriptor {
  std::string target;  // what the descriptor names
  bool closeOnExec;
};

std::mutex gLock;
std::vector<SyncedDescriptor> gSynced;
std::atomic<bool> gWatching{false};

std::string TargetOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

}  // namespace

extern "C" int fsync(int fd) {
  if (gWatching.load()) {
    const int flags = fcntl(fd, F_GETFD);
    std::lock_guard<std::mutex> lock(gLock);
    gSynced.push_back({TargetOf(fd), flags >= 0 && (flags & FD_CLOEXEC) != 0});
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

TEST(PreferencesDescriptors, TheTemporaryFileAndTheFolderAreClosedOnExec) {
  char tmpl[] = "/tmp/plimb2-prefs-fds-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = fs::canonical(tmpl);
  const char* old = getenv("XDG_CONFIG_HOME");
  const std::string oldXdg = old ? old : "";
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  {
    CGsvPreferences prefs;
    ASSERT_TRUE(prefs.Open("PLIMB2 Editor"));
    prefs.SetInt("answer", 42);
    gWatching = true;
    EXPECT_TRUE(prefs.Sync());
    gWatching = false;
  }
  if (old)
    setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");

  const std::string folder = (root / "PLIMB2 Editor").string();
  bool sawFile = false, sawFolder = false;
  {
    std::lock_guard<std::mutex> lock(gLock);
    for (const SyncedDescriptor& d : gSynced) {
      if (d.target.rfind(folder, 0) != 0) continue;
      SCOPED_TRACE(d.target);
      EXPECT_TRUE(d.closeOnExec) << "inherited by a program started while the preferences are written";
      if (d.target == folder) sawFolder = true;
      else if (d.target.rfind(folder + "/preferences.", 0) == 0) sawFile = true;
    }
  }
  EXPECT_TRUE(sawFile) << "the temporary file was not synced";
  EXPECT_TRUE(sawFolder) << "the folder was not synced";
  fs::remove_all(root);
}

}  // namespace
