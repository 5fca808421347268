// The plug-in end to end in a process of its own: loaded from the bundle by the fake host, with
// PLIMB2_MIDI_DIR naming the folder of a running simulator that started from a given image. The
// host never idles the plug-in; it connects and syncs on its own message thread, and the host's
// program names are then the names of the image's sounds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/ImageLayout.h"
#include "tools/plimb2-sim/SimMemory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace img = Q52730::image;
using Bytes = std::vector<uint8_t>;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "plimb2-e2e-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A child process with a pipe to its standard input and, when asked, one from its standard
// output; env replaces or removes (empty value) variables of ours.
class Child {
 public:
  Child(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env,
        const std::string& errors, bool readOutput) {
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (pipe2(in, O_CLOEXEC) != 0 || (readOutput && pipe2(out, O_CLOEXEC) != 0)) return;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      const std::string var(*e);
      bool replaced = false;
      for (const auto& [name, value] : env) replaced = replaced || var.rfind(name + "=", 0) == 0;
      if (!replaced) vars.push_back(var);
    }
    for (const auto& [name, value] : env)
      if (!value.empty()) vars.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    if (readOutput) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    stdin_ = in[1];
    if (readOutput) {
      close(out[1]);
      stdout_ = out[0];
    }
  }
  ~Child() {
    if (stdin_ >= 0) close(stdin_);
    if (stdout_ >= 0) close(stdout_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(stdin_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ADD_FAILURE() << "write";
  }
  // The next line of its output; false after timeoutMs or at its end.
  bool ReadLine(std::string& line, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{stdout_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(stdout_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  // The exit status; -1 after timeoutMs or on a signal.
  int Wait(int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1, stdout_ = -1;
  bool exited_ = false;
  std::string buffer_;
};

std::string ReadText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Waits up to 10 s for the simulator program to publish its socket ports in the folder.
bool WaitForPublishedPorts(const fs::path& midiDir) {
  for (int i = 0; i < 1000; ++i) {
    for (const auto& entry : fs::directory_iterator(midiDir))
      if (entry.path().extension() == ".sock") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// An image whose program bank A has names of its own.
Bytes GivenImage() {
  plimb2sim::SimMemory memory;
  memory.FillPattern();
  memory.global[img::kGlobalMidiChannelByte] = 0;
  for (size_t n = 0; n < 128; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Given %03zu %s", n, n % 2 ? "Keys" : "Pad");
    auto program = memory.Program(0, n);
    std::fill(program.begin(), program.begin() + 24, ' ');
    std::copy(name, name + std::strlen(name), program.begin());
  }
  memory.mode = 2;
  return memory.ToImage();
}

std::string NameOf(const Bytes& image, int32_t number) {
  std::string name(reinterpret_cast<const char*>(image.data() + img::ProgramOffset(0, number)), 24);
  return name;
}

TEST(PluginEndToEnd, ConnectsAndSyncsWithoutIdleCallsAndNamesTheImagesSounds) {
  TempDir dir;
  fs::create_directory(dir / "midi");
  fs::create_directory(dir / "config");
  fs::create_directory(dir / "locks");
  fs::permissions(dir / "locks", fs::perms::owner_all);
  const Bytes image = GivenImage();
  std::string error;
  ASSERT_TRUE(plimb2sim::WriteImageFileAtomically(dir / "given.img", image, error)) << error;

  Child sim({PLIMB2_SIM_PROGRAM, "--midi-dir", dir / "midi", "--load-image", dir / "given.img", "--transcript",
             dir / "transcript"},
            {{"PLIMB2_MIDI_DIR", ""}}, dir / "sim-errors", false);
  ASSERT_TRUE(sim.Started());
  ASSERT_TRUE(WaitForPublishedPorts(dir / "midi")) << ReadText(dir / "sim-errors");

  Child plugin({PLIMB2_PLUGIN_PROBE, PLIMB2_BUNDLE_SO},
               {{"PLIMB2_MIDI_DIR", dir / "midi"},
                {"XDG_CONFIG_HOME", dir / "config"},
                {"PLIMB2_TEST_LOCK_DIR", dir / "locks"},
                {"PLIMB2_TEST_PAUSE_SCALE", "0.01"},
                {"DISPLAY", ""}},
               dir / "plugin-errors", true);
  ASSERT_TRUE(plugin.Started());
  std::string line;
  ASSERT_TRUE(plugin.ReadLine(line, 30000)) << ReadText(dir / "plugin-errors");
  ASSERT_EQ(line, "loaded") << ReadText(dir / "plugin-errors");

  // The expansion check follows the data sync: once it is asked for, everything has arrived.
  const std::string lastRequest = "in 12 F0 42 30 00 01 49 72 13 00 00 00 F7";
  bool synced = false;
  for (int i = 0; i < 12000 && !synced; ++i) {
    synced = ReadText(dir / "transcript").find(lastRequest) != std::string::npos;
    if (!synced) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(synced) << "no data sync seen\n" << ReadText(dir / "plugin-errors");
  const std::string transcript = ReadText(dir / "transcript");
  EXPECT_NE(transcript.find("in 6 F0 7E 7F 06 01 F7"), std::string::npos);        // the identity search
  EXPECT_NE(transcript.find("in 12 F0 42 30 00 01 49 72 0F 09 00 00 F7"), std::string::npos);  // bank UD

  plugin.Send("names");
  std::vector<std::string> names;
  while (plugin.ReadLine(line, 20000) && line != "end") names.push_back(line);
  ASSERT_EQ(names.size(), 128u) << ReadText(dir / "plugin-errors");
  for (int32_t n = 0; n < 128; ++n) EXPECT_EQ(names[static_cast<size_t>(n)], NameOf(image, n)) << n;
  plugin.Send("program");
  ASSERT_TRUE(plugin.ReadLine(line, 10000));
  EXPECT_EQ(line, "0");

  plugin.Send("quit");
  ASSERT_TRUE(plugin.ReadLine(line, 20000));
  EXPECT_EQ(line, "closed");
  EXPECT_EQ(plugin.Wait(20000), 0) << ReadText(dir / "plugin-errors");
  // The plug-in said goodbye before its ports closed: function 79h with 0, then the state back.
  EXPECT_NE(ReadText(dir / "transcript").find("in 9 F0 42 30 00 01 49 79 00 F7"), std::string::npos);
  sim.Send("quit");
  EXPECT_EQ(sim.Wait(20000), 0) << ReadText(dir / "sim-errors");
}

// A project saved while no instrument was there holds no sounds: reopened beside the
// instrument, it leaves the instrument's memory as it was and takes the instrument's sounds.
TEST(PluginEndToEnd, AProjectSavedBeforeTheFirstSyncLeavesTheInstrumentUnchangedWhenReopened) {
  TempDir dir;
  for (const char* d : {"empty-midi", "midi", "config", "locks"}) fs::create_directory(dir / d);
  fs::permissions(dir / "locks", fs::perms::owner_all);
  const std::vector<std::pair<std::string, std::string>> env = {{"XDG_CONFIG_HOME", dir / "config"},
                                                                {"PLIMB2_TEST_LOCK_DIR", dir / "locks"},
                                                                {"PLIMB2_TEST_PAUSE_SCALE", "0.01"},
                                                                {"DISPLAY", ""}};
  std::string line;
  {
    // The project is saved early, with no instrument on the ports.
    auto alone = env;
    alone.push_back({"PLIMB2_MIDI_DIR", dir / "empty-midi"});
    Child plugin({PLIMB2_PLUGIN_PROBE, PLIMB2_BUNDLE_SO}, alone, dir / "plugin-errors-1", true);
    ASSERT_TRUE(plugin.Started());
    ASSERT_TRUE(plugin.ReadLine(line, 30000)) << ReadText(dir / "plugin-errors-1");
    ASSERT_EQ(line, "loaded");
    plugin.Send("getchunk " + dir / "project.chunk");
    ASSERT_TRUE(plugin.ReadLine(line, 30000));
    ASSERT_GT(std::stol(line), 0) << ReadText(dir / "plugin-errors-1");
    plugin.Send("quit");
    ASSERT_TRUE(plugin.ReadLine(line, 20000));
    EXPECT_EQ(plugin.Wait(20000), 0);
  }

  const Bytes image = GivenImage();
  std::string error;
  ASSERT_TRUE(plimb2sim::WriteImageFileAtomically(dir / "given.img", image, error)) << error;
  Child sim({PLIMB2_SIM_PROGRAM, "--midi-dir", dir / "midi", "--load-image", dir / "given.img", "--save-image",
             dir / "after.img", "--transcript", dir / "transcript"},
            {{"PLIMB2_MIDI_DIR", ""}}, dir / "sim-errors", false);
  ASSERT_TRUE(sim.Started());
  ASSERT_TRUE(WaitForPublishedPorts(dir / "midi")) << ReadText(dir / "sim-errors");

  // The host reopens the project beside the instrument and hands the chunk back at once.
  auto connected = env;
  connected.push_back({"PLIMB2_MIDI_DIR", dir / "midi"});
  Child plugin({PLIMB2_PLUGIN_PROBE, PLIMB2_BUNDLE_SO}, connected, dir / "plugin-errors-2", true);
  ASSERT_TRUE(plugin.Started());
  ASSERT_TRUE(plugin.ReadLine(line, 30000)) << ReadText(dir / "plugin-errors-2");
  ASSERT_EQ(line, "loaded");
  plugin.Send("setchunk " + dir / "project.chunk");
  ASSERT_TRUE(plugin.ReadLine(line, 30000));
  EXPECT_EQ(line, "1");
  const std::string lastRequest = "in 12 F0 42 30 00 01 49 72 13 00 00 00 F7";
  bool synced = false;
  for (int i = 0; i < 12000 && !synced; ++i) {
    synced = ReadText(dir / "transcript").find(lastRequest) != std::string::npos;
    if (!synced) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(synced) << ReadText(dir / "plugin-errors-2");
  // The host's program names are the instrument's sounds, not initial records.
  plugin.Send("names");
  std::vector<std::string> names;
  while (plugin.ReadLine(line, 20000) && line != "end") names.push_back(line);
  ASSERT_EQ(names.size(), 128u);
  for (int32_t n = 0; n < 128; ++n) EXPECT_EQ(names[static_cast<size_t>(n)], NameOf(image, n)) << n;
  plugin.Send("quit");
  ASSERT_TRUE(plugin.ReadLine(line, 20000));
  EXPECT_EQ(plugin.Wait(20000), 0) << ReadText(dir / "plugin-errors-2");
  sim.Send("quit");
  EXPECT_EQ(sim.Wait(20000), 0) << ReadText(dir / "sim-errors");

  // Every stored block of the instrument is byte for byte what it was.
  std::ifstream in(dir / "after.img", std::ios::binary);
  const Bytes after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(after.size(), image.size());
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + img::kCurrentProgramOffset, after.begin()))
      << "the instrument's memory changed";
}

}  // namespace
