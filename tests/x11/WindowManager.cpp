/*
 * Runs twm as a child process on a given display for as long as the object lives. The constructor
 * finds the binary, writes a configuration into a new temporary folder and spawns twm with its
 * output discarded; the destructor ends the child and then removes the file and the folder.
 * Failures do not throw but leave a text in error_ and pid_ at -1. A successful spawn does not
 * mean that twm manages windows yet, so callers have to wait for signs of that.
 */
#include "tests/x11/WindowManager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

std::string FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH stands for the current directory, as in a shell.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Windows go where their program asks (twm would otherwise wait for the user to place each one),
// transients get frames too, and the server is never grabbed. Xvfb has only its built-in fonts.
constexpr const char* kProgramPositions = "UsePPosition \"on\"\n";
constexpr const char* kConfig =
    "RandomPlacement\n"
    "DecorateTransients\n"
    "NoGrabServer\n"
    "TitleFont \"fixed\"\n"
    "ResizeFont \"fixed\"\n"
    "MenuFont \"fixed\"\n"
    "IconFont \"fixed\"\n"
    "IconManagerFont \"fixed\"\n";

}  // namespace

bool WindowManager::Available() { return !FindOnPath("twm").empty(); }

WindowManager::WindowManager(const std::string& displayName, bool programPositions) {
  const std::string binary = FindOnPath("twm");
  if (binary.empty()) {
    error_ = "twm not found";
    return;
  }
  char dirTemplate[] = "/tmp/plimb2-twm-XXXXXX";
  // mkdtemp writes the final name over the X's, so the template has to be a writable array.
  if (!mkdtemp(dirTemplate)) {
    error_ = "no folder for the twm configuration";
    return;
  }
  configPath_ = std::string(dirTemplate) + "/twmrc";
  // The unnamed stream is closed at the end of this statement, so the file is complete before twm
  // is started.
  std::ofstream(configPath_) << (programPositions ? kProgramPositions : "") << kConfig;
  std::vector<std::string> args = {binary, "-display", displayName, "-f", configPath_};
  std::vector<char*> argv;
  // argv points into the strings of args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
    error_ = "could not start twm";
  }
  posix_spawn_file_actions_destroy(&actions);
}

WindowManager::~WindowManager() {
  // The check matters because kill with a pid of -1 would signal every process we are allowed to
  // signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (!configPath_.empty()) {
    // rmdir removes only an empty folder, so the file goes first.
    unlink(configPath_.c_str());
    rmdir(configPath_.substr(0, configPath_.rfind('/')).c_str());
  }
}
