#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/ParamRow.h"
#include "model/TableLint.h"

// Every static parameter table of the plug-in, for the table lint.
struct CCatalogEntry {
  const char* name;
  std::vector<const ParamTableDesc*> (*tables)();  // one table, or an array such as the effects
  CTableLimits limits;
  uint64_t rows = 0;  // rows of all its tables together; 0: not checked
};

const std::vector<CCatalogEntry>& ParamTableCatalog();

// Every problem of an entry's tables (LintParamTable, each text prefixed with the entry's name
// and the table's index) and of its row count.
std::vector<std::string> LintCatalogEntry(const CCatalogEntry& entry);

// Helpers for the tables field.
inline std::vector<const ParamTableDesc*> Tables(const ParamTableDesc& desc) { return {&desc}; }
inline std::vector<const ParamTableDesc*> Tables(std::span<const ParamTableDesc> descs) {
  std::vector<const ParamTableDesc*> out;
  for (const ParamTableDesc& desc : descs) out.push_back(&desc);
  return out;
}
