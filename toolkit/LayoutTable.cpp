#include "toolkit/LayoutTable.h"

#include <mutex>

namespace {

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

CLayoutTable* gInstance = nullptr;
int gUsers = 0;

}  // namespace

bool CLayoutTable::Acquire() {
  std::lock_guard<std::mutex> lock(Lock());
  if (!gInstance) gInstance = new CLayoutTable();
  ++gUsers;
  return true;
}

void CLayoutTable::Release() {
  std::lock_guard<std::mutex> lock(Lock());
  if (gUsers == 0) return;
  if (--gUsers == 0) {
    delete gInstance;
    gInstance = nullptr;
  }
}

int CLayoutTable::UserCount() {
  std::lock_guard<std::mutex> lock(Lock());
  return gUsers;
}

CLayoutTable* CLayoutTable::Instance() {
  std::lock_guard<std::mutex> lock(Lock());
  return gInstance;
}
