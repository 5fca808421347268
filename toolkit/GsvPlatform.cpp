/*
 * Wraps clock, string and heap calls and works out the folder that resources are read from.
 * GsvFindPluginBundle only computes a path; GsvGetResourceFolder uses the one stored through
 * GsvSetPluginBundle and falls back to the executable's bundle while that is empty. A mutex guards
 * the stored path, which is handed out as a copy. The test clock is an unowned atomic pointer, so
 * it must outlive its use.
 */
#include "toolkit/GsvPlatform.h"

#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/mainloop/Clock.h"
#include "platform/vst2/BundlePath.h"

namespace {

std::mutex gBundleMutex;
std::string gBundle;

}  // namespace

namespace {
std::atomic<const plimb2::IClock*> gTickClock{nullptr};
}  // namespace

void GsvSetTickClockForTesting(const plimb2::IClock* clock) { gTickClock.store(clock, std::memory_order_release); }

uint32_t GsvGetTickCount() {
  // Loaded once, so a reset to null on another thread cannot fall between the test and the call.
  if (const plimb2::IClock* clock = gTickClock.load(std::memory_order_acquire))
    return static_cast<uint32_t>(static_cast<uint64_t>(clock->NowMs()));
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

bool GsvGetFileExtension(const char* path, char* out, int outSize) {
  if (!path || !out || outSize <= 0) return false;
  // Only the last path component: a dot in a folder name is not an extension.
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  const char* dot = std::strrchr(name, '.');
  if (!dot || dot == name) return false;
  // A short buffer truncates and still returns true: ".json" with outSize 4 gives ".js".
  size_t n = std::min(std::strlen(dot), static_cast<size_t>(outSize - 1));
  std::memcpy(out, dot, n);
  out[n] = '\0';
  return true;
}

bool GsvStrCat(char* dst, size_t dstSize, const char* src) {
  if (!dst || !src || dstSize == 0) return false;
  size_t have = strnlen(dst, dstSize);
  size_t add = std::strlen(src);
  // A length equal to dstSize means dst has no terminator. The >= keeps room for one: 3 characters
  // in 8 bytes accept 4 more, not 5.
  if (have == dstSize || have + add >= dstSize) return false;
  std::memcpy(dst + have, src, add + 1);
  return true;
}

void* GsvMalloc(size_t size) { return std::malloc(size); }
void* GsvRealloc(void* p, size_t size) { return std::realloc(p, size); }
void GsvFree(void* p) { std::free(p); }
void GsvMemset(void* p, int value, size_t size) { std::memset(p, value, size); }

std::string GsvFindPluginBundle() { return plimb2::BundleFolderFor(plimb2::LoadedFromPath()); }

void GsvSetPluginBundle(const std::string& bundlePath) {
  std::lock_guard<std::mutex> lock(gBundleMutex);
  gBundle = bundlePath;
}

std::string GsvGetPluginBundle() {
  std::lock_guard<std::mutex> lock(gBundleMutex);
  return gBundle;
}

std::string GsvGetMainBundle() {
  char exe[PATH_MAX];
  // readlink writes no terminator, so one byte is held back for it.
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  exe[n] = '\0';
  // Only an executable laid out as a bundle has one.
  std::string path(exe);
  return plimb2::BundleFolderFor(path);
}

std::string GsvGetResourceFolder() {
  std::string bundle = GsvGetPluginBundle();
  if (bundle.empty()) bundle = GsvGetMainBundle();
  return bundle.empty() ? std::string() : bundle + "/Contents/Resources";
}
