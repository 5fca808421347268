#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/ParamRow.h"

// What a table's rows may address.
struct CTableLimits {
  uint32_t blockSize = 0;          // bytes of the section's data block
  uint32_t localSize = 0;          // bytes of the section's own block (rows flagged 0x10, 0x20, 0x400)
  std::vector<int32_t> sharedIds = {};  // ids that more than one row may carry
};

// Every problem of a static table, one text each ("row 12 id 0x0A05: ..."); empty when the table
// is sound. Checks each row's kind, flags and texts; for value rows that an accessor serves the
// field (inside its block, bits in order and inside the word, range storable in the field), that
// the range holds the default and that the rule reads (RuleCheck); and that ids are unique. The
// table is built for variant 0 to see the rows as sections do. Enumerations with an empty rule
// are left to the converter that their section attaches.
std::vector<std::string> LintParamTable(const ParamTableDesc& desc, const CTableLimits& limits);
