#pragma once
// A folder of the fuzz target's own for the files it writes on every input, removed at exit.
// In memory (/dev/shm) where there is one: a disk's writes and syncs would bound the rate.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace fuzzsupport {

class TempFolder {
 public:
  explicit TempFolder(const char* prefix) {
    struct stat st {};
    const std::string base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace fuzzsupport
