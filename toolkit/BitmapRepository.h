#pragma once
#include "toolkit/SharedInstance.h"

// The process-wide holder of the skin's bitmaps, shared by every editor of the process.
class CBitmapRepository : public SharedInstance<CBitmapRepository> {
 private:
  friend class SharedInstance<CBitmapRepository>;
  CBitmapRepository() = default;
  ~CBitmapRepository() = default;
};
