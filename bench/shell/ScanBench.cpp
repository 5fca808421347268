// A host's scan of the plug-in in a fresh process (ScanProbe: load, create, ask, close), its wall
// time and the process's peak resident memory, beside two Debian plug-ins scanned the same way:
// DPF's Kars (a small instrument) and an IEM plug-in built with JUCE. A plug-in that is not
// installed is skipped.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

extern char** environ;

namespace {

struct Target {
  const char* name;
  const char* path;
};

const Target kTargets[] = {
    {"PLIMB2", PLIMB2_BUNDLE_SO},
    {"DPF_Kars", "/usr/lib/vst/Kars-vst.so"},
    {"IEM_StereoEncoder", "/usr/lib/x86_64-linux-gnu/iem-plugin-suite/vst/libStereoEncoder.so"},
};

// Runs the probe on path; false when it did not exit 0. Peak resident memory in kB.
bool ScanOnce(const char* path, double& seconds, long& peakKb) {
  const char* argv[] = {PLIMB2_SCAN_PROBE, path, nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, PLIMB2_SCAN_PROBE, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
  int status = 0;
  struct rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ScanInAFreshProcess(benchmark::State& state) {
  const Target& target = kTargets[state.range(0)];
  state.SetLabel(target.name);
  struct stat st{};
  if (stat(target.path, &st) != 0) {
    state.SkipWithError((std::string(target.path) + " is not installed").c_str());
    return;
  }
  long peak = 0;
  for (auto _ : state) {
    double seconds = 0;
    long kb = 0;
    if (!ScanOnce(target.path, seconds, kb)) {
      state.SkipWithError("the scan failed");
      return;
    }
    state.SetIterationTime(seconds);
    if (kb > peak) peak = kb;
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ScanInAFreshProcess)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
