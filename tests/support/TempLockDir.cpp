/*
 * Makes a temporary folder, publishes its path in an environment variable and deletes it when the
 * process exits normally; call UseTempLockDir before anything reads the variable.
 */
#include "tests/support/TempLockDir.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace fakehost {

namespace {

struct Folder {
  std::string path;
  Folder() {
    char templ[] = "/tmp/plimb2-test-XXXXXX";
    if (mkdtemp(templ)) path = templ;
    setenv("PLIMB2_TEST_LOCK_DIR", path.c_str(), 1);
  }
  ~Folder() {
    // An empty path means mkdtemp failed, so there is nothing to remove.
    if (path.empty()) return;
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        unlink((path + "/" + e->d_name).c_str());
      }
      closedir(dir);
    }
    rmdir(path.c_str());
  }
};

}  // namespace

const std::string& UseTempLockDir() {
  static Folder folder;
  return folder.path;
}

}  // namespace fakehost
