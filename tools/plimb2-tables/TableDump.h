#pragma once
#include <ostream>
#include <string>

#include "model/ParamTableCatalog.h"

// The text forms of plimb2-tables.
//
// List: one line per registered table, its name, a TAB and its row count.
// Table: a header line, then one line per row, fields separated by TABs:
//   index, id (0x..., hex), kind, accessor type (the class name less its "CAccessor" prefix:
//   "UBF8", "Str<24>", "U16ExBankSampleNum"; "-" for none), byte offset, first bit, last bit,
//   default, minimum, maximum, flags (0x..., hex), label, display rule.
// The numbers are the row as declared, except minimum and maximum, which are the range the
// section works with (an enumeration's 0 to its item count - 1, a number's range widened by its
// rule). Inside the texts a TAB is written \t, a newline \n and a backslash \\.

void WriteTableList(std::ostream& out);
void WriteTable(std::ostream& out, const CNamedTable& table);
// Text with TAB, newline and backslash escaped.
std::string EscapeField(const char* text);
