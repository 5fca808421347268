#pragma once
#include <cstdint>
#include <span>

namespace plimb2sim {

// Brings every field of a record that a parameter table judges (SimRecordTables.h) into what the
// instrument can hold, keeping values that are already there: a number outside its row's range
// moves into it by its distance from the range's low end, an enumeration code that the rule does
// not list becomes a listed one, a text byte that is not printable becomes a letter, an expansion-bank selector
// names an internal bank. Effect types
// become types their slot takes that fill one slot, key and velocity zones run bottom to top with
// slopes that fit between their ends, and an oscillator's velocity zone too; a sample number names
// a sample its bank holds.
void FitProgram(std::span<uint8_t> program);
void FitCombination(std::span<uint8_t> combination);
void FitMulti(std::span<uint8_t> multi);
void FitDrumKit(std::span<uint8_t> kit);
void FitArpPattern(std::span<uint8_t> pattern);

}  // namespace plimb2sim
