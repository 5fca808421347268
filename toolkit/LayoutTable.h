#pragma once
#include "toolkit/SharedInstance.h"

// The process-wide holder of the layout table, shared by every editor of the process.
class CLayoutTable : public SharedInstance<CLayoutTable> {
 private:
  friend class SharedInstance<CLayoutTable>;
  CLayoutTable() = default;
  ~CLayoutTable() = default;
};
