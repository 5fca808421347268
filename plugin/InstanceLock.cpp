#include "plugin/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Complain(const std::string& folder, const char* why) {
  std::fprintf(stderr, "PLIMB2 Plug-In Editor: cannot use %s for the instance lock: %s\n", folder.c_str(), why);
}

// Why st cannot be our private folder; null when it can.
const char* FolderFault(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "it is a link";
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != getuid()) return "it belongs to another user";
  if ((st.st_mode & 077) != 0) return "others may enter it";
  return nullptr;
}

}  // namespace

std::string CInstanceLock::UsableFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    Complain(path, std::strerror(errno));
    return {};
  }
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) {
    Complain(path, std::strerror(errno));
    return {};
  }
  if (const char* fault = FolderFault(st)) {
    Complain(path, fault);
    return {};
  }
  return path;
}

std::string CInstanceLock::LockFolder() {
#ifdef PLIMB2_TEST_HOOKS
  const char* test = std::getenv(kTestFolderVariable);
  if (test && test[0] == '/') return UsableFolder(test);
#endif
  return UsableFolder(UserFolder());
}

std::string CInstanceLock::UserFolder() { return "/tmp/plimb2-" + std::to_string(getuid()); }

std::string CInstanceLock::LockPath() {
  std::string folder = LockFolder();
  return folder.empty() ? std::string() : folder + "/" + kFileName;
}

bool CInstanceLock::Acquire() {
  if (owned_) return true;
  ownedElsewhere_ = false;
  const std::string folder = LockFolder();
  if (folder.empty()) return false;
  path_ = folder + "/" + kFileName;
  // The folder is opened once and checked again through its descriptor; the file is named
  // relative to it, so nothing can be swapped in between.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st{};
  if (dir < 0 || fstat(dir, &st) != 0 || FolderFault(st)) {
    if (dir >= 0) close(dir);
    return false;
  }
  // An owner that shut down between our open and our flock has unlinked the file we locked;
  // then lock the file now at the path.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = openat(dir, kFileName, O_RDWR | O_NONBLOCK | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) break;
    struct stat opened{};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != getuid()) {
      Complain(path_, "the lock is not a plain file of this user's");
      close(fd);
      break;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ownedElsewhere_ = errno == EWOULDBLOCK;
      close(fd);
      break;
    }
    struct stat named{};
    if (fstatat(dir, kFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      folder_ = dir;
      fd_ = fd;
      owned_ = true;
      return true;
    }
    close(fd);
  }
  close(dir);
  return false;
}

void CInstanceLock::Release() {
  if (!owned_) return;
  unlinkat(folder_, kFileName, 0);
  close(fd_);
  close(folder_);
  fd_ = folder_ = -1;
  owned_ = false;
}
