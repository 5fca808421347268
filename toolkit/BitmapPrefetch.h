#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/GsvBmp.h"

// Decodes the images of a resource folder on a thread of its own while the main thread builds
// the editor, so that the main thread finds most of them decoded. The main thread never waits
// for the worker: a name it asks for before the worker has finished it, it loads itself (a copy
// the worker was making then is dropped). A failed decode is left to the main thread too, which reports
// it as it would without the worker.
//
// Start, Take and Stop: main thread. One run per object.
class CBitmapPrefetch {
 public:
  CBitmapPrefetch() = default;
  ~CBitmapPrefetch() { Stop(); }
  CBitmapPrefetch(const CBitmapPrefetch&) = delete;
  CBitmapPrefetch& operator=(const CBitmapPrefetch&) = delete;

  // Starts decoding every regular file "<name>.png" of folder, in name order; nothing when it
  // ran before or the folder is empty or unreadable.
  void Start(const std::string& folder);
  // The decoded image of name; null when the caller is to load it itself (the worker has not
  // finished it, or failed). Each name is handed out at most once.
  std::unique_ptr<CGsvBmp> Take(const std::string& name);
  // Ends the worker after the image it is decoding and frees every image nobody took.
  void Stop();
  // Waits until the worker has been through the folder.
  void WaitForEnd();

 private:
  enum class Slot { kPending, kDecoding, kDone, kTaken };
  struct Entry {
    Slot slot = Slot::kPending;
    std::unique_ptr<CGsvBmp> bitmap;
  };
  void Run(std::vector<std::string> names, std::string folder);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Entry> entries_;
  bool started_ = false;
  bool stop_ = false;
  bool ended_ = false;
  std::thread worker_;
};
