#pragma once
#include <span>

#include "toolkit/LayoutItem.h"
#include "toolkit/SharedInstance.h"

// The process-wide handle of the page-layout table, through which pages find their layout by
// code. The table itself is constant data of the program.
//
// Acquire and Release: any thread (counted under a lock); FindLayer: any thread.
class CLayoutTable : public SharedInstance<CLayoutTable> {
 public:
  // The first page record in table order whose code is code and whose kind is exactly "Layer";
  // null when there is none (children are never searched).
  const CLayoutItem* FindLayer(int code) const;

  // Every page record, in table order.
  static std::span<const CLayoutItem> Pages();

 private:
  friend class SharedInstance<CLayoutTable>;
  CLayoutTable() = default;
  ~CLayoutTable() = default;
};
