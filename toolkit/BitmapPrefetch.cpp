#include "toolkit/BitmapPrefetch.h"

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "toolkit/GsvErrorLog.h"

namespace {

constexpr const char kExtension[] = ".png";

// The names of the folder's regular "<name>.png" files (no FIFO or socket: nothing that could
// stall a read), sorted.
std::vector<std::string> ImageNames(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string file = it->path().filename().string();
    const size_t n = sizeof kExtension - 1;
    if (file.size() > n && file.compare(file.size() - n, n, kExtension) == 0) names.push_back(file.substr(0, file.size() - n));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void CBitmapPrefetch::Start(const std::string& folder) {
  std::vector<std::string> names = folder.empty() ? std::vector<std::string>{} : ImageNames(folder);
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_) return;
  started_ = true;
  if (names.empty()) {
    ended_ = true;
    return;
  }
  for (const std::string& name : names) entries_.try_emplace(name);
  worker_ = std::thread(&CBitmapPrefetch::Run, this, std::move(names), folder);
}

void CBitmapPrefetch::Run(std::vector<std::string> names, std::string folder) {
  GsvErrorLogMute mute;  // a failure is the main thread's to report, when it loads the image
  for (const std::string& name : names) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) break;
      auto it = entries_.find(name);
      if (it == entries_.end() || it->second.slot != Slot::kPending) continue;
      it->second.slot = Slot::kDecoding;
    }
    auto bitmap = std::make_unique<CGsvBmp>();
    const std::string path = folder + "/" + name + kExtension;
    const bool decoded = bitmap->LoadPNGFromFile(path.c_str(), nullptr, 0);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Entry& entry = entries_[name];
      // Asked for meanwhile, it was the main thread's to load: this copy goes.
      if (entry.slot == Slot::kDecoding) {
        entry.slot = decoded ? Slot::kDone : Slot::kTaken;
        if (decoded) entry.bitmap = std::move(bitmap);
      }
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
}

std::unique_ptr<CGsvBmp> CBitmapPrefetch::Take(const std::string& name) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_ || entries_.empty()) return nullptr;
  // An image the worker is decoding now is loaded here too rather than waited for: a worker
  // that the system holds back never holds back the editor.
  Entry& entry = entries_[name];
  const Slot was = entry.slot;
  entry.slot = Slot::kTaken;
  return was == Slot::kDone ? std::move(entry.bitmap) : nullptr;
}

void CBitmapPrefetch::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  const bool ran = worker_.joinable();
  if (ran) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  // The worker's heap held the images it decoded: what nobody took goes back to the system.
  if (ran) malloc_trim(0);
}

void CBitmapPrefetch::WaitForEnd() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_) return;
  changed_.wait(lock, [&] { return ended_; });
}
