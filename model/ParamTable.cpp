#include "model/ParamTable.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/AccessorFactory.h"
#include "model/ConverterFactory.h"
#include "model/RuleText.h"
#include "model/StringConverter.h"

std::optional<uint32_t> CParamTable::FindIndex(int32_t id) const {
  const auto found = std::lower_bound(ids_.begin(), ids_.end(), id,
                                      [](const std::pair<int32_t, uint32_t>& entry, int32_t key) { return entry.first < key; });
  if (found == ids_.end() || found->first != id) return std::nullopt;
  return found->second;
}

namespace {

// The range, the initial value and the placeholder's read-only state, once accessor and converter
// are attached.
void CompleteRow(CParamRow& row) {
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

// What a row's accessor and converter are made from. Rows repeated over keys, timbres or tracks
// share their rule's text, so a table of thousands of rows makes each pair once.
struct MadeFrom {
  const char* rule;
  int32_t kind, type, minimum, maximum;
  uint16_t firstBit, lastBit;
  bool operator==(const MadeFrom& o) const {
    return rule == o.rule && kind == o.kind && type == o.type && minimum == o.minimum && maximum == o.maximum &&
           firstBit == o.firstBit && lastBit == o.lastBit;
  }
};

struct MadeFromHash {
  size_t operator()(const MadeFrom& k) const {
    size_t h = std::hash<const void*>{}(k.rule);
    for (int64_t v : {int64_t{k.kind}, int64_t{k.type}, int64_t{k.minimum}, int64_t{k.maximum},
                      int64_t{k.firstBit} << 16 | k.lastBit})
      h = h * 1000003u ^ std::hash<int64_t>{}(v);
    return h;
  }
};

using MadeRows = std::unordered_map<MadeFrom, std::pair<IAccessor*, IStringConverter*>, MadeFromHash>;

void AttachAndComplete(CParamRow& row, uint8_t variant, MadeRows* made) {
  if (row.accessor && row.converter) return;
  const MadeFrom from{row.rule ? row.rule : "", row.kind, row.type, row.minimum, row.maximum, row.firstBit,
                      row.lastBit};
  auto found = made ? made->find(from) : MadeRows::iterator{};
  if (made && found != made->end()) {
    row.accessor = found->second.first;
    row.converter = found->second.second;
  } else {
    const std::string_view rule = SelectRuleForVariant(from.rule, variant);
    const auto kind = static_cast<uint32_t>(row.kind);
    row.accessor = CreateAccessor(variant, kind, row.type, row.firstBit, row.lastBit, rule);
    row.converter = CreateConverter(variant, kind, row.minimum, row.maximum, rule);
    if (made) made->emplace(from, std::make_pair(row.accessor, row.converter));
  }
  CompleteRow(row);
}

}  // namespace

void PrepareRow(CParamRow& row, uint8_t variant) { AttachAndComplete(row, variant, nullptr); }

namespace {

// One table of the cache: built once, by the first thread that asks for it.
struct Entry {
  std::once_flag built;
  std::unique_ptr<CParamTable> table;
};

// The lock guards the map only: a table is built outside it, so that threads building different
// tables (the warm-up thread, the first model's thread) do not wait for each other.
struct Cache {
  std::mutex lock;
  std::map<std::pair<const ParamTableDesc*, uint8_t>, std::unique_ptr<Entry>> tables;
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
  Entry* entry = nullptr;
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    std::unique_ptr<Entry>& slot = cache.tables[std::make_pair(desc, variant)];
    if (!slot) slot = std::make_unique<Entry>();
    entry = slot.get();
  }
  // A second thread asking for the same table waits for the first to build it.
  std::call_once(entry->built, [&] {
    auto table = std::make_unique<CParamTable>();
    if (desc->rows && desc->count) table->rows_.assign(desc->rows, desc->rows + desc->count);
    MadeRows made;
    auto& ids = table->ids_;
    ids.reserve(table->rows_.size());
    for (uint32_t i = 0; i < table->rows_.size(); ++i) {
      CParamRow& row = table->rows_[i];
      AttachAndComplete(row, variant, &made);
      if (row.id != kNoParamId && row.kind != 0 && row.type != 0) ids.emplace_back(row.id, i);
    }
    // By id, and of the rows that name one id the last.
    std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto last = ids.begin();
    for (auto it = ids.begin(); it != ids.end(); ++it) {
      if (last != ids.begin() && std::prev(last)->first == it->first)
        *std::prev(last) = *it;
      else
        *last++ = *it;
    }
    ids.erase(last, ids.end());
    entry->table = std::move(table);
  });
  return entry->table.get();
}

size_t ParamTableCacheSize() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  return cache.tables.size();
}
