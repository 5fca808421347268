/*
 * Gathers parameter rows, appends shifted copies of row blocks, and turns the result into a table
 * whose descriptor points at the finished rows. CStaticTable takes rows and texts out of the
 * builder by move, so everything must be added before that. The rule helpers at the end join
 * labels, codes and fields into the texts such rows carry.
 */
#include "model/TableBuilder.h"

#include "model/RuleText.h"

CTableBuilder& CTableBuilder::Add(const CParamRow& row) {
  rows_.push_back(row);
  return *this;
}

CTableBuilder& CTableBuilder::Add(std::initializer_list<CParamRow> rows) {
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  return *this;
}

CTableBuilder& CTableBuilder::AddBlock(std::span<const CParamRow> block, CShift shift) {
  // The block may be this builder's own rows, which the appending moves: copy it first.
  const std::vector<CParamRow> copy(block.begin(), block.end());
  for (CParamRow row : copy) {
    // Added as unsigned, since ids from 0x80000000 up are negative as int32_t and a signed sum
    // could overflow.
    if (row.id != kNoParamId)
      row.id = static_cast<int32_t>(static_cast<uint32_t>(row.id) + static_cast<uint32_t>(shift.ids));
    if (!(row.flags & kLocalRowFlags)) row.offset += shift.bytes;
    rows_.push_back(row);
  }
  return *this;
}

CTableBuilder& CTableBuilder::Repeat(std::span<const CParamRow> block, CRepeat repeat) {
  // Copied before the reserve below, which may move the rows that block refers to.
  const std::vector<CParamRow> copy(block.begin(), block.end());
  if (repeat.count > 0) rows_.reserve(rows_.size() + copy.size() * static_cast<size_t>(repeat.count));
  // Copy 0 is shifted too: with firstByte 24 and byteStep 68, a row at offset 0 lands at 24, 92,
  // 160.
  for (int i = 0; i < repeat.count; ++i)
    AddBlock(copy, {.ids = repeat.firstId + i * repeat.idStep,
                    .bytes = repeat.firstByte + i * repeat.byteStep});
  return *this;
}

const char* CTableBuilder::Text(std::string text) {
  // A deque leaves its elements in place when it grows, so pointers handed out earlier stay valid.
  texts_.push_back(std::move(text));
  return texts_.back().c_str();
}

CStaticTable::CStaticTable(CTableBuilder&& builder)
    : rows_(std::move(builder.rows_)), texts_(std::move(builder.texts_)) {
  desc_.rows = rows_.data();
  desc_.count = rows_.size();
}

namespace rule {

namespace {
std::string Join(std::initializer_list<std::string_view> parts, char separator) {
  std::string text;
  // A flag rather than a test for empty text, so that an empty first part still gets its
  // separator.
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) text.push_back(separator);
    first = false;
    text.append(part);
  }
  return text;
}
}  // namespace

std::string Labels(std::initializer_list<std::string_view> labels) {
  return Join(labels, kRuleLineSeparator);
}

std::string Coded(std::initializer_list<std::pair<int32_t, std::string_view>> items) {
  std::string text;
  for (const auto& [code, label] : items) {
    if (!text.empty()) text.push_back(kRuleLineSeparator);
    text.append(std::to_string(code));
    text.push_back(kRuleFieldSeparator);
    text.append(label);
  }
  return text;
}

std::string Line(std::initializer_list<std::string_view> fields) {
  return Join(fields, kRuleFieldSeparator);
}

std::string Lines(std::initializer_list<std::string_view> lines) {
  return Join(lines, kRuleLineSeparator);
}

}  // namespace rule
