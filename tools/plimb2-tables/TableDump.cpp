/*
 * Prints the parameter table catalogue, or one table, as TAB-separated text. WriteTable takes most
 * fields from the declared row but the range from the table GetParamTable builds, and the helpers
 * turn ids, types and texts into single fields.
 */
#include "tools/plimb2-tables/TableDump.h"

#include <cstdio>
#include <cstring>

#include "model/AccessorFactory.h"
#include "model/ParamTable.h"

namespace {

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// A type without a class name prints as its number, or "-" for 0. Both prefix spellings are
// stripped; a name with neither is kept whole.
std::string TypeName(int32_t type) {
  const char* name = AccessorClassName(type);
  if (!name) return type == 0 ? "-" : std::to_string(type);
  for (const char* prefix : {"CAccessor", "CAcccessor"})
    if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return name + std::strlen(prefix);
  return name;
}

}  // namespace

// Null gives an empty field. Escaping the backslash too keeps a literal backslash followed by t
// distinct from a TAB.
std::string EscapeField(const char* text) {
  std::string out;
  for (const char* c = text ? text : ""; *c; ++c) {
    switch (*c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      default: out += *c; break;
    }
  }
  return out;
}

void WriteTableList(std::ostream& out) {
  for (const CNamedTable& table : CatalogTables())
    out << table.name << '\t' << (table.table.desc ? table.table.desc->count : 0) << '\n';
}

void WriteTable(std::ostream& out, const CNamedTable& table) {
  out << "index\tid\tkind\ttype\toffset\tfirstBit\tlastBit\tdefault\tminimum\tmaximum\tflags\t"
         "label\trule\n";
  // A table without a description prints just the header.
  if (!table.table.desc) return;
  const ParamTableDesc& desc = *table.table.desc;
  const CParamTable* built = GetParamTable(&desc, 0);
  for (uint32_t i = 0; i < desc.count; ++i) {
    const CParamRow& row = desc.rows[i];
    // The same index is used in both tables, so the built one must keep the declared row order.
    const CParamRow& range = *built->Row(i);
    out << i << '\t' << Hex(static_cast<uint32_t>(row.id)) << '\t' << row.kind << '\t'
        << TypeName(row.type) << '\t' << row.offset << '\t' << row.firstBit << '\t' << row.lastBit
        << '\t' << row.defaultValue << '\t' << range.minimum << '\t' << range.maximum << '\t'
        << Hex(row.flags) << '\t' << EscapeField(row.label) << '\t' << EscapeField(row.rule)
        << '\n';
  }
}
