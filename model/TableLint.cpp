#include "model/TableLint.h"

#include <cstdio>
#include <map>

#include "model/AccessorFactory.h"
#include "model/ParamTable.h"
#include "model/RuleCheck.h"
#include "model/StringConverterEnum.h"

namespace {

constexpr int32_t kMaxFrameStyle = 8;

std::string RowName(uint32_t index, int32_t id) {
  char text[64];
  std::snprintf(text, sizeof text, "row %u id 0x%X: ", index, static_cast<uint32_t>(id));
  return text;
}

bool IsPlainUnsigned(int32_t type) {
  return type == kAccUBF8 || type == kAccUBF8DP || type == kAccUBF8DM || type == kAccUBF16B ||
         type == kAccUBF24B || type == kAccUBF32B || type == kAccUBF16L || type == kAccUBF24L;
}

bool IsPlainSigned(int32_t type) {
  return type == kAccSBF8 || type == kAccSBF16B || type == kAccSBF32B || type == kAccSBF16L ||
         type == kAccSBF24L;
}

// The values a plain bit field can hold, or false for fields that code their values.
bool FieldRange(const CParamRow& row, int64_t& low, int64_t& high) {
  const int64_t width = static_cast<int64_t>(row.lastBit) - row.firstBit + 1;
  if (width <= 0 || width > 32) return false;
  if (IsPlainUnsigned(row.type)) {
    low = 0;
    high = (int64_t{1} << width) - 1;
    return true;
  }
  if (IsPlainSigned(row.type)) {
    low = -(int64_t{1} << (width - 1));
    high = (int64_t{1} << (width - 1)) - 1;
    return true;
  }
  return false;
}

void CheckField(const CParamRow& row, const CTableLimits& limits, std::vector<std::string>& out,
                const std::string& name) {
  const uint32_t width = AccessorWidth(row.type);
  const bool local = (row.flags & kLocalRowFlags) != 0;
  const int64_t block = local ? limits.localSize : limits.blockSize;
  const char* where = local ? "the section's own block" : "the data block";
  auto inside = [&](int64_t first, int64_t bytes) { return first >= 0 && first + bytes <= block; };
  if (!inside(row.offset, width))
    out.push_back(name + "bytes " + std::to_string(row.offset) + " to " +
                  std::to_string(int64_t{row.offset} + width - 1) + " lie outside " + where +
                  " of " + std::to_string(block) + " bytes");
  if (const int32_t mirror = AccessorMirrorDistance(row.type);
      mirror && !inside(int64_t{row.offset} + mirror, 1))
    out.push_back(name + "mirror byte " + std::to_string(int64_t{row.offset} + mirror) +
                  " lies outside " + where);
  if (const uint32_t bits = AccessorWordBits(row.type)) {
    if (row.firstBit > row.lastBit)
      out.push_back(name + "first bit " + std::to_string(row.firstBit) + " above last bit " +
                    std::to_string(row.lastBit));
    else if (row.lastBit >= bits)
      out.push_back(name + "last bit " + std::to_string(row.lastBit) + " outside a " +
                    std::to_string(bits) + "-bit word");
  }
}

void CheckRange(const CParamRow& row, const CParamRow& built, std::vector<std::string>& out,
                const std::string& name) {
  if (IsEnumKind(row.kind) && ParseEnumRule(row.rule).empty()) return;
  if (built.minimum > built.maximum)
    out.push_back(name + "range " + std::to_string(built.minimum) + " to " +
                  std::to_string(built.maximum) + " is empty");
  if (row.kind != kParamString &&
      (built.defaultValue < built.minimum || built.defaultValue > built.maximum))
    out.push_back(name + "default " + std::to_string(built.defaultValue) + " outside " +
                  std::to_string(built.minimum) + " to " + std::to_string(built.maximum));
  int64_t low = 0;
  int64_t high = 0;
  if (!FieldRange(row, low, high)) return;
  auto storable = [&](int64_t v) { return v >= low && v <= high; };
  if (IsNumberKind(row.kind) && (!storable(built.minimum) || !storable(built.maximum)))
    out.push_back(name + "range " + std::to_string(built.minimum) + " to " +
                  std::to_string(built.maximum) + " does not fit bits " +
                  std::to_string(row.firstBit) + " to " + std::to_string(row.lastBit));
  if (IsEnumKind(row.kind))
    for (const CEnumRuleItem& item : ParseEnumRule(row.rule))
      if (!storable(item.code))
        out.push_back(name + "code " + std::to_string(item.code) + " does not fit bits " +
                      std::to_string(row.firstBit) + " to " + std::to_string(row.lastBit));
}

}  // namespace

std::vector<std::string> LintParamTable(const ParamTableDesc& desc, const CTableLimits& limits) {
  std::vector<std::string> out;
  if (!desc.rows && desc.count) return {"descriptor has rows but no row pointer"};
  const CParamTable* table = GetParamTable(&desc, 0);
  std::map<int32_t, int> idCount;
  for (uint32_t i = 0; i < desc.count; ++i) {
    const CParamRow& row = desc.rows[i];
    const CParamRow& built = *table->Row(i);
    const std::string name = RowName(i, row.id);
    if (!row.label || !row.unit || !row.rule) {
      out.push_back(name + "null text");
      continue;
    }
    if (row.kind < 0 || row.kind > kParamNumberText)
      out.push_back(name + "unknown kind " + std::to_string(row.kind));
    if (row.kind == kParamFrame) {
      if (static_cast<int32_t>(row.flags & ~kFrameStyleMask) != 0 ||
          static_cast<int32_t>(row.flags) > kMaxFrameStyle)
        out.push_back(name + "frame style " + std::to_string(row.flags) + " unknown");
    } else if (row.flags & kUnusedRowFlags) {
      char text[32];
      std::snprintf(text, sizeof text, "0x%X", row.flags & kUnusedRowFlags);
      out.push_back(name + "unused flag bits " + text);
    }
    if (!IsValueKind(row.kind)) continue;
    if (!built.accessor) {
      out.push_back(name + "kind " + std::to_string(row.kind) + " has no accessor of type " +
                    std::to_string(row.type));
      continue;
    }
    CheckField(row, limits, out, name);
    CheckRange(row, built, out, name);
    for (const std::string& problem : CheckRule(row.kind, row.minimum, row.maximum, row.rule))
      out.push_back(name + problem);
    if (built.id != kNoParamId) ++idCount[built.id];
  }
  for (const auto& [id, count] : idCount) {
    if (count < 2) continue;
    bool shared = false;
    for (int32_t allowed : limits.sharedIds) shared = shared || allowed == id;
    if (!shared) {
      char text[64];
      std::snprintf(text, sizeof text, "id 0x%X is carried by %d rows", static_cast<uint32_t>(id),
                    count);
      out.push_back(text);
    }
  }
  return out;
}
