#pragma once
// The process's resident memory, for the editor benchmarks' memory counters.
#include <cstdlib>
#include <fstream>
#include <string>

// Kilobytes of resident memory (VmRSS), 0 when unknown.
inline double ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr);
  return 0.0;
}
