/*
 * Examines a static parameter table and returns each problem found as one line of text, going on
 * after a problem rather than stopping at the first. LintParamTable walks the declared rows beside
 * the rows that GetParamTable built from them: place, bits, flags and rule text come from the
 * declaration, while range, default and accessor come from the built row. Each value row is first
 * checked alone; then the whole table is checked for shared bits, uneven repeated blocks and
 * repeated ids. The checks share a CTable and append to its out list.
 */
#include "model/TableLint.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "model/Accessor.h"
#include "model/AccessorFactory.h"
#include "model/ParamTable.h"
#include "model/RowHelpers.h"
#include "model/RuleCheck.h"
#include "model/RuleText.h"
#include "model/StringConverterEnum.h"

namespace {

// Highest frame style accepted. A frame row keeps its style in its flags word, so flags of 9 are
// reported.
constexpr int32_t kMaxFrameStyle = 8;

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

std::string RowName(uint32_t index, int32_t id) {
  return "row " + std::to_string(index) + " id " + Hex(static_cast<uint32_t>(id)) + ": ";
}

// A type found neither here nor in IsPlainSigned has no FieldRange, and CheckRange then leaves out
// its tests of what the bits can store.
bool IsPlainUnsigned(int32_t type) {
  return type == kAccUBF8 || type == kAccUBF8DP || type == kAccUBF8DM || type == kAccUBF16B ||
         type == kAccUBF24B || type == kAccUBF32B || type == kAccUBF16L || type == kAccUBF24L;
}

bool IsPlainSigned(int32_t type) {
  return type == kAccSBF8 || type == kAccSBF16B || type == kAccSBF32B || type == kAccSBF16L ||
         type == kAccSBF24L;
}

// Relies on the order of the type constants: a little-endian type placed between these two would
// get its bytes reversed in FieldBits.
bool IsBigEndian(int32_t type) { return type >= kAccUBF16B && type <= kAccSBF32B; }
bool IsExBankType(int32_t type) { return type >= kAccExBankOsc && type <= kAccExSampleDrum; }
bool IsLocal(const CParamRow& row) { return (row.flags & kLocalRowFlags) != 0; }

// The values a plain bit field can hold, or false for fields that code their values.
bool FieldRange(const CParamRow& row, int64_t& low, int64_t& high) {
  // Both bits count, so bits 0 to 6 are 7 wide. Reversed bits give a width of 0 or less and no
  // range; CheckField reports those.
  const int64_t width = static_cast<int64_t>(row.lastBit) - row.firstBit + 1;
  if (width <= 0 || width > 32) return false;
  if (IsPlainUnsigned(row.type)) {
    low = 0;
    high = (int64_t{1} << width) - 1;
    return true;
  }
  if (IsPlainSigned(row.type)) {
    // Two's complement: a width of 7 gives -64 to 63.
    low = -(int64_t{1} << (width - 1));
    high = (int64_t{1} << (width - 1)) - 1;
    return true;
  }
  return false;
}

// What the checks of one LintParamTable call share. It holds references only, so it must not
// outlive that call's arguments. Row(i) and Built(i) must be the same parameter, as the checks
// pair them by index alone.
struct CTable {
  const ParamTableDesc& desc;
  const CParamTable& built;
  const CTableLimits& limits;
  std::vector<std::string>& out;

  const CParamRow& Row(uint32_t i) const { return desc.rows[i]; }
  const CParamRow& Built(uint32_t i) const { return *built.Row(i); }
  std::string Name(uint32_t i) const { return RowName(i, Row(i).id); }
  int64_t BlockOf(const CParamRow& row) const {
    return IsLocal(row) ? limits.localSize : limits.blockSize;
  }
  // Whether the row's bytes lie inside its block.
  bool Inside(const CParamRow& row) const {
    // 64-bit sums, so a huge offset cannot wrap back into the block. CheckOverlaps and
    // CheckInitRecord rely on this result before they index or read the block.
    const int64_t block = BlockOf(row);
    const int64_t first = row.offset;
    const int64_t end = first + AccessorWidth(row.type);
    const int32_t mirror = AccessorMirrorDistance(row.type);
    return first >= 0 && end <= block && (!mirror || (first + mirror >= 0 && first + mirror < block));
  }
  // Value rows whose accessor the table attached.
  bool HasField(uint32_t i) const {
    // Repeats the conditions under which LintParamTable skips a row, so that the checks of the
    // whole table, which loop over the rows again, pass over the same ones.
    const CParamRow& row = Row(i);
    return row.label && row.unit && row.rule && IsValueKind(row.kind) && Built(i).accessor;
  }
};

// Reports a field whose bytes, mirror byte or bits fall outside their bounds. It only reports:
// later checks still see the row and must guard themselves with Inside or by clamping.
void CheckField(const CTable& t, uint32_t i) {
  const CParamRow& row = t.Row(i);
  const std::string name = t.Name(i);
  const uint32_t width = AccessorWidth(row.type);
  const int64_t block = t.BlockOf(row);
  const char* where = IsLocal(row) ? "the section's own block" : "the data block";
  auto inside = [&](int64_t first, int64_t bytes) { return first >= 0 && first + bytes <= block; };
  // A two-byte field at offset 10 of an 11-byte block is reported as bytes 10 to 11.
  if (!inside(row.offset, width))
    t.out.push_back(name + "bytes " + std::to_string(row.offset) + " to " +
                    std::to_string(int64_t{row.offset} + width - 1) + " lie outside " + where +
                    " of " + std::to_string(block) + " bytes");
  if (const int32_t mirror = AccessorMirrorDistance(row.type);
      mirror && !inside(int64_t{row.offset} + mirror, 1))
    t.out.push_back(name + "mirror byte " + std::to_string(int64_t{row.offset} + mirror) +
                    " lies outside " + where);
  // Types with no word size, such as strings, have no bit numbers to check. Bits count from 0, so
  // last bit 8 is already outside an 8-bit word.
  if (const uint32_t bits = AccessorWordBits(row.type)) {
    if (row.firstBit > row.lastBit)
      t.out.push_back(name + "first bit " + std::to_string(row.firstBit) + " above last bit " +
                      std::to_string(row.lastBit));
    else if (row.lastBit >= bits)
      t.out.push_back(name + "last bit " + std::to_string(row.lastBit) + " outside a " +
                      std::to_string(bits) + "-bit word");
  }
}

// Checks that the built range is not empty and holds the default, then that the field's bits can
// store the range's ends or, for an enumeration, its codes.
void CheckRange(const CTable& t, uint32_t i) {
  const CParamRow& row = t.Row(i);
  const CParamRow& built = t.Built(i);
  const std::string name = t.Name(i);
  // The built range is variant 0's; an enumeration without a rule there gets its list from its
  // section.
  const bool listFromSection = IsEnumKind(row.kind) && SelectRuleForVariant(row.rule, 0).empty();
  if (!listFromSection && built.minimum > built.maximum)
    t.out.push_back(name + "range " + std::to_string(built.minimum) + " to " +
                    std::to_string(built.maximum) + " is empty");
  // Strings are left out, as their default is not compared with a numeric range.
  if (!listFromSection && row.kind != kParamString &&
      (built.defaultValue < built.minimum || built.defaultValue > built.maximum))
    t.out.push_back(name + "default " + std::to_string(built.defaultValue) + " outside " +
                    std::to_string(built.minimum) + " to " + std::to_string(built.maximum));
  int64_t low = 0;
  int64_t high = 0;
  if (!FieldRange(row, low, high)) return;
  auto storable = [&](int64_t v) { return v >= low && v <= high; };
  // Unsigned bits 0 to 6 store 0 to 127, so a maximum of 128 is reported here.
  if (IsNumberKind(row.kind) && (!storable(built.minimum) || !storable(built.maximum)))
    t.out.push_back(name + "range " + std::to_string(built.minimum) + " to " +
                    std::to_string(built.maximum) + " does not fit bits " +
                    std::to_string(row.firstBit) + " to " + std::to_string(row.lastBit));
  if (!IsEnumKind(row.kind)) return;
  // Alternatives of a rule may list the same code; the set keeps it to one message per row.
  std::set<int32_t> reported;
  for (std::string_view rule : RuleAlternatives(row.rule))
    for (const CEnumRuleItem& item : ParseEnumRule(rule))
      if (!storable(item.code) && reported.insert(item.code).second)
        t.out.push_back(name + "code " + std::to_string(item.code) + " does not fit bits " +
                        std::to_string(row.firstBit) + " to " + std::to_string(row.lastBit));
}

void CheckFlags(const CTable& t, uint32_t i) {
  const CParamRow& row = t.Row(i);
  const std::string name = t.Name(i);
  if ((row.flags & kFlagNumberPlusOne) && !(row.flags & kFlagNumberFirst))
    t.out.push_back(name + "flag 0x200 (one added to a typed number) needs flag 0x100");
  const uint32_t busFlags = row.flags & (kFlagBus1 | kFlagBus2 | kFlagBus3);
  // Clearing the lowest set bit leaves something only when two or more are set: 6 & 5 is 4, while
  // 4 & 3 is 0. With several flags the lookup below has no single answer, hence the return.
  if (busFlags & (busFlags - 1)) {
    t.out.push_back(name + "more than one bus flag: " + Hex(busFlags));
    return;
  }
  const rows::CBusKindInfo* byFlag = rows::BusInfoOfFlags(row.flags);
  const rows::CBusKindInfo* byType = rows::BusInfoOfType(row.type);
  // Flag and accessor type must come as a pair, so either one without its partner is reported. A
  // row with neither passes.
  if (byFlag && byFlag->type != row.type)
    t.out.push_back(name + "bus flag " + Hex(byFlag->flag) + " needs accessor type " +
                    std::to_string(byFlag->type) + ", not " + std::to_string(row.type));
  else if (byType && !byFlag)
    t.out.push_back(name + "accessor type " + std::to_string(row.type) + " needs bus flag " +
                    Hex(byType->flag));
}

// The bits of its block that a row's field occupies: {byte, mask} pairs.
std::vector<std::pair<int64_t, uint8_t>> FieldBits(const CParamRow& row) {
  std::vector<std::pair<int64_t, uint8_t>> bits;
  const int32_t width = static_cast<int32_t>(AccessorWidth(row.type));
  const uint32_t wordBits = AccessorWordBits(row.type);
  if (!wordBits) {  // strings and the bank/program pair: whole bytes
    for (int32_t k = 0; k < width; ++k) bits.push_back({int64_t{row.offset} + k, 0xFF});
    return bits;
  }
  std::array<uint8_t, 4> masks{};
  // Clamped to the word so that masks is never indexed past the field's bytes, even for a last bit
  // that CheckField has reported.
  const uint32_t last = std::min<uint32_t>(row.lastBit, wordBits - 1);
  for (uint32_t b = row.firstBit; b <= last; ++b) {
    // Bit 0 is the lowest bit of the value, which a big-endian field keeps in its last byte. Bits
    // 4 to 11 of a 16-bit big-endian field give mask 0x0F in the first byte and 0xF0 in the
    // second.
    const uint32_t byte = IsBigEndian(row.type) ? width - 1 - b / 8 : b / 8;
    masks[byte] = static_cast<uint8_t>(masks[byte] | (1u << (b % 8)));
  }
  for (int32_t k = 0; k < width; ++k)
    if (masks[static_cast<size_t>(k)]) bits.push_back({int64_t{row.offset} + k, masks[static_cast<size_t>(k)]});
  // The mirror holds the same bits at a fixed distance. The count is taken before the loop because
  // the loop appends to the list it reads.
  if (const int32_t mirror = AccessorMirrorDistance(row.type))
    for (size_t n = 0, count = bits.size(); n < count; ++n)
      bits.push_back({bits[n].first + mirror, bits[n].second});
  return bits;
}

void CheckOverlaps(const CTable& t) {
  // A permitted pair of ids counts in either order.
  auto allowed = [&](int32_t a, int32_t b) {
    for (const auto& [x, y] : t.limits.overlaps)
      if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
  };
  // The row that holds each bit of the data block. Rows kept in the section's own bytes are
  // placed there by their section (several may stand for one value) and are not compared.
  std::vector<std::array<int32_t, 8>> block(t.limits.blockSize, {-1, -1, -1, -1, -1, -1, -1, -1});
  std::set<std::pair<uint32_t, uint32_t>> reported;
  for (uint32_t i = 0; i < t.desc.count; ++i) {
    // The Inside test keeps the indexes into block below within its size.
    if (!t.HasField(i) || IsLocal(t.Row(i)) || !t.Inside(t.Row(i))) continue;
    const CParamRow& row = t.Row(i);
    for (const auto& [byte, mask] : FieldBits(row)) {
      for (int b = 0; b < 8; ++b) {
        if (!(mask & (1u << b))) continue;
        int32_t& owner = block[static_cast<size_t>(byte)][static_cast<size_t>(b)];
        // The first row to claim a bit stays its owner, and later rows are compared with that
        // owner only. If rows 3, 5 and 7 share a bit, 5 and 7 are each reported against 3, not
        // against each other. A pair is reported once, at the first bit found.
        if (owner >= 0) {
          const auto j = static_cast<uint32_t>(owner);
          if (!allowed(t.Row(j).id, row.id) && reported.insert({j, i}).second)
            t.out.push_back(t.Name(i) + "bit " + std::to_string(b) + " of byte " +
                            std::to_string(byte) + " is also held by row " + std::to_string(j) +
                            " id " + Hex(static_cast<uint32_t>(t.Row(j).id)));
        } else {
          owner = static_cast<int32_t>(i);
        }
      }
    }
  }
}

// Checks that the value the init record holds for this row is one the row allows: inside the range
// for numbers, listed in the rule for enumerations. The record must be at least blockSize bytes
// long, since Inside tests against that size.
void CheckInitRecord(const CTable& t, uint32_t i) {
  const CParamRow& row = t.Row(i);
  const CParamRow& built = t.Built(i);
  if (!t.limits.initRecord || IsLocal(row) || (row.flags & kFlagDefaultIsInitial)) return;
  if (row.kind < kParamNumber || !t.Inside(row)) return;
  // Accessors without the integer interface give null here, and their rows are not checked.
  const auto* accessor = dynamic_cast<const IAccessorI*>(built.accessor);
  if (!accessor) return;
  const auto offset = static_cast<uint32_t>(row.offset);
  const std::string name = t.Name(i) + "init record holds ";
  if (IsNumberKind(row.kind)) {
    const int32_t value = accessor->GetValue(t.limits.initRecord, offset);
    if (value < built.minimum || value > built.maximum)
      t.out.push_back(name + std::to_string(value) + ", outside " +
                      std::to_string(built.minimum) + " to " + std::to_string(built.maximum));
    return;
  }
  if (IsExBankType(row.type)) return;  // positions of the section's expansion banks
  const std::vector<int32_t> codes = ParseEnumCodes(SelectRuleForVariant(row.rule, 0));
  // A rule without codes for variant 0 leaves nothing to compare with.
  if (codes.empty()) return;
  // Rules list codes as stored, so the raw field is compared, not the GetValue result used for
  // numbers.
  const int32_t code = accessor->ReadRaw(t.limits.initRecord, offset);
  bool listed = false;
  for (int32_t c : codes) listed = listed || c == code;
  if (!listed) t.out.push_back(name + "code " + std::to_string(code) + ", not in the rule");
}

// Checks that the copies of a repeated block match its first block, by id, offset, kind, type and
// bits. Labels, ranges and rules may differ between copies.
void CheckRepeats(const CTable& t) {
  std::map<int32_t, uint32_t> byId;  // the first value row of each id
  // emplace keeps the first row of an id; LintParamTable reports ids carried more than once.
  for (uint32_t i = 0; i < t.desc.count; ++i)
    if (t.HasField(i) && t.Row(i).id != kNoParamId) byId.emplace(t.Row(i).id, i);
  for (const CRepeatedBlocks& repeat : t.limits.repeats) {
    const std::string what = " (block " + Hex(static_cast<uint32_t>(repeat.firstId)) + " repeated " +
                             std::to_string(repeat.count) + " times by " +
                             Hex(static_cast<uint32_t>(repeat.idStep)) + ")";
    // Without a positive step the id spans below would be empty and no row would ever be compared.
    // A count of 1 is accepted but compares nothing.
    if (repeat.idStep <= 0 || repeat.count < 1) {
      t.out.push_back("repeat" + what + " has no period");
      continue;
    }
    // Copy k covers idStep ids from its first: with firstId 0x1000 and idStep 0x100, copy 2 is
    // 0x1200 to 0x12FF.
    auto inCopy = [&](int32_t id, int64_t k) {
      const int64_t first = repeat.firstId + k * repeat.idStep;
      return id >= first && id < first + repeat.idStep;
    };
    for (int64_t k = 1; k < repeat.count; ++k) {
      for (const auto& [id, i] : byId) {
        // Looks from the copy back to the first block, to find rows that only the copy has. The
        // code after it looks the other way, for rows that the copy lacks.
        if (inCopy(id, k) && !byId.count(static_cast<int32_t>(id - k * repeat.idStep)))
          t.out.push_back(t.Name(i) + "no row of the first block matches it" + what);
        if (!inCopy(id, 0)) continue;
        const CParamRow& first = t.Row(i);
        const auto copyId = static_cast<int32_t>(id + k * repeat.idStep);
        const auto found = byId.find(copyId);
        if (found == byId.end()) {
          t.out.push_back(t.Name(i) + "block " + std::to_string(k) + " has no row " +
                          Hex(static_cast<uint32_t>(copyId)) + what);
          continue;
        }
        const CParamRow& copy = t.Row(found->second);
        // The same rule as CTableBuilder::AddBlock: local rows keep their offset, others move by
        // byteStep per copy. From offset 24 with a step of 68, copy 2 is expected at 160.
        const int64_t offset =
            IsLocal(first) ? first.offset : first.offset + k * int64_t{repeat.byteStep};
        if (copy.offset != offset)
          t.out.push_back(t.Name(found->second) + "offset " + std::to_string(copy.offset) +
                          ", expected " + std::to_string(offset) + what);
        if (copy.kind != first.kind || copy.type != first.type ||
            copy.firstBit != first.firstBit || copy.lastBit != first.lastBit)
          t.out.push_back(t.Name(found->second) + "kind, type or bits differ from row " +
                          std::to_string(i) + what);
      }
    }
  }
}

}  // namespace

std::vector<std::string> LintParamTable(const ParamTableDesc& desc, const CTableLimits& limits) {
  std::vector<std::string> out;
  // Must come before the table is built, as there are no rows to read.
  if (!desc.rows && desc.count) return {"descriptor has rows but no row pointer"};
  const CTable t{desc, *GetParamTable(&desc, 0), limits, out};
  std::map<int32_t, int> idCount;
  for (uint32_t i = 0; i < desc.count; ++i) {
    const CParamRow& row = desc.rows[i];
    const CParamRow& built = t.Built(i);
    const std::string name = t.Name(i);
    // The later checks read these texts, so a row with a null one gets this message and no other.
    if (!row.label || !row.unit || !row.rule) {
      out.push_back(name + "null text");
      continue;
    }
    if (row.kind < 0 || row.kind > kParamNumberText)
      out.push_back(name + "unknown kind " + std::to_string(row.kind));
    // For a frame row the flags word is a style number, so the test for unused flag bits applies
    // to the other kinds only.
    if (row.kind == kParamFrame) {
      if (static_cast<int32_t>(row.flags & ~kFrameStyleMask) != 0 ||
          static_cast<int32_t>(row.flags) > kMaxFrameStyle)
        out.push_back(name + "frame style " + std::to_string(row.flags) + " unknown");
    } else if (row.flags & kUnusedRowFlags) {
      out.push_back(name + "unused flag bits " + Hex(row.flags & kUnusedRowFlags));
    }
    if (!IsValueKind(row.kind)) continue;
    // The field checks need an accessor; such a row is also left out of the id count.
    if (!built.accessor) {
      out.push_back(name + "kind " + std::to_string(row.kind) + " has no accessor of type " +
                    std::to_string(row.type));
      continue;
    }
    CheckField(t, i);
    CheckRange(t, i);
    CheckFlags(t, i);
    CheckInitRecord(t, i);
    // The rule is checked against the declared minimum and maximum, not the built ones.
    for (const std::string& problem : CheckRule(row.kind, row.minimum, row.maximum, row.rule))
      out.push_back(name + problem);
    // Rows without an id may occur any number of times.
    if (built.id != kNoParamId) ++idCount[built.id];
  }
  CheckOverlaps(t);
  CheckRepeats(t);
  // The map orders ids as signed numbers, so those from 0x80000000 up are reported first. Ids in
  // limits.sharedIds may be carried by several rows.
  for (const auto& [id, count] : idCount) {
    if (count < 2) continue;
    bool shared = false;
    for (int32_t allowed : limits.sharedIds) shared = shared || allowed == id;
    if (!shared)
      out.push_back("id " + Hex(static_cast<uint32_t>(id)) + " is carried by " +
                    std::to_string(count) + " rows");
  }
  return out;
}
