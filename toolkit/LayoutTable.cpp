#include "toolkit/LayoutTable.h"

#include <cstring>

const CLayoutItem* CLayoutTable::FindLayer(int code) const {
  for (const CLayoutItem& page : Pages())
    if (page.code == code && page.kind && std::strcmp(page.kind, kGsvLayoutPageKind) == 0) return &page;
  return nullptr;
}
