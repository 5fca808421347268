#include "plugin/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsUsableFolder(const std::string& path, bool mustBePrivate) {
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != getuid()) return false;
  if (mustBePrivate && (st.st_mode & 077) != 0) return false;
  return true;
}

}  // namespace

std::string CInstanceLock::LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && IsUsableFolder(runtime, false)) return runtime;
  std::string folder = "/tmp/plimb2-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!IsUsableFolder(folder, true)) {
    std::fprintf(stderr, "PLIMB2 Plug-In Editor: cannot use %s for the instance lock\n", folder.c_str());
    return {};
  }
  return folder;
}

std::string CInstanceLock::LockPath() {
  std::string folder = LockFolder();
  return folder.empty() ? std::string() : folder + "/" + kFileName;
}

bool CInstanceLock::Acquire() {
  if (held_) return true;
  path_ = LockPath();
  if (path_.empty()) return false;
  // A holder that shut down between our open and our flock has unlinked the file we locked;
  // then lock the file now at the path.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return false;
    }
    struct stat opened{}, named{};
    if (fstat(fd, &opened) == 0 && stat(path_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      fd_ = fd;
      held_ = true;
      return true;
    }
    close(fd);
  }
  return false;
}

void CInstanceLock::Release() {
  if (!held_) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  held_ = false;
}
