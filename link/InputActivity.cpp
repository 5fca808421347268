/*
 * Keeps a delivery count and a flag under one mutex; WaitHeard compares both with a mark taken
 * earlier by Now, so a change between the two calls ends the wait at once.
 */
#include "link/InputActivity.h"

#include <chrono>

void CInputActivity::Heard(bool underway) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    ++mark_.heard;
    mark_.underway = underway;
  }
  changed_.notify_all();
}

void CInputActivity::Reset() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The count stays, so earlier marks remain comparable.
    mark_.underway = false;
  }
  changed_.notify_all();
}

CInputActivity::Mark CInputActivity::Now() {
  std::lock_guard<std::mutex> lock(lock_);
  return mark_;
}

bool CInputActivity::WaitHeard(const Mark& mark, uint32_t ms) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return mark_.heard != mark.heard || mark_.underway != mark.underway; });
}
