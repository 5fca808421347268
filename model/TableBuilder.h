#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/ParamRow.h"

// Where a copy of a block goes: ids (other than -1) raised by ids, byte offsets by bytes. Rows
// whose value the section keeps in bytes of its own (flags 0x10, 0x20, 0x400) keep their offset.
struct CShift {
  int32_t ids = 0;
  int32_t bytes = 0;
};

// count copies of a block; copy i is shifted by ids firstId + i * idStep and bytes
// firstByte + i * byteStep.
struct CRepeat {
  int count = 0;
  int32_t idStep = 0;
  int32_t byteStep = 0;
  int32_t firstId = 0;
  int32_t firstByte = 0;
};

// Declares a static parameter table compactly: single rows, shifted and repeated blocks, and
// generated rows. Texts made at build time (rules, labels) are kept by the table. A block may be
// the builder's own rows (oscillator 2 as a copy of oscillator 1).
//
//   const ParamTableDesc& DrumKitTable() {
//     static const CStaticTable table{CTableBuilder()
//         .Add(rows::RecordName())
//         .Repeat(kKeyRows, {.count = 128, .idStep = 0x100, .byteStep = 68, .firstByte = 24})};
//     return table.Desc();
//   }
//   b.AddBlock(b.Rows(), {.ids = 0x1000, .bytes = 380});  // oscillator 2 = oscillator 1
class CTableBuilder {
 public:
  CTableBuilder() = default;
  CTableBuilder(CTableBuilder&&) = default;
  CTableBuilder& operator=(CTableBuilder&&) = default;

  CTableBuilder& Add(const CParamRow& row);
  CTableBuilder& Add(std::initializer_list<CParamRow> rows);
  // The rows of block once, shifted.
  CTableBuilder& AddBlock(std::span<const CParamRow> block, CShift shift);
  CTableBuilder& AddBlock(std::initializer_list<CParamRow> block, CShift shift) {
    return AddBlock(std::span<const CParamRow>(block.begin(), block.size()), shift);
  }
  CTableBuilder& Repeat(std::span<const CParamRow> block, CRepeat repeat);
  CTableBuilder& Repeat(std::initializer_list<CParamRow> block, CRepeat repeat) {
    return Repeat(std::span<const CParamRow>(block.begin(), block.size()), repeat);
  }
  // count rows made by make(i) for i = 0 to count - 1; make may call Text.
  template <typename Make>
  CTableBuilder& Generate(int count, Make make) {
    for (int i = 0; i < count; ++i) Add(make(i));
    return *this;
  }
  // A text that lives as long as the table built from this builder.
  const char* Text(std::string text);

  size_t Size() const { return rows_.size(); }
  const std::vector<CParamRow>& Rows() const { return rows_; }

 private:
  friend class CStaticTable;
  std::vector<CParamRow> rows_;
  std::deque<std::string> texts_;
};

// A static table built once from a builder; its descriptor stays valid as long as it lives.
class CStaticTable {
 public:
  explicit CStaticTable(CTableBuilder&& builder);
  explicit CStaticTable(CTableBuilder& builder) : CStaticTable(std::move(builder)) {}
  CStaticTable(const CStaticTable&) = delete;
  CStaticTable& operator=(const CStaticTable&) = delete;

  const ParamTableDesc& Desc() const { return desc_; }

 private:
  std::vector<CParamRow> rows_;
  std::deque<std::string> texts_;
  ParamTableDesc desc_;
};

// Rule texts.
namespace rule {
// Labels with codes 0, 1, 2, ...: one label per line.
std::string Labels(std::initializer_list<std::string_view> labels);
// Lines "code TAB label".
std::string Coded(std::initializer_list<std::pair<int32_t, std::string_view>> items);
// One continuous line from its fields: raw range, display range, format list (or fewer).
std::string Line(std::initializer_list<std::string_view> fields);
// Lines joined with newlines.
std::string Lines(std::initializer_list<std::string_view> lines);
}  // namespace rule
