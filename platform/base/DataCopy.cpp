#include "platform/base/DataCopy.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kPage = 4096;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Where the process maps the bytes at an address from: the file (its path, device and inode), the
// offset in it of the address, and how many bytes of the mapping lie from the address on.
struct MappedFrom {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  uint64_t offset = 0;
  uint64_t extent = 0;
};

bool FindMapping(uintptr_t address, MappedFrom& found) {
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return false;
  char* line = nullptr;
  size_t capacity = 0;
  bool ok = false;
  while (getline(&line, &capacity, maps) > 0) {
    uintptr_t from = 0, to = 0;
    uint64_t offset = 0, inode = 0;
    unsigned major = 0, minor = 0;
    char perms[5] = {};
    int pathAt = 0;
    if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s %" SCNx64 " %x:%x %" SCNu64 " %n", &from, &to, perms,
                    &offset, &major, &minor, &inode, &pathAt) < 7)
      continue;
    if (address < from || address >= to) continue;
    // The mapping holding the address: a file's (inode 0 is memory of the process's own).
    std::string path(line + pathAt);
    while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
    if (inode != 0 && !path.empty() && path[0] == '/') {
      found = {path, makedev(major, minor), static_cast<ino_t>(inode), offset + (address - from), to - address};
      ok = true;
    }
    break;
  }
  std::free(line);
  std::fclose(maps);
  return ok;
}

// A private, writable mapping of the file pages that the process maps [source, source + length)
// from; null when they are not a file's, or the file at that path is no longer the one mapped.
void* MapSameFilePages(const uint8_t* source, size_t length) {
  const auto address = reinterpret_cast<uintptr_t>(source);
  MappedFrom from;
  if (address % kPage != 0 || !FindMapping(address, from) || from.extent < length || from.offset % kPage != 0)
    return nullptr;
  const int fd = open(from.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* mapping = MAP_FAILED;
  if (fstat(fd, &st) == 0 && st.st_dev == from.device && st.st_ino == from.inode &&
      static_cast<uint64_t>(st.st_size) >= from.offset + length)
    mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, static_cast<off_t>(from.offset));
  close(fd);
  return mapping == MAP_FAILED ? nullptr : mapping;
}

}  // namespace

CDataCopy::CDataCopy(const uint8_t* source, size_t size) : source_(source), size_(size) {
  if (size == 0) return;
  const size_t length = RoundUp(size, kPage);
  if ((mapping_ = MapSameFilePages(source, length))) {
    mappingSize_ = length;
    data_ = static_cast<uint8_t*>(mapping_);
    return;
  }
  block_.emplace(size);
  data_ = block_->get();
  std::memcpy(data_, source, size);
}

CDataCopy::~CDataCopy() {
  if (mapping_) munmap(mapping_, mappingSize_);
}

void CDataCopy::Reset() {
  // Dropped, a written page of a private file mapping reads the file's page again.
  if (mapping_ && madvise(mapping_, mappingSize_, MADV_DONTNEED) == 0) return;
  if (data_) std::memcpy(data_, source_, size_);
}
