#pragma once
// CPU time of the process and of one of its threads, for the editor benchmarks' counters: unlike
// the time to the frame, they do not grow with the machine's other load.
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

// Milliseconds of CPU the whole process has used (every thread, user and system).
inline double ProcessCpuMs() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Minor page faults of the whole process so far: each is a fresh page of memory touched, which a
// virtual machine makes dear.
inline double ProcessMinorFaults() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_minflt);
}

// Milliseconds the process's thread named name has run on a CPU (its schedstat), 0 when no
// thread has that name.
inline double ThreadCpuMs(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream comm(it->path() / "comm");
    std::string line;
    if (!std::getline(comm, line) || line != name) continue;
    std::ifstream schedstat(it->path() / "schedstat");
    double ns = 0.0;
    if (schedstat >> ns) return ns / 1e6;
  }
  return 0.0;
}

// Milliseconds the running child processes named name (the benchmark's own X server) have run on
// a CPU, summed over their threads' schedstat.
inline double ChildCpuMs(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  double ms = 0.0;
  for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream children(it->path() / "children");
    for (std::string pid; children >> pid;) {
      std::ifstream comm("/proc/" + pid + "/comm");
      std::string line;
      if (!std::getline(comm, line) || line != name) continue;
      std::error_code taskError;
      for (fs::directory_iterator task("/proc/" + pid + "/task", taskError), last; !taskError && task != last;
           task.increment(taskError)) {
        std::ifstream schedstat(task->path() / "schedstat");
        double ns = 0.0;
        if (schedstat >> ns) ms += ns / 1e6;
      }
    }
  }
  return ms;
}
