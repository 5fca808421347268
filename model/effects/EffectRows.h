#pragma once
#include <cstdint>
#include <span>

#include "model/ParamRow.h"

// The declaration language of the effect tables. Each effect type is a list of rows in the order
// of its edit page: value rows name their field inside the type's 64-byte parameter area and how
// their value reads; layout rows group them into frames and columns. Frame heights, frame styles
// and the column count of the title frame follow from the rows (EffectTables.cpp), so the data
// states only what the page shows. Constant data; safe to read from any thread.
namespace fx {

// How a parameter's number reads and shows.
struct ValueKind {
  int32_t kind = kParamNumber;  // kParamNumber, kParamEnum, kParamEnumLong, kParamEnumSwitch,
                                // kParamNumberNarrow (a number centred on its default)
  bool isSigned = false;        // the field holds a two's-complement number
  int32_t minimum = 0;          // numbers: the range; lists: 0 and the last position
  int32_t maximum = 0;
  const char* unit = "";
  const char* rule = "";
};

// A bit field of the parameter area: bits first to last of the little-endian word of one, two or
// three bytes at offset.
struct Field {
  int32_t offset = 0;
  uint16_t first = 0;
  uint16_t last = 0;
  int32_t bytes = 1;
};
constexpr Field W8(int32_t offset, uint16_t first, uint16_t last) { return {offset, first, last, 1}; }
constexpr Field W16(int32_t offset, uint16_t first, uint16_t last) { return {offset, first, last, 2}; }
constexpr Field W24(int32_t offset, uint16_t first, uint16_t last) { return {offset, first, last, 3}; }

enum class RowKind : uint8_t {
  kValue,       // a parameter
  kFrame,       // a frame around the rows that follow, up to the next frame, blank line or column
  kCaption,     // a caption over a group
  kNextColumn,  // the following rows start the next column, at the top
  kBlank,       // an empty line
};

struct FxRow {
  RowKind row = RowKind::kValue;
  int32_t id = -1;           // the parameter number
  const char* name = "";     // shown beside the control; the caption's text
  Field at{};
  const ValueKind* as = nullptr;
  int32_t def = 0;           // the default value (a position for lists)
};

constexpr FxRow Frame() { return {.row = RowKind::kFrame}; }
constexpr FxRow Caption(const char* text) { return {.row = RowKind::kCaption, .name = text}; }
constexpr FxRow NextColumn() { return {.row = RowKind::kNextColumn, .name = "\n"}; }
constexpr FxRow Blank() { return {.row = RowKind::kBlank}; }

// One effect type: its number, the title of its edit page and its rows.
struct FxType {
  int32_t type = 0;
  const char* title = "";
  bool combined = false;  // two effects in one: the title spans two columns
  std::span<const FxRow> rows;
};

}  // namespace fx
