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

// Declares a static parameter table compactly: single rows, repeated blocks with id and byte
// offsets, and generated rows. Texts made at build time (rules, labels) are kept by the table.
//
//   const ParamTableDesc& DrumKitTable() {
//     static const CStaticTable table{CTableBuilder()
//         .Add({.id = kRecordNameId, .kind = kParamString, .type = kAccStr24})
//         .Repeat(kKeyRows, 128, 0x100, 68, 0, 24)};
//     return table.Desc();
//   }
class CTableBuilder {
 public:
  CTableBuilder() = default;
  CTableBuilder(CTableBuilder&&) = default;
  CTableBuilder& operator=(CTableBuilder&&) = default;

  CTableBuilder& Add(const CParamRow& row);
  CTableBuilder& Add(std::initializer_list<CParamRow> rows);
  // The rows of block once, ids (other than -1) raised by idOffset and byte offsets by
  // byteOffset. Rows whose value the section keeps in bytes of its own (flags 0x10, 0x20, 0x400)
  // keep their offset.
  CTableBuilder& AddBlock(std::span<const CParamRow> block, int32_t idOffset, int32_t byteOffset);
  CTableBuilder& AddBlock(std::initializer_list<CParamRow> block, int32_t idOffset,
                          int32_t byteOffset) {
    return AddBlock(std::span<const CParamRow>(block.begin(), block.size()), idOffset, byteOffset);
  }
  // count copies of block, copy i with ids raised by firstId + i * idStep and offsets by
  // firstByte + i * byteStep.
  CTableBuilder& Repeat(std::span<const CParamRow> block, int count, int32_t idStep,
                        int32_t byteStep, int32_t firstId = 0, int32_t firstByte = 0);
  CTableBuilder& Repeat(std::initializer_list<CParamRow> block, int count, int32_t idStep,
                        int32_t byteStep, int32_t firstId = 0, int32_t firstByte = 0) {
    return Repeat(std::span<const CParamRow>(block.begin(), block.size()), count, idStep,
                  byteStep, firstId, firstByte);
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
// The note names "C-1" to "G9" of note numbers 0 to 127.
std::string NoteName(int note);
// An enumeration of the 128 note names.
std::string NoteNames();
}  // namespace rule
