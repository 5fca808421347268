// plimb2-tables, run as its users run it: the list of tables, one table's rows, an unknown name.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/ParamTableCatalog.h"

namespace {

// Runs the built tool through the shell and checks its exit status, its output lines and its error
// text. RunTool gathers one run in a ToolRun, and Fields splits a line at its TABs so that single
// columns can be checked. The listing is compared both with the catalogue linked into this test
// and with literal row counts, so a table that changes in catalogue and tool alike still fails
// here.
struct ToolRun {
  // Stays -1 if no temporary directory could be made; exit codes are 0 to 255, so -1 cannot be
  // mistaken for one.
  int status = -1;
  std::vector<std::string> lines;  // standard output
  std::string errors;              // standard error
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The arguments reach the shell unquoted, so callers quote for themselves: "setup rtc" arrives as
// two arguments, "'setup '" as one with its trailing space.
ToolRun RunTool(const std::string& arguments) {
  char dir[] = "/tmp/plimb2-tables-XXXXXX";
  ToolRun run;
  if (!mkdtemp(dir)) return run;
  const std::string out = std::string(dir) + "/out", err = std::string(dir) + "/err";
  const int status = std::system(("'" PLIMB2_TABLES_TOOL "' " + arguments + " > '" + out +
                                  "' 2> '" + err + "'").c_str());
  // std::system returns a wait status, not an exit code: on Linux an exit code of 1 comes back as
  // 256.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream text(ReadFile(out));
  for (std::string line; std::getline(text, line);) run.lines.push_back(line);
  run.errors = ReadFile(err);
  // Both files must have been read by now, as they go with the directory.
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
  return run;
}

// A line with n TABs gives n + 1 fields, empty ones included: "a\t\t" gives "a", "" and "". A rule
// column left empty at the end of a row is therefore still counted.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

TEST(TablesTool, ListsEveryRegisteredTableWithItsRowCount) {
  const ToolRun run = RunTool("");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> expected;
  for (const CNamedTable& table : CatalogTables())
    expected.push_back(table.name + "\t" + std::to_string(table.table.desc->count));
  EXPECT_EQ(run.lines, expected);
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "setup\t38"), run.lines.end());
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "rtc\t8"), run.lines.end());
  for (const char* line : {"global\t638", "system.rtc\t14", "drumkit\t8961", "arppattern\t1108",
                           "automation\t8", "favorite\t15", "combination\t368", "multi\t384",
                           "combination.timbre\t61", "multi.track\t61"})
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), line), run.lines.end()) << line;
  EXPECT_EQ(run.errors, "");
  // The 135 effect tables, 4,579 rows together.
  uint64_t effectRows = 0;
  int effectTables = 0;
  for (const std::string& line : run.lines) {
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    if (line.rfind("effect.", 0) != 0) continue;
    ++effectTables;
    effectRows += std::stoul(Fields(line)[1]);
  }
  EXPECT_EQ(effectTables, 135);
  EXPECT_EQ(effectRows, 4579u);
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "effect.0\t2"), run.lines.end());
}

TEST(TablesTool, PrintsATableRowByRow) {
  const ToolRun run = RunTool("setup");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The header takes the first line, so row i of a table stands at lines[i + 1].
  ASSERT_EQ(run.lines.size(), 1u + 38u);
  EXPECT_EQ(run.lines[0],
            "index\tid\tkind\ttype\toffset\tfirstBit\tlastBit\tdefault\tminimum\tmaximum\tflags\t"
            "label\trule");
  // A raw TAB left inside a label or rule would raise the count above 13.
  for (const std::string& line : run.lines) EXPECT_EQ(Fields(line).size(), 13u) << line;
  EXPECT_EQ(run.lines[1], "0\t0xFFFFFFFF\t0\t-\t0\t0\t7\t0\t0\t0\t0x0\t \t");
  // Texts carry their TABs and newlines escaped; the range is the one the section works with.
  EXPECT_EQ(run.lines[2], "1\t0x80008100\t6\tUBF8\t0\t0\t7\t1\t0\t1\t0x0\tFilter.AllSw\t0\\tOff\\n1\\tOn");
  EXPECT_EQ(run.lines[14], "13\t0x80009000\t5\tSBF8\t4\t0\t7\t-1\t-1\t127\t0x0\tFilter.ProgNum\t"
                           "-1\\tAll\\n0~127\\t%.0f,v");
  EXPECT_EQ(run.lines[34], "33\t0x8000AC00\t4\tStrV<256>\t19\t0\t7\t0\t0\t0\t0x0\tAutoLoadFileName\t");

  const ToolRun rtc = RunTool("rtc");
  ASSERT_EQ(rtc.status, 0) << rtc.errors;
  ASSERT_EQ(rtc.lines.size(), 9u);
  EXPECT_EQ(rtc.lines[8], "7\t0x8007\t5\tUBF8\t7\t0\t6\t64\t0\t127\t0x0\t \t"
                          "0~63\\tL%03.0f,v\\n64\\tC064\\n65~127\\tR%03.0f,v");

  // An effect table: the title frame, the title, then the first parameter in its frame.
  const ToolRun compressor = RunTool("effect.1");
  ASSERT_EQ(compressor.status, 0) << compressor.errors;
  ASSERT_EQ(compressor.lines.size(), 1u + 29u);
  // Field 11 is the label, counted from index at 0.
  EXPECT_EQ(Fields(compressor.lines[2])[11], "Stereo Compressor");
  EXPECT_EQ(compressor.lines[4], "3\t0x0\t6\tUBF8\t3\t5\t5\t0\t0\t1\t0x0\tEnvelope Select\t"
                                 "L/R Mix\\nL/R Individually");
}

TEST(TablesTool, AnUnknownNameIsAnError) {
  // Names match exactly: neither another case nor a trailing space finds "setup".
  for (const char* name : {"effect.999", "Setup", "'setup '"}) {
    const ToolRun run = RunTool(name);
    EXPECT_NE(run.status, 0) << name;
    EXPECT_TRUE(run.lines.empty()) << name;
    EXPECT_NE(run.errors.find("no table is named"), std::string::npos) << run.errors;
  }
  // Two names are refused even though each one is a table.
  EXPECT_NE(RunTool("setup rtc").status, 0);
}

}  // namespace
