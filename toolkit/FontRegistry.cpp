#include "toolkit/FontRegistry.h"

#include <mutex>

namespace {

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

CFontRegistry* gInstance = nullptr;
int gUsers = 0;

}  // namespace

bool CFontRegistry::Acquire() {
  std::lock_guard<std::mutex> lock(Lock());
  if (!gInstance) gInstance = new CFontRegistry();
  ++gUsers;
  return true;
}

void CFontRegistry::Release() {
  std::lock_guard<std::mutex> lock(Lock());
  if (gUsers == 0) return;
  if (--gUsers == 0) {
    delete gInstance;
    gInstance = nullptr;
  }
}

int CFontRegistry::UserCount() {
  std::lock_guard<std::mutex> lock(Lock());
  return gUsers;
}

CFontRegistry* CFontRegistry::Instance() {
  std::lock_guard<std::mutex> lock(Lock());
  return gInstance;
}
