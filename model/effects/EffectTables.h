#pragma once
#include <cstdint>
#include <span>

#include "model/ParamRow.h"
#include "model/effects/EffectRows.h"

// The 135 effect types: their parameter tables and default parameter areas. Each type's are built
// once, when first asked for, and constant afterwards; safe to call from any thread.

constexpr int32_t kEffectTypeCount = 135;
constexpr int32_t kLastEffectType = kEffectTypeCount - 1;
// Bytes of the parameter area of every effect type, also of the types that take two slots.
constexpr int32_t kEffectDataSize = 64;

// 0: no effect type (negative, or above 134); 1: takes one insert slot (0 to 120); 2: takes two
// consecutive slots (121 to 134).
int32_t ClassifyEffectType(int32_t type);
inline bool IsDoubleSizeEffect(int32_t type) { return ClassifyEffectType(type) == 2; }

// The type whose table and defaults serve a type: types above 134 use 134, negative ones 0.
int32_t EffectTableType(int32_t type);

// The declaration of a type (EffectTableType applied).
const fx::FxType& EffectTypeDeclaration(int32_t type);
// The static parameter tables of all types, indexed by type.
std::span<const ParamTableDesc> EffectTables();
// The table of a type (EffectTableType applied). Row 0 is the title frame, row 1 the title.
const ParamTableDesc& EffectTable(int32_t type);
// The parameter area of a type with every parameter at its default: 64 bytes (EffectTableType
// applied). Type 0 is all zeros; type 1 is the block the instrument defines, which holds 50 for
// "Sensitivity" although that row's default is 1.
const uint8_t* EffectDefaultBlock(int32_t type);
// The default areas of all types, indexed by type (kEffectTypeCount pointers).
const uint8_t* const* EffectDefaultBlocks();

// Frame styles of the effect tables' kind-3 rows.
constexpr uint32_t kFrameStyleTitle = 0;    // the title frame across all columns
constexpr uint32_t kFrameStyleTop = 4;      // a frame starting at the top of a column
constexpr uint32_t kFrameStyleStacked = 2;  // a frame below another one in its column
// Lines of one column below the title line.
constexpr int32_t kEffectColumnLines = 10;
