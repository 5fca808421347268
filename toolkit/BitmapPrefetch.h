#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/GsvBmp.h"

// Decodes named images of a resource folder on threads of its own (two where the process may run
// on three cores or more, else one), in the order given, while
// the main thread makes the model and builds the editor, so that the main thread finds them
// decoded. No image is decoded twice: a name the main thread asks for before the worker has come
// to it, the main thread loads itself (the worker then skips it); one the worker is decoding at
// that moment, the main thread waits for. A failed decode is left to the main thread, which
// reports it as it would without the worker.
//
// Start, Take and Stop: main thread. One run per object.
class CBitmapPrefetch {
 public:
  CBitmapPrefetch() = default;
  ~CBitmapPrefetch() { Stop(); }
  CBitmapPrefetch(const CBitmapPrefetch&) = delete;
  CBitmapPrefetch& operator=(const CBitmapPrefetch&) = delete;

  // Starts decoding "<name>.png" of folder for each of names, in their order (a name given twice
  // once); nothing when it ran before, or without a folder or names.
  void Start(const std::string& folder, const std::vector<std::string>& names);
  // The decoded image of name; null when the caller is to load it itself (not among the names,
  // not reached yet, or failed). Each name is handed out at most once.
  std::unique_ptr<CGsvBmp> Take(const std::string& name);
  // Ends the worker after the image it is decoding and frees every image nobody took. The
  // process's heap is trimmed only when something was freed.
  void Stop();
  // Waits until the worker has been through the names.
  void WaitForEnd();
  // How many images the workers have decoded.
  int DecodedCount();
  // How many workers a run starts, from the cores the process may run on.
  static int WorkerCount();

 private:
  enum class Slot { kPending, kDecoding, kDone, kTaken };
  struct Entry {
    Slot slot = Slot::kPending;
    std::unique_ptr<CGsvBmp> bitmap;
  };
  void Run(const std::vector<std::string>& names, const std::string& folder);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Entry> entries_;
  bool started_ = false;
  bool stop_ = false;
  bool ended_ = false;
  int running_ = 0;
  int decoded_ = 0;
  std::vector<std::string> order_;
  std::string folder_;
  std::vector<std::thread> workers_;
};
