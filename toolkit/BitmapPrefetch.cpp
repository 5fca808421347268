#include "toolkit/BitmapPrefetch.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>

#include <system_error>

#include "toolkit/GsvErrorLog.h"

namespace {

constexpr const char kExtension[] = ".png";

// A name that stays inside the folder.
bool Acceptable(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

void CBitmapPrefetch::Start(const std::string& folder, const std::vector<std::string>& names) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_) return;
  started_ = true;
  std::vector<std::string> order;
  if (!folder.empty())
    for (const std::string& name : names)
      if (Acceptable(name) && entries_.try_emplace(name).second) order.push_back(name);
  if (order.empty()) {
    ended_ = true;
    return;
  }
  order_ = std::move(order);
  folder_ = folder;
  // The workers read order_ and folder_ only, which stay as they are until the last has ended;
  // none can end before this lock is released.
  const int wanted = WorkerCount();
  for (int i = 0; i < wanted; ++i) {
    try {
      workers_.emplace_back(&CBitmapPrefetch::Run, this, std::cref(order_), std::cref(folder_));
    } catch (const std::system_error&) {
      break;  // what the workers do not decode, the main thread does
    }
    ++running_;
  }
  if (running_ == 0) ended_ = true;
}

int CBitmapPrefetch::WorkerCount() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return CPU_COUNT(&cores) >= 3 ? 2 : 1;
}

// Each worker goes through the names in their order and takes the next one nobody has taken.
void CBitmapPrefetch::Run(const std::vector<std::string>& names, const std::string& folder) {
  pthread_setname_np(pthread_self(), "plimb2-skin");
  GsvErrorLogMute mute;  // a failure is the main thread's to report, when it loads the image
  for (const std::string& name : names) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) break;
      Entry& entry = entries_[name];
      if (entry.slot != Slot::kPending) continue;  // the main thread loaded it
      entry.slot = Slot::kDecoding;
    }
    auto bitmap = std::make_unique<CGsvBmp>();
    const std::string path = folder + "/" + name + kExtension;
    const bool decoded = bitmap->LoadPNGFromFile(path.c_str(), nullptr, 0);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Entry& entry = entries_[name];
      // A failure is left to the main thread, which loads the image again and says why.
      entry.slot = decoded ? Slot::kDone : Slot::kTaken;
      if (decoded) entry.bitmap = std::move(bitmap);
      decoded_ += decoded;
    }
    changed_.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = --running_ == 0;
  }
  changed_.notify_all();
}

std::unique_ptr<CGsvBmp> CBitmapPrefetch::Take(const std::string& name) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  Entry& entry = it->second;
  // One image at most, already under way: waiting costs less than decoding it again.
  changed_.wait(lock, [&] { return entry.slot != Slot::kDecoding; });
  const Slot was = entry.slot;
  entry.slot = Slot::kTaken;
  return was == Slot::kDone ? std::move(entry.bitmap) : nullptr;
}

void CBitmapPrefetch::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
  workers_.clear();
  bool freed = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [name, entry] : entries_) freed = freed || entry.bitmap != nullptr;
    entries_.clear();
  }
  // The worker's heap held the images it decoded: what nobody took goes back to the system.
  if (freed) malloc_trim(0);
}

void CBitmapPrefetch::WaitForEnd() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_) return;
  changed_.wait(lock, [&] { return ended_; });
}

int CBitmapPrefetch::DecodedCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return decoded_;
}
