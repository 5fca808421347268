#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/ParamRow.h"

namespace plimb2sim {

struct SimMemory;

// One parameter table's view of a record: the table and the bytes it reads, from offset of the
// record (a sound's effect slot, a combination's timbre, a program's oscillator block).
struct SimTableView {
  std::string name;  // "program.play", "effect 12 in slot 3", "timbre 5" ...
  const ParamTableDesc* desc = nullptr;
  size_t offset = 0;
  size_t size = 0;
};

// The tables that view a record of each kind. The effect slots' views follow the record's type
// bytes, so they are only right for a record whose types are as they will be read.
std::vector<SimTableView> ProgramViews(std::span<const uint8_t> program);
std::vector<SimTableView> CombinationViews(std::span<const uint8_t> combination);
std::vector<SimTableView> MultiViews(std::span<const uint8_t> multi);
std::vector<SimTableView> DrumKitViews();
std::vector<SimTableView> ArpPatternViews();
std::vector<SimTableView> FavoriteViews();
std::vector<SimTableView> GlobalViews();

// Every record of the memory with a name ("program 3-017", "current multi") and the function
// that gives its views.
struct SimRecord {
  std::string name;
  std::span<uint8_t> bytes;
  std::vector<SimTableView> (*views)(std::span<const uint8_t>);
};
std::vector<SimRecord> MemoryRecords(SimMemory& memory);

// The range a row's field may hold, as the table gives it: the row's own range for numbers, the
// codes of its rule for enumerations. Rows it cannot judge: rows kept outside the record (the
// section's own bytes), enumerations whose list comes from their section, expansion-bank
// selectors (their codes are bank ids), rows without a value.
enum class RowJudgement { kNumber, kEnum, kText, kUnjudged };
RowJudgement JudgeRow(const CParamRow& row);

}  // namespace plimb2sim
