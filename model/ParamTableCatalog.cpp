#include "model/ParamTableCatalog.h"

// One line per static table (name, tables, {block bytes, own bytes, ids two rows share}, rows):
//   {"program play", [] { return Tables(ProgPlayTable()); }, {2140, 46, {0x301}}, 391},
//   {"effects", [] { return Tables(EffectTables()); }, {64}, 4579},
const std::vector<CCatalogEntry>& ParamTableCatalog() {
  static const std::vector<CCatalogEntry> entries = {
  };
  return entries;
}

std::vector<std::string> LintCatalogEntry(const CCatalogEntry& entry) {
  std::vector<std::string> out;
  const std::vector<const ParamTableDesc*> tables = entry.tables();
  uint64_t rows = 0;
  for (size_t i = 0; i < tables.size(); ++i) {
    const std::string prefix = std::string(entry.name) + " table " + std::to_string(i) + " ";
    if (!tables[i]) {
      out.push_back(prefix + "is missing");
      continue;
    }
    rows += tables[i]->count;
    for (const std::string& problem : LintParamTable(*tables[i], entry.limits))
      out.push_back(prefix + problem);
  }
  if (entry.rows && rows != entry.rows)
    out.push_back(std::string(entry.name) + ": " + std::to_string(rows) + " rows, expected " +
                  std::to_string(entry.rows));
  return out;
}
