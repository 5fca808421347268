#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/ParamRow.h"
#include "model/TableLint.h"

// Every static parameter table of the plug-in, for the table lint and the table tools
// (tools/plimb2-tables). Registering a table is one line in ParamTableCatalog.cpp.

// One static table and the init record its section reads it with.
struct CCatalogTable {
  const ParamTableDesc* desc = nullptr;
  const uint8_t* initRecord = nullptr;  // null: none
};

struct CCatalogEntry {
  // Lower-case words with dots ("setup", "program.play"); an entry of several tables names them
  // name.0, name.1, ... ("effect.0" to "effect.134").
  const char* name;
  std::vector<CCatalogTable> (*tables)();  // one table, or an array such as the effects
  CTableLimits limits;                      // the init record comes with each table
  uint64_t rows = 0;                        // rows of all its tables together; 0: not checked
  bool indexed = false;                     // the tables are named name.0, name.1, ...
};

const std::vector<CCatalogEntry>& ParamTableCatalog();

// A table of the catalogue under its own name.
struct CNamedTable {
  std::string name;
  const CCatalogEntry* entry = nullptr;
  CCatalogTable table;
};
// Every table of the catalogue, in catalogue order.
std::vector<CNamedTable> CatalogTables();
// The table of that name; false when none has it.
bool FindCatalogTable(const std::string& name, CNamedTable& out);
std::string CatalogTableName(const CCatalogEntry& entry, size_t index);

// Every problem of an entry's tables (LintParamTable, each text prefixed with the table's name)
// and of its row count.
std::vector<std::string> LintCatalogEntry(const CCatalogEntry& entry);

// Helpers for the tables field.
inline std::vector<CCatalogTable> Tables(const ParamTableDesc& desc,
                                         const uint8_t* initRecord = nullptr) {
  return {{&desc, initRecord}};
}
// initRecords: one per table, or null for none.
inline std::vector<CCatalogTable> Tables(std::span<const ParamTableDesc> descs,
                                         const uint8_t* const* initRecords = nullptr) {
  std::vector<CCatalogTable> out;
  for (size_t i = 0; i < descs.size(); ++i)
    out.push_back({&descs[i], initRecords ? initRecords[i] : nullptr});
  return out;
}
