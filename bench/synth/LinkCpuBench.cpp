// Connect plus sync against the simulator program in a process of its own, its replies paced at
// the cable's 625,000 bytes a second: the plug-in's CPU time (every thread of this process: the
// model, the socket readers, the dispatcher) over the link's wall time. Goal: at most 1 %.
//
// The progress dialog is the plug-in's, on a headless window (its modal loop runs as in the
// plug-in; nothing is painted). The argument is the scale of the link's fixed pauses: 1 as the plug-in runs (the warm-up's
// pauses count as link time), 0 without them (the transfer alone).
//
// Besides the whole process's figures it reports each of the link's threads (CPU time in ms and
// context switches) and the machine's load average; held to one core, the time the hypervisor
// stole from that core and its interrupts. Under `taskset -c N` the simulator is moved to the
// other cores (or to PLIMB2_BENCH_SIM_CORES), so that only this process runs on N;
// bench/synth/compare-link-cpu runs two builds in turn that way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/synth/ThreadUsage.h"
#include "link/LinkPause.h"
#include "link/RemoteMIDIImpl.h"
#include "link/synth/RemoteSynthImpl.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/midi/SocketEndpoints.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "platform/progress/HeadlessProgressWindow.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kCableRate = "fault rate 625000 always";

// The simulator program: standard input a pipe for its commands, standard error to a file.
class SimProcess {
 public:
  SimProcess(const std::string& midiDir, const std::string& errors) {
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    std::vector<std::string> args = {PLIMB2_SIM_PROGRAM, "--midi-dir", midiDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    stdin_ = in[1];
    if (pid_ > 0) KeepOffOurCores();
  }
  ~SimProcess() {
    if (stdin_ >= 0) close(stdin_);  // end of input ends it
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0 && stdin_ >= 0; }
  bool Command(const std::string& line) {
    const std::string text = line + "\n";
    return write(stdin_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

 private:
  // When this process is held to some cores, the simulator runs on the others, or on those
  // PLIMB2_BENCH_SIM_CORES lists ("2-6", "3,5"), when it names any.
  void KeepOffOurCores() {
    cpu_set_t ours, others;
    CPU_ZERO(&others);
    if (sched_getaffinity(0, sizeof ours, &ours) != 0) return;
    if (ListedCores(std::getenv("PLIMB2_BENCH_SIM_CORES"), others)) {
      sched_setaffinity(pid_, sizeof others, &others);
      return;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    for (int c = 0; c < online && c < CPU_SETSIZE; ++c)
      if (!CPU_ISSET(c, &ours)) CPU_SET(c, &others);
    if (CPU_COUNT(&others) > 0) sched_setaffinity(pid_, sizeof others, &others);
  }
  static bool ListedCores(const char* list, cpu_set_t& set) {
    CPU_ZERO(&set);
    if (!list) return false;
    for (const char* p = list; *p;) {
      char* end = nullptr;
      const long first = std::strtol(p, &end, 10);
      if (end == p) return false;
      long last = first;
      if (*end == '-') {
        p = end + 1;
        last = std::strtol(p, &end, 10);
        if (end == p) return false;
      }
      for (long c = first; c >= 0 && c <= last && c < CPU_SETSIZE; ++c) CPU_SET(static_cast<int>(c), &set);
      p = *end == ',' ? end + 1 : end;
      if (*end && *end != ',') return false;
    }
    return CPU_COUNT(&set) > 0;
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
};

// Waits up to 10 s for the simulator's endpoints in the folder.
bool WaitForEndpoints(plimb2::midi::SocketEndpoints& endpoints) {
  for (int i = 0; i < 1000; ++i) {
    if (!endpoints.Sources().empty() && !endpoints.Destinations().empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The process's CPU time in seconds and its context switches, every thread.
struct Usage {
  double cpu = 0;
  double system = 0;  // of cpu, in the kernel
  double switches = 0;
};
Usage ProcessUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime), seconds(usage.ru_stime),
          static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw)};
}

void BM_ConnectAndSyncAtCableRate(benchmark::State& state) {
  char folder[] = "/tmp/plimb2-bench-link-XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
  const fs::path dir = folder;
  fs::create_directories(dir / "midi");
  fs::create_directories(dir / "config");
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  linkpause::SetScale(static_cast<double>(state.range(0)));
  {
    SimProcess sim((dir / "midi").string(), (dir / "sim-errors").string());
    plimb2::midi::SocketEndpoints backend((dir / "midi").string());
    if (!sim.Started() || !sim.Command(kCableRate)) return state.SkipWithError("the simulator did not start");
    if (!WaitForEndpoints(backend)) return state.SkipWithError("the simulator published no endpoints");
    plimb2::RunLoop loop;
    plimb2::RunLoop::SetMainForTesting(&loop);
    double cpu = 0, system = 0, wall = 0, switches = 0, load = 0, stealMs = 0, irqMs = 0;
    // The one core this process is held to (-1: more than one), whose stolen time is reported.
    cpu_set_t ours;
    int core = -1;
    if (sched_getaffinity(0, sizeof ours, &ours) == 0 && CPU_COUNT(&ours) == 1)
      for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &ours)) core = c;
    std::map<std::string, benchusage::ThreadUsage> threads;
    for (auto _ : state) {
      Q52730::CRemoteMIDIImpl::Setup link;
      link.backend = &backend;
      link.loop = &loop;
      // The plug-in's progress dialog and its modal loop, on a window without a display.
      link.progressUI = std::make_unique<CAsyncProgressUIDialogMac>(
          [](const ProgressWindowSetup& setup) -> std::unique_ptr<IProgressWindow> {
            return std::make_unique<HeadlessProgressWindow>(setup, std::make_shared<ProgressWindowLog>());
          },
          loop);
      Q52730::CRemoteSynthImpl::Setup options;
      options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(link));
      Q52730::CRemoteSynthImpl model(std::move(options));
      const auto threadsBefore = benchusage::ThreadsByName();
      const benchusage::CoreTime coreBefore = benchusage::CoreTimes(core);
      const Usage before = ProcessUsage();
      const auto start = std::chrono::steady_clock::now();
      const bool connected = model.Connect(false, true);
      const auto end = std::chrono::steady_clock::now();
      const Usage after = ProcessUsage();
      const benchusage::CoreTime coreAfter = benchusage::CoreTimes(core);
      stealMs += coreAfter.stealMs - coreBefore.stealMs;
      irqMs += coreAfter.irqMs - coreBefore.irqMs;
      for (const auto& [name, u] : benchusage::Spent(threadsBefore, benchusage::ThreadsByName())) {
        threads[name].cpuMs += u.cpuMs;
        threads[name].switches += u.switches;
      }
      load += benchusage::LoadAverage();
      if (!connected || !model.IsConnected()) {
        plimb2::RunLoop::SetMainForTesting(nullptr);
        return state.SkipWithError("connect failed");
      }
      const double seconds = std::chrono::duration<double>(end - start).count();
      state.SetIterationTime(seconds);
      cpu += after.cpu - before.cpu;
      system += after.system - before.system;
      switches += after.switches - before.switches;
      wall += seconds;
      model.Disconnect();
    }
    plimb2::RunLoop::SetMainForTesting(nullptr);
    state.counters["cpu s"] = cpu / static_cast<double>(state.iterations());
    state.counters["cpu % of link"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
    state.counters["link x cpu"] = cpu > 0 ? wall / cpu : 0.0;
    state.counters["kernel % of cpu"] = cpu > 0 ? 100.0 * system / cpu : 0.0;
    state.counters["switches"] = switches / static_cast<double>(state.iterations());
    state.counters["load"] = load / static_cast<double>(state.iterations());
    if (core >= 0) {
      state.counters["steal ms"] = stealMs / static_cast<double>(state.iterations());
      state.counters["irq ms"] = irqMs / static_cast<double>(state.iterations());
    }
    // The link's threads by name; the main thread under "main"; what threads that ended before
    // the measure's end spent is in "cpu s" only.
    const double n = static_cast<double>(state.iterations());
    for (const auto& [name, u] : threads) {
      const std::string key = name.rfind("plimb2-", 0) == 0 ? name.substr(7) : "main";
      if (u.cpuMs < 0.05 && u.switches < 1) continue;
      state.counters[key + " ms"] = u.cpuMs / n;
      state.counters[key + " sw"] = u.switches / n;
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_ConnectAndSyncAtCableRate)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
