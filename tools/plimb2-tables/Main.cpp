// plimb2-tables: without arguments, lists every registered parameter table (name TAB row count);
// with a table's name, prints its rows (see TableDump.h). An unknown name is an error.
#include <clocale>
#include <cstdio>
#include <iostream>
#include <locale>
#include <string>

#include "tools/plimb2-tables/TableDump.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  std::cout.imbue(std::locale::classic());
  if (argc == 1) {
    WriteTableList(std::cout);
    return std::cout.good() ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: plimb2-tables [table name]\n");
    return 2;
  }
  CNamedTable table;
  if (!FindCatalogTable(argv[1], table)) {
    std::fprintf(stderr, "plimb2-tables: no table is named \"%s\" (plimb2-tables lists them)\n",
                 argv[1]);
    return 1;
  }
  WriteTable(std::cout, table);
  return std::cout.good() ? 0 : 1;
}
