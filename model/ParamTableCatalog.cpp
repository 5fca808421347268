#include "model/ParamTableCatalog.h"

// One line per static table (name, tables, {block bytes, own bytes, ids two rows share}, rows):
//   {"program play", [] { return Tables(ProgPlayTable()); }, {2140, 46, {0x301}}, 391},
//   {"effects", [] { return Tables(EffectTables()); }, {64}, 4579},
const std::vector<CCatalogEntry>& ParamTableCatalog() {
  static const std::vector<CCatalogEntry> entries = {
  };
  return entries;
}
