#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/BitmapPrefetch.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/SharedInstance.h"

// The process-wide cache of the skin's bitmaps: each named image is loaded once ("<name>.png"
// from the resource folder) and the same bitmap is handed to every caller. The repository owns
// the bitmaps; callers keep the pointers as long as the repository lives. Its construction makes
// the plug-in's own bundle the process's bundle, so images come from the plug-in's resources.
//
// Acquire and Release: any thread (counted under a lock); the other calls: main thread.
class CBitmapRepository : public SharedInstance<CBitmapRepository> {
 public:
  // Null for an empty name; the cached bitmap; else a fresh load, cached on success. A failed
  // load is not cached, so a later call tries again.
  CGsvBmp* GetBitmap(const std::string& name);
  // Deletes the named bitmap; nothing for a name not cached.
  void RemoveBitmap(const std::string& name);
  // Starts decoding the named images of the resource folder on a thread of its own, in that
  // order, for the first editor of the process; GetBitmap takes what it has decoded. Once per
  // repository.
  void Prefetch(const std::vector<std::string>& names);
  // Ends that decoding and frees the images no GetBitmap took.
  void EndPrefetch();
  // Waits until the decoding has been through the names.
  void WaitForPrefetch() { prefetch_.WaitForEnd(); }
  // How many images have been decoded, by GetBitmap and by the worker.
  int DecodeCount() { return loads_ + prefetch_.DecodedCount(); }
  // Every name GetBitmap was asked for and did not hold, in the order first asked.
  const std::vector<std::string>& AskedNames() const { return asked_; }
  // The names whose last load failed, in the order they first failed.
  const std::vector<std::string>& FailedNames() const { return failed_; }

 private:
  friend class SharedInstance<CBitmapRepository>;
  CBitmapRepository();
  ~CBitmapRepository() = default;

  std::map<std::string, std::unique_ptr<CGsvBmp>> bitmaps_;
  std::vector<std::string> asked_;
  std::vector<std::string> failed_;
  int loads_ = 0;
  CBitmapPrefetch prefetch_;  // last: its worker ends before the bitmaps go
};
