#pragma once
// CPU time and context switches of each thread of this process, by thread name, from /proc.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace benchusage {

struct ThreadUsage {
  double cpuMs = 0;  // on a CPU (schedstat: nanoseconds, not ticks)
  double switches = 0;
};

// Every live thread's usage, summed by name (threads of one name add up).
inline std::map<std::string, ThreadUsage> ThreadsByName() {
  std::map<std::string, ThreadUsage> out;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return out;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const std::string base = std::string("/proc/self/task/") + e->d_name;
    std::string name;
    std::ifstream(base + "/comm") >> name;
    ThreadUsage u;
    unsigned long long ns = 0;
    std::ifstream(base + "/schedstat") >> ns;
    u.cpuMs = static_cast<double>(ns) / 1e6;
    std::ifstream status(base + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        u.switches += std::strtod(line.substr(line.find(':') + 1).c_str(), nullptr);
    }
    ThreadUsage& sum = out[name];
    sum.cpuMs += u.cpuMs;
    sum.switches += u.switches;
  }
  closedir(dir);
  return out;
}

// after - before, by name; a thread that started in between counts from zero.
inline std::map<std::string, ThreadUsage> Spent(const std::map<std::string, ThreadUsage>& before,
                                                const std::map<std::string, ThreadUsage>& after) {
  std::map<std::string, ThreadUsage> out;
  for (const auto& [name, a] : after) {
    const auto b = before.find(name);
    ThreadUsage d = a;
    if (b != before.end()) {
      d.cpuMs -= b->second.cpuMs;
      d.switches -= b->second.switches;
    }
    out[name] = d;
  }
  return out;
}

// Time the core spent on other work than this process's, in ms, from /proc/stat's line for it:
// stolen by the hypervisor, and interrupts. Ticks of 10 ms, so a rough figure.
struct CoreTime {
  double stealMs = 0;
  double irqMs = 0;
};
inline CoreTime CoreTimes(int core) {
  CoreTime t;
  std::ifstream stat("/proc/stat");
  const std::string want = "cpu" + std::to_string(core);
  for (std::string line; std::getline(stat, line);) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    if (name != want) continue;
    double f[8] = {};  // user nice system idle iowait irq softirq steal
    for (double& v : f) in >> v;
    const double tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    t.stealMs = f[7] * tick;
    t.irqMs = (f[5] + f[6]) * tick;
    break;
  }
  return t;
}

// The one-minute load average.
inline double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

}  // namespace benchusage
