// The software setup page's port lists over the socket backend: two simulator programs with
// different names in one MIDI folder both show up among the ports after a connect.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "link/RemoteMIDIImpl.h"
#include "link/synth/RemoteSynthImpl.h"
#include "pages/global_browsers/GlobalPortLists.h"
#include "platform/midi/SocketEndpoints.h"
#include "tests/synth/SynthFixture.h"

// The test runs two child simulators in a fresh temporary folder, waits until both have left an
// .info file there, connects a model through a socket backend on that folder and passes the port
// names it reports to portlist::FillList. A run loop of its own stands in as the main one and the
// link pauses are scaled to zero; both are put back at the end. The inner block ends the model,
// the backend and the programs before the loop is withdrawn and the folder removed.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// plimb2-sim as a child process in folder under name, ended (SIGTERM, then SIGKILL) with the
// object.
class SimProgram {
 public:
  SimProgram(const std::string& folder, const std::string& name) {
    std::vector<std::string> args = {PLIMB2_SIM_PROGRAM, "--midi-dir", folder, "--name", name};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn
    // call has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // posix_spawn reports failure by its return value and may leave pid_ undefined. Setting -1
    // keeps the destructor from signalling: kill with -1 would reach every process the user may
    // signal.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~SimProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // 500 polls of 10 ms leave about five seconds for a normal exit; the successful waitpid also
    // reaps the child.
    for (int i = 0; i < 500; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

size_t InfoFiles(const std::string& folder) {
  std::error_code ec;
  size_t n = 0;
  // With the error code a folder that can't be opened counts as 0 instead of throwing.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".info") ++n;
  return n;
}

TEST(GlobalSocketPorts, ASecondSimulatorShowsAmongThePorts) {
  char dir[] = "/tmp/plimb2-ports-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  synthtest::TempConfig config;
  plimb2::RunLoop loop;
  plimb2::RunLoop::SetMainForTesting(&loop);
  linkpause::SetScale(0);
  {
    SimProgram first(dir, "PLIMB2 Simulator"), second(dir, "Studio B Synth");
    ASSERT_TRUE(first.Started() && second.Started());
    ASSERT_TRUE(synthtest::Eventually([&] { return InfoFiles(dir) == 2; }, 20000));
    plimb2::midi::SocketEndpoints backend(dir);
    linktest::ProgressLogs progress;
    Q52730::CRemoteMIDIImpl::Setup setup;
    setup.backend = &backend;
    setup.loop = &loop;
    setup.progressUI = progress.MakeDialog(loop);
    Q52730::CRemoteSynthImpl::Setup options;
    options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
    auto model = std::make_unique<Q52730::CRemoteSynthImpl>(std::move(options));
    ASSERT_TRUE(model->Connect(false, false));
    std::vector<std::string> ins;
    for (const CMidiPortRecord& r : model->GetInputPortList()) ins.push_back(r.name);
    EXPECT_NE(std::find(ins.begin(), ins.end(), "PLIMB2 Simulator:MIDI Out"), ins.end()) << ::testing::PrintToString(ins);
    EXPECT_NE(std::find(ins.begin(), ins.end(), "Studio B Synth:MIDI Out"), ins.end()) << ::testing::PrintToString(ins);
    // As the page lists them: plain names, the connected one chosen.
    std::string connectedIn;
    ASSERT_TRUE(model->GetConnectedPortNames(&connectedIn, nullptr));
    const portlist::Fill fill = portlist::FillList(ins, connectedIn, "");
    EXPECT_EQ(fill.items, ins);
    EXPECT_EQ(fill.items[static_cast<size_t>(fill.selection)], connectedIn);
    model->Disconnect();
    // Work still queued on the loop runs while the model exists.
    loop.RunUntilIdle();
    model.reset();
  }
  plimb2::RunLoop::SetMainForTesting(nullptr);
  linkpause::SetScale(1);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
