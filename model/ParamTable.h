#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/ParamRow.h"

// The runtime copy of a static table for one model variant: every row with its accessor and
// converter attached and its range completed, and the row index of each local id (the last row
// that names an id). Built once and shared; never changed after it is built.
class CParamTable {
 public:
  uint32_t RowCount() const { return static_cast<uint32_t>(rows_.size()); }
  // Null for an index at or past the count.
  const CParamRow* Row(uint32_t index) const {
    return index < rows_.size() ? &rows_[index] : nullptr;
  }
  // The index of the row that a local id names; none for ids that name no value row.
  std::optional<uint32_t> FindIndex(int32_t id) const;
  const std::vector<CParamRow>& Rows() const { return rows_; }

 private:
  friend const CParamTable* GetParamTable(const ParamTableDesc* desc, uint8_t variant);
  std::vector<CParamRow> rows_;
  // {id, row index} sorted by id, one entry an id: one block for tables of thousands of rows.
  std::vector<std::pair<int32_t, uint32_t>> ids_;
};

// The shared runtime table of a static table and model variant, built on the first call. Never
// null (an empty table for a null descriptor). Safe to call from any thread: a thread that asks
// for a table another thread is building waits for it, while other tables are built meanwhile.
// Tables are known by the descriptor's address, so a descriptor must live as long as the process
// (CStaticTable in a function-local static).
const CParamTable* GetParamTable(const ParamTableDesc* desc, uint8_t variant);

// Attaches accessor and converter to a row of a runtime table and completes it: range from the
// converter, initial value = default, and kind-0 rows lose their id and become read-only.
void PrepareRow(CParamRow& row, uint8_t variant);

// How many runtime tables the cache holds (those being built included).
size_t ParamTableCacheSize();
