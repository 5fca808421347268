#pragma once
// The process's memory with every page counted once. VmRSS counts a page once per mapping, so a
// decoded image's page that a layer's pixels view counts twice, and misses the image's pages that
// no mapping has touched since the decode; here each page of the images' shared memory counts
// once, mapped or not, and every other page as its proportional share (Pss).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// Kilobytes, 0 when unknown.
inline double CountedOnceKb() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  double pss = 0, sharedPss = 0;
  bool shared = false;
  while (std::getline(smaps, line)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
      shared = line.find("/memfd:plimb2-image") != std::string::npos;
      continue;
    }
    if (line.rfind("Pss:", 0) == 0) {
      const double kb = std::strtod(line.c_str() + 4, nullptr);
      pss += kb;
      if (shared) sharedPss += kb;
    }
  }
  double files = 0;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(fds)) {
      const std::string path = std::string("/proc/self/fd/") + entry->d_name;
      char target[256] = {};
      if (readlink(path.c_str(), target, sizeof target - 1) <= 0 || std::strncmp(target, "/memfd:plimb2-image", 19) != 0)
        continue;
      struct stat st {};
      if (stat(path.c_str(), &st) == 0) files += static_cast<double>(st.st_blocks) * 512 / 1024;
    }
    closedir(fds);
  }
  return pss - sharedPss + files;
}
