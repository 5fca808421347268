#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace plimb2sim {

// The filled memory's records are sixteen bodies of each kind, told apart by their names.
inline constexpr uint32_t kPatternBodies = 16;
// The first bytes of a record that hold its name.
inline constexpr size_t kPatternNameBytes = 24;

// Body b's bytes: a pattern that uses all eight bits.
void PatternBody(std::span<uint8_t> record, uint32_t body);
// The name into the record's name bytes, padded with spaces.
void PatternName(std::span<uint8_t> record, const std::string& name);

}  // namespace plimb2sim
