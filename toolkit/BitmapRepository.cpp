#include "toolkit/BitmapRepository.h"

#include <mutex>

namespace {

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

CBitmapRepository* gInstance = nullptr;
int gUsers = 0;

}  // namespace

bool CBitmapRepository::Acquire() {
  std::lock_guard<std::mutex> lock(Lock());
  if (!gInstance) gInstance = new CBitmapRepository();
  ++gUsers;
  return true;
}

void CBitmapRepository::Release() {
  std::lock_guard<std::mutex> lock(Lock());
  if (gUsers == 0) return;
  if (--gUsers == 0) {
    delete gInstance;
    gInstance = nullptr;
  }
}

int CBitmapRepository::UserCount() {
  std::lock_guard<std::mutex> lock(Lock());
  return gUsers;
}

CBitmapRepository* CBitmapRepository::Instance() {
  std::lock_guard<std::mutex> lock(Lock());
  return gInstance;
}
