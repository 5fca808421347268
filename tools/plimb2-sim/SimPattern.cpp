/*
 * Makes repeatable record bytes by wrapping arithmetic and writes space-padded names over a
 * record's start.
 */
#include "tools/plimb2-sim/SimPattern.h"

namespace plimb2sim {

// 31 * 256 wraps to 0, so without the last term every 256-byte stretch would be the same.
void PatternBody(std::span<uint8_t> record, uint32_t body) {
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(body * 97 + i * 31 + (i >> 8) * 7);
}

void PatternName(std::span<uint8_t> record, const std::string& name) {
  for (size_t i = 0; i < kPatternNameBytes && i < record.size(); ++i) record[i] = i < name.size() ? name[i] : ' ';
}

}  // namespace plimb2sim
