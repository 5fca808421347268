#pragma once
#include "toolkit/SharedInstance.h"

// The process-wide holder of the bitmap fonts, shared by every editor of the process.
class CFontRegistry : public SharedInstance<CFontRegistry> {
 private:
  friend class SharedInstance<CFontRegistry>;
  CFontRegistry() = default;
  ~CFontRegistry() = default;
};
