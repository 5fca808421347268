#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/ParamRow.h"

// A block of rows repeated with a period (the 128 keys of a drum kit, the 64 steps of a pattern):
// copy k of the rows whose ids lie in firstId to firstId + idStep - 1 has ids + k * idStep and
// byte offsets + k * byteStep (rows kept in the section's own bytes keep their offset), with the
// same kind, accessor type and bits, for k = 1 to count - 1.
struct CRepeatedBlocks {
  int32_t firstId = 0;
  int32_t idStep = 0;
  int32_t count = 0;
  int32_t byteStep = 0;
};

// What a table's rows may address and share.
struct CTableLimits {
  uint32_t blockSize = 0;              // bytes of the section's data block
  uint32_t localSize = 0;              // bytes of the section's own block (flags 0x10, 0x20, 0x400)
  std::vector<int32_t> sharedIds = {};  // ids that more than one row may carry
  // Pairs of ids whose fields may share bits (the timbre's tune and transpose share byte 9).
  std::vector<std::pair<int32_t, int32_t>> overlaps = {};
  std::vector<CRepeatedBlocks> repeats = {};
  // The section's init record (blockSize bytes), or null.
  const uint8_t* initRecord = nullptr;
};

// Every problem of a static table, one text each ("row 12 id 0xA05: ..."); empty when the table is
// sound. Checks each row's kind, flags and texts; for value rows that an accessor serves:
// - the field: inside its block, bits in order and inside the word, the range and every code of
//   every variant's rule storable in the field, the default inside the range;
// - the rule (RuleCheck) of every variant;
// - an effect-bus flag (0x1000, 0x2000, 0x4000) and its accessor type (10, 11, 12) together;
// - flag 0x200 only with 0x100;
// - no two rows sharing bits of the data block, unless their ids are a listed overlap (rows kept
//   in the section's own bytes are placed by their section and not compared);
// - the init record's value inside the row's range (a listed code for enumerations);
// - declared repeated blocks laid out by their period;
// and that ids are unique unless shared. The table is built for variant 0 to see the rows as
// sections do. Enumerations whose variant-0 rule is empty are left to the converter that their
// section attaches.
std::vector<std::string> LintParamTable(const ParamTableDesc& desc, const CTableLimits& limits);
