/*
 * Reads regular files under a size limit and replaces files through a temporary one. Both readers
 * open through OpenRegular, collect bytes in a local vector and move it to the caller's only on
 * success. The writer fills a new file in the target's folder, flushes it and renames it over the
 * target, so a failure before the rename leaves the old contents in place. Failures return false
 * with a text in message.
 */
#include "files/SafeFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/fs/FileSizeSignal.h"

namespace Q52730::files {
namespace {

std::string Describe(const std::string& what, const std::string& path, int error) {
  return what + " \"" + path + "\": " + std::strerror(error);
}

// Sole owner of a descriptor, with -1 meaning none. Copying is deleted because two owners would
// close the same number twice, possibly after it had been reused.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Release() { fd_ = -1; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes and reports the close's own error.
  int Close() {
    const int r = ::close(fd_);
    // Cleared even when close fails, so the destructor does not close the number again.
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

// A write may take only part of the data: if 60 of 100 bytes go out, the next round offers the
// remaining 40. An interrupted call is repeated.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string TemporaryName(const std::string& folder, const std::string& name) {
  uint64_t r = 0;
  // GRND_NONBLOCK makes the call fail rather than wait for the system's random pool. The fallback
  // may be predictable, which is acceptable because O_EXCL at the open, not this name, rules out a
  // clash.
  if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r))
    r = static_cast<uint64_t>(::getpid()) << 32 ^ reinterpret_cast<uintptr_t>(&r);
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  // Takes base-36 digits from the low end: r = 37 gives "11000000".
  for (int i = 0; i < 8; ++i, r /= 36) suffix += kDigits[r % 36];
  return folder + "/." + name + "." + suffix + ".tmp";
}

// A file that nobody may write, or that this process may not, is one the user keeps as it is.
bool MayWrite(const std::string& path, const struct stat& st) {
  // Needed besides faccessat, which grants a privileged user write access even to a file of mode
  // 0444. The rename itself asks for rights on the folder, not on the file, so it would not stop
  // the replacement.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

namespace {

// A descriptor for reading path, which must be a regular file; opening never waits on a FIFO.
int OpenRegular(const std::string& path, struct stat& st, std::string& message) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    message = Describe("Cannot open", path, errno);
    return -1;
  }
  // Examines the opened descriptor rather than the path, so the type and size belong to the file
  // that will be read, even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) {
    message = Describe("Cannot read", path, errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    message = "\"" + path + "\" is not a regular file";
    return -1;
  }
  const int r = fd.get();
  // Without this the destructor would close the descriptor being returned.
  fd.Release();
  return r;
}

}  // namespace

bool ReadRegularFilePrefix(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& message) {
  struct stat st {};
  Fd fd(OpenRegular(path, st, message));
  if (fd.get() < 0) return false;
  // Allocates the full maxBytes whatever the file's length, so this suits small prefixes. A
  // shorter file is no error and yields fewer bytes.
  std::vector<uint8_t> bytes(maxBytes);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      message = Describe("Cannot read", path, errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  out = std::move(bytes);
  return true;
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& message) {
  struct stat st {};
  Fd fd(OpenRegular(path, st, message));
  if (fd.get() < 0) return false;
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    message = "\"" + path + "\" is too large for a data file";
    return false;
  }
  // The extra byte lets the final read report the end without growing the buffer: 100 bytes read
  // into 101 leave room for the read that returns 0.
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    // Reached when the file holds more than its reported size. With maxBytes 150 and a buffer of
    // 101, it grows to min(151, 202) = 151; filling that too proves the file is over the limit.
    if (got == bytes.size()) {
      if (bytes.size() > maxBytes) {
        message = "\"" + path + "\" is too large for a data file";
        return false;
      }
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      message = Describe("Cannot read", path, errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > maxBytes) {
    message = "\"" + path + "\" is too large for a data file";
    return false;
  }
  bytes.resize(got);
  out = std::move(bytes);
  return true;
}

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& message) {
  if (path.empty()) {
    message = "No file name";
    return false;
  }
  // The file to replace: the path itself, or the file a link names (the link stays).
  std::string target = path;
  mode_t mode = 0666;
  bool exists = false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      char resolved[PATH_MAX];
      // Renaming over the link would replace the link itself, so its target is resolved. The
      // second stat overwrites the link's own data in st, which the checks below rely on. A
      // dangling link fails here.
      if (!::realpath(path.c_str(), resolved) || ::stat(resolved, &st) != 0) {
        message = Describe("Cannot follow the link", path, errno);
        return false;
      }
      target = resolved;
    }
    if (!S_ISREG(st.st_mode)) {
      message = "\"" + path + "\" is not a regular file; it was not replaced";
      return false;
    }
    if (!MayWrite(target, st)) {
      message = "\"" + path + "\" is read-only; it was not replaced";
      return false;
    }
    exists = true;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    message = Describe("Cannot save", path, errno);
    return false;
  }

  const size_t slash = target.rfind('/');
  // "a.pcg" gives ".", "/a.pcg" gives "/", and "x/a.pcg" gives "x". Staying in the target's folder
  // keeps the rename within one directory.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

  // A write past the file-size limit fails with EFBIG instead of ending the process.
  plimb2::fs::FileSizeSignalBlock sizeSignal;
  std::string temporary;
  Fd fd;
  for (int attempt = 0; attempt < 16 && fd.get() < 0; ++attempt) {
    temporary = TemporaryName(folder, name);
    // When replacing, the file starts as 0600 so its contents are not exposed before the old mode
    // is applied. A new file gets 0666 reduced by the umask.
    fd.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666));
    // Only a name clash is worth another try; other errors would just repeat.
    if (fd.get() < 0 && errno != EEXIST) break;
  }
  if (fd.get() < 0) {
    // The file the musician chose, then the folder that refused it.
    const int error = errno;
    message = "Cannot save \"" + path + "\": no file can be made in its folder \"" + folder + "\" (" +
              std::strerror(error) + ")";
    return false;
  }
  const auto fail = [&](const char* what) {
    // Saved first because unlink may overwrite errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    message = Describe(what, path, error);
    return false;
  };
  if (exists && ::fchmod(fd.get(), mode) != 0) return fail("Cannot save");
  if (!WriteAll(fd.get(), data, size)) return fail("Cannot write");
  // Flushing must precede the rename, or a crash could leave the target's name on incomplete data.
  // The close is checked as well, since some file systems report write errors only then.
  if (::fsync(fd.get()) != 0) return fail("Cannot write");
  if (fd.Close() != 0) return fail("Cannot write");
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("Cannot replace");
  // Flushes the folder entry so that the rename survives a crash. Its result is ignored because
  // the target has already been replaced.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

}  // namespace Q52730::files
