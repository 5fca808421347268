/*
 * Turns effect declarations into parameter tables and default parameter areas that are looked up
 * by type number. Declarations gathers the family lists into one array, BuildTable expands a
 * declaration into table rows, and DefaultsFromRows reads those rows back to fill a 64-byte area.
 * Tables and areas live in function-local statics and are filled lazily under one once_flag per
 * type, so the references and pointers handed out keep their addresses. The public lookups bring a
 * type number into range with EffectTableType before it indexes an array.
 */
#include "model/effects/EffectTables.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <vector>

#include "model/Accessor.h"
#include "model/AccessorFactory.h"
#include "model/ParamTable.h"
#include "model/RowHelpers.h"
#include "model/TableBuilder.h"
#include "model/effects/EffectFamilies.h"

namespace {

using fx::FxRow;
using fx::FxType;
using fx::RowKind;

// With no rows, its table comes out as just the title frame and the title.
constexpr FxType kNoEffect{.type = 0, .title = "No Effect", .combined = false, .rows = {}};

// The instrument's own default area of type 1 ("Stereo Compressor"); zero after byte 11.
constexpr uint8_t kStereoCompressorDefaults[] = {0xC8, 0x00, 0x00, 0x99, 0x4C, 0x06,
                                                 0x00, 0x23, 0x00, 0x80, 0x16, 0xA0};

const std::array<const FxType*, kEffectTypeCount>& Declarations() {
  // The array holds pointers into the family lists, so those lists need static storage. If two
  // families declare the same number, the later one in the loop wins.
  static const std::array<const FxType*, kEffectTypeCount> types = [] {
    std::array<const FxType*, kEffectTypeCount> out{};
    out[0] = &kNoEffect;
    for (auto family : {fx::DynamicsEffects, fx::EqFilterEffects, fx::AmpDriveEffects,
                        fx::PhaserTremoloEffects, fx::ChorusPitchEffects, fx::CombinedEffects,
                        fx::DelayEffects, fx::ReverbEffects})
      for (const FxType& type : family())
        if (type.type > 0 && type.type < kEffectTypeCount) out[type.type] = &type;
    // A type no family declares has no rows (the tests require all of them).
    for (const FxType*& type : out)
      if (!type) type = &kNoEffect;
    return out;
  }();
  return types;
}

int32_t AccessorFor(const fx::Field& at, bool isSigned) {
  switch (at.bytes) {
    case 1: return isSigned ? kAccSBF8 : kAccUBF8;
    case 2: return isSigned ? kAccSBF16L : kAccUBF16L;
    case 3: return isSigned ? kAccSBF24L : kAccUBF24L;
    default: return 0;
  }
}

// Rows of the following lines a frame at index i of rows encloses.
int32_t FrameLines(std::span<const FxRow> rows, size_t i) {
  // Captions count as enclosed lines too: Frame, Caption, Value, Value, Blank gives 3. The end of
  // the rows closes a frame as well.
  int32_t lines = 0;
  for (size_t k = i + 1; k < rows.size(); ++k) {
    const RowKind kind = rows[k].row;
    if (kind == RowKind::kFrame || kind == RowKind::kBlank || kind == RowKind::kNextColumn) break;
    ++lines;
  }
  return lines;
}

// Needs a non-null row.as; BuildTable turns rows without one into plain text lines.
CParamRow ValueRow(const FxRow& row) {
  const fx::ValueKind& as = *row.as;
  return rows::ValueRow(row.id, as.kind, AccessorFor(row.at, as.isSigned),
                        rows::Bits(row.at.offset, row.at.first, row.at.last),
                        {as.minimum, as.maximum}, as.rule, 0,
                        {.label = row.name, .unit = as.unit}, row.def);
}

CTableBuilder BuildTable(const FxType& type) {
  CTableBuilder builder;
  int32_t columns = 1;
  // Each column break adds one: two NextColumn rows make a title frame three columns wide.
  for (const FxRow& row : type.rows) columns += row.row == RowKind::kNextColumn;
  builder.Add(rows::Frame({.columns = columns, .lines = 1, .style = kFrameStyleTitle}));
  builder.Add(type.combined ? rows::Title(type.title) : rows::TextLine(type.title));
  // The line each row takes on the page: the title takes line 0 of the first column.
  int32_t line = 1;
  for (size_t i = 0; i < type.rows.size(); ++i) {
    const FxRow& row = type.rows[i];
    switch (row.row) {
      case RowKind::kFrame:
        builder.Add(rows::Frame({.columns = 1, .lines = FrameLines(type.rows, i),
                                 .style = line == 1 ? kFrameStyleTop : kFrameStyleStacked}));
        break;
      case RowKind::kCaption:
        builder.Add(rows::Caption(row.name));
        ++line;
        break;
      case RowKind::kNextColumn:
        builder.Add(rows::NextColumn());
        line = 0;
        break;
      case RowKind::kBlank:
        builder.Add(rows::BlankLine());
        ++line;
        break;
      case RowKind::kValue:
        builder.Add(row.as ? ValueRow(row) : rows::TextLine(row.name));
        ++line;
        break;
    }
  }
  return builder;
}

// Each type's table is built when it is first asked for: a model starts with few types, and the
// rest may never be shown.
struct EffectTableSlots {
  std::array<std::once_flag, kEffectTypeCount> built;
  std::array<std::optional<CStaticTable>, kEffectTypeCount> tables;
  std::array<ParamTableDesc, kEffectTypeCount> descs{};
};

EffectTableSlots& TableSlots() {
  static EffectTableSlots slots;
  return slots;
}

using Block = std::array<uint8_t, kEffectDataSize>;

Block DefaultsFromRows(const ParamTableDesc& desc) {
  Block block{};
  const CParamTable* table = GetParamTable(&desc, 0);
  for (const CParamRow& row : table->Rows()) {
    const auto* accessor = dynamic_cast<const IAccessorI*>(row.accessor);
    // Layout rows have no integer accessor to write through, and a field reaching past byte 63
    // would write outside the block. Bytes that no row covers stay zero.
    if (!accessor || row.offset < 0 ||
        row.offset + static_cast<int32_t>(AccessorWidth(row.type)) > kEffectDataSize)
      continue;
    accessor->SetValue(block.data(), static_cast<uint32_t>(row.offset), row.defaultValue);
  }
  return block;
}

}  // namespace

int32_t ClassifyEffectType(int32_t type) {
  if (type < 0 || type > kLastEffectType) return 0;
  return type <= 120 ? 1 : 2;
}

int32_t EffectTableType(int32_t type) { return std::clamp(type, 0, kLastEffectType); }

const fx::FxType& EffectTypeDeclaration(int32_t type) {
  return *Declarations()[static_cast<size_t>(EffectTableType(type))];
}

const ParamTableDesc& EffectTable(int32_t type) {
  const auto t = static_cast<size_t>(EffectTableType(type));
  EffectTableSlots& slots = TableSlots();
  // Concurrent first callers of one type wait for a single build, while other types build
  // independently. If the build throws, the flag stays unset and the next call tries again.
  std::call_once(slots.built[t], [&] {
    slots.descs[t] = slots.tables[t].emplace(BuildTable(*Declarations()[t])).Desc();
  });
  return slots.descs[t];
}

std::span<const ParamTableDesc> EffectTables() {
  // The span exposes the descriptors directly, so every slot must be filled before it is returned.
  for (int32_t type = 0; type < kEffectTypeCount; ++type) EffectTable(type);
  return TableSlots().descs;
}

namespace {

// Each type's defaults are made from its table when first asked for.
struct DefaultBlockSlots {
  std::array<std::once_flag, kEffectTypeCount> made;
  std::array<Block, kEffectTypeCount> blocks{};
};

DefaultBlockSlots& DefaultSlots() {
  static DefaultBlockSlots slots;
  return slots;
}

}  // namespace

const uint8_t* EffectDefaultBlock(int32_t type) {
  const int32_t t = EffectTableType(type);
  DefaultBlockSlots& slots = DefaultSlots();
  Block& block = slots.blocks[static_cast<size_t>(t)];
  // Type 0 keeps the zeros it was created with. For types from 2 on this enters the table's
  // call_once while holding its own; building a table must therefore not ask for default blocks,
  // or the two could wait on each other.
  std::call_once(slots.made[static_cast<size_t>(t)], [&] {
    if (t == 1)
      std::copy(std::begin(kStereoCompressorDefaults), std::end(kStereoCompressorDefaults), block.begin());
    else if (t >= 2)
      block = DefaultsFromRows(EffectTable(t));
  });
  return block.data();
}

const uint8_t* const* EffectDefaultBlocks() {
  static const std::array<const uint8_t*, kEffectTypeCount> pointers = [] {
    std::array<const uint8_t*, kEffectTypeCount> out{};
    for (int32_t type = 0; type < kEffectTypeCount; ++type) out[static_cast<size_t>(type)] = EffectDefaultBlock(type);
    return out;
  }();
  return pointers.data();
}
