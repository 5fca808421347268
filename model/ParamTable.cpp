#include "model/ParamTable.h"

#include <memory>
#include <mutex>
#include <utility>

#include "model/AccessorFactory.h"
#include "model/ConverterFactory.h"
#include "model/RuleText.h"
#include "model/StringConverter.h"

std::optional<uint32_t> CParamTable::FindIndex(int32_t id) const {
  auto found = ids_.find(id);
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

void PrepareRow(CParamRow& row, uint8_t variant) {
  if (row.accessor && row.converter) return;
  const std::string_view rule = SelectRuleForVariant(row.rule ? row.rule : "", variant);
  const auto kind = static_cast<uint32_t>(row.kind);
  row.accessor = CreateAccessor(variant, kind, row.type, row.firstBit, row.lastBit, rule);
  row.converter = CreateConverter(variant, kind, row.minimum, row.maximum, rule);
  if (row.converter) {
    const CValueRange range = row.converter->GetRange();
    row.minimum = range.minimum;
    row.maximum = range.maximum;
  }
  row.initialValue = row.defaultValue;
  if (row.kind == kParamPlaceholder) {
    row.id = kNoParamId;
    row.flags |= kFlagReadOnly;
  }
}

namespace {
struct Cache {
  std::mutex lock;
  std::map<std::pair<const ParamTableDesc*, uint8_t>, std::unique_ptr<CParamTable>> tables;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}
}  // namespace

const CParamTable* GetParamTable(const ParamTableDesc* desc, uint8_t variant) {
  static const CParamTable kEmpty;
  if (!desc) return &kEmpty;
  Cache& cache = TheCache();
  // Building under the lock: a second thread asking for the same table waits for the first.
  std::lock_guard<std::mutex> guard(cache.lock);
  const auto key = std::make_pair(desc, variant);
  auto found = cache.tables.find(key);
  if (found != cache.tables.end()) return found->second.get();
  auto table = std::make_unique<CParamTable>();
  if (desc->rows && desc->count) table->rows_.assign(desc->rows, desc->rows + desc->count);
  for (uint32_t i = 0; i < table->rows_.size(); ++i) {
    CParamRow& row = table->rows_[i];
    PrepareRow(row, variant);
    if (row.id != kNoParamId && row.kind != 0 && row.type != 0) table->ids_[row.id] = i;
  }
  const CParamTable* result = table.get();
  cache.tables.emplace(key, std::move(table));
  return result;
}

size_t ParamTableCacheSize() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  return cache.tables.size();
}
