// The user's instance lock, and the tests beside it. Each case runs in a child process with a /tmp
// of its own (a tmpfs in a mount namespace of its own), so that the lock it owns at the user's
// path is the user's lock as the code sees it, yet no one else's: other test runs and editors of
// this user on the machine never meet it. Without namespaces the cases skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "plugin/InstanceLock.h"

namespace {

bool WriteFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// A folder that must stay visible in the private /tmp: the source or build tree when it lies in
// /tmp. Its real folder is opened before the tmpfs covers it and bound back at the path the
// programs know it by (and at its real path, when that differs and lies in /tmp too).
struct KeptFolder {
  std::vector<std::string> paths;
  int fd = -1;
};

bool InTmp(const std::string& path) { return path.rfind("/tmp/", 0) == 0; }

std::vector<KeptFolder> OpenKeptFolders() {
  std::vector<KeptFolder> kept;
  for (const char* path : {PLIMB2_SOURCE_ROOT, PLIMB2_BUILD_ROOT}) {
    char real[PATH_MAX];
    if (!realpath(path, real)) continue;
    KeptFolder folder;
    if (InTmp(path)) folder.paths.push_back(path);
    if (InTmp(real) && real != std::string(path)) folder.paths.push_back(real);
    if (folder.paths.empty()) continue;
    folder.fd = open(real, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd >= 0) kept.push_back(folder);
  }
  return kept;
}

// mkdir -p, for folders of the fresh tmpfs.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

std::string BindKeptFolders(const std::vector<KeptFolder>& kept) {
  for (const KeptFolder& folder : kept) {
    const std::string source = "/proc/self/fd/" + std::to_string(folder.fd);
    for (const std::string& path : folder.paths) {
      if (!MakeFolders(path)) return "mkdir " + path + ": " + std::strerror(errno);
      if (mount(source.c_str(), path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        return "bind " + path + ": " + std::strerror(errno);
    }
    close(folder.fd);
  }
  return {};
}

// Enters a mount namespace of its own, in a user namespace that maps this user to itself where
// the process may not make one alone, and a network namespace (X servers' abstract sockets), and
// mounts an empty tmpfs on /tmp, with the source and build trees bound back where they lie in
// /tmp. Empty on success, else why not.
std::string EnterPrivateTmp() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  const int flags = CLONE_NEWNS | CLONE_NEWNET;
  if (unshare(flags) != 0) {
    if (unshare(flags | CLONE_NEWUSER) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
      return std::string("user namespace map: ") + std::strerror(errno);
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("mount --make-rprivate /: ") + std::strerror(errno);
  const std::vector<KeptFolder> kept = OpenKeptFolders();
  if (mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return std::string("mount tmpfs /tmp: ") + std::strerror(errno);
  // X servers put their sockets here.
  if (mkdir("/tmp/.X11-unix", 01777) != 0 || chmod("/tmp/.X11-unix", 01777) != 0)
    return std::string("/tmp/.X11-unix: ") + std::strerror(errno);
  return BindKeptFolders(kept);
}

struct Outcome {
  bool ran = false;      // false: no private /tmp here (why says why)
  std::string failure;  // what went wrong in the child; empty when nothing
  std::string why;
};

// Runs body in a child process with a private /tmp. body returns what failed, empty when nothing.
Outcome InPrivateTmp(const std::function<std::string()>& body) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return {true, std::string("pipe: ") + std::strerror(errno), {}};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    const std::string entered = EnterPrivateTmp();
    const std::string text = entered.empty() ? "ran\n" + body() : "none\n" + entered;
    const ssize_t written = write(report[1], text.data(), text.size());
    _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  close(report[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome;
  const size_t line = text.find('\n');
  const std::string head = text.substr(0, line);
  const std::string rest = line == std::string::npos ? std::string() : text.substr(line + 1);
  if (head == "none") {
    outcome.why = rest;
    return outcome;
  }
  outcome.ran = true;
  if (head != "ran" || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    outcome.failure = "the child ended without its report (status " + std::to_string(status) + ")";
  else
    outcome.failure = rest;
  return outcome;
}

// Runs body there, as the last step of a test: skips when no private /tmp can be had.
void ExpectInPrivateTmp(const std::function<std::string()>& body) {
  const Outcome outcome = InPrivateTmp(body);
  if (!outcome.ran) GTEST_SKIP() << "no private /tmp: " << outcome.why;
  EXPECT_EQ(outcome.failure, "");
}

// The process as a user's editor sees it: no test folder.
void UseTheUsersFolder() { unsetenv(CInstanceLock::kTestFolderVariable); }

TEST(UsersLock, TheFolderIsTheSameWhateverTheEnvironment) {
  ExpectInPrivateTmp([]() -> std::string {
    UseTheUsersFolder();
    const std::string expected = "/tmp/plimb2-" + std::to_string(getuid());
    std::string failures;
    if (CInstanceLock::UserFolder() != expected) failures += "UserFolder() is " + CInstanceLock::UserFolder() + "\n";
    char other[] = "/tmp/plimb2-env-XXXXXX";
    if (!mkdtemp(other)) return "mkdtemp failed";
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR", "HOME"}) {
      setenv(variable, other, 1);
      if (CInstanceLock::LockFolder() != expected) failures += std::string(variable) + " set: " + CInstanceLock::LockFolder() + "\n";
      unsetenv(variable);
      if (CInstanceLock::LockFolder() != expected) failures += std::string(variable) + " unset: " + CInstanceLock::LockFolder() + "\n";
    }
    struct stat st{};
    if (lstat(expected.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 077) != 0)
      failures += expected + " is not a private folder\n";
    return failures;
  });
}

TEST(UsersLock, AProcessWithAnotherEnvironmentFindsTheLockOwned) {
  ExpectInPrivateTmp([]() -> std::string {
    UseTheUsersFolder();
    CInstanceLock mine;
    if (!mine.Acquire()) return "the user's lock in an empty /tmp was not free";
    char other[] = "/tmp/plimb2-env-XXXXXX";
    if (!mkdtemp(other)) return "mkdtemp failed";
    const pid_t child = fork();
    if (child == 0) {
      // Another session of the same user: its own runtime folder, temporary folder and home.
      setenv("XDG_RUNTIME_DIR", other, 1);
      setenv("TMPDIR", other, 1);
      setenv("HOME", other, 1);
      CInstanceLock theirs;
      _exit(theirs.Acquire() ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the other process got the lock too";
    return {};
  });
}

struct FileState {
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const FileState& o) const {
    return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

bool StateOf(const std::string& path, FileState* state) {
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) return false;
  *state = {st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  return true;
}

// Runs argv and returns its exit status; its output goes to ours.
int RunProgram(const std::vector<std::string>& argv) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

// Tests that create plug-ins, run while a user's editor owns the user's lock.
struct LockTaker {
  const char* what;
  std::vector<std::string> argv;
};
void PrintTo(const LockTaker& taker, std::ostream* out) { *out << taker.what; }

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

class TestsBesideTheUsersLock : public ::testing::TestWithParam<LockTaker> {};

TEST_P(TestsBesideTheUsersLock, PassAndLeaveTheUsersLockAsItWas) {
  const LockTaker& taker = GetParam();
  ExpectInPrivateTmp([&]() -> std::string {
    UseTheUsersFolder();
    CInstanceLock users;  // the user's editor
    if (!users.Acquire()) return "the user's lock in an empty /tmp was not free";
    const std::string folder = CInstanceLock::UserFolder();
    FileState lockBefore, folderBefore;
    if (!StateOf(users.Path(), &lockBefore) || !StateOf(folder, &folderBefore)) return "no user's lock file";

    const int status = RunProgram(taker.argv);

    std::string failures;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      failures += std::string(taker.what) + " failed (" + StatusText(status) + ")\n";
    FileState lockAfter, folderAfter;
    if (!StateOf(users.Path(), &lockAfter) || !(lockAfter == lockBefore)) failures += "the user's lock file changed\n";
    if (!StateOf(folder, &folderAfter) || !(folderAfter == folderBefore)) failures += "the user's folder changed\n";
    CInstanceLock another;
    testing::internal::CaptureStderr();
    if (another.Acquire()) failures += "the user's lock was no longer owned\n";
    testing::internal::GetCapturedStderr();
    return failures;
  });
}

INSTANTIATE_TEST_SUITE_P(
    LockTakers, TestsBesideTheUsersLock,
    testing::Values(LockTaker{"shell_plugin_test", {PLIMB2_SHELL_PLUGIN_TEST}},
                    LockTaker{"shell_bundle_test", {PLIMB2_SHELL_BUNDLE_TEST}},
                    LockTaker{"host_app_tests", {PLIMB2_HOST_APP_TESTS, "--gtest_filter=HostAppTest.*Bundle*:HostAppTest.SecondCopy*"}},
                    LockTaker{"host_sim_editor_test", {PLIMB2_HOST_SIM_EDITOR_TEST}}),
    [](const testing::TestParamInfo<LockTaker>& info) { return std::string(info.param.what); });

}  // namespace
